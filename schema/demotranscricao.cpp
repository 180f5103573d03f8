// Demonstration rows for the course transcript: a doctorate student (7000)
// with every kind of row (a repeated class, a failed one, a class of her
// other link, an enrolled one, extra activities of which two stand for one
// activity, colloquia, individual work), a language, an advisor, a defended
// thesis with committee and minutes, an observation and admission credits;
// and a master's student (7001) with a short history.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>
#include <tuple>

namespace schema {

using demo::u8;

namespace {

// MIN gives NULL when no relation has this name, and toLongLong turns that into 0, which the
// caller reads as not found. If several share the name, the lowest code wins.
qlonglong relacao(const QSqlDatabase& c, const char* nome)
{
    return db::selectValue(c,
                           QStringLiteral("SELECT MIN(TipoRelacao) FROM TIPORELACAO WHERE "
                                          "DenominacaoTipoRelacao = :N"),
                           {{QStringLiteral("N"), u8(nome)}})
        .toLongLong();
}

} // namespace

void insertDemoTranscricao(const QSqlDatabase& c)
{
    // Finds the lowest course of a level that has a program, an organ and no curriculum, or 0 if
    // there is none. The organ matters further down, where the advisor's credentialing and the
    // performance index are both found through the course's CodOrgao.
    const auto curso = [&c](int nivel) {
        return db::selectValue(
                   c,
                   QStringLiteral("SELECT MIN(C.CodCurso) FROM CURSOPG C JOIN PROGRAMAPG P ON "
                                  "P.CodPrograma = C.CodPrograma WHERE C.CodNivelCursoPG = :N "
                                  "AND C.CodOrgao IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
                                  "CURRICULOPG K WHERE K.CodCurso = C.CodCurso)"),
                   {{QStringLiteral("N"), nivel}})
            .toLongLong();
    };
    // Level 1 is used as the doctorate and level 2 as the master's course.
    const qlonglong doutorado = curso(1), mestrado = curso(2);
    // Periods that already have classes, so the newest offering stays as it was.
    const db::RowSet periodos = db::select(
        c, QStringLiteral("SELECT DISTINCT PeriodoLetivoValidade AS CodPeriodoLetivo FROM "
                          "HISTORICOTURMA ORDER BY 1 DESC LIMIT 3"));
    const qlonglong aprovado = relacao(c, "Aprovado"), reprovado = relacao(c, "Reprovado"),
                    matriculado = relacao(c, "Matriculado");
    // These lookups are all tested before the first insert, so when one of them fails the database
    // is left as it was. A zero code means the lookup found nothing.
    if (!doutorado || !mestrado || periodos.size() < 3 || !aprovado || !reprovado || !matriculado)
        return;
    // The rows come newest first, so the indexes run backwards: periods 30, 20, 10 give p1 = 10,
    // p2 = 20 and p3 = 30. The code below relies on p1 being the oldest.
    const qlonglong p1 = periodos.integer(2, QStringLiteral("CodPeriodoLetivo")),
                    p2 = periodos.integer(1, QStringLiteral("CodPeriodoLetivo")),
                    p3 = periodos.integer(0, QStringLiteral("CodPeriodoLetivo"));
    const auto exec = [&c](const char* sql, const db::Params& params = {}) {
        db::exec(c, u8(sql), params);
    };

    exec("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, CPF, NrRegistroGeral, "
         "DataNascimento) VALUES (7000, 'Helena Vasconcelos Prado', 'HELENA VASCONCELOS PRADO', "
         "4512378, '3045671', '1988-04-12'), (7001, 'Otávio Lins Barreto', 'OTAVIO LINS "
         "BARRETO', 98765, '5520134', '1993-09-30')");
    // Link numbers do not follow the dates: Helena's link 1 is the doctorate of 2021 and link 2
    // her earlier master's course of 2018. Most later rows for her hang on link 1, which also
    // carries the 6 admission credits.
    exec("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
         "AproveitamentoCreditos) VALUES (7000, 1, :D, '2021-03-01', 6), "
         "(7000, 2, :M, '2018-03-01', NULL), (7001, 1, :M, '2022-03-01', NULL)",
         {{QStringLiteral("D"), doutorado}, {QStringLiteral("M"), mestrado}});

    // Five current disciplines; the fifth is the one two extra activities stand for.
    const db::RowSet atividades = db::select(
        c, QStringLiteral("SELECT CodAtividadeEnsino FROM ATIVIDADEENSINO WHERE PeriodoLetivoFim "
                          "IS NULL ORDER BY CodAtividadeEnsino LIMIT 5"));
    // The code below reads a[0] to a[4], so it needs all five rows.
    if (atividades.size() < 5)
        return;
    // Roles by index: a[0] is failed and repeated, a[1] is passed and has a plan with credits,
    // a[2] is still enrolled, a[3] was done on the other link, and a[4] has no class here but is
    // what the two extra activities stand for.
    qlonglong a[5];
    for (int i = 0; i < 5; ++i)
        a[i] = atividades.integer(i, QStringLiteral("CodAtividadeEnsino"));
    // Selects from ADMINI.PESSOA, so it has to follow the insert of the two persons; anyone
    // already in ALUNO is skipped.
    exec("INSERT INTO ALUNO (CodPessoa) SELECT CodPessoa FROM ADMINI.PESSOA WHERE CodPessoa IN "
         "(7000, 7001) AND CodPessoa NOT IN (SELECT CodPessoa FROM ALUNO)");
    // One class taken by person 7000. Each entry drives the four inserts of the loop: class, class
    // in its period, enrolment and course history.
    struct Turma
    {
        qlonglong atividade;
        qlonglong periodo, relacao;
        // An empty text means no grade yet and is stored as NULL.
        const char* conceito;
        int vinculo; // where it was done
    };
    // The first two entries are the same activity, failed with D in p1 and passed with A in p2.
    // The master's student's rows at the end reuse the classes of a[1] in p2 and a[2] in p3, so
    // changing those entries means changing that part too.
    const Turma turmas[] = {{a[0], p1, reprovado, "D", 1},
                            {a[0], p2, aprovado, "A", 1},
                            {a[1], p2, aprovado, "B", 1},
                            {a[2], p3, matriculado, "", 1},
                            {a[3], p1, aprovado, "A", 2}};
    // Gives history numbers 1 to 5. The other rows of link 1 use 20 and 21, 30 and 31, 40, and 103
    // to 124, so this table can grow to 19 entries before it meets them.
    int seq = 0;
    for (const Turma& t : turmas) {
        // Shared by the enrolment and history inserts at the end of the loop, each of which uses
        // part of it.
        const db::Params p{{QStringLiteral("A"), t.atividade},
                           {QStringLiteral("P"), t.periodo},
                           {QStringLiteral("R"), t.relacao},
                           {QStringLiteral("C"), t.conceito[0]
                                                     ? QVariant(u8(t.conceito))
                                                     : QVariant(QMetaType::fromType<QString>())},
                           {QStringLiteral("V"), t.vinculo},
                           {QStringLiteral("H"), ++seq}};
        // The class always starts in p1, the oldest period, whatever period the entry has. For the
        // repeated a[0] the second pass finds the class and adds nothing. :A and :A2 carry the
        // same value and must stay equal.
        db::exec(c,
                 QStringLiteral("INSERT INTO TURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                "PeriodoLetivoInicio, NrSemanas) SELECT :A, 'T7', 1, :P, 15 "
                                "WHERE NOT EXISTS (SELECT 1 FROM TURMA WHERE CodAtividadeEnsino "
                                "= :A2 AND CodTurma = 'T7' AND NrSeqTurma = 1)"),
                 {{QStringLiteral("A"), t.atividade},
                  {QStringLiteral("P"), p1},
                  {QStringLiteral("A2"), t.atividade}});
        // Unlike the class itself, this row is kept per period, so a[0] ends up with one class and
        // a row each for p1 and p2.
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, "
                                "NrSeqTurma, PeriodoLetivoValidade) SELECT :A, 'T7', 1, :P WHERE "
                                "NOT EXISTS (SELECT 1 FROM HISTORICOTURMA WHERE "
                                "CodAtividadeEnsino = :A2 AND CodTurma = 'T7' AND "
                                "PeriodoLetivoValidade = :P2)"),
                 {{QStringLiteral("A"), t.atividade},
                  {QStringLiteral("P"), t.periodo},
                  {QStringLiteral("A2"), t.atividade},
                  {QStringLiteral("P2"), t.periodo}});
        // The enrolment stays on the link where the class was done, so a[3] is written under link
        // 2.
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                "NrSeqAlunoCursoPG, TipoRelacao, Conceito, Frequencia) VALUES "
                                "(7000, :P, :A, 'T7', 1, :V, :R, :C, 95)"),
                 p);
        // The history is always filed under link 1, and the origin column tells where the class
        // came from. For a[3] that means link 1 with origin 2, which is how a class of the other
        // link gets into the doctorate's history.
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, "
                                "CodTurma, NrSeqTurma, NrSeqAlunoCursoPGOrigem) VALUES (7000, 1, "
                                ":H, :P, :A, 'T7', 1, :V)"),
                 p);
    }
    // Gives 3 credits to class T7 of a[1] in p2, unless that period already has a plan for it.
    exec("INSERT INTO PLANOENSINOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
         "PeriodoLetivoValidade, NrCreditos) SELECT :A, 'T7', 1, :P, 3 WHERE NOT EXISTS (SELECT 1 "
         "FROM PLANOENSINOTURMA WHERE CodAtividadeEnsino = :A2 AND CodTurma = 'T7' AND "
         "PeriodoLetivoValidade = :P2)",
         {{QStringLiteral("A"), a[1]},
          {QStringLiteral("P"), p2},
          {QStringLiteral("A2"), a[1]},
          {QStringLiteral("P2"), p2}});

    // Two courses elsewhere that together stand for one activity.
    exec("INSERT INTO HISTORICOATIVIDADEEXTRA (CodPessoa, CodAtividadeExtra, NomeAtividadeExtra, "
         "NomeDocente, Conceito, NrCreditos, CargaHoraria, IndicadorHistorico, "
         "PeriodoLetivoValidade) VALUES (7000, 1, 'Escola de Verão em Física Matemática', "
         "'Rui Antunes Costa', 'A', 2, 30, 'S', :P), (7000, 2, 'Oficina de Física "
         "Computacional', NULL, 'B', 2, 30, 'S', :P)",
         {{QStringLiteral("P"), p1}});
    // History rows 20 and 21 bring in extra activities 1 and 2. The equivalences below refer to
    // these history numbers, not to the extra activities' own codes.
    exec("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
         "CodAtividadeExtra) VALUES (7000, 1, 20, 1), (7000, 1, 21, 2)");
    // Both equivalences name a[4] in p1, so two extra activities of 2 credits each lead to a
    // single discipline.
    exec("INSERT INTO EQUIVALENCIAATIVIDADEENSINOPG (NrSeqEquivalenciaAtivEnsinoPG, CodPessoa, "
         "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, CodAtividadeEnsino, PeriodoLetivoValidade) "
         "VALUES (780001, 7000, 1, 20, :A, :P), (780002, 7000, 1, 21, :A2, :P2)",
         {{QStringLiteral("A"), a[4]},
          {QStringLiteral("P"), p1},
          {QStringLiteral("A2"), a[4]},
          {QStringLiteral("P2"), p1}});

    // Colloquia of her first year, one credit each: a transcript of two pages.
    for (int i = 3; i <= 24; ++i) {
        // Codes start at 3 because 1 and 2 are taken above. The title counts from 1 with two
        // digits: i = 3 gives 01 and i = 24 gives 22, so there are 22 colloquia with 22 credits.
        db::exec(
            c,
            QStringLiteral("INSERT INTO HISTORICOATIVIDADEEXTRA (CodPessoa, "
                           "CodAtividadeExtra, NomeAtividadeExtra, Conceito, NrCreditos, "
                           "CargaHoraria, IndicadorHistorico, PeriodoLetivoValidade) VALUES "
                           "(7000, :C, :N, 'A', 1, 15, 'S', :P)"),
            {{QStringLiteral("C"), i},
             {QStringLiteral("N"), u8("Colóquio de Física %1").arg(i - 2, 2, 10, QLatin1Char('0'))},
             {QStringLiteral("P"), p1}});
        // Adding 100 keeps these history numbers, 103 to 124, clear of the lower ones used for the
        // other rows.
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqHistoricoCurso, CodAtividadeExtra) VALUES (7000, 1, :H, :C)"),
                 {{QStringLiteral("H"), 100 + i}, {QStringLiteral("C"), i}});
    }

    // Individual work and the thesis, with its final committee and minutes.
    exec("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
         "NrSeqAcompanhaAtividade, DataInicio, Titulo) VALUES (7000, 1, 1, '2022-04-10', NULL), "
         "(7000, 1, 2, '2021-06-01', 'Transições de fase em sistemas de spins frustrados')");
    // Activity 1 is the individual work and activity 2 the thesis. Both have a row in the table
    // above, and the details go to separate tables under the same number.
    exec("INSERT INTO TRABALHOINDIVIDUALPG (CodPessoa, NrSeqAlunoCursoPG, "
         "NrSeqAcompanhaAtividade, Conceito, Credito) VALUES (7000, 1, 1, 'A', 4)");
    exec("INSERT INTO PROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
         "IndicadorAprovado, DataHomologacao) VALUES (7000, 1, 2, 'S', '2025-03-20')");
    // Puts activity 1 in the history as row 30 and activity 2 as row 31, both with link 1 as their
    // origin.
    exec("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
         "NrSeqAcompanhaAtividade, NrSeqAlunoCursoPGOrigem) VALUES (7000, 1, 30, 1, 1), "
         "(7000, 1, 31, 2, 1)");
    // The committee belongs to activity 2, the thesis. Its key 7000, 1, 2, 1 is repeated by the
    // examiners and the minutes below.
    exec("INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
         "NrSeqBancaCursoPG, TipoBanca, DataDefesa, Conceito, IndicadorAprovado, "
         "IndicadorVotoLouvor) VALUES (7000, 1, 2, 1, 'F', '2025-02-14', 'A', 'S', 'S')");
    // The second examiner has no institution, so both cases occur in the data.
    exec("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna, Instituicao) "
         "VALUES (78001, 'Marta Guimarães Sá', 'Universidade do Norte'), (78002, 'Paulo "
         "Reis Tavares', NULL)");
    // One examiner has an approval and no grade, the other a grade and no approval, so a reader of
    // these rows meets either form.
    exec("INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
         "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqExaminadorBancaCursoPG, "
         "CodExaminadorExterno, IndicadorAprovado, Conceito) VALUES (7000, 1, 2, 1, 1, 78001, "
         "'S', NULL), (7000, 1, 2, 1, 2, 78002, NULL, 'A')");
    // The document is entered first, and the next insert ties it to the committee through the code
    // H7800.
    exec("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, IdentificacaoDocumento) VALUES "
         "('H7800', 'Ata 14/2025')");
    exec("INSERT INTO DIPLOMALEGALBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
         "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqDiplomaLegalBancaCursoPG, "
         "DiplomaLegal) VALUES (7000, 1, 2, 1, 1, 'H7800')");

    // A language, her advisor and an observation.
    const QVariant idioma = db::selectValue(c, QStringLiteral("SELECT MIN(CodIdioma) FROM IDIOMA"));
    // With no language in the table MIN gives NULL; the proficiency and its history row are then
    // both left out and the rest goes on.
    if (!idioma.isNull()) {
        exec("INSERT INTO PROFICIENCIAIDIOMAPG (CodPessoa, NrSeqAlunoCursoPG, CodIdioma, "
             "NrSeqProficienciaPG, Proficiente, DataProva) VALUES (7000, 1, :I, 1, 'S', "
             "'2021-05-05')",
             {{QStringLiteral("I"), idioma}});
        // Points to the proficiency just written through the language and its number 1, so the two
        // inserts must agree on both.
        exec("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
             "NrSeqHistoricoCurso, CodIdioma, NrSeqProficienciaPG, NrSeqAlunoCursoPGOrigem) "
             "VALUES (7000, 1, 40, :I, 1, 1)",
             {{QStringLiteral("I"), idioma}});
    }
    // Advisors with a credentialing of their course's unit valid on the start.
    for (const auto& [pessoa, cursoAluno, inicio] :
         {std::tuple{7000, doutorado, "2021-03-01"}, {7001, mestrado, "2022-03-01"}}) {
        // Takes the lowest credentialing in the organ of the student's course that covers the
        // starting day, both ends included. For a start on 2021-03-01, one that ends that day
        // still counts and one that begins on 2021-03-02 does not; an open end counts as valid.
        const QVariant sol = db::selectValue(
            c,
            QStringLiteral("SELECT MIN(V.CodSolCredenciamento) FROM v_CREDENCIAMENTO V JOIN "
                           "CURSOPG C ON C.CodOrgao = V.CodOrgao WHERE C.CodCurso = :C AND "
                           "V.EscopoCredenciamento >= 4 AND V.CodPessoa IS NOT NULL AND "
                           "V.DataInicio <= :I AND (V.DataFim IS NULL OR V.DataFim >= :I2)"),
            {{QStringLiteral("C"), cursoAluno},
             {QStringLiteral("I"), QDate::fromString(u8(inicio), Qt::ISODate)},
             {QStringLiteral("I2"), QDate::fromString(u8(inicio), Qt::ISODate)}});
        // Without such a credentialing the student simply has no advisor row, and the loop goes on
        // to the next one.
        if (!sol.isNull())
            exec("INSERT INTO ORIENTACAOPG (CodPessoa, NrSeqAlunoCursoPG, CodSolCredenciamento, "
                 "NrSeqOrientacao, DataInicio) VALUES (:P, 1, :S, 1, :I)",
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("S"), sol},
                  {QStringLiteral("I"), QDate::fromString(u8(inicio), Qt::ISODate)}});
    }
    exec("INSERT INTO OBSERVACAOHISTORICOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, Observacao) "
         "VALUES (7000, 1, 'Bolsista do programa de demanda social.')");

    // The doctorate's unit computes the performance index.
    exec("INSERT INTO INDICEAPROVEITAMENTOPG (CodOrgao, TipoIndiceAproveitamento, Conceito, "
         "PeriodoLetivoInicio, Valor) SELECT C.CodOrgao, 1, G.Conceito, 1990011, G.Valor FROM "
         "CURSOPG C, (SELECT 'A' AS Conceito, 4 AS Valor UNION SELECT 'B', 3) G WHERE "
         "C.CodCurso = :D AND EXISTS (SELECT 1 FROM TIPOINDICEAPROVEITAMENTO WHERE "
         "TipoIndiceAproveitamento = 1) AND NOT EXISTS (SELECT 1 FROM INDICEAPROVEITAMENTOPG I "
         "WHERE I.CodOrgao = C.CodOrgao AND I.TipoIndiceAproveitamento = 1)",
         {{QStringLiteral("D"), doutorado}});

    // The master's student: two classes.
    exec("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
         "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao, Conceito) "
         "VALUES (7001, :P, :A1, 'T7', 1, 1, :R, 'A'), (7001, :P3, :A2, 'T7', 1, 1, :M, "
         "NULL)",
         {{QStringLiteral("P"), p2},
          {QStringLiteral("R"), aprovado},
          {QStringLiteral("P3"), p3},
          {QStringLiteral("M"), matriculado},
          {QStringLiteral("A1"), a[1]},
          {QStringLiteral("A2"), a[2]}});
    // Lists the same two classes as the enrolments above, numbered from 1 again because the count
    // is for person 7001. The T7 classes themselves were made in the loop for 7000, so this has to
    // come after it.
    exec("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
         "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, NrSeqTurma, "
         "NrSeqAlunoCursoPGOrigem) VALUES (7001, 1, 1, :P, :A1, 'T7', 1, 1), (7001, 1, 2, "
         ":P3, :A2, 'T7', 1, 1)",
         {{QStringLiteral("P"), p2},
          {QStringLiteral("P3"), p3},
          {QStringLiteral("A1"), a[1]},
          {QStringLiteral("A2"), a[2]}});
}

} // namespace schema
