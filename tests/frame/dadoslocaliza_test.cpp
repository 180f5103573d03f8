/*
 * Drives the search dialogs with scripts standing in for the user: a queued script runs against
 * the open dialog, types, searches, clicks a row and presses OK, and the test then reads the
 * chosen row from the dialog's query. The fixture swaps the global dialog runner and message
 * service for test doubles and puts the old ones back. A script must be queued before Execute or
 * Escolhe opens the dialog, and the row is read before TerminaUso. The last test looks up process
 * numbers directly in the database, without a dialog.
 */
#include "components/localiza/formlocalizabd.h"
#include "frame/dadoslocaliza.h"
#include "frame/dmlocalizacoes.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"
#include "platform/util/text.h"
#include "schema/demodata.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class LocalizaPessoaTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the demo data is loaded through db.
        DatabaseTest::SetUp();
        schema::loadDemoData(db, QStringLiteral("demo-senha"));
        // setInstance hands back the runner it replaces; keeping it here lets TearDown restore it
        // for later tests.
        previo = ui::DialogRunner::setInstance(std::make_unique<ui::ScriptedDialogRunner>());
        mensagensPrevias =
            ui::MessageService::setInstance(std::make_unique<ui::RecordingMessageService>());
    }
    void TearDown() override
    {
        // A message box raised anywhere in a test fails it here. The check must precede the
        // restore below, since the cast holds only while the recording service is installed.
        EXPECT_TRUE(static_cast<ui::RecordingMessageService&>(ui::MessageService::instance())
                        .texts()
                        .isEmpty());
        ui::MessageService::setInstance(std::move(mensagensPrevias));
        ui::DialogRunner::setInstance(std::move(previo));
        DatabaseTest::TearDown();
    }
    ui::ScriptedDialogRunner& runner()
    {
        // The cast is valid only between SetUp and TearDown, while the scripted runner is the
        // installed instance.
        return static_cast<ui::ScriptedDialogRunner&>(ui::DialogRunner::instance());
    }
    std::unique_ptr<ui::DialogRunner> previo;
    std::unique_ptr<ui::MessageService> mensagensPrevias;
};

TEST_F(LocalizaPessoaTest, NameWithOrWithoutAccentsFindsThePersonAndPickingReturnsTheRow)
{
    // A person whose name carries an accent.
    const db::RowSet pessoa = db::select(
        db, QStringLiteral("SELECT CodPessoa, NomePessoa FROM ADMINI.PESSOA WHERE NomePessoa LIKE "
                           "'%ã%' ORDER BY CodPessoa"));
    ASSERT_FALSE(pessoa.isEmpty());
    const qlonglong codigo = pessoa.value(0, 0).toLongLong();
    const QString nome = pessoa.value(0, 1).toString();

    frame::TDadosLocaliza dados(db);
    // The dialog is a member of dados, so this reference is good only while dados lives.
    localiza::TLocalizaBDDialog& dlg = dados.LocalizaPessoa;
    // Each pass searches for the same person: first by the name in small letters with its accents,
    // then by the name without accents.
    for (const QString& digitado : {nome.toLower(), util::removeAccents(nome)}) {
        runner().addScript([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Selecione Pessoa Desejada"));
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(digitado);
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            // The grid needs a size and a processed layout before visualRect can give the place of
            // a row to click.
            d.resize(800, 600);
            QApplication::processEvents();
            auto* grid = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            db::DataSet& q = *dlg.Query();
            // Stays -1 when the search did not return the person, which the assertion below
            // reports with the typed text.
            int linha = -1;
            for (int r = 0; r < q.recordCount(); ++r)
                if (q.valueAt(r, q.fieldIndex(QStringLiteral("CodPessoa"))).toLongLong() == codigo)
                    linha = r;
            // A fatal assertion leaves only this lambda, so OK is then not pressed by the script.
            ASSERT_GE(linha, 0) << qPrintable(digitado);
            // visualRect is in viewport coordinates, so the click goes to the viewport and not to
            // the grid itself.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(linha, 0)).center());
            d.findChild<QPushButton*>(QStringLiteral("btOk"))->click();
        });
        ASSERT_TRUE(dlg.Execute()) << qPrintable(digitado);
        EXPECT_EQ(dlg.Query()->field(QStringLiteral("CodPessoa")).asInteger(), codigo);
        EXPECT_EQ(dlg.Query()->field(QStringLiteral("NomePessoa")).asString(), nome);
        dlg.TerminaUso();
    }
}

