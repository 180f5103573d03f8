// A new external researcher: the name typed and the institution picked in
// the external-units search, as the project window's external team asks.
#include "bolsas/formincluipesquisadorexterno.h"
#include "frame/dadoslocaliza.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"
#include "platform/util/seam.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Each test drives a real, shown form through simulated keys and clicks. Messages and nested
// dialogs go through replaceable seams, so the institution search is answered by a queued script
// and messages are kept as text to compare.
class FormIncluiPesquisadorExternoTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the inserts and the lookup object below both use its
        // db.
        DatabaseTest::SetUp();
        const struct
        {
            int codigo;
            const char* nome;
            const char* ambito;
        } orgaos[] = {{901, "UNIVERSIDADE DO NORTE", "E"},
                      {902, "UNIVERSIDADE DO SUL", "E"},
                      {903, "UNIVERSIDADE DA CASA", "I"}};
        // The :N placeholder stands twice in the statement, so NomeOrgao and NomeConsulta receive
        // the same capitalised text.
        for (const auto& o : orgaos)
            db::exec(db,
                     QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, NomeConsulta, "
                                    "AmbitoOrgao) VALUES (:C, :N, :N, :A)"),
                     {{QStringLiteral("C"), o.codigo},
                      {QStringLiteral("N"), QLatin1String(o.nome)},
                      {QStringLiteral("A"), QLatin1String(o.ambito)}});
        localiza = std::make_unique<frame::TDadosLocaliza>(db);
        form = std::make_unique<bolsas::TFormIncluiPesquisadorExterno>(*localiza);
        form->show();
        // If the window is never exposed, this fatal failure keeps the test body from running,
        // though TearDown still follows.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void TearDown() override
    {
        // Release runs in reverse order of creation: the form was given localiza by reference, and
        // localiza was given db, so each goes before what it was built on.
        form.reset();
        localiza.reset();
        DatabaseTest::TearDown();
    }

    // A missing child is recorded as a failure with its name, but the null pointer is still
    // returned and the caller carries on with it.
    template <class T> T* w(const char* nome)
    {
        T* filho = form->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(filho, nullptr) << nome;
        return filho;
    }

    // The institution button, and in its search the unit searched by name
    // and picked; an empty name closes the search without a choice.
    void escolheInstituicao(const QString& nome)
    {
        // The script must be queued before the button is clicked, since the search opens during
        // that click. It captures the name by value.
        dialogos->addScript([nome](QDialog& d) {
            if (nome.isEmpty())
                return d.reject();
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(nome);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btLocaliza")),
                              Qt::LeftButton);
            auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            // The name must single out one row, as "universidade do sul" does with unit 902. On
            // failure only the script is left, before btOk is pressed.
            ASSERT_EQ(grade->model()->rowCount(), 1);
            // The resize and the short wait let the grid lay itself out, so that visualRect gives
            // a usable position for the click on the first cell.
            d.resize(600, 400);
            QTest::qWait(10);
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                              grade->visualRect(grade->model()->index(0, 0)).center());
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btOk")), Qt::LeftButton);
        });
        QTest::mouseClick(w<QToolButton>("BotaoInstituicao"), Qt::LeftButton);
        // A count of zero shows that the click really opened a dialog and used up the script.
        EXPECT_EQ(dialogos->pendingScripts(), 0);
    }

    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> messages;
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    std::unique_ptr<frame::TDadosLocaliza> localiza;
    std::unique_ptr<bolsas::TFormIncluiPesquisadorExterno> form;
};

TEST_F(FormIncluiPesquisadorExternoTest, NameTypedInSmallLettersIsHandedBackInCapitals)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Inclusão de Pesquisador Externo"));
    // Typed key by key, an accented letter too.
    for (const QChar c : QStringLiteral("joão da silva"))
        QTest::sendKeyEvent(QTest::Click, w<QLineEdit>("EditNome"), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    // The capitals are checked in the field itself, before OK, so the conversion has to happen
    // while typing.
    EXPECT_EQ(w<QLineEdit>("EditNome")->text(), QStringLiteral("JOÃO DA SILVA"));
    escolheInstituicao(QStringLiteral("universidade do sul"));
    QTest::mouseClick(w<QPushButton>("BitBtnOk"), Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->NomePesquisador(), QStringLiteral("JOÃO DA SILVA"));
    EXPECT_EQ(form->NomeOrgao(), QStringLiteral("UNIVERSIDADE DO SUL"));
    // The code is that of the seeded row picked in the grid, 902 for UNIVERSIDADE DO SUL.
    EXPECT_EQ(form->CodOrgao(), 902);
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(FormIncluiPesquisadorExternoTest, BlankNameOrNoInstitutionKeepsTheDialogOpen)
{
    // Three spaces count as blank. The institution is missing here too, yet only the name message
    // is expected, so each press of OK reports just the first problem.
    QTest::keyClicks(w<QLineEdit>("EditNome"), QStringLiteral("   "));
    QTest::mouseClick(w<QPushButton>("BitBtnOk"), Qt::LeftButton);
    QTest::keyClicks(w<QLineEdit>("EditNome"), QStringLiteral("ana"));
    QTest::mouseClick(w<QPushButton>("BitBtnOk"), Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    // Rejected is also the result of a dialog that has not finished, so it is the visibility check
    // above that shows the form is still open.
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("É necessário preencher campo Nome do Participante."),
                           QStringLiteral("É necessário preencher campo Instituição.")}));
}

TEST_F(FormIncluiPesquisadorExternoTest, ClosingThePickerWithoutAChoiceKeepsTheInstitution)
{
    escolheInstituicao(QStringLiteral("universidade do norte"));
    // An empty name makes the script reject the second search, after the first has already set
    // unit 901.
    escolheInstituicao({});
    EXPECT_EQ(w<QLineEdit>("EditInstituicao")->text(), QStringLiteral("UNIVERSIDADE DO NORTE"));
    QTest::keyClicks(w<QLineEdit>("EditNome"), QStringLiteral("ana"));
    QTest::mouseClick(w<QPushButton>("BitBtnOk"), Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // Code and name are both checked after acceptance, as the visible text alone would not show
    // that the stored code survived the cancelled search.
    EXPECT_EQ(form->CodOrgao(), 901);
    EXPECT_EQ(form->NomeOrgao(), QStringLiteral("UNIVERSIDADE DO NORTE"));
}

} // namespace
