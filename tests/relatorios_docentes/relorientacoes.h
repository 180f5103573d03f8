/*
 * Fills a test database with two programs, their courses, and advisings chosen so that each filter
 * of the advising reports changes the result. Levels, courses and advisors come first, then
 * credentialing requests, then students, and last the advisings that join a student's enrolment to
 * a request. An advising thus reaches a unit by two paths, the student's course and the advisor's
 * request, and student 801 has one where the two differ. Expected results in the tests depend on
 * these rows, so a changed date or code has to be traced through them.
 */
#pragma once

// Advisings of two programs for the advising reports.
//
// Biologia (unit 500, program 50) teaches the doctorate 51, the academic
// master's 52, the professional master's 53 and the specialisation 54;
// Geologia (unit 600, program 60) the academic master's 61. Prof. Ana Lima
// (701) is credentialed in Biologia (request 71) and Geologia (72); Prof.
// Bruno Reis (702) in Biologia (73); the external Dra. Carla O'Neil (81) in
// Geologia (74). A university person 81 advises nobody.
//
// | student            | course | request | type | start      | end        |
// | 801 Daniel Souza   | 51     | 71      | 1    | 2021-03-01 |            |
// | 801 Daniel Souza   | 51     | 74      | 2    | 2021-03-01 |            |
// | 802 Elisa Prado    | 51     | 71      | 1    | 2020-03-01 | 2021-12-31 |
// | 803 Fábio Gomes    | 52     | 71      | 2    | 2019-08-01 |            | left 2021-06-15
// | 804 Gabriela Dias  | 53     | 71      | -    | 2022-04-01 |            |
// | 805 Heitor Luz     | 54     | 73      | 1    | 2022-03-01 |            |
// | 806 Iara Nunes     | 61     | 72      | 1    | 2021-09-01 |            |
// | 808 Kátia Melo     | 52     | 73      | 1    | 2020-03-01 | 2022-02-28 |

#include "platform/db/sql.h"
#include "platform/util/utf8.h"
#include "tests/support/construtores.h"

#include <QSqlDatabase>

