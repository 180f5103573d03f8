#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QtGlobal>

namespace bolsas {

// Ends the student's scholarship occupations at the date, and the
// scholarships themselves when a graduate program's unit manages their
// funding programme. One transaction, joining the caller's.
void EncerraBolsasDoAluno(const QSqlDatabase& database, qlonglong codPessoa,
                          qlonglong nrSeqAlunoCursoPG, const QDate& data);

} // namespace bolsas
