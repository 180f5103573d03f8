/*
 * Tests the security windows and the SQL console by driving the real main window against a test
 * database. SegurancaTest registers the windows on principal and seeds two groups, four
 * applications and two rights; a test then opens a window by its action, types into its fields,
 * fires toolbar actions and compares the messages, form state and stored rows. Modal dialogs are
 * answered by scripts that must be queued before the click that opens them. ConsoleTest builds on
 * the same seeding but swaps in a main window configured with server names, since access to the
 * console depends on the current server as well as on the user.
 */
#include "frame/form1.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/widgets.h"
#include "platform/util/product.h"
#include "seguranca/formaplicacoes.h"
#include "seguranca/formgrupoaplicacao.h"
#include "seguranca/formsegversao.h"
#include "seguranca/janelas.h"
#include "tests/support/janelafixture.h"
#include "tests/support/securityfixture.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

namespace {

// The applications of this system as "code minimum current" lines.
QString versoes(const QSqlDatabase& db)
{
    // The fixed order lets a test compare the whole result as one string, so a change to any
    // application of the system shows up, not just one to the row being edited.
    const db::RowSet rs =
        db::select(db, QStringLiteral("SELECT cd_aplicacao, nr_versao_minima, nr_versao_atual "
                                      "FROM ADMINI.aplicacao WHERE cd_sistema = 'trelmosis' "
                                      "ORDER BY cd_aplicacao"));
    QStringList linhas;
    for (int r = 0; r < rs.size(); ++r)
        linhas << QStringLiteral("%1 %2 %3")
                      .arg(rs.value(r, 0).toString(), rs.value(r, 1).toString(),
                           rs.value(r, 2).toString());
    return linhas.join(QLatin1Char(','));
}

// Shared ground for the window tests. Group 2 starts with a right on pg0032 only, and the expected
// values in the tests rely on these seeded rows.
class SegurancaTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        // The base goes first: both principal and db are used by the lines that follow.
        JanelaTest::SetUp();
        seguranca::RegistraJanelas(*principal);
        testsupport::SecurityFixture fx(db);
        fx.group(1, QStringLiteral("Gerência"));
        fx.group(2, QStringLiteral("Secretaria"));
        for (const char* app : {"gerencia", "pg0032", "pg0033", "pg0034"})
            fx.application(QLatin1String(app));
        fx.right(1, QStringLiteral("gerencia"), QStringLiteral("SSSS"));
        fx.right(2, QStringLiteral("pg0032"), QStringLiteral("SSSN"));
    }

    // Opens the window of a main-window action as its menu item would.
    template <class T> T* abre(const char* acao)
    {
        QAction* a = principal->acao(QString::fromUtf8(acao));
        EXPECT_NE(a, nullptr) << acao;
        if (!a)
            return nullptr;
        // A disabled QAction ignores trigger(), so enabling it here lets a window open even for a
        // user whose rights would keep the menu item off. The tests can then look at the buttons
        // inside the window on their own.
        a->setEnabled(true);
        a->trigger();
        settle();
        // Gives null when the active window is not a T as well as when there is none, so callers
        // assert on the result before using it.
        return qobject_cast<T*>(ativa());
    }

    void fechaJanelas()
    {
        principal->FecharTodasJanelas1Click();
        settle();
    }

    // Replaces the content through key events instead of setText, so the field handles each
    // character as it would from a user. An empty text just leaves the field cleared.
    static void digita(QLineEdit* edit, const QString& texto)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, texto);
    }

    // Runs queued scripts in place of a user at each modal dialog. A test that ends with
    // pendingScripts() at zero has shown that every dialog it expected really opened.
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogs;
};

