/*
 * Writes a small set of graded activities whose index can be worked out by hand. One call to
 * insere stores the grade values and minimums of unit 200, then three students and what each has
 * done. A graded item takes two steps: its own row holds the grade, and a HISTORICOCURSOALUNOPG
 * row ties it to the student's course. That second row finds the item by class key, by extra
 * activity code or by accompaniment number, so the literal keys in the two must agree.
 */
#pragma once

// Graded history of one program (unit 200, course 300) for the index
// routine and its report. Grade values: A 5 and B 3 from 2023/2, A 6 from
// 2024/2; C 4 from 2023/2 and 5 from 2024/2 (the older value never closed).
// Minimum index 3 from 2023/2, 4 from 2024/1.
// - Ana (501): 2024/1 A in 1 credit, B in 2, S in 1: index 11/3; simple
//   average of her class grades 4.
// - Bruno (502): C in 2023/2 (2 credits) and 2024/2 (1), an extra activity A
//   in 2024/1 (1), an internship B in 2024/1 (1), individual work A from
//   10/03/2024 (2, the latest value 6), and a class graded A kept for his
//   other link: index 33/7; simple average 4.5.
// - Carla (503): one class without a grade: no index.

#include "platform/db/sql.h"
#include "tests/support/construtores.h"

namespace aproveitamento {

// The rows are written top down, with the unit, course, periods and grade values before the
// students and their history. The totals named above depend on the numbers below, so a changed
// credit, grade or period changes the expected index.
inline void insere(const QSqlDatabase& db)
{
    // Reads the SQL as UTF-8, which names such as 'Curso de Verão' need. The parameter db doesn't
    // hide the namespace db here, because a name before :: is looked up among namespaces and types
    // only.
    auto exec = [&](const char* sql) { db::exec(db, QString::fromUtf8(sql)); };
    testsupport::insere(
        db, testsupport::Unidade{.codigo = 100, .nome = QStringLiteral("Centro de Artes")});
    testsupport::insere(db, testsupport::Unidade{.codigo = 200,
                                                 .nome = QString::fromUtf8("Programa de Música"),
                                                 .superior = 100,
                                                 .nomeDeConsulta = true});
    testsupport::insere(db, testsupport::Programa{.codigo = 20, .orgao = 200});
    exec("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG) "
         "VALUES (1, 'Mestrado', 'S')");
    testsupport::insere(db, testsupport::Curso{.codigo = 300,
                                               .nome = QString::fromUtf8("Mestrado em Música"),
                                               .programa = 20,
                                               .nivel = 1,
                                               .orgao = 200});
    exec("INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, OrdemPeriodo, "
         "DenominacaoTipoPeriodo) VALUES (1, 'S', 1, 'Semestre')");
    for (const char* p :
         {"(2023022, 2023, 'S', 2, 1)", "(2024012, 2024, 'S', 1, 1)", "(2024022, 2024, 'S', 2, 1)"})
        db::exec(db, QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, "
                                    "SiglaPeriodo, OrdemPeriodo, CodTipoPeriodo) VALUES ") +
                         QLatin1String(p));
    exec("INSERT INTO TIPOINDICEAPROVEITAMENTO (TipoIndiceAproveitamento) VALUES (1)");
    // The statement already opens the value list with "(200, 1, ", so v + 1 skips the row's own
    // opening parenthesis. The first row becomes VALUES (200, 1, 'A', 2023022, 5). The grade S has
    // no row, so it has no value to count.
    for (const char* v : {"('A', 2023022, 5)", "('B', 2023022, 3)", "('A', 2024022, 6)",
                          "('C', 2023022, 4)", "('C', 2024022, 5)"})
        db::exec(db, QStringLiteral("INSERT INTO INDICEAPROVEITAMENTOPG (CodOrgao, "
                                    "TipoIndiceAproveitamento, Conceito, PeriodoLetivoInicio, "
                                    "Valor) VALUES (200, 1, ") +
                         QLatin1String(v + 1));
    // The two minimums put Ana's index on either side: 11/3 is about 3.67, above the 3 that holds
    // from 2023/2 and below the 4 that holds from 2024/1. Bruno's 33/7, about 4.71, is above both.
    exec("INSERT INTO APROVEITAMENTOMINIMOPG (CodOrgao, TipoIndiceAproveitamento, "
         "PeriodoLetivoInicio, ValorMinimoAproveitamento) VALUES (200, 1, 2023022, 3)");
    exec("INSERT INTO APROVEITAMENTOMINIMOPG (CodOrgao, TipoIndiceAproveitamento, "
         "PeriodoLetivoInicio, ValorMinimoAproveitamento) VALUES (200, 1, 2024012, 4)");
    // The last number is the credits, which weight the class grades. Ana's A is 5 x 1 and her B is
    // 3 x 2, so 11 over 3 credits; the S credit is left out, or the divisor would be 4. These rows
    // need fromUtf8 for their accents.
    for (const char* a : {"(1, 'Harmonia', 'HAR', 1)", "(2, 'Contraponto', 'CON', 2)",
                          "(3, 'Seminário', 'SEM', 1)", "(4, 'Análise', 'ANA', 2)"})
        db::exec(db, QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                    "NomeAtividadeEnsino, SiglaAtividadeEnsino, "
                                    "NrCreditosVigente) VALUES ") +
                         QString::fromUtf8(a));
    for (const char* p : {"(501, 'Ana Souza')", "(502, 'Bruno Lima')", "(503, 'Carla Dias')"})
        db::exec(db, QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES ") +
                         QLatin1String(p));
    // Each student has course link 1 alone. Bruno's other link appears just as the number 2 in the
    // origin column of one history row.
    exec("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso) VALUES "
         "(501, 1, 300, '2023-08-01'), (502, 1, 300, '2023-08-01'), "
         "(503, 1, 300, '2024-03-01')");
    // Classes: person, link, history number, period, activity, grade, origin.
    const struct
    {
        // The history number counts up within one student. Bruno's classes use 1 to 3, and the
        // statements after the loop go on with 4, 5 and 6, so another class for him would need a
        // number after those.
        int pessoa, vinculo, nr, periodo, atividade;
        // A null pointer means no grade was given, which is Carla's case.
        const char* conceito;
        // The link the class was taken under. Bruno's A in activity 3 has origin 2 and stays out
        // of his figures: his simple average is (4 + 5) / 2 = 4.5, from the two C grades.
        int origem;
    } turmas[] = {{501, 1, 1, 2024012, 1, "A", 1},    {501, 1, 2, 2024012, 2, "B", 1},
                  {501, 1, 3, 2024012, 3, "S", 1},    {502, 1, 1, 2023022, 4, "C", 1},
                  {502, 1, 2, 2024022, 1, "C", 1},    {502, 1, 3, 2024012, 3, "A", 2},
                  {503, 1, 1, 2024012, 1, nullptr, 1}};
    for (const auto& t : turmas) {
        // One set of parameters serves both statements below, though the first doesn't use :H or
        // :O and the second doesn't use :C. A missing grade is bound as a null of type QString,
        // not as an empty text.
        const db::Params p{{QStringLiteral("P"), t.pessoa},
                           {QStringLiteral("N"), t.vinculo},
                           {QStringLiteral("H"), t.nr},
                           {QStringLiteral("Per"), t.periodo},
                           {QStringLiteral("A"), t.atividade},
                           {QStringLiteral("C"), t.conceito
                                                     ? QVariant(QLatin1String(t.conceito))
                                                     : QVariant(QMetaType::fromType<QString>())},
                           {QStringLiteral("O"), t.origem}};
        db::exec(db,
                 QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                                "NrSeqTurma, NrSeqAlunoCursoPG, Conceito) VALUES (:P, :Per, :A, "
                                "'A', 1, :N, :C)"),
                 p);
        // This row carries no grade. It reaches the class row above through person, period,
        // activity, and the literals 'A' and 1, so those must stay the same in both statements.
        db::exec(db,
                 QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, "
                                "CodTurma, NrSeqTurma, NrSeqAlunoCursoPGOrigem) VALUES (:P, :N, "
                                ":H, :Per, :A, 'A', 1, :O)"),
                 p);
    }
    // The grade and the credit are kept in the activity's own row. In 2024/1 an A is still worth
    // 5, so this adds 5 x 1 to Bruno's sum.
    exec("INSERT INTO HISTORICOATIVIDADEEXTRA (CodPessoa, CodAtividadeExtra, NomeAtividadeExtra, "
         "Conceito, NrCreditos, IndicadorHistorico, PeriodoLetivoValidade) VALUES (502, 1, "
         "'Curso de Verão', 'A', 1, 'S', 2024012)");
    exec("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
         "CodAtividadeExtra, NrSeqAlunoCursoPGOrigem) VALUES (502, 1, 4, 1, 1)");
    // Two accompaniments of Bruno: number 1 becomes the internship and number 2 the individual
    // work. Their numbers link the three inserts that follow.
    exec("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
         "NrSeqAcompanhaAtividade, DataInicio) VALUES (502, 1, 1, '2024-03-01'), "
         "(502, 1, 2, '2024-03-10')");
    exec("INSERT INTO ESTAGIODOCENCIA (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
         "PeriodoLetivoValidade, Conceito, NrCreditos) VALUES (502, 1, 1, 2024012, 'B', 1)");
    // This row names no period, only the start date in the accompaniment above, and its A counts
    // with the latest value, 6. Bruno's sum is then 8 + 5 for the classes, 5 for the extra
    // activity, 3 for the internship and 12 here: 33 over 2 + 1 + 1 + 1 + 2 = 7 credits.
    exec("INSERT INTO TRABALHOINDIVIDUALPG (CodPessoa, NrSeqAlunoCursoPG, "
         "NrSeqAcompanhaAtividade, Conceito, Credito) VALUES (502, 1, 2, 'A', 2)");
    exec("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
         "NrSeqAcompanhaAtividade, NrSeqAlunoCursoPGOrigem) VALUES (502, 1, 5, 1, 1), "
         "(502, 1, 6, 2, 1)");
}

} // namespace aproveitamento
