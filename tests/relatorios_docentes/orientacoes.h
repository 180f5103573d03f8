/*
 * Fills a test database with a fixed set of credentialing requests and student advisings, so that
 * counts by scope, by type and by unit have known results. One inline function inserts the lookup
 * rows first, then requests with their history, then a list that assigns a request to each student
 * by position. The final loop walks that list and writes person, enrolment and advising together.
 * The codes are constants, so the function expects a database that does not hold them yet.
 */
#pragma once

// Advisings to count. Students 1001 to 1031 (course 20), one advising each.
// Credentialing requests 1 to 5 of professor 901 (Física, unit 200) have the
// scopes 1 to 5; request 11 of professor 902 (Química, 300) scope 1.
// Advisings per scope: 12 (8 by request 1, 4 by request 11), 8, 6, 3, 2; the
// last eleven students' advisings have no type, the others type 1.

#include "platform/db/sql.h"
#include "tests/support/construtores.h"
#include "tests/ui/printers.h"

#include <QSqlDatabase>
#include <ostream>

namespace orientacoestest {

inline void insereOrientacoes(const QSqlDatabase& db)
{
    using testsupport::insere;
    insere(db, testsupport::Unidade{
                   .codigo = 200, .nome = QStringLiteral("Programa de Física"), .tipo = 11});
    insere(db, testsupport::Unidade{
                   .codigo = 300, .nome = QStringLiteral("Programa de Química"), .tipo = 11});
    db::exec(db, QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                                "AmbitoNivelCursoPG) VALUES (1, 'Mestrado', 'S')"));
    // Unit 200 alone gets a program. The one course hangs on it, so the four students advised
    // through request 11 of unit 300 are still enrolled in a course of unit 200.
    insere(db, testsupport::Programa{2, 200});
    insere(db, testsupport::Curso{.codigo = 20,
                                  .nome = QStringLiteral("Mestrado em Física"),
                                  .programa = 2,
                                  .nivel = 1,
                                  .orgao = 200});
    // Position gives the code: the loop below stores escopos[e - 1] under code e, so "Banca" at
    // index 3 becomes scope 4. Reordering the array changes which scope a request names.
    const char* escopos[] = {"Disciplinas", "Orientação Plena", "Coorientação", "Banca",
                             "Específico"};
    for (int e = 1; e <= 5; ++e)
        db::exec(
            db,
            QStringLiteral("INSERT INTO ESCOPOCREDENCIAMENTO (CodEscopoCredenc, "
                           "DenominacaEscopoCredenc) VALUES (:C, :N)"),
            {{QStringLiteral("C"), e}, {QStringLiteral("N"), QString::fromUtf8(escopos[e - 1])}});
    db::exec(db, QStringLiteral("INSERT INTO TIPOORIENTACAO (CodTipoOrientacao, "
                                "DenominacaoOrientacao, DescricaoOrientacao) VALUES (1, "
                                "'Orientação', 'Orientação principal')"));
    insere(db, testsupport::Pessoa{901, QStringLiteral("Prof. Alves")});
    insere(db, testsupport::Pessoa{902, QStringLiteral("Prof. Brito")});
    // Writes a request and its one history row together; the history row carries the situation and
    // the start date, which the request row does not have.
    auto credencia = [&db](int pedido, int pessoa, int orgao, int escopo) {
        db::exec(db,
                 QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                                "CodPessoa, CodOrgao, EscopoCredenciamento) VALUES (:S, :P, :O, "
                                ":E)"),
                 {{QStringLiteral("S"), pedido},
                  {QStringLiteral("P"), pessoa},
                  {QStringLiteral("O"), orgao},
                  {QStringLiteral("E"), escopo}});
        db::exec(db,
                 QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                                "DataSolicitacao, SitCredenciamento, DataInicio) VALUES (:S, "
                                "'2020-01-01', 2, '2020-01-01')"),
                 {{QStringLiteral("S"), pedido}});
    };
    for (int e = 1; e <= 5; ++e)
        credencia(e, 901, 200, e);
    credencia(11, 902, 300, 1);
    // Request of each student's advising, in student order.
    QList<int> pedidos;
    // Expands the pairs into one entry per student: 8 + 4 + 8 + 6 + 3 + 2 = 31. The order matters,
    // because the first twenty entries (requests 1, 11 and 2) are those that get a type below;
    // moving a pair would shift types between scopes.
    for (const auto& [pedido, n] : {std::pair{1, 8}, std::pair{11, 4}, std::pair{2, 8},
                                    std::pair{3, 6}, std::pair{4, 3}, std::pair{5, 2}})
        for (int i = 0; i < n; ++i)
            pedidos << pedido;
    for (int i = 0; i < pedidos.size(); ++i) {
        const int aluno = 1001 + i;
        // The number is padded to two digits, "Aluno 01" to "Aluno 31", so sorting by name gives
        // the same order as sorting by code.
        insere(db, testsupport::Pessoa{
                       aluno, QStringLiteral("Aluno %1").arg(i + 1, 2, 10, QLatin1Char('0'))});
        db::exec(db,
                 QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "CodCurso, DataIngresso) VALUES (:P, 1, 20, '2020-03-01')"),
                 {{QStringLiteral("P"), aluno}});
        // Sequence 1 matches the enrolment inserted just above. From i = 20, student 1021, the
        // type is bound as a null that still carries the int type.
        db::exec(
            db,
            QStringLiteral("INSERT INTO ORIENTACAOPG (CodPessoa, NrSeqAlunoCursoPG, "
                           "CodSolCredenciamento, NrSeqOrientacao, DataInicio, "
                           "CodTipoOrientacao) VALUES (:P, 1, :S, 1, '2020-03-01', :T)"),
            {{QStringLiteral("P"), aluno},
             {QStringLiteral("S"), pedidos.at(i)},
             {QStringLiteral("T"), i < 20 ? QVariant(1) : QVariant(QMetaType::fromType<int>())}});
    }
}

} // namespace orientacoestest