// Runs each bad pair of versions through edit, save and cancel, then saves a good pair and a new
// application.
TEST_F(SegurancaTest, ApplicationVersionsAreCheckedBeforeAnythingIsSaved)
{
    auto* janela = abre<seguranca::TFormAplicacoes>("ActionAplicacoes");
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(principal->windowTitle(), QStringLiteral("Sistema Trelmo - Aplicações do Sistema"));
    auto* minima = ui::requireChild<ui::DBEdit>(*janela, QStringLiteral("DBEditVersaoMinima"));
    auto* atual = ui::requireChild<ui::DBEdit>(*janela, QStringLiteral("DBEditVersaoAtual"));
    const QString antes = versoes(db);
    const QString seisDigitos = QStringLiteral("A versão %1 deve ter seis dígitos, sem ponto "
                                               "(ex.: 003090).");
    // Each row breaks one rule. The first has two well-formed versions in the wrong order, 003100
    // over 003090; the others fail on the format of one field, such as 3.100 with its dot or 3100
    // with four digits, and the message must name that field.
    const struct
    {
        const char* minima;
        const char* atual;
        QString mensagem;
    } casos[] = {
        {"003100", "003090",
         QStringLiteral("A versão atual não pode ser inferior à versão mínima")},
        {"3.100", "003100", seisDigitos.arg(QStringLiteral("mínima"))},
        {"003090", "", seisDigitos.arg(QStringLiteral("atual"))},
        {"003090", "00310a", seisDigitos.arg(QStringLiteral("atual"))},
        {"003090", "3100", seisDigitos.arg(QStringLiteral("atual"))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.atual);
        // Finds the same record again for every case, so each one starts from the stored pg0032
        // and not from what the previous case typed.
        digita(ui::requireChild<QLineEdit>(*janela, QStringLiteral("EditLocalizador")),
               QStringLiteral("pg0032"));
        aciona("ActionAlterar");
        ASSERT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
        // The code names the application: only the versions and the name change.
        EXPECT_FALSE(
            ui::requireChild<ui::DBEdit>(*janela, QStringLiteral("DBEditAplicacao"))->isEnabled());
        digita(minima, QLatin1String(c.minima));
        digita(atual, QLatin1String(c.atual));
        aciona("ActionSalvar");
        // Comparing with a one-element list also proves that a single message appeared, with no
        // second complaint about the other field.
        EXPECT_EQ(novasMensagens(), QStringList{c.mensagem});
        // A refused save must leave the form in edit with the typed values still open to
        // correction; the cancel below then discards them before the next case.
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
        EXPECT_EQ(versoes(db), antes);
        aciona("ActionCancelar");
    }

    digita(ui::requireChild<QLineEdit>(*janela, QStringLiteral("EditLocalizador")),
           QStringLiteral("pg0032"));
    aciona("ActionAlterar");
    // Only the current version is typed. The minimum is still 003090, as the cancelled edits never
    // reached the table, and 003100 is not below it.
    digita(atual, QStringLiteral("003100"));
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(versoes(db), QStringLiteral("gerencia 003090 003090,pg0032 003090 003100,"
                                          "pg0033 003090 003090,pg0034 003090 003090"));

    // A new application belongs to this system.
    aciona("ActionNovo");
    digita(ui::requireChild<ui::DBEdit>(*janela, QStringLiteral("DBEditAplicacao")),
           QStringLiteral("pg0099"));
    digita(minima, QStringLiteral("003090"));
    digita(atual, QStringLiteral("003090"));
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    // The test never types a system code, so finding the row under trelmosis shows that the window
    // supplied it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADMINI.aplicacao WHERE cd_aplicacao = "
                                   "'pg0099' AND cd_sistema = 'trelmosis'")),
              1);
}

