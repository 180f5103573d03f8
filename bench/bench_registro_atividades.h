#pragma once

#include <QSqlDatabase>
#include <QString>

namespace bench {

// Six activities, one of each kind, on the newest link of every student that
// has two links (ALUNOCURSOPG filled), each with its common and history rows;
// then analyses the tables.
void geraAtividades(const QSqlDatabase& c);
// Showing "Atividades de Aluno" (the frame's lists and course header) against
// the same statements read whole by a bare query on the same connection;
// prints the ratio and the plans of every list and look-up.
void medeAtividades(const QSqlDatabase& c, const QString& engine);

} // namespace bench
