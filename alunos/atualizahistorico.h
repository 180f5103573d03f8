#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>

// Completes the course histories: every class enrolment of a link's own
// teaching unit, student activity and proficiency test that its link's
// history lacks gets a row added automatically, numbered on from the link's
// largest. Only missing items are added, so it may run again at any time.
namespace alunos {

struct ResultadoAtualizaHistorico
{
    int vinculos = 0; // course links that received rows
    int linhas = 0;
};

// The statements listing the missing items (classes, activities,
// proficiency tests), each ordered by person and course link.
QStringList SqlItensFaltantesHistorico();

// Runs the back-fill on the connection. Each course link's rows are written
// whole or not at all, links committed in groups: a failure rolls that link
// back, commits the links before it, stops the run and is thrown; a new run
// adds the rest.
ResultadoAtualizaHistorico AtualizaHistorico(const QSqlDatabase& database, qlonglong usuario,
                                             const QDateTime& quando);

} // namespace alunos
