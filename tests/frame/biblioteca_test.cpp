/*
 * Checks the library debt query against a fake TCP peer on the loopback address. The address, port
 * and time limit are set through frame::ConfiguraBiblioteca and stay in force for later calls, so
 * the fixture sets them before each test and clears them after. Each test tells the fake how to
 * answer, calls LibraryDebtCheck, then looks at the result and, in some tests, at the requests the
 * fake recorded. Desprotegido lets a net::TcpError out, while Protegido turns the same failure
 * into false.
 */
#include "frame/biblioteca.h"
#include "tests/support/bibliotecafake.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

using Resposta = testsupport::BibliotecaFake::Resposta;
using frame::ModoConsulta;

class BibliotecaTest : public ::testing::Test
{
protected:
    void SetUp() override { aponta(fake.porta(), 400); }
    void TearDown() override { frame::ConfiguraBiblioteca({}); }
    static void aponta(quint16 porta, int limiteMs)
    {
        frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), porta, limiteMs});
    }
    testsupport::BibliotecaFake fake;
};

TEST_F(BibliotecaTest, OnlyAnAnswerStartingWithSimIsADebt)
{
    const struct
    {
        // Curta gives false in both modes: a short answer counts as no debt, not as an error, so
        // the unguarded call must not throw here.
        Resposta resposta;
        bool debito;
    } casos[] = {{Resposta::Sim, true}, {Resposta::Nao, false}, {Resposta::Curta, false}};
    for (const auto& c : casos) {
        fake.responde(c.resposta);
        for (ModoConsulta modo : {ModoConsulta::Protegido, ModoConsulta::Desprotegido})
            EXPECT_EQ(frame::LibraryDebtCheck(123, modo), c.debito) << int(c.resposta);
    }
}

TEST_F(BibliotecaTest, SendsOnlyTheDigitsAndTheDollar)
{
    frame::LibraryDebtCheck(123, ModoConsulta::Desprotegido);
    frame::LibraryDebtCheck(0, ModoConsulta::Desprotegido);
    EXPECT_EQ(fake.pedidos(), (QList<QByteArray>{"123$", "0$"}));
    // A negative code is not sent at all.
    EXPECT_THROW(frame::LibraryDebtCheck(-5, ModoConsulta::Desprotegido), net::TcpError);
    EXPECT_FALSE(frame::LibraryDebtCheck(-5, ModoConsulta::Protegido));
    // The count is still 2, so neither call with -5 reached the peer.
    EXPECT_EQ(fake.pedidos().size(), 2);
}

// A peer that fails is never read as "no debt" by the unguarded check, and
// a silent one is left after the bound.
TEST_F(BibliotecaTest, FailuresRaiseUnguardedAndGiveFalseGuarded)
{
    // Listening on port 0 makes the system pick a free port; closing the listener leaves a port
    // number where a connection should be refused.
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost, 0));
    const quint16 fechada = livre.serverPort();
    livre.close();
    const struct
    {
        const char* nome;
        std::function<void()> prepara;
        // Row order matters: the last two rows replace the fixture's configuration, so rows that
        // need the fake must come before them.
        net::TcpError::Kind tipo;
    } casos[] = {
        {"silent peer", [&] { fake.responde(Resposta::Silencio); }, net::TcpError::Kind::Timeout},
        {"answer still open at the bound", [&] { fake.responde(Resposta::Interrompida); },
         net::TcpError::Kind::Timeout},
        {"closes at once", [&] { fake.responde(Resposta::FechaLogo); },
         net::TcpError::Kind::Closed},
        {"nobody listening", [&] { aponta(fechada, 400); }, net::TcpError::Kind::Connect},
        {"no address", [] { frame::ConfiguraBiblioteca({}); }, net::TcpError::Kind::NotConfigured},
    };
    for (const auto& c : casos) {
        c.prepara();
        QElapsedTimer t;
        t.start();
        try {
            frame::LibraryDebtCheck(7, ModoConsulta::Desprotegido);
            ADD_FAILURE() << c.nome << ": no error";
        } catch (const net::TcpError& e) {
            EXPECT_EQ(e.kind(), c.tipo) << c.nome << ": " << e.message().toStdString();
        }
        EXPECT_FALSE(frame::LibraryDebtCheck(7, ModoConsulta::Protegido)) << c.nome;
        // The time covers both calls: two waits of 400 ms make about 800 ms, well under 3000.
        EXPECT_LT(t.elapsed(), 3000) << c.nome;
    }
}

// Inside a batch the library is asked until an exchange fails; the later
// checks then fail as that one did without asking, and past the batch the
// library is asked again.
TEST_F(BibliotecaTest, ABatchStopsAskingAfterAFailedExchange)
{
    frame::LoteBiblioteca lote;
    fake.responde(Resposta::Sim);
    EXPECT_TRUE(frame::LibraryDebtCheck(1, ModoConsulta::Protegido, &lote));
    fake.responde(Resposta::FechaLogo);
    EXPECT_FALSE(frame::LibraryDebtCheck(2, ModoConsulta::Protegido, &lote));
    // The fake would now say Sim, so the false and the Closed error below can only come from the
    // failure kept in lote.
    fake.responde(Resposta::Sim);
    EXPECT_FALSE(frame::LibraryDebtCheck(3, ModoConsulta::Protegido, &lote));
    try {
        frame::LibraryDebtCheck(4, ModoConsulta::Desprotegido, &lote);
        ADD_FAILURE() << "no error";
    } catch (const net::TcpError& e) {
        EXPECT_EQ(e.kind(), net::TcpError::Kind::Closed) << e.message().toStdString();
    }
    // Only the first check left a request; 2 met the closed connection, and 3 and 4 were never
    // sent.
    EXPECT_EQ(fake.pedidos(), QList<QByteArray>{"1$"});
    // A check outside the batch, while the batch lives, asks.
    EXPECT_TRUE(frame::LibraryDebtCheck(5, ModoConsulta::Desprotegido));
    EXPECT_EQ(fake.pedidos(), (QList<QByteArray>{"1$", "5$"}));
}

} // namespace
