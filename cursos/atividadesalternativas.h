#pragma once

// The grouping of a student's classes by the alternative groups of the
// curriculum followed; the student reports read it from the connection's
// temporary table ATIVIDADEALTERNATIVAS.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace cursos {

// One class taken, as the alternative-activity grouping reads it.
struct AtividadeCursada
{
    qlonglong CodAtividadeEnsino = 0;
    QString CodTurma;
    qlonglong NrSeqTurma = 0;
    QVariant CodGrupoAlternativo; // null: outside every group
    qlonglong CodCarater = 0;
    qlonglong NrAtividades = 0;
    qlonglong NrCreditosGrupo = 0;
    qlonglong NrCreditosAtividade = 0;
};
// One class with the carater it counts under (a name of its own: the
// alternative-group page has its AtividadeAlternativa, and one name for two
// layouts in one program breaks it).
struct AtividadeClassificada
{
    qlonglong CodAtividadeEnsino = 0;
    QString CodTurma;
    qlonglong NrSeqTurma = 0;
    qlonglong CodCarater = 0;
    bool operator==(const AtividadeClassificada&) const = default;
};
// The grouping, in the order the classes were taken: classes outside a group
// keep their carater; in each group the first NrAtividades classes get
// carater 1 and the rest carater 3. A group counted in credits (NrAtividades
// 0) takes carater 1 unless the credits walked so far already reach the
// group's, and once one class took carater 1 the rest of its group does too.
QList<AtividadeClassificada> ClassificaAtividadesAlternativas(QList<AtividadeCursada> linhas);
// Fills the connection's temporary table ATIVIDADEALTERNATIVAS with the
// student's classes, created or emptied first. One transaction, joining the
// caller's, which the creation or emptying never breaks.
void MontaAtividadesAlternativas(const QSqlDatabase& database, qlonglong codPessoa,
                                 qlonglong nrSeqAlunoCursoPG);

} // namespace cursos
