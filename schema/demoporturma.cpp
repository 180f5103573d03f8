// Demonstration data of the enrolment by class: in the newest period, the
// first class of a unit without web enrolment gets free places, some of the
// unit's regular students, and two special students of the unit not yet
// enrolled; a student of another unit takes the class as well.
#include "platform/db/sql.h"
#include "schema/demodata.h"

namespace schema {

namespace {

// One fixed moment shared by the course-history and special-student rows, so that repeated runs
// write the same stamp instead of the time of the run.
const QDateTime kCarimboPorTurma(QDate(2026, 3, 2), QTime(9, 30));

// A course student's enrolment by the office in class A.
const QString kMatricula = QStringLiteral(
    "INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, NrSeqAlunoCursoPG, PeriodoLetivoValidade, "
    "CodAtividadeEnsino, CodTurma, NrSeqTurma, TipoRelacao, CodTipoVaga) VALUES (:P, :N, :Per, "
    ":A, 'A', 1, 6, 1)");

// Its companion row of the course history, numbered over the person.
const QString kHistorico = QStringLiteral(
    "INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
    "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, NrSeqTurma, UsuarioUltimaAtu, "
    "DataUltimaAtu, TipoInclusao, IndicadorFechado, NrSeqAlunoCursoPGOrigem) SELECT :P, :N, "
    "COALESCE(MAX(NrSeqHistoricoCurso), 0) + 1, :Per, :A, 'A', 1, :U, :D, 'A', 'N', :N FROM "
    "HISTORICOCURSOALUNOPG WHERE CodPessoa = :P");

// Enrols one course student in class A by writing the enrolment and its history row as a pair. The
// history number is the person's highest plus one, over all their courses: 7 becomes 8, and a
// person without history gets 1, since an aggregate without grouping still returns a row. Nothing
// here checks for an earlier enrolment; the callers' queries leave out people who already have the
// activity in that period.
void matriculaNaTurmaA(const QSqlDatabase& c, qlonglong pessoa, qlonglong nrSeq, qlonglong periodo,
                       qlonglong atividade)
{
    const db::Params valores{{QStringLiteral("P"), pessoa},
                             {QStringLiteral("N"), nrSeq},
                             {QStringLiteral("Per"), periodo},
                             {QStringLiteral("A"), atividade}};
    db::exec(c, kMatricula, valores);
    // The second statement needs two more values. They go into a copy, so the first statement is
    // given only the names it uses.
    db::Params historico = valores;
    historico.insert(QStringLiteral("U"), kDemoAdminCode);
    historico.insert(QStringLiteral("D"), kCarimboPorTurma);
    db::exec(c, kHistorico, historico);
}

} // namespace

// Picks one class and then builds the whole scene around it: regular students, special students,
// an outside student and, last, the number of places. That final update counts the enrolments that
// occupy a place and adds 3, so 7 of them give 10 places on offer. It has to stay after all the
// enrolments, or they would use up the free places.
void insertDemoPorTurma(const QSqlDatabase& c)
{
    const db::RowSet oferta = db::select(
        c, QStringLiteral(
               "SELECT H.CodAtividadeEnsino, AE.CodOrgao, H.PeriodoLetivoValidade FROM "
               "HISTORICOTURMA H JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = "
               "H.CodAtividadeEnsino WHERE H.PeriodoLetivoValidade = (SELECT "
               "MAX(PeriodoLetivoValidade) FROM HISTORICOTURMA) AND H.CodTurma = 'A' AND "
               "H.NrSeqTurma = 1 AND NOT EXISTS (SELECT 1 FROM EVENTOACADEMICO E WHERE "
               "E.CodOrgao = AE.CodOrgao AND E.CodPeriodoLetivo = H.PeriodoLetivoValidade AND "
               "E.CodTipoEvento IN (59, 60)) AND EXISTS (SELECT 1 FROM ALUNOPG A WHERE "
               "A.CodOrgaoEnsino = AE.CodOrgao) ORDER BY H.CodAtividadeEnsino LIMIT 1"));
    // No class qualifies when the newest period has no class A whose unit has students and lacks
    // events 59 and 60. Nothing has been written by then, so the function leaves the data as it
    // was.
    if (oferta.isEmpty())
        return;
    // Activity, unit and period identify the scene from here on; class A with sequence 1 is fixed
    // in the statements.
    const qlonglong atividade = oferta.integer(0, QStringLiteral("CodAtividadeEnsino"));
    const qlonglong orgao = oferta.integer(0, QStringLiteral("CodOrgao"));
    const qlonglong periodo = oferta.integer(0, QStringLiteral("PeriodoLetivoValidade"));

    // Every other regular student of the unit is enrolled already.
    const db::RowSet regulares = db::select(
        c,
        QStringLiteral("SELECT A.CodPessoa, A.NrSeqAlunoCursoPG FROM ALUNOPG A WHERE "
                       "A.CodOrgaoEnsino = :O AND A.DataSaida IS NULL AND NOT EXISTS (SELECT 1 "
                       "FROM HISTORICOMATRICULATURMAPG H WHERE H.CodPessoa = A.CodPessoa AND "
                       "H.PeriodoLetivoValidade = :Per AND H.CodAtividadeEnsino = :At) ORDER BY "
                       "A.CodPessoa, A.NrSeqAlunoCursoPG"),
        {{QStringLiteral("O"), orgao},
         {QStringLiteral("Per"), periodo},
         {QStringLiteral("At"), atividade}});
    // Starts at 0, which is taken to match no person's code, so the first row is not skipped.
    qlonglong anterior = 0;
    // Steps over every second row, so five rows give at most three enrolments, at 0, 2 and 4. The
    // students passed over remain without the class.
    for (int i = 0; i < regulares.size(); i += 2) {
        const qlonglong pessoa = regulares.integer(i, QStringLiteral("CodPessoa"));
        // A person with several courses has several rows, adjacent thanks to the ordering. The
        // query ran before any insert here and cannot exclude someone enrolled a moment ago. With
        // rows for persons 5, 5, 5, 7 and 8, index 0 enrols 5, index 2 is skipped and index 4
        // enrols 8.
        if (pessoa == anterior)
            continue;
        anterior = pessoa;
        matriculaNaTurmaA(c, pessoa, regulares.integer(i, QStringLiteral("NrSeqAlunoCursoPG")),
                          periodo, atividade);
    }

    // Two people who study nowhere become special students of the unit.
    const db::RowSet livres = db::select(
        c,
        QStringLiteral("SELECT P.CodPessoa FROM ADMINI.PESSOA P WHERE P.CodPessoa > :Admin "
                       "AND NOT EXISTS (SELECT 1 FROM ALUNO A WHERE A.CodPessoa = "
                       "P.CodPessoa) AND NOT EXISTS (SELECT 1 FROM ALUNODISCIPLINAPG D "
                       "WHERE D.CodPessoa = P.CodPessoa) ORDER BY P.CodPessoa DESC LIMIT 2"),
        {{QStringLiteral("Admin"), kDemoAdminCode}});
    // The query returns at most two people, those with the highest codes above the
    // administrator's; with fewer available, fewer are added.
    for (int i = 0; i < livres.size(); ++i) {
        const qlonglong pessoa = livres.integer(i, QStringLiteral("CodPessoa"));
        // The person cannot have a row here yet, because the query above required that there be
        // none.
        db::exec(c, QStringLiteral("INSERT INTO ALUNO (CodPessoa) VALUES (:P)"),
                 {{QStringLiteral("P"), pessoa}});
        // Number 1 is free for the same reason: the query left out anyone with a special-student
        // row. No enrolment follows, which keeps these two ready to be enrolled through the
        // program.
        db::exec(c,
                 QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, "
                                "NrSeqAlunoDisciplinaPG, CodTipoVinculo, DataInicio, "
                                "PeriodoLetivoInicio, CodOrgao, NrSemestres, UsuarioUltimaAtu, "
                                "DataUltimaAtu) VALUES (:P, 1, '1', '2026-02-16', :Per, :O, 2, "
                                ":U, :D)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("Per"), periodo},
                  {QStringLiteral("O"), orgao},
                  {QStringLiteral("U"), kDemoAdminCode},
                  {QStringLiteral("D"), kCarimboPorTurma}});
    }

