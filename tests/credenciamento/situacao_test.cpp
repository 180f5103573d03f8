/*
 * Writes history rows for a request into a test database and reads its state back through
 * SituacaoAtual. Two requests get the same dates and states in opposite writing orders, so a
 * result that followed insertion order would fail for one of them. A last call covers a request
 * without history.
 */
#include "credenciamento/situacao.h"
#include "platform/db/sql.h"
#include "tests/support/testdatabase.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using SituacaoTest = testsupport::DatabaseTest;

// The state is that of the latest-dated row, not of the row written last.
TEST_F(SituacaoTest, TheStateIsThatOfTheLatestDatedRowWhateverTheWritingOrder)
{
    // Both cases must give 7, the state dated 22/11/2007: it is written first for request 1 and
    // second for request 2.
    const struct
    {
        int pedido;
        QDate primeira, segunda; // in writing order
        int sitPrimeira, sitSegunda;
    } casos[] = {
        {1, QDate(2007, 11, 22), QDate(2007, 8, 10), 7, 5},
        {2, QDate(2007, 8, 10), QDate(2007, 11, 22), 5, 7},
    };
    const QString historico = QStringLiteral(
        "INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, DataSolicitacao, "
        "SitCredenciamento) VALUES (:S, :D, :T)");
    for (const auto& c : casos) {
        db::exec(db,
                 QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                                "CodPessoa, CodOrgao) VALUES (:S, 1010, 200)"),
                 {{QStringLiteral("S"), c.pedido}});
        for (const auto& [data, sit] :
             {std::pair{c.primeira, c.sitPrimeira}, std::pair{c.segunda, c.sitSegunda}})
            db::exec(db, historico,
                     {{QStringLiteral("S"), c.pedido},
                      {QStringLiteral("D"), QDateTime(data, QTime(0, 0))},
                      {QStringLiteral("T"), sit}});
        EXPECT_EQ(credenciamento::SituacaoAtual(db, c.pedido),
                  credenciamento::RecredenciamentoEmDiligencia)
            << c.pedido;
    }
    // Request 99 has no rows, and the result is 0 rather than an error.
    EXPECT_EQ(credenciamento::SituacaoAtual(db, 99), 0);
}

} // namespace