TEST_F(LocalizaPessoaTest, OkBeforeAnySearchAsksForARowAndTheWindowStays)
{
    // The lowest name in the view is sure to belong to a listed person; an empty view gives an
    // empty string and stops the test below.
    const QString nome =
        db::selectValue(db, QStringLiteral("SELECT MIN(NomePessoa) FROM ADMINI.v_PESSOA"))
            .toString();
    ASSERT_FALSE(nome.isEmpty());
    frame::TDadosLocaliza dados(db);
    localiza::TLocalizaBDDialog& dlg = dados.LocalizaPessoa;
    int escolhas = 0;
    qlonglong escolhido = 0;
    runner().addScript([&](QDialog& d) {
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("btOk"));
        ok->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("PainelMensagem"))->text(),
                  QStringLiteral("Não Existe Registro Selecionado. Verifique."));
        // An empty result has no row either.
        d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(QStringLiteral("zzzz"));
        d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
        // click() does nothing on a disabled button, so OK is enabled by force to make the press
        // reach its handler with no row to take.
        ok->setEnabled(true);
        ok->click();
        EXPECT_TRUE(d.isVisible());
        // Then a row is found and taken.
        d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(nome.left(4));
        // The text is the first four characters of a name known to exist, so row 0 can be clicked
        // afterwards.
        d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
        d.resize(800, 600);
        QApplication::processEvents();
        auto* grid = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 0)).center());
        ok->click();
    });
    // The callback receives the query on the chosen row. A count of one shows that the two refused
    // presses of OK did not call it.
    EXPECT_TRUE(dlg.Escolhe([&](db::DataSet& q) {
        ++escolhas;
        escolhido = q.field(QStringLiteral("CodPessoa")).asInteger();
    }));
    EXPECT_EQ(escolhas, 1);
    EXPECT_GT(escolhido, 0);
}

TEST_F(LocalizaPessoaTest, UnitSearchComparesCapitalsWithoutAccentsFromTwoCharacters)
{
    const db::RowSet orgao = db::select(
        db,
        QStringLiteral("SELECT CodOrgao, NomeOrgao FROM ADMINI.ORGAO WHERE NomeOrgao LIKE "
                       "'%ê%' OR NomeOrgao LIKE '%ó%' OR NomeOrgao LIKE '%á%' ORDER BY CodOrgao"));
    ASSERT_FALSE(orgao.isEmpty());
    const qlonglong codigo = orgao.value(0, 0).toLongLong();
    frame::TdmLocalizacoes dm;
    // The module gets its connection before the unit dialog is asked for.
    dm.Conecta(db);
    localiza::TLocalizaBDDialog& dlg = dm.LocalizaBDOrgao();
    runner().addScript([&](QDialog& d) {
        auto& form = static_cast<localiza::TFormLocalizaBD&>(d);
        // The search runs on NomeConsulta, while the text typed below comes from NomeOrgao in
        // small letters with its accents.
        EXPECT_EQ(form.CampoAtual().NomeCampo, QStringLiteral("NomeConsulta"));
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("EditAcha"));
        auto* busca = d.findChild<QPushButton*>(QStringLiteral("btLocaliza"));
        // One character keeps the search button disabled; the full name then enables it.
        edit->setText(QStringLiteral("a"));
        EXPECT_FALSE(busca->isEnabled());
        edit->setText(orgao.value(0, 1).toString().toLower());
        EXPECT_TRUE(busca->isEnabled());
        busca->click();
        // locate also makes the found row current, so OK can take it without a click in the grid.
        EXPECT_TRUE(dlg.Query()->locate(QStringLiteral("CodOrgao"), codigo));
        d.findChild<QPushButton*>(QStringLiteral("btOk"))->setEnabled(true);
        d.findChild<QPushButton*>(QStringLiteral("btOk"))->click();
    });
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.Query()->field(QStringLiteral("CodOrgao")).asInteger(), codigo);
    dlg.TerminaUso();
}

TEST_F(LocalizaPessoaTest, ProcessNumberCheckAlwaysAsks)
{
    db::exec(db, QStringLiteral(
                     "INSERT INTO ADMINI.PROCESSO (CodProcesso) VALUES ('61874000123/2024')"));
    // Only the whole number matches: its first five digits, an empty text and a text with quotes,
    // which is compared as a plain value, all give false.
    const struct
    {
        const char* numero;
        bool existe;
    } casos[] = {
        {"61874000123/2024", true}, {"61874", false}, {"", false}, {"x' OR '1'='1", false}};
    for (const auto& c : casos)
        EXPECT_EQ(frame::ProcessoCadastrado(db, QString::fromUtf8(c.numero)), c.existe) << c.numero;
}

} // namespace