// Sets the user's rights, opens the window and compares its five record buttons, where 1 stands
// for enabled.
TEST_F(SegurancaTest, RecordButtonsFollowTheUsersRightsOnEachWindow)
{
    // The three flags of a right match the first three buttons: pg0033 with false, true, true
    // gives 01100, so Alterar and Excluir without Novo. A manager gets 11100 with an empty list of
    // rights. Salvar and Cancelar stay 0 throughout because no record is being edited yet.
    const struct
    {
        const char* acao;
        bool gerencia;
        QList<frame::Permissao> direitos;
        const char* barra; // Novo, Alterar, Excluir, Salvar, Cancelar
    } casos[] = {
        {"ActionAplicacoes", true, {}, "11100"},
        {"ActionAplicacoes", false, {{QStringLiteral("pg0032"), true, false, false}}, "10000"},
        {"ActionGrupoAplicacoes", true, {}, "11100"},
        {"ActionGrupoAplicacoes", false, {{QStringLiteral("pg0033"), false, true, true}}, "01100"},
        // The rights on another window give nothing here.
        {"ActionGrupoAplicacoes", false, {{QStringLiteral("pg0032"), true, true, true}}, "00000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.acao) + " " + c.barra);
        principal->usuario.Gerencia = c.gerencia;
        principal->usuario.Permissoes = c.direitos;
        ASSERT_NE(abre<QWidget>(c.acao), nullptr);
        EXPECT_EQ(barra(), QLatin1String(c.barra));
        // Closes the window so that the next case opens it again under its own rights.
        fechaJanelas();
    }
}

// Follows a right from a new record, through both pickers, to the stored row, and then into edit.
TEST_F(SegurancaTest, ANewRightGrantsOnlyEntryAndEditingKeepsItsApplication)
{
    auto* janela = abre<seguranca::TFormGrupoAplicacao>("ActionGrupoAplicacoes");
    ASSERT_NE(janela, nullptr);
    auto* botaoGrupo = ui::requireChild<QToolButton>(*janela, QStringLiteral("SpeedButtonGrupo"));
    auto* botaoAplicacao =
        ui::requireChild<QToolButton>(*janela, QStringLiteral("SpeedButtonAplicacao"));
    EXPECT_FALSE(botaoGrupo->isEnabled());
    EXPECT_FALSE(botaoAplicacao->isEnabled());

    // Picks the row whose column holds the value, searching for the text.
    auto escolhe = [this](localiza::TLocalizaBDDialog& dialogo, const QString& busca,
                          const QString& coluna, const QVariant& valor) {
        // The texts and the value are captured by copy because the script runs only later, when
        // the button is clicked and escolhe has already returned. The picker is held by reference,
        // as it belongs to the window, which stays open.
        dialogs->addScript([&dialogo, busca, coluna, valor](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(busca);
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            // ASSERT_TRUE needs a function that returns void, which this script is. On failure it
            // leaves the script only, not the test.
            ASSERT_TRUE(dialogo.Query()->locate(coluna, valor));
            auto* ok = d.findChild<QPushButton*>(QStringLiteral("btOk"));
            // The row was chosen by moving the query and not by a click in the list, so the button
            // is enabled by hand; click() on a disabled button does nothing.
            ok->setEnabled(true);
            ok->click();
        });
    };

    aciona("ActionNovo");
    EXPECT_TRUE(botaoGrupo->isEnabled());
    EXPECT_TRUE(botaoAplicacao->isEnabled());
    QStringList marcadas;
    for (const char* nome :
         {"DBCheckBoxEntrada", "DBCheckBoxNovo", "DBCheckBoxSalvar", "DBCheckBoxExcluir"})
        marcadas << (ui::requireChild<ui::DBCheckBox>(*janela, QLatin1String(nome))->isChecked()
                         ? QStringLiteral("S")
                         : QStringLiteral("N"));
    // The letters follow the order of the names above: entry is ticked, while new, save and delete
    // are not.
    EXPECT_EQ(marcadas.join(QString()), QStringLiteral("SNNN"));
    escolhe(janela->LocalizaBDGrupo, QStringLiteral("Sec"), QStringLiteral("cd_grupo"), 2);
    botaoGrupo->click();
    escolhe(janela->LocalizaBDAplicacao, QStringLiteral("pg0034"), QStringLiteral("cd_aplicacao"),
            QStringLiteral("pg0034"));
    botaoAplicacao->click();
    // The main window is active again once the pickers closed.
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    EXPECT_EQ(ativa(), janela);
    EXPECT_EQ(ui::requireChild<ui::DBEdit>(*janela, QStringLiteral("DBEditGrupo"))->text(),
              QStringLiteral("Secretaria"));
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    // SetUp gave group 2 no right on pg0034, so the one row counted here comes from this save,
    // with the same S, N, N, N the boxes showed.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM ADMINI.grupo_aplicacao WHERE cd_sistema = 'trelmosis' "
                  "AND cd_grupo = 2 AND cd_aplicacao = 'pg0034' AND in_entrada = 'S' AND "
                  "in_novo = 'N' AND in_salvar = 'N' AND in_excluir = 'N'")),
              1);

    // In edit the group may be replaced, the application not.
    aciona("ActionAlterar");
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    EXPECT_TRUE(botaoGrupo->isEnabled());
    EXPECT_FALSE(botaoAplicacao->isEnabled());
    aciona("ActionCancelar");
    EXPECT_EQ(dialogs->pendingScripts(), 0);
}

