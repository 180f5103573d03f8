// Demonstration enrolments: the event types of the enrolment, class
// calendars, a web enrolment running, and special, other-program and thesis
// enrolments in the newest period.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::u8;

namespace {

// A fixed stamp instead of the current time, so that the rows come out the same whenever the
// demonstration data is built.
const QDateTime kCarimboMatricula(QDate(2026, 3, 2), QTime(9, 30));

// Writes each event type and then its link to course level 2; the link repeats the type's code, so
// the type goes first. Both are plain inserts, so the codes must not be taken yet.
void tiposDeEvento(const QSqlDatabase& c)
{
    // Only the types missing from the other demonstration data belong here. Type 1, which
    // insertDemoMatricula uses for the class calendars, is not in the list and has to come from
    // elsewhere.
    const struct
    {
        int codigo;
        const char* nome;
    } tipos[] = {{52, "Calendário de aulas do período especial"},
                 {59, "Abertura da matrícula via web"},
                 {60, "Encerramento da matrícula via web"}};
    for (const auto& t : tipos) {
        db::exec(c,
                 QStringLiteral("INSERT INTO TIPOEVENTO (CodTipoEvento, DenominacaoTipoEvento, "
                                "IndicadorExecucaoFuturo, IndicadorExecucaoPresente, "
                                "IndicadorExecucaoPassado, IndicadorVerificarHierarquia, "
                                "IndicadorExibicao) VALUES (:C, :N, 'N', 'N', 'N', 'S', 'S')"),
                 {{QStringLiteral("C"), t.codigo}, {QStringLiteral("N"), u8(t.nome)}});
        db::exec(c,
                 QStringLiteral("INSERT INTO TIPOEVENTONIVELCURSO (CodTipoEvento, CodNivelCurso, "
                                "UsuarioUltimaAtualizacao, DataHoraUltimaAtualizacao, "
                                "IndicadorAtualizacaoRestrita) VALUES (:C, 2, :U, :D, 'N')"),
                 {{QStringLiteral("C"), t.codigo},
                  {QStringLiteral("U"), kDemoAdminCode},
                  {QStringLiteral("D"), kCarimboMatricula}});
    }
}

// Adds one event of a unit in a period, marked 'N' in IndicadorEventoEfetivado. It does not look
// for an existing event, so a caller that repeats a period, unit and type gets a second insert.
void evento(const QSqlDatabase& c, qlonglong periodo, qlonglong orgao, int tipo,
            const QDateTime& inicio, const QDateTime& fim)
{
    db::exec(c,
             QStringLiteral("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, "
                            "CodTipoEvento, DataHoraInicio, DataHoraFim, "
                            "IndicadorEventoEfetivado) VALUES (:P, :O, :T, :I, :F, 'N')"),
             {{QStringLiteral("P"), periodo},
              {QStringLiteral("O"), orgao},
              {QStringLiteral("T"), tipo},
              {QStringLiteral("I"), inicio},
              {QStringLiteral("F"), fim}});
}

// Enrols a person in class 'A', sequence 1, of the given activity. The parameter vinculo is a
// column name, not a value: it says which link of the person nrSeq numbers, NrSeqAlunoDisciplinaPG
// for a special or post-doctoral student and NrSeqAlunoCursoPG for a student of a course. The
// other column is left out of the insert.
void matriculaNaTurma(const QSqlDatabase& c, qlonglong pessoa, qlonglong periodo,
                      const QVariant& atividade, const QString& vinculo, qlonglong nrSeq)
{
    // A column name cannot be bound as a parameter, so vinculo is joined into the statement text.
    // Pass only literals of this code, never data read from a table.
    db::exec(c,
             QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                            "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                            "TipoRelacao, CodTipoVaga, ") +
                 vinculo + QStringLiteral(") VALUES (:P, :Per, :A, 'A', 1, 6, 1, :N)"),
             {{QStringLiteral("P"), pessoa},
              {QStringLiteral("Per"), periodo},
              {QStringLiteral("A"), atividade},
              {QStringLiteral("N"), nrSeq}});
}

} // namespace