namespace relorientacoestest {

inline void insereDados(const QSqlDatabase& db)
{
    using testsupport::insere;
    using util::u8;
    // Shortens the calls below; the parameters default to none for statements with literal values.
    // It holds db by reference and is used just inside this function.
    const auto exec = [&db](const QString& sql, const db::Params& p = {}) { db::exec(db, sql, p); };
    insere(db, testsupport::Unidade{.codigo = 500, .nome = u8("Programa de Biologia"), .tipo = 11});
    insere(db, testsupport::Unidade{.codigo = 600, .nome = u8("Programa de Geologia"), .tipo = 11});
    insere(db, testsupport::Programa{50, 500});
    insere(db, testsupport::Programa{60, 600});
    // The specialisation differs from the other levels in its scope letter, "L" against "S".
    for (const auto& [nivel, nome, ambito] :
         {std::tuple{1, "Doutorado", "S"}, std::tuple{2, "Mestrado Acadêmico", "S"},
          std::tuple{3, "Mestrado Profissional", "S"}, std::tuple{4, "Especialização", "L"}})
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                "AmbitoNivelCursoPG) VALUES (:C, :N, :A)"),
             {{QStringLiteral("C"), nivel},
              {QStringLiteral("N"), u8(nome)},
              {QStringLiteral("A"), u8(ambito)}});
    // Course 54 has 0 in place of a program and is tied to Biologia through unit 500, which
    // separates looking up courses by program from looking them up by unit.
    for (const auto& [curso, nome, programa, nivel, orgao] :
         {std::tuple{51, "Doutorado em Biologia", 50, 1, 500},
          std::tuple{52, "Mestrado em Biologia", 50, 2, 500},
          std::tuple{53, "Mestrado Profissional em Biologia", 50, 3, 500},
          std::tuple{54, "Especialização em Biologia", 0, 4, 500},
          std::tuple{61, "Mestrado em Geologia", 60, 2, 600}})
        insere(db, testsupport::Curso{.codigo = curso,
                                      .nome = u8(nome),
                                      .programa = programa,
                                      .nivel = nivel,
                                      .orgao = orgao});
    exec(u8("INSERT INTO TIPOORIENTACAO (CodTipoOrientacao, DenominacaoOrientacao) VALUES (1, "
            "'Orientador')"));
    exec(u8("INSERT INTO TIPOORIENTACAO (CodTipoOrientacao, DenominacaoOrientacao) VALUES (2, "
            "'Co-Orientador')"));
    insere(db, testsupport::Pessoa{701, u8("Prof. Ana Lima")});
    insere(db, testsupport::Pessoa{702, u8("Prof. Bruno Reis")});
    // Shares code 81 with the external advisor inserted next. A report that matched the code
    // without telling the two kinds of person apart would credit him with her advising.
    insere(db, testsupport::Pessoa{81, u8("Rui Sem Orientandos")});
    // The doubled quote is the SQL escape for the apostrophe in the stored name O'Neil.
    exec(u8("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna) VALUES (81, "
            "'Dra. Carla O''Neil')"));
    // Each request has either a person or an external advisor; the 0 on the other side is passed
    // through codigoOuNulo. Request 74 is the external one, with person 0 and external code 81.
    for (const auto& [pedido, pessoa, externo, orgao] :
         {std::tuple{71, 701, 0, 500}, std::tuple{72, 701, 0, 600}, std::tuple{73, 702, 0, 500},
          std::tuple{74, 0, 81, 600}})
        exec(u8("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, CodPessoa, "
                "CodExaminadorExterno, CodOrgao) VALUES (:S, :P, :E, :O)"),
             {{QStringLiteral("S"), pedido},
              {QStringLiteral("P"), testsupport::codigoOuNulo(pessoa)},
              {QStringLiteral("E"), testsupport::codigoOuNulo(externo)},
              {QStringLiteral("O"), orgao}});
    for (const auto& [aluno, nome, curso] :
         {std::tuple{801, "Daniel Souza", 51}, std::tuple{802, "Elisa Prado", 51},
          std::tuple{803, "Fábio Gomes", 52}, std::tuple{804, "Gabriela Dias", 53},
          std::tuple{805, "Heitor Luz", 54}, std::tuple{806, "Iara Nunes", 61},
          std::tuple{808, "Kátia Melo", 52}}) {
        insere(db, testsupport::Pessoa{aluno, u8(nome)});
        // The enrolments share one entry date, 2019-03-01, so differing results under an entry
        // range can't come from it; they come from the start of the advising.
        exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso) "
                "VALUES (:P, 1, :C, '2019-03-01')"),
             {{QStringLiteral("P"), aluno}, {QStringLiteral("C"), curso}});
    }
    // Runs across the whole list, not per student, so student 801 gets sequences 1 and 2 for his
    // two advisings under the same enrolment.
    int seq = 0;
    // An empty end string means an open advising and type 0 means no type. Student 803's is open
    // although he left the course, while those of 802 and 808 have an end but no departure record;
    // this keeps the two ideas distinguishable.
    for (const auto& [aluno, pedido, tipo, inicio, fim] :
         {std::tuple{801, 71, 1, "2021-03-01", ""}, std::tuple{801, 74, 2, "2021-03-01", ""},
          std::tuple{802, 71, 1, "2020-03-01", "2021-12-31"},
          std::tuple{803, 71, 2, "2019-08-01", ""}, std::tuple{804, 71, 0, "2022-04-01", ""},
          std::tuple{805, 73, 1, "2022-03-01", ""}, std::tuple{806, 72, 1, "2021-09-01", ""},
          std::tuple{808, 73, 1, "2020-03-01", "2022-02-28"}})
        exec(u8("INSERT INTO ORIENTACAOPG (CodPessoa, NrSeqAlunoCursoPG, CodSolCredenciamento, "
                "NrSeqOrientacao, DataInicio, DataFim, CodTipoOrientacao) VALUES (:P, 1, :S, :N, "
                ":I, :F, :T)"),
             {{QStringLiteral("P"), aluno},
              {QStringLiteral("S"), pedido},
              {QStringLiteral("N"), ++seq},
              {QStringLiteral("I"), QDateTime(QDate::fromString(u8(inicio), Qt::ISODate), {})},
              {QStringLiteral("F"),
               *fim ? QVariant(QDateTime(QDate::fromString(u8(fim), Qt::ISODate), {}))
                    : QVariant(QMetaType::fromType<QDateTime>())},
              {QStringLiteral("T"), testsupport::codigoOuNulo(tipo)}});
    exec(u8("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
            "SitAluDecorrenteRegistro) VALUES (3, 'Desligamento', 'DESLIGADO')"));
    // The departure is a record of the student's enrolment, dated 2021-06-15, and leaves the
    // advising row untouched.
    exec(u8("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
            "CodRegistroAluno, DataInicio) VALUES (803, 1, 1, 3, '2021-06-15')"));
}

} // namespace relorientacoestest
