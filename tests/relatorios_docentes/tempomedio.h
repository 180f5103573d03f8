/*
 * Fills a test database with two graduate programs whose students cover the cases of a
 * time-to-degree report: late, in time, defended with extra months, and moved from one level to
 * another. Rows go in parents first, so a code already exists when a later row refers to it. A
 * person code plus a sequence number identifies one course link, and the records and advising rows
 * hang on that pair. All codes are fixed, so a second call on the same database would repeat them.
 */
#pragma once

// Biologia (500) teaches the master's 52 (24 months) and the doctorate 51
// (48); Geologia (600) the master's 61. Each test sets its own today.
// Ana (701, Biologia): Alice (52, admitted 10/03/2020, no defence), Bia (52,
// admitted then, defended 05/11/2021 with 6 extra months) and Caio (51,
// admitted 01/03/2020 by a level change from 52, where he was admitted on
// 01/03/2018). Bruno (702): Davi (52, 10/06/2021) and Eva (52, 10/03/2021)
// in Biologia, Fabio (61) in Geologia.

#include "platform/db/sql.h"
#include "platform/util/utf8.h"
#include "tests/support/construtores.h"

#include <QSqlDatabase>

namespace tempomediotest {

inline void insereDados(const QSqlDatabase& db)
{
    using util::u8;
    // Takes the SQL as UTF-8 because one literal below has accented letters.
    const auto exec = [&db](const char* sql) { db::exec(db, QString::fromUtf8(sql)); };
    using testsupport::insere;
    insere(db, testsupport::Unidade{.codigo = 500, .nome = u8("Programa de Biologia"), .tipo = 11});
    insere(db, testsupport::Unidade{.codigo = 600, .nome = u8("Programa de Geologia"), .tipo = 11});
    insere(db, testsupport::Programa{50, 500});
    insere(db, testsupport::Programa{60, 600});
    // These limits decide the remaining and exceeded times. With the clock at 20/05/2022, Alice
    // has 26 months against 24, so 2 are exceeded.
    exec("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG, "
         "NrMesesMaximo) VALUES (1, 'Doutorado', 'S', 48)");
    exec("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG, "
         "NrMesesMaximo) VALUES (2, 'Mestrado', 'S', 24)");
    // The string literals decay to const char* inside each tuple, so all three have one type,
    // which the braced list needs.
    for (const auto& [curso, nome, programa, nivel, orgao] :
         {std::tuple{51, "Doutorado em Biologia", 50, 1, 500},
          std::tuple{52, "Mestrado em Biologia", 50, 2, 500},
          std::tuple{61, "Mestrado em Geologia", 60, 2, 600}})
        insere(db, testsupport::Curso{.codigo = curso,
                                      .nome = u8(nome),
                                      .programa = programa,
                                      .nivel = nivel,
                                      .orgao = orgao});
    exec("INSERT INTO TIPOORIENTACAO (CodTipoOrientacao, DenominacaoOrientacao) VALUES (1, "
         "'Orientador')");
    // Codes 9 and 15 must match the literals in the two REGISTROALUNOPG rows at the end.
    exec("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno) VALUES (9, "
         "'Mudança de nível')");
    exec("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno) VALUES (15, "
         "'Defesa')");
    insere(db, testsupport::Pessoa{701, u8("Ana Lima")});
    insere(db, testsupport::Pessoa{702, u8("Bruno Reis")});
    // An advising row names one of these requests, not the advisor, so Bruno needs one per
    // program: 73 for Biologia and 75 for Geologia.
    for (const auto& [pedido, pessoa, orgao] :
         {std::tuple{71, 701, 500}, std::tuple{73, 702, 500}, std::tuple{75, 702, 600}})
        exec(QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                            "CodPessoa, CodOrgao) VALUES (%1, %2, %3)")
                 .arg(pedido)
                 .arg(pessoa)
                 .arg(orgao)
                 .toUtf8());
    // A pedido of 0 means no advising row, so Caio's first link has no advisor and only his second
    // leads to Ana.
    const struct
    {
        int pessoa, seq;
        const char* nome;
        int curso;
        const char* ingresso;
        int modalidade, pedido;
    } alunos[] = {
        {901, 1, "Alice", 52, "2020-03-10", 0, 71}, {902, 1, "Bia", 52, "2020-03-10", 0, 71},
        {903, 1, "Caio", 52, "2018-03-01", 0, 0},   {903, 2, "Caio", 51, "2020-03-01", 5, 71},
        {904, 1, "Davi", 52, "2021-06-10", 0, 73},  {905, 1, "Eva", 52, "2021-03-10", 0, 73},
        {906, 1, "Fabio", 61, "2021-03-10", 0, 75}};
    for (const auto& a : alunos) {
        // Caio has two entries with the same person code; only the first may create the person.
        if (a.seq == 1)
            insere(db, testsupport::Pessoa{a.pessoa, u8(a.nome)});
        db::exec(db,
                 QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "CodCurso, DataIngresso, CodTipoModalidade) VALUES (:P, :S, "
                                ":C, :I, :M)"),
                 {{QStringLiteral("P"), a.pessoa},
                  {QStringLiteral("S"), a.seq},
                  {QStringLiteral("C"), a.curso},
                  {QStringLiteral("I"), QDate::fromString(u8(a.ingresso), Qt::ISODate)},
                  {QStringLiteral("M"), testsupport::codigoOuNulo(a.modalidade)}});
        if (a.pedido)
            db::exec(db,
                     QStringLiteral("INSERT INTO ORIENTACAOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "CodSolCredenciamento, NrSeqOrientacao, DataInicio, "
                                    "CodTipoOrientacao) VALUES (:P, :S, :R, 1, :I, 1)"),
                     {{QStringLiteral("P"), a.pessoa},
                      {QStringLiteral("S"), a.seq},
                      {QStringLiteral("R"), a.pedido},
                      {QStringLiteral("I"),
                       QDateTime(QDate::fromString(u8(a.ingresso), Qt::ISODate), QTime(10, 0))}});
    }
    // The extra months raise Bia's limit: 24 + 6 - 20 elapsed leaves 10.
    exec("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
         "CodRegistroAluno, DataInicio, NrMeses) VALUES (902, 1, 1, 15, '2021-11-05', 6)");
    // The level change sits on the link Caio left and bears the admission date of his second link.
    exec("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
         "CodRegistroAluno, DataInicio) VALUES (903, 1, 1, 9, '2020-03-01')");
}

} // namespace tempomediotest
