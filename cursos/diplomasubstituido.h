#pragma once

#include <QSqlDatabase>
#include <QString>

namespace cursos {

// Deletes the instrument a row no longer refers to: only when the key
// changed and no row names it (diplomalegal::ExcluiDiplomaLegal, which keeps
// it then). Runs inside the caller's transaction.
void ExcluiDiplomaSubstituido(const QSqlDatabase& database, const QString& antigo,
                              const QString& novo);

} // namespace cursos