// Builds on enrolments, classes, students and curricula that are already in the database, so it
// must run after they are inserted. Each step takes its period and activity from the rows found by
// the steps before it. Without enrolments it stops after the event types, and without a class 'A'
// in the newest period it stops after the web enrolment events; in both cases the thesis row at
// the end is not written either.
void insertDemoMatricula(const QSqlDatabase& c)
{
    // Comes first because the events below use types 59 and 60.
    tiposDeEvento(c);
    // The class calendars of the units whose classes have enrolments.
    const db::RowSet calendarios = db::select(
        c, QStringLiteral("SELECT DISTINCT H.PeriodoLetivoValidade, AE.CodOrgao, P.AnoPeriodo, "
                          "P.OrdemPeriodo FROM HISTORICOMATRICULATURMAPG H JOIN ATIVIDADEENSINO "
                          "AE ON AE.CodAtividadeEnsino = H.CodAtividadeEnsino JOIN PERIODOLETIVO "
                          "P ON P.CodPeriodoLetivo = H.PeriodoLetivoValidade ORDER BY "
                          "H.PeriodoLetivoValidade, AE.CodOrgao"));
    // DISTINCT in the query leaves one row per period and unit, so each pair gets a single
    // calendar however many students are enrolled.
    for (int i = 0; i < calendarios.size(); ++i) {
        const int ano = int(calendarios.integer(i, QStringLiteral("AnoPeriodo")));
        // The order of the period within its year picks the dates. Order 1 runs from 2 March to 10
        // July and any other order from 3 August to 11 December, so year 2025 with order 2 gives
        // 03/08/2025 00:00 to 11/12/2025 23:59.
        const bool primeiro = calendarios.integer(i, QStringLiteral("OrdemPeriodo")) == 1;
        evento(c, calendarios.integer(i, QStringLiteral("PeriodoLetivoValidade")),
               calendarios.integer(i, QStringLiteral("CodOrgao")), 1,
               QDateTime(QDate(ano, primeiro ? 3 : 8, primeiro ? 2 : 3), QTime(0, 0)),
               QDateTime(QDate(ano, primeiro ? 7 : 12, primeiro ? 10 : 11), QTime(23, 59)));
    }
    // With no enrolments there is no newest period to work on, and the last index below would be
    // -1.
    if (calendarios.isEmpty())
        return;
    // The rows are sorted by period and then by unit, so the last one holds the highest period
    // code and, within it, the highest unit code. From (10, 100), (10, 200), (11, 100) it takes
    // period 11 and unit 100.
    const int ultimo = int(calendarios.size()) - 1;
    const qlonglong periodo = calendarios.integer(ultimo, QStringLiteral("PeriodoLetivoValidade"));
    const qlonglong orgao = calendarios.integer(ultimo, QStringLiteral("CodOrgao"));
    // The newest period's web enrolment of the last unit runs for years.
    evento(c, periodo, orgao, 59, QDateTime(QDate(2026, 1, 5), QTime(8, 0)),
           QDateTime(QDate(2026, 1, 20), QTime(18, 0)));
    // The long span is in this event, which lasts until the end of 2036; the one of type 59
    // already ends on 20 January 2026.
    evento(c, periodo, orgao, 60, QDateTime(QDate(2026, 1, 5), QTime(8, 0)),
           QDateTime(QDate(2036, 12, 31), QTime(18, 0)));

    // The newest period's offerings, open to other programs.
    const db::RowSet ofertas = db::select(
        c,
        QStringLiteral("SELECT H.CodAtividadeEnsino, AE.CodOrgao FROM HISTORICOTURMA H JOIN "
                       "ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = H.CodAtividadeEnsino WHERE "
                       "H.PeriodoLetivoValidade = :Per AND H.CodTurma = 'A' AND H.NrSeqTurma = 1 "
                       "ORDER BY H.CodAtividadeEnsino"),
        {{QStringLiteral("Per"), periodo}});
    // The enrolments below need a class 'A' with sequence 1, the one matriculaNaTurma writes;
    // without an offering of it there is nothing to enrol in.
    if (ofertas.isEmpty())
        return;
    // Filters by period alone, so it opens every class of that period, also those of other units
    // and those the query above left out.
    db::exec(c,
             QStringLiteral("UPDATE HISTORICOTURMA SET IndicadorOferOutrosProgs = 'S' WHERE "
                            "PeriodoLetivoValidade = :Per"),
             {{QStringLiteral("Per"), periodo}});
    // The offering with the lowest activity code. The query does not filter by unit, so its
    // CodOrgao may differ from the unit of the web enrolment; the steps below therefore read the
    // unit from this row and not from orgao.
    const QVariant atividade = ofertas.value(0, QStringLiteral("CodAtividadeEnsino"));

    // A special student and a post-doctoral one, each in the first class.
    const qlonglong especial = kDemoAdminCode + 6;
    const qlonglong posDoc = kDemoAdminCode + 7;
    // The second member of each pair is the CodTipoVinculo of the link. The list type is written
    // out because a nested braced list gives the loop no type to deduce.
    for (const auto& [pessoa, vinculo] :
         std::initializer_list<std::pair<qlonglong, const char*>>{{especial, "1"}, {posDoc, "4"}}) {
        // A person already enrolled in this activity in the period is passed over entirely,
        // without a new link or student row. The test ignores the class, so an enrolment in a
        // class 'B' of the activity counts too.
        if (!db::select(c,
                        QStringLiteral("SELECT 1 FROM HISTORICOMATRICULATURMAPG WHERE CodPessoa "
                                       "= :P AND PeriodoLetivoValidade = :Per AND "
                                       "CodAtividadeEnsino = :A"),
                        {{QStringLiteral("P"), pessoa},
                         {QStringLiteral("Per"), periodo},
                         {QStringLiteral("A"), atividade}})
                 .isEmpty())
            continue;
        // The link is written with sequence 1, the number that matriculaNaTurma receives below;
        // the two must stay equal for the enrolment to point at this link.
        db::exec(c,
                 QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, "
                                "NrSeqAlunoDisciplinaPG, CodTipoVinculo, DataInicio, "
                                "PeriodoLetivoInicio, CodOrgao, NrSemestres, UsuarioUltimaAtu, "
                                "DataUltimaAtu) VALUES (:P, 1, :V, '2026-02-16', :Per, :O, 2, :U, "
                                ":D)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("V"), QString::fromLatin1(vinculo)},
                  {QStringLiteral("Per"), periodo},
                  {QStringLiteral("O"), ofertas.value(0, QStringLiteral("CodOrgao"))},
                  {QStringLiteral("U"), kDemoAdminCode},
                  {QStringLiteral("D"), kCarimboMatricula}});
        // Every person with an enrolment row is a student.
        if (db::select(c, QStringLiteral("SELECT 1 FROM ALUNO WHERE CodPessoa = :P"),
                       {{QStringLiteral("P"), pessoa}})
                .isEmpty())
            db::exec(c, QStringLiteral("INSERT INTO ALUNO (CodPessoa) VALUES (:P)"),
                     {{QStringLiteral("P"), pessoa}});
        matriculaNaTurma(c, pessoa, periodo, atividade, QStringLiteral("NrSeqAlunoDisciplinaPG"),
                         1);
    }

    // A student of another unit in a class of the first offering's unit, which
    // their curriculum counts: the enrolment writes their history row.
    const db::RowSet outro = db::select(
        c,
        QStringLiteral("SELECT AC.CodPessoa, AC.NrSeqAlunoCursoPG, CU.CodCurso, "
                       "CU.CodCurriculoPG FROM ALUNOCURSOPG AC JOIN CURSOPG CP ON CP.CodCurso = "
                       "AC.CodCurso JOIN ALUNOCURRICULOPG CU ON CU.CodPessoa = AC.CodPessoa AND "
                       "CU.NrSeqAlunoCursoPG = AC.NrSeqAlunoCursoPG WHERE CP.CodOrgao <> :O AND "
                       "NOT EXISTS (SELECT 1 FROM HISTORICOMATRICULATURMAPG H WHERE H.CodPessoa = "
                       "AC.CodPessoa AND H.PeriodoLetivoValidade = :Per AND H.CodAtividadeEnsino "
                       "= :A) ORDER BY AC.CodPessoa DESC LIMIT 1"),
        {{QStringLiteral("O"), ofertas.value(0, QStringLiteral("CodOrgao"))},
         {QStringLiteral("Per"), periodo},
         {QStringLiteral("A"), atividade}});
    // The query takes the highest person code among students of other units' courses who have a
    // curriculum and are not yet enrolled in this activity in the period. If nobody fits, only
    // this part is left out and the thesis step still runs.
    if (!outro.isEmpty()) {
        const qlonglong pessoa = outro.integer(0, QStringLiteral("CodPessoa"));
        const qlonglong nrSeq = outro.integer(0, QStringLiteral("NrSeqAlunoCursoPG"));
        // The SELECT has no FROM, so it yields exactly one row, or none when the curriculum
        // already holds the activity. That keeps an existing entry as it is and avoids a
        // duplicate.
        db::exec(c,
                 QStringLiteral("INSERT INTO ATIVIDADECURRICULARPG (CodCurso, CodCurriculoPG, "
                                "CodAtividadeEnsino, PeriodoLetivoInicio, CodCarater) SELECT :C, "
                                ":K, :A, :Per, 2 WHERE NOT EXISTS (SELECT 1 FROM "
                                "ATIVIDADECURRICULARPG WHERE CodCurso = :C AND CodCurriculoPG = "
                                ":K AND CodAtividadeEnsino = :A)"),
                 {{QStringLiteral("C"), outro.value(0, QStringLiteral("CodCurso"))},
                  {QStringLiteral("K"), outro.value(0, QStringLiteral("CodCurriculoPG"))},
                  {QStringLiteral("A"), atividade},
                  {QStringLiteral("Per"), periodo}});
        matriculaNaTurma(c, pessoa, periodo, atividade, QStringLiteral("NrSeqAlunoCursoPG"), nrSeq);
        // The history number runs over all rows of the person, not per course link: if the highest
        // is 7, this row gets 8. A MAX without GROUP BY returns a row even when nothing matches,
        // and COALESCE then turns the null into 0, so a person without history starts at 1.
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, "
                                "CodTurma, NrSeqTurma, UsuarioUltimaAtu, DataUltimaAtu, "
                                "TipoInclusao, IndicadorFechado, NrSeqAlunoCursoPGOrigem) SELECT "
                                ":P, :N, COALESCE(MAX(NrSeqHistoricoCurso), 0) + 1, :Per, :A, "
                                "'A', 1, :U, :D, 'A', 'N', :N FROM HISTORICOCURSOALUNOPG WHERE "
                                "CodPessoa = :P"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("N"), nrSeq},
                  {QStringLiteral("Per"), periodo},
                  {QStringLiteral("A"), atividade},
                  {QStringLiteral("U"), kDemoAdminCode},
                  {QStringLiteral("D"), kCarimboMatricula}});
    }

    // The first thesis is enrolled in the newest period too.
    db::exec(c,
             QStringLiteral(
                 "INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                 "NrSeqAcompanhaAtividade, NrSeqHistoricoProjeto, PeriodoLetivoValidade, "
                 "IndicadorExclusaoMatriculado) SELECT H.CodPessoa, H.NrSeqAlunoCursoPG, "
                 "H.NrSeqAcompanhaAtividade, MAX(H.NrSeqHistoricoProjeto) + 1, :Per, 'N' FROM "
                 "HISTORICOPROJETOALUNOPG H WHERE H.CodPessoa = (SELECT MIN(CodPessoa) FROM "
                 "HISTORICOPROJETOALUNOPG) GROUP BY H.CodPessoa, H.NrSeqAlunoCursoPG, "
                 "H.NrSeqAcompanhaAtividade"),
             {{QStringLiteral("Per"), periodo}});
}

} // namespace schema