// The group and application pickers list only this system's rows, whatever
// another system holds under the same search.
TEST_F(SegurancaTest, RightPickersListOnlyThisSystemsRows)
{
    // Adds rows of another system that match the same searches: group 90 also begins with "Sec"
    // and pg0098 with "pg0". A picker that ignored the system would list 2 and 90 instead of just
    // 2.
    testsupport::SecurityFixture fx(db);
    fx.group(90, QStringLiteral("Secretaria da Biblioteca"), QStringLiteral("bibliosis"));
    db::exec(db, QStringLiteral("INSERT INTO ADMINI.aplicacao (cd_sistema, cd_aplicacao) VALUES "
                                "('bibliosis', 'pg0098')"));
    auto* janela = abre<seguranca::TFormGrupoAplicacao>("ActionGrupoAplicacoes");
    ASSERT_NE(janela, nullptr);
    aciona("ActionNovo");
    const struct
    {
        localiza::TLocalizaBDDialog* picker;
        const char* botao;
        const char* busca;
        const char* campo;
        QStringList esperado;
    } casos[] = {
        {&janela->LocalizaBDGrupo, "SpeedButtonGrupo", "Sec", "cd_grupo", {QStringLiteral("2")}},
        {&janela->LocalizaBDAplicacao,
         "SpeedButtonAplicacao",
         "pg0",
         "cd_aplicacao",
         {QStringLiteral("pg0032"), QStringLiteral("pg0033"), QStringLiteral("pg0034")}},
    };
    for (const auto& c : casos) {
        QStringList listados;
        // Capturing by reference works here because the dialog opens and closes inside the click()
        // below, while c and listados are still alive.
        dialogs->addScript([&c, &listados](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(QLatin1String(c.busca));
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            db::DataSet& q = *c.picker->Query();
            for (int r = 0; r < q.recordCount(); ++r)
                listados << q.textAt(r, q.fieldIndex(QLatin1String(c.campo)));
            // Cancelling after reading the rows closes the picker without choosing one.
            d.findChild<QPushButton*>(QStringLiteral("btCancelar"))->click();
        });
        ui::requireChild<QToolButton>(*janela, QLatin1String(c.botao))->click();
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        // Sorting keeps the check independent of the order in which the picker lists its rows.
        listados.sort();
        EXPECT_EQ(listados, c.esperado) << c.botao;
    }
    EXPECT_TRUE(novasMensagens().isEmpty());
    aciona("ActionCancelar");
    EXPECT_EQ(dialogs->pendingScripts(), 0);
}

TEST_F(SegurancaTest, EveryOpeningOfVersionsIsANewDialogOutsideTheWindowArea)
{
    // One script per opening. Each rejects its dialog, so the first is closed before the second
    // opens.
    for (int i = 0; i < 2; ++i)
        dialogs->addScript([](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Controle de Versão do Sistema Trelmo"));
            EXPECT_EQ(ui::requireChild<QLineEdit>(d, QStringLiteral("MaskEditVersaoAtual"))->text(),
                      QStringLiteral("003.090"));
            d.reject();
        });
    abre<QWidget>("ActionVersoes");
    abre<QWidget>("ActionVersoes");
    EXPECT_EQ(dialogs->ran(), QStringList({QStringLiteral("seguranca::TFormSegVersao"),
                                           QStringLiteral("seguranca::TFormSegVersao")}));
    // No subwindow in the MDI area means that the dialog was never placed there as an ordinary
    // window.
    EXPECT_TRUE(principal->mdiArea()->subWindowList().isEmpty());
}

// Adds the two things the console depends on, a main window that knows the test and production
// server names and a current server that each test can set.
class ConsoleTest : public SegurancaTest
{
protected:
    void SetUp() override
    {
        SegurancaTest::SetUp();
        frame::PrincipalConfig pc;
        pc.nomeServidorTesteId = QStringLiteral("teste");
        pc.nomeServidorProducaoId = QStringLiteral("producao");
        // Destroys the old window before the new one is built. Assigning make_unique directly
        // would construct the second while the first still existed.
        principal.reset();
        principal = std::make_unique<frame::TFormPrincipal>(pc);
        principal->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(principal.get()));
        // The current server is kept by frame and not by this fixture, so TearDown puts the old
        // value back for the tests that follow.
        servidorAnterior = frame::ServidorAtual();
    }
    void TearDown() override
    {
        frame::ServidorAtual() = servidorAnterior;
        SegurancaTest::TearDown();
    }

    // Sets both conditions before firing the action and, unlike abre, does not enable it first. A
    // null result means that no console became active.
    frame::TForm1* abreConsole(bool gerencia, const QString& servidor)
    {
        principal->usuario.Gerencia = gerencia;
        frame::ServidorAtual() = servidor;
        aciona("Action1");
        return qobject_cast<frame::TForm1*>(ativa());
    }

    QString servidorAnterior;
    util::ScopedSeam<ui::FileDialogProvider, ui::ScriptedFileDialogProvider> arquivos;
};