    // A student of another unit's course takes the class too.
    const db::RowSet outro = db::select(
        c,
        QStringLiteral("SELECT A.CodPessoa, A.NrSeqAlunoCursoPG FROM ALUNOPG A WHERE "
                       "A.CodOrgaoEnsino <> :O AND A.DataSaida IS NULL AND NOT EXISTS (SELECT 1 "
                       "FROM HISTORICOMATRICULATURMAPG H WHERE H.CodPessoa = A.CodPessoa AND "
                       "H.PeriodoLetivoValidade = :Per AND H.CodAtividadeEnsino = :At) ORDER BY "
                       "A.CodPessoa LIMIT 1"),
        {{QStringLiteral("O"), orgao},
         {QStringLiteral("Per"), periodo},
         {QStringLiteral("At"), atividade}});
    // Its query runs after the loop over the regular students, so it already sees their enrolments
    // and does not return someone who was enrolled there through another course. Without such a
    // student the scene simply lacks the outsider, and the places are still set.
    if (!outro.isEmpty())
        matriculaNaTurmaA(c, outro.integer(0, QStringLiteral("CodPessoa")),
                          outro.integer(0, QStringLiteral("NrSeqAlunoCursoPG")), periodo,
                          atividade);

    // Three places left.
    db::exec(c,
             QStringLiteral("UPDATE HISTORICOTURMA SET NrVagasOferecidas = (SELECT COUNT(*) + 3 "
                            "FROM HISTORICOMATRICULATURMAPG H JOIN TIPORELACAO R ON "
                            "R.TipoRelacao = H.TipoRelacao WHERE H.CodAtividadeEnsino = :At AND "
                            "H.PeriodoLetivoValidade = :Per AND H.CodTurma = 'A' AND "
                            "H.NrSeqTurma = 1 AND R.IndicadorOcupaVaga = 'S') WHERE "
                            "CodAtividadeEnsino = :At AND PeriodoLetivoValidade = :Per AND "
                            "CodTurma = 'A' AND NrSeqTurma = 1"),
             {{QStringLiteral("At"), atividade}, {QStringLiteral("Per"), periodo}});
}

} // namespace schema
