/*
 * Runs the search dialog from start to end on a table of two rows, with a scripted person in place
 * of the modal loop. Each test queues a script and then calls Escolhe or Execute, which opens the
 * window and runs it. Escolhe hands the chosen row to a handler and closes the query itself, also
 * when the handler throws; after Execute the query stays open on the row until TerminaUso. The
 * fixture swaps in fakes for the message service and the dialog runner and puts the former ones
 * back at the end.
 */
#include "components/localiza/localizabd.h"
#include "components/localiza/pesquisa.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

namespace localizaescolhetest {

using namespace localiza;

namespace {

// A person picks a row of a small table through the search window.
class LocalizaEscolheTest : public testsupport::DatabaseTest
{
protected:
    // setInstance returns the service that was installed before; both are kept so that TearDown
    // can put them back.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db::exec(db, QStringLiteral("CREATE TABLE ESCOLHA (Cod INTEGER PRIMARY KEY, "
                                    "Nome VARCHAR(40))"));
        db::exec(db, QStringLiteral("INSERT INTO ESCOLHA VALUES (7, 'Ana'), (8, 'Bia')"));
        previas = ui::MessageService::setInstance(std::make_unique<ui::RecordingMessageService>());
        auto r = std::make_unique<ui::ScriptedDialogRunner>();
        // The raw pointer is taken before ownership passes to DialogRunner. It is valid until
        // TearDown installs the former runner.
        runner = r.get();
        previo = ui::DialogRunner::setInstance(std::move(r));
        dlg = CriaPesquisa(
            db, nullptr, "LocalizaEscolha", "Selecione",
            {QStringLiteral("SELECT Cod, Nome FROM ESCOLHA"), QStringLiteral("ORDER BY Cod")},
            {Campo("Nome").tipo("VARCHAR(40)").largura(200).visivel().consulta(),
             Campo("Cod").tipo("INTEGER").largura(10)},
            false);
        // Counts how often the dialog reports the end of a use; the tests ask for at least one
        // report, not for an exact number.
        dlg->OnTerminouUso = [this] { ++terminos; };
    }
    // Undoes SetUp backwards: the dialog goes while the fakes and the database it was built with
    // are still there.
    void TearDown() override
    {
        dlg.reset();
        ui::DialogRunner::setInstance(std::move(previo));
        ui::MessageService::setInstance(std::move(previas));
        DatabaseTest::TearDown();
    }
    // The person searches "bia", clicks its row and OK.
    void escolheBia()
    {
        runner->addScript([](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(QStringLiteral("Bia"));
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            auto* grid = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(0, 0)).center());
            d.findChild<QPushButton*>(QStringLiteral("btOk"))->click();
        });
    }

    std::unique_ptr<TLocalizaBDDialog> dlg;
    ui::ScriptedDialogRunner* runner = nullptr;
    std::unique_ptr<ui::DialogRunner> previo;
    std::unique_ptr<ui::MessageService> previas;
    int terminos = 0;
};

TEST_F(LocalizaEscolheTest, TheChosenRowReachesTheHandlerAndTheUseEnds)
{
    escolheBia();
    qlonglong escolhido = 0;
    // The handler runs while the query is still open and standing on the chosen row, so it can
    // read fields directly.
    EXPECT_TRUE(dlg->Escolhe([&](db::DataSet& q) {
        EXPECT_TRUE(q.isActive());
        escolhido = q.field(QStringLiteral("Cod")).asInteger();
    }));
    EXPECT_EQ(escolhido, 8);
    // The handler did not close the query, so it was Escolhe that ended the use.
    EXPECT_FALSE(dlg->Query()->isActive());
    EXPECT_GE(terminos, 1);
}

TEST_F(LocalizaEscolheTest, AThrowingHandlerLeavesNoQueryOpenAndTheErrorReachesTheCaller)
{
    escolheBia();
    bool chamado = false;
    // The error has to come out unchanged, but after the query was closed and the end of the use
    // reported, as the checks below show.
    EXPECT_THROW(dlg->Escolhe([&](db::DataSet&) {
        chamado = true;
        throw std::runtime_error("falhou");
    }),
                 std::runtime_error);
    EXPECT_TRUE(chamado);
    EXPECT_FALSE(dlg->Query()->isActive());
    EXPECT_GE(terminos, 1);

    // The dialog is usable again afterwards.
    escolheBia();
    EXPECT_TRUE(dlg->Escolhe([](db::DataSet&) {}));
}

TEST_F(LocalizaEscolheTest, CancellingNeverCallsTheHandler)
{
    runner->addScript([](QDialog& d) {
        // Lists the rows before cancelling, so the query is open at that moment and the check at
        // the end has something to prove.
        d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
        d.findChild<QPushButton*>(QStringLiteral("btCancelar"))->click();
    });
    bool chamado = false;
    EXPECT_FALSE(dlg->Escolhe([&](db::DataSet&) { chamado = true; }));
    EXPECT_FALSE(chamado);
    EXPECT_FALSE(dlg->Query()->isActive());
}

// The window is let go when Execute ends: it no longer answers for the query
// the caller goes on using, and is destroyed once the program is idle.
TEST_F(LocalizaEscolheTest, TheWindowLetGoIgnoresTheQueryAndIsDestroyedWhenIdle)
{
    // A QPointer becomes null when its object is destroyed, which lets the test watch a window it
    // does not own.
    QPointer<QDialog> janela;
    runner->addScript([&janela](QDialog& d) {
        janela = &d;
        d.findChild<QPushButton*>(QStringLiteral("SBListarTodos"))->click();
        auto* grid = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 0)).center());
        d.findChild<QPushButton*>(QStringLiteral("btOk"))->click();
    });
    int rolagens = 0;
    dlg->OnAfterScroll = [&rolagens](db::DataSet&) { ++rolagens; };
    // Execute, unlike Escolhe, leaves the query open for the caller, who ends the use with
    // TerminaUso below.
    ASSERT_TRUE(dlg->Execute());
    ASSERT_FALSE(janela.isNull());
    EXPECT_FALSE(janela->isVisible());
    // The count is taken after Execute, since scrolling while the window was in use may have
    // raised it. Moving from "Ana" to "Bia" must then add nothing.
    const int antes = rolagens;
    dlg->Query()->next();
    EXPECT_EQ(dlg->Query()->field(QStringLiteral("Cod")).asInteger(), 8);
    EXPECT_EQ(rolagens, antes);
    dlg->TerminaUso();
    // A deferred deletion waits for the event loop, which a test does not enter by itself, so the
    // pending deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());

    // One still waiting goes with its search.
    runner->addScript([&janela](QDialog& d) {
        janela = &d;
        d.findChild<QPushButton*>(QStringLiteral("btCancelar"))->click();
    });
    EXPECT_FALSE(dlg->Execute());
    ASSERT_FALSE(janela.isNull());
    // No events are processed here: the window still waiting has to go with the dialog object
    // itself.
    dlg.reset();
    EXPECT_TRUE(janela.isNull());
}

} // namespace

} // namespace localizaescolhetest