TEST_F(ConsoleTest, ReachableFromNoMenuButtonOrShortcut)
{
    QAction* console = principal->acao(QStringLiteral("Action1"));
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(console->shortcuts().isEmpty());
    // Covers every widget the action might have been added to; the loops below then check menus
    // and toolbars one by one, so a failure points at the culprit.
    EXPECT_TRUE(console->associatedObjects().isEmpty());
    for (const QMenu* menu : principal->findChildren<QMenu*>())
        EXPECT_FALSE(menu->actions().contains(console)) << menu->title().toStdString();
    for (const QToolBar* barra : principal->findChildren<QToolBar*>())
        EXPECT_EQ(barra->widgetForAction(console), nullptr);
    // It is the main window's own action, not one subject to group rights.
    EXPECT_FALSE(principal->ActionListAplicacoes().contains(console));
}

TEST_F(ConsoleTest, OpensOnlyForTheManagementGroupOnTheTestServer)
{
    // Both conditions must hold: of the five rows only a manager on teste gets the console, and
    // either one alone is refused.
    const struct
    {
        bool gerencia;
        const char* servidor;
        bool abre;
    } casos[] = {
        {true, "teste", true},      {true, "producao", false}, {false, "teste", false},
        {false, "producao", false}, {true, "", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.servidor) + (c.gerencia ? " gerencia" : ""));
        EXPECT_EQ(abreConsole(c.gerencia, QLatin1String(c.servidor)) != nullptr, c.abre);
        // Without this the console opened by the first case could still be the active window and
        // make a refused case look like a success.
        fechaJanelas();
    }
}

// Button1 runs a query, Button2 an update and Button6 writes the current result to a file.
TEST_F(ConsoleTest, ExtractionWritesEveryRowAndAsksBeforeOverwriting)
{
    frame::TForm1* console = abreConsole(true, QStringLiteral("teste"));
    ASSERT_NE(console, nullptr);
    auto* memo = ui::requireChild<QPlainTextEdit>(*console, QStringLiteral("Memo1"));
    auto botao = [console](const char* nome) {
        ui::requireChild<QPushButton>(*console, QLatin1String(nome))->click();
        settle();
    };
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("grupos.txt"));
    auto conteudo = [&arquivo] {
        QFile f(arquivo);
        // An unreadable or missing file gives an empty string, which fails the comparisons below
        // instead of stopping the test.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };

    // No query has run yet, so the extraction must stop with a message.
    botao("Button6");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Não há dados para extração de Arquivo!")});

    memo->setPlainText(
        QStringLiteral("SELECT cd_grupo, ds_grupo FROM ADMINI.grupo ORDER BY cd_grupo"));
    botao("Button1");
    arquivos->answer(arquivo);
    botao("Button6");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("O Arquivo foi criado com sucesso.")});
    // There is no header line. Each value is quoted and followed by a semicolon, the last one
    // included, and each row ends in a line feed.
    EXPECT_EQ(conteudo(), QStringLiteral("\"1\";\"Gerência\";\n\"2\";\"Secretaria\";\n"));

    // An existing file is kept when the user says no.
    memo->setPlainText(
        QStringLiteral("UPDATE ADMINI.grupo SET ds_grupo = 'Outra; \"x\"' WHERE cd_grupo = 2"));
    // Changes the data so that the next result differs from the file on disk; otherwise an
    // unwanted overwrite would go unnoticed.
    botao("Button2");
    memo->setPlainText(QStringLiteral("SELECT ds_grupo FROM ADMINI.grupo ORDER BY cd_grupo"));
    botao("Button1");
    arquivos->answer(arquivo);
    messages->answer(QMessageBox::No);
    botao("Button6");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Você selecionou um arquivo já existente. Tem certeza de "
                                         "que deseja sobrescrevê-lo?")});
    EXPECT_EQ(conteudo(), QStringLiteral("\"1\";\"Gerência\";\n\"2\";\"Secretaria\";\n"));
    // The refused attempt used up its answers, so the file name and the confirmation are queued
    // again.
    arquivos->answer(arquivo);
    messages->answer(QMessageBox::Yes);
    // The name Outra; "x" must come out as "Outra; ""x""";, with its inner quotes doubled and its
    // semicolon kept inside the outer pair.
    botao("Button6");
    // Values are quoted as the extraction quotes them, so a delimiter or a
    // quote inside one keeps the columns apart.
    EXPECT_EQ(conteudo(), QStringLiteral("\"Gerência\";\n\"Outra; \"\"x\"\"\";\n"));
}

} // namespace
