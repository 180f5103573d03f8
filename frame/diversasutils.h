#pragma once

// Data routines shared by the record windows of every subsystem. Each runs
// its statements on the connection it is given, with a query of its own, so
// that none disturbs a caller that holds the data module's QueryUtil.
// ServidorAtual (the server chosen at the last login) is in frame/sessao.h.

#include "frame/sessao.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace frame {

// The largest value of the column, 0 when none. The table and column are the
// program's own names (checked as identifiers); the condition is SQL of the
// program whose values are bound through params.
qlonglong MaximoDaColuna(const QSqlDatabase& database, const QString& tabela, const QString& coluna,
                         const QString& condicao = {}, const db::Params& params = {});
// The largest value plus one, 1 for an empty table, -1 on any error (a
// missing table included); a running transaction survives the error.
qlonglong ProximoCodigo(const QSqlDatabase& database, const QString& tabela, const QString& coluna);
// Pads the code with "0" on the left to 11 characters; blank codes and codes
// of 11 characters (trimmed) stay as given.
QString CompletaComZeros(const QString& codigo);

QString DiretorioTemporario();
// The workstation's first IPv4 address other than loopback; empty when none.
QString EnderecoIPLocal();

// The process is registered; an empty number or the bare prefix "61874" is
// accepted without asking.
bool ProcessoExiste(const QSqlDatabase& database, const QString& numero);
// In office by the start and neither retired nor dismissed before the end.
bool ServidorAtivoNoPeriodo(const QSqlDatabase& database, qlonglong codPessoa, const QDate& inicio,
                            const QDate& fim);
// An open collaboration end counts as 01/01/2050.
bool ColaboradorAtivoNaData(const QSqlDatabase& database, qlonglong codPessoa, const QDate& data);
// The unit's enrolment opening event (59) has begun and its closing event (60)
// has not ended, by the program's clock.
bool PeriodoMatriculaAberto(const QSqlDatabase& database, qlonglong codOrgao,
                            qlonglong codPeriodoLetivo);
// Ends the student's scholarship occupations at the date, and the
// scholarships themselves when a graduate program's unit manages their
// funding programme. One transaction, joining the caller's.
void EncerraBolsasDoAluno(const QSqlDatabase& database, qlonglong codPessoa,
                          qlonglong nrSeqAlunoCursoPG, const QDate& data);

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
struct AtividadeAlternativa
{
    qlonglong CodAtividadeEnsino = 0;
    QString CodTurma;
    qlonglong NrSeqTurma = 0;
    qlonglong CodCarater = 0;
    bool operator==(const AtividadeAlternativa&) const = default;
};
// The grouping, in the order the classes were taken: classes outside a group
// keep their carater; in each group the first NrAtividades classes get
// carater 1 and the rest carater 3. A group counted in credits (NrAtividades
// 0) takes carater 1 unless the credits walked so far already reach the
// group's, and once one class took carater 1 the rest of its group does too.
QList<AtividadeAlternativa> ClassificaAtividadesAlternativas(QList<AtividadeCursada> linhas);
// Fills the connection's temporary table ATIVIDADEALTERNATIVAS with the
// student's classes, created or emptied first. One transaction, joining the
// caller's, which the creation or emptying never breaks.
void MontaAtividadesAlternativas(const QSqlDatabase& database, qlonglong codPessoa,
                                 qlonglong nrSeqAlunoCursoPG);

// Registers (or dates again) the legal instrument of a credentialing decision
// and returns its key; an invalid date shows the message and returns empty.
QString RegistraDiplomaLegal(const QSqlDatabase& database, const QString& identificacao, int tipo,
                             qlonglong orgao, const QDate& dataEmissao, bool forcaNovo);

} // namespace frame
