/*
 * Checks database rules without opening a window: rows are inserted directly and then read back
 * through a query. The first test builds request histories and reads the v_CREDENCIAMENTO view,
 * which has to choose one history row per request. The second stores two units and filters them by
 * status.
 */
#include "platform/db/rowset.h"
#include "platform/db/sql.h"
#include "tests/support/construtores.h"
#include "tests/support/testdatabase.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

class CredenciamentoTest : public testsupport::DatabaseTest
{
protected:
    // A request carries no status or period of its own; those come from the rows historico() adds
    // for the same code. The unit is fixed at 200.
    void pedido(int codigo, qlonglong pessoa)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                                "CodPessoa, CodOrgao) VALUES (:S, :P, 200)"),
                 {{QStringLiteral("S"), codigo}, {QStringLiteral("P"), pessoa}});
    }

    // Dates are bound as midnight date-times. The view ranks a request's rows by data, not by
    // inicio, so the two are passed separately.
    void historico(int pedido, const QDate& data, int situacao, const QDate& inicio,
                   const QDate& fim)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                                "DataSolicitacao, SitCredenciamento, DataInicio, DataFim) VALUES "
                                "(:S, :D, :T, :I, :F)"),
                 {{QStringLiteral("S"), pedido},
                  {QStringLiteral("D"), QDateTime(data, QTime(0, 0))},
                  {QStringLiteral("T"), situacao},
                  {QStringLiteral("I"), QDateTime(inicio, QTime(0, 0))},
                  {QStringLiteral("F"), QDateTime(fim, QTime(0, 0))}});
    }
};

// A request is a credentialing while its latest history row is approved,
// whatever order the rows were written in; it is listed once, with that
// row's period.
TEST_F(CredenciamentoTest, TheViewListsRequestsWhoseLatestRowIsApproved)
{
    pedido(1, 1010);
    // The later row is written first. A view that took the last row inserted would see the March
    // one, with situation 1, and leave the request out.
    historico(1, QDate(2005, 6, 1), 2, QDate(2005, 6, 1), QDate(2009, 6, 1));
    historico(1, QDate(2005, 3, 1), 1, QDate(2005, 3, 1), QDate(2009, 3, 1));
    // Approved once, then cancelled: no longer a credentialing.
    pedido(2, 1011);
    historico(2, QDate(2010, 1, 4), 2, QDate(2010, 1, 4), QDate(2014, 1, 4));
    historico(2, QDate(2011, 5, 2), 9, QDate(2010, 1, 4), QDate(2014, 1, 4));
    // A recredentialing approved.
    pedido(3, 1010);
    // Same person as request 1, so the view must list by request and not by person. Situation 6
    // counts as approved here, as 2 does for request 1.
    historico(3, QDate(2009, 4, 2), 5, QDate(2009, 6, 1), QDate(2013, 6, 1));
    historico(3, QDate(2009, 5, 20), 6, QDate(2009, 6, 1), QDate(2030, 6, 1));
    const db::RowSet r = db::select(db, QStringLiteral("SELECT CodSolCredenciamento, CodPessoa, "
                                                       "DataInicio, DataFim FROM v_CREDENCIAMENTO "
                                                       "ORDER BY CodSolCredenciamento"));
    // Fatal on purpose, since the lines below index rows 0 and 1. Request 1 is expected although
    // its period ended in 2009: the view doesn't drop expired periods.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.integer(0, QStringLiteral("CodSolCredenciamento")), 1);
    EXPECT_EQ(r.date(0, QStringLiteral("DataInicio")), QDate(2005, 6, 1));
    EXPECT_EQ(r.date(0, QStringLiteral("DataFim")), QDate(2009, 6, 1));
    EXPECT_EQ(r.integer(1, QStringLiteral("CodSolCredenciamento")), 3);
    // Both history rows of request 3 start on the same day, so only the end tells them apart: 2030
    // from the latest, 2013 from the earlier.
    EXPECT_EQ(r.date(1, QStringLiteral("DataFim")), QDate(2030, 6, 1));
}

// A unit's status is a letter, compared as the unit searches compare it.
TEST_F(CredenciamentoTest, TheStatusOfAUnitIsALetter)
{
    // The two units share a type and differ in status, so the filter on 'A' can return 100 only by
    // comparing the letter.
    testsupport::insere(db, testsupport::Unidade{.codigo = 100,
                                                 .nome = QStringLiteral("Departamento Ativo"),
                                                 .tipo = 4,
                                                 .status = QStringLiteral("A")});
    testsupport::insere(db, testsupport::Unidade{.codigo = 101,
                                                 .nome = QStringLiteral("Departamento Extinto"),
                                                 .tipo = 4,
                                                 .status = QStringLiteral("I")});
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT CodOrgao FROM ADMINI.ORGAOQORVA WHERE "
                                                 "StatusOrgao = 'A'"))
                  .toInt(),
              100);
}

} // namespace
