/*
 * Enrols a student in a class offering and takes the enrolment out again, keeping enrolment rows
 * and course-history rows in step. Adding goes through the vacancy test, the enrolment insert and,
 * depending on the mode, a history insert; removing deletes the enrolment as it was read, then its
 * dependent history. These functions start and end no transaction themselves, so the row holds and
 * the all-or-nothing result depend on the caller's. The closed-class and web-enrolment checks
 * stand apart from adding, and callers run them when needed.
 */
#include "ensino/registromatricula.h"

#include "alunos/historicocurso.h"
#include "frame/dados.h"
#include "frame/diversasutils.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/util/validationerror.h"

namespace ensino {

namespace {

// The parameter names here are shared by the statements below, so renaming one means changing each
// SQL text that binds it.
db::Params chaveOferecimento(const ChaveOferecimento& o)
{
    return {{QStringLiteral("Atividade"), o.Turma.CodAtividadeEnsino},
            {QStringLiteral("Turma"), o.Turma.CodTurma},
            {QStringLiteral("NrSeq"), o.Turma.NrSeqTurma},
            {QStringLiteral("Periodo"), o.PeriodoLetivoValidade}};
}

// An open curriculum end.
constexpr qlonglong kSemFim = 2100000;

// A column of the offering's row, read holding the row until the transaction
// ends.
QVariant colunaDoOferecimento(const QSqlDatabase& db, const char* coluna,
                              const ChaveOferecimento& oferecimento)
{
    // The column name goes into the SQL text because a name cannot be bound as a parameter; pass
    // only fixed names, as the callers here do.
    return db::selectValue(db,
                           QStringLiteral("select %1 from HISTORICOTURMA where CodAtividadeEnsino "
                                          "= :Atividade and CodTurma = :Turma and NrSeqTurma = "
                                          ":NrSeq and PeriodoLetivoValidade = :Periodo")
                                   .arg(QLatin1String(coluna)) +
                               db::Dialect::of(db).forUpdate(),
                           chaveOferecimento(oferecimento));
}

} // namespace

// The offering row is read, and held, before the count. Counting first would let another desk
// enrol between the two reads and leave the count out of date.
VagasTurma VagasDaTurma(const QSqlDatabase& db, const ChaveOferecimento& oferecimento)
{
    const db::Params chave = chaveOferecimento(oferecimento);
    const QVariant oferecidas = colunaDoOferecimento(db, "NrVagasOferecidas", oferecimento);
    // A row counts only when its relation type has IndicadorOcupaVaga 'S', so other relations to
    // the class take no place.
    const int ocupadas =
        db::selectValue(db,
                        QStringLiteral("select count(*) from HISTORICOMATRICULATURMAPG H join "
                                       "TIPORELACAO R on R.TipoRelacao = H.TipoRelacao where "
                                       "H.CodAtividadeEnsino = :Atividade and H.CodTurma = :Turma "
                                       "and H.NrSeqTurma = :NrSeq and H.PeriodoLetivoValidade = "
                                       ":Periodo and R.IndicadorOcupaVaga = 'S'"),
                        chave)
            .toInt();
    // A null number of offered places converts to 0, and since 0 >= 0 the class then counts as
    // full.
    return {oferecidas.toLongLong(), ocupadas};
}

QString MensagemSemVagas(const QSqlDatabase& db, qlonglong codAtividade)
{
    const QString nome = db::selectValue(db,
                                         QStringLiteral("select NomeAtividadeEnsino from "
                                                        "ATIVIDADEENSINO where "
                                                        "CodAtividadeEnsino = :A"),
                                         {{QStringLiteral("A"), codAtividade}})
                             .toString();
    return QStringLiteral("A Disciplina ") + nome + QStringLiteral(" Não Possui Mais Vagas!!");
}

void ExigeVaga(const QSqlDatabase& db, const ChaveOferecimento& oferecimento)
{
    // With 30 places offered, 29 taken passes and 30 taken throws. The activity's name is queried
    // only once the class is known to be full.
    if (VagasDaTurma(db, oferecimento).cheia())
        throw util::ValidationError(MensagemSemVagas(db, oferecimento.Turma.CodAtividadeEnsino),
                                    util::ValidationError::Severity::Warning);
}

// Makes no vacancy test of its own: a direct caller must run ExigeVaga first in the same
// transaction.
void InsereMatricula(const QSqlDatabase& db, const Matricula& m)
{
    // Both course modes store NrSeqAluno in the same column; only the special mode uses the other
    // one. The name is spliced into the SQL and the number is bound as :Vinculo.
    const QString vinculo = m.Modo == ModoMatricula::Especial
                                ? QStringLiteral("NrSeqAlunoDisciplinaPG")
                                : QStringLiteral("NrSeqAlunoCursoPG");
    db::Params p = chaveOferecimento(m.Oferecimento);
    p.insert(QStringLiteral("Pessoa"), m.CodPessoa);
    p.insert(QStringLiteral("Vinculo"), m.NrSeqAluno);
    p.insert(QStringLiteral("Relacao"), kRelacaoMatriculado);
    p.insert(QStringLiteral("Vaga"), kTipoVagaNormal);
    db::exec(db,
             QStringLiteral("insert into HISTORICOMATRICULATURMAPG (CodPessoa, "
                            "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                            "TipoRelacao, CodTipoVaga, ") +
                 vinculo +
                 QStringLiteral(") values (:Pessoa, :Periodo, :Atividade, :Turma, :NrSeq, "
                                ":Relacao, :Vaga, :Vinculo)"),
             p);
}

void InsereHistoricoMatricula(const QSqlDatabase& db, const Matricula& m, qlonglong usuario)
{
    frame::HistoricoCursoAluno h = alunos::historico::LinhaAutomatica(
        m.CodPessoa, m.NrSeqAluno, alunos::historico::ProximoNumero(db, m.CodPessoa), usuario,
        db::Clock::nowOn(db));
    h.PeriodoLetivoValidade = m.Oferecimento.PeriodoLetivoValidade;
    h.CodAtividadeEnsino = m.Oferecimento.Turma.CodAtividadeEnsino;
    h.CodTurma = m.Oferecimento.Turma.CodTurma;
    h.NrSeqTurma = m.Oferecimento.Turma.NrSeqTurma;
    frame::TDados dados;
    // TDados finds its connection by name, so it is given the caller's, which keeps the history
    // row in the same transaction as the enrolment.
    dados.setConnectionName(db.connectionName());
    dados.InsereHistoricoCursoAluno(h);
}

bool AtividadeDoCurriculo(const QSqlDatabase& db, qlonglong codPessoa, qlonglong nrSeqAlunoCurso,
                          qlonglong codAtividade, qlonglong periodo)
{
    // Both ends of the range count. With a start of 100 and a null end, period 150 gives 150
    // between 100 and 2100000 and matches; period 99 does not.
    return !db::select(db,
                       QStringLiteral(
                           "select 1 from ALUNOCURRICULOPG AC join ATIVIDADECURRICULARPG A on "
                           "A.CodCurso = AC.CodCurso and A.CodCurriculoPG = AC.CodCurriculoPG "
                           "where AC.CodPessoa = :Pessoa and AC.NrSeqAlunoCursoPG = :Vinculo and "
                           "A.CodAtividadeEnsino = :Atividade and :Periodo between "
                           "A.PeriodoLetivoInicio and coalesce(A.PeriodoLetivoFim, :SemFim)"),
                       {{QStringLiteral("Pessoa"), codPessoa},
                        {QStringLiteral("Vinculo"), nrSeqAlunoCurso},
                        {QStringLiteral("Atividade"), codAtividade},
                        {QStringLiteral("Periodo"), periodo},
                        {QStringLiteral("SemFim"), kSemFim}})
                .isEmpty();
}

bool GravaHistorico(const QSqlDatabase& db, const Matricula& m)
{
    switch (m.Modo) {
    case ModoMatricula::Regular:
        return true;
    case ModoMatricula::OutroPrograma:
        // NrSeqAluno is a course link in this mode, as the curriculum query needs.
        return AtividadeDoCurriculo(db, m.CodPessoa, m.NrSeqAluno,
                                    m.Oferecimento.Turma.CodAtividadeEnsino,
                                    m.Oferecimento.PeriodoLetivoValidade);
    case ModoMatricula::Especial:
        return false;
    }
    // Reached only by a value outside the enumerators, which then writes no history.
    return false;
}

void AdicionaMatricula(const QSqlDatabase& db, const Matricula& m, qlonglong usuario)
{
    // Must come before the insert: if the new relation takes a place, the student's own row would
    // fill the last one (29 of 30 becoming 30) and be refused.
    ExigeVaga(db, m.Oferecimento);
    InsereMatricula(db, m);
    if (GravaHistorico(db, m))
        InsereHistoricoMatricula(db, m, usuario);
}

// The order matters: the compared delete goes first, so a refusal stops the rest. The validations
// go before the history rows because their delete finds them through those rows.
void RemoveMatricula(const QSqlDatabase& db, qlonglong codPessoa,
                     const ChaveOferecimento& oferecimento, qlonglong nrSeqAlunoCurso,
                     const db::RowAsRead& lida)
{
    // One parameter set serves all three deletes, so the names in lida.params must differ from
    // those added here.
    db::Params p = lida.params;
    p.insert(chaveOferecimento(oferecimento));
    p.insert(QStringLiteral("Pessoa"), codPessoa);
    p.insert(QStringLiteral("Vinculo"), nrSeqAlunoCurso);
    // The column names are unqualified so that the same text fits both tables; inside the exists
    // they refer to HISTORICOCURSOALUNOPG.
    const QString daTurma = QStringLiteral(
        "CodPessoa = :Pessoa and CodAtividadeEnsino = :Atividade and CodTurma = :Turma and "
        "NrSeqTurma = :NrSeq and PeriodoLetivoValidade = :Periodo");
    // Link 0 switches this filter off and takes the history of every course link; link 3 takes
    // only that link's rows. It does not narrow the enrolment delete.
    const QString doVinculo =
        QStringLiteral(" and (CAST(:Vinculo AS INTEGER) = 0 or NrSeqAlunoCursoPG = :Vinculo)");
    // The row of this class as the window read it, its grade and attendance
    // included: whatever another desk gave it since refuses the removal.
    db::execOneRow(db,
                   QStringLiteral("delete from HISTORICOMATRICULATURMAPG where ") + daTurma +
                       QStringLiteral(" and ") + lida.asRead,
                   p);
    // Written without the check: details of a compared delete: the
    // validations of the course-history rows that went with the enrolment
    // removed just above; left behind, they would belong to the next history
    // row of that number.
    db::exec(db,
             QStringLiteral("delete from EQUIVALENCIAATIVIDADEENSINOPG where CodPessoa = :Pessoa "
                            "and exists (select 1 from HISTORICOCURSOALUNOPG where ") +
                 daTurma + doVinculo +
                 QStringLiteral(" and NrSeqAlunoCursoPG = "
                                "EQUIVALENCIAATIVIDADEENSINOPG.NrSeqAlunoCursoPG and "
                                "NrSeqHistoricoCurso = "
                                "EQUIVALENCIAATIVIDADEENSINOPG.NrSeqHistoricoCurso)"),
             p);
    // Written without the check: details of a compared delete: the
    // course-history rows of the enrolment removed above.
    db::exec(db, QStringLiteral("delete from HISTORICOCURSOALUNOPG where ") + daTurma + doVinculo,
             p);
}

void ExigeTurmaAberta(const QSqlDatabase& db, const ChaveOferecimento& oferecimento)
{
    const QVariant fechada = colunaDoOferecimento(db, "IndicadorFechamentoTurma", oferecimento);
    // Only 'S' refuses; a null or any other value passes as open. The thrown struct has no base
    // class, so a handler for util::ValidationError does not catch it.
    if (fechada.toString() == QLatin1String("S"))
        throw TurmaFechadaNaGravacao{oferecimento};
}

void AvisaTurmaFechada(const QSqlDatabase& db, const ChaveOferecimento& oferecimento)
{
    frame::TDados dados;
    dados.setConnectionName(db.connectionName());
    // The argument order differs from that of the offering's key: class, period, sequence, then
    // activity.
    dados.TurmaFechada(oferecimento.Turma.CodTurma, oferecimento.PeriodoLetivoValidade,
                       oferecimento.Turma.NrSeqTurma, oferecimento.Turma.CodAtividadeEnsino);
}

QString MensagemMatriculaWeb()
{
    return QStringLiteral("Não é possível realizar matrícula!\nMatricula sendo realizada via WEB!");
}

// AdicionaMatricula does not call this, so an office save must do so itself before adding.
void ExigeMatriculaWebFechada(const QSqlDatabase& db, qlonglong codOrgao, qlonglong periodo)
{
    if (frame::PeriodoMatriculaAberto(db, codOrgao, periodo))
        throw util::ValidationError(MensagemMatriculaWeb(),
                                    util::ValidationError::Severity::Warning);
}

} // namespace ensino
