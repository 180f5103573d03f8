/*
 * Drives the security report windows through the main window as a user would, and checks the
 * messages, pages and print requests that result. Tests that use the small data set call
 * seguranca() first; the last one loads the demonstration data instead. A test opens a parameter
 * window, queues a script for the picker where it needs one, and clicks a button; visualiza() then
 * hands back the laid-out document, which linhas() or textos() reduce to text for comparison. The
 * clock, the dialog runner and the print dialog are replaced for each test, so dates are fixed and
 * no dialog waits for a person.
 */
#include "frame/formpreview.h"
#include "platform/report/pagemodel.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/widgets.h"
#include "schema/demodata.h"
#include "seguranca/formopcoesimpressaousuarios.h"
#include "seguranca/formselecaoseguranca.h"
#include "seguranca/janelas.h"
#include "seguranca/relseguranca.h"
#include "tests/support/fixedclock.h"
#include "tests/support/golden.h"
#include "tests/support/janelafixture.h"
#include "tests/support/securityfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <map>

namespace {

using janelatest::JanelaTest;

// Two windows share this text but show it with a different icon and title, so the cases compare
// the whole message and not the text alone.
const QString kSelecioneGrupo = QStringLiteral("Selecione um Grupo de Usuário para o Relatório!");
const QString kFecheRelatorio =
    QStringLiteral("Feche o relatório antes de fechar a janela de parâmetros!");

// One line of a page: the texts of the items at the same height, by control name.
using Linha = std::map<QString, QString>;

// Rebuilds printed lines from loose items: the key is the top in tenths of a millimetre, and the
// ordered map yields the lines from top to bottom. Tops of 12.31 and 12.34 both give 123 and fall
// on one line, while 12.36 gives 124 and starts another. Two items with the same name at one
// height would leave only the later text.
std::vector<Linha> linhas(const report::Document& doc)
{
    std::vector<Linha> resultado;
    for (const report::Page& p : doc.pages) {
        std::map<int, Linha> porAltura;
        for (const report::Item& i : p.items)
            if (i.kind == report::ItemKind::Text)
                porAltura[qRound(i.rect.top() * 10)][i.name] = i.text;
        // Moving out of the map is fine because it is discarded at the end of each page; a new one
        // per page also keeps equal heights on different pages apart.
        for (auto& [y, l] : porAltura)
            resultado.push_back(std::move(l));
    }
    return resultado;
}

// Every text item of the document, in reading order.
QStringList textos(const report::Document& doc)
{
    QStringList t;
    for (const report::Page& p : doc.pages)
        for (const report::Item* i : report::textInReadingOrder(p))
            t.append(i->text);
    return t;
}

// Each test gets a fresh fixture, so scripts and print requests do not pass from one test to the
// next, though they do add up across the cases inside a test.
class RelSegurancaTest : public JanelaTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first because the next steps work on principal, which comes from
        // it.
        JanelaTest::SetUp();
        // The fixture has a method called seguranca too. A name before :: is looked up only among
        // namespaces and types, so this still reaches the namespace.
        seguranca::RegistraJanelas(*principal);
        // setInstance returns the clock it replaces, kept for TearDown to put back. The fixed day,
        // 5 March 2026, is what the tests expect in the report headers.
        relogio = db::Clock::setInstance(
            std::make_unique<testsupport::FixedClock>(QDateTime(QDate(2026, 3, 5), QTime(9, 15))));
        principal->resize(1100, 800);
    }
    // Undoes SetUp in reverse: the windows close while the main window and the fixed clock are
    // still there, and the base tear-down comes last.
    void TearDown() override
    {
        fechaTudo();
        db::Clock::setInstance(std::move(relogio));
        JanelaTest::TearDown();
    }

    // Two groups of the system and one of another; a person with a profile
    // in each group of the system, scopes in the first only and a special
    // right; a person without scopes.
    void seguranca()
    {
        testsupport::SecurityFixture f(db);
        f.units();
        f.person(501, QStringLiteral("Beatriz Souza"), QString());
        f.person(502, QStringLiteral("Álvaro Lima"), QString());
        exec(QStringLiteral("UPDATE ADMINI.PESSOA SET NomeConsulta = UPPER(NomePessoa) "
                            "WHERE CodPessoa = 501"));
        // Written out without the accent, since UPPER changes case but does not turn Á into A.
        exec(QStringLiteral("UPDATE ADMINI.PESSOA SET NomeConsulta = 'ALVARO LIMA' "
                            "WHERE CodPessoa = 502"));
        f.group(10, QStringLiteral("Secretaria"));
        f.group(20, QStringLiteral("Consulta"));
        // Belongs to another system, so no expected list in the tests has Biblioteca in it.
        f.group(90, QStringLiteral("Biblioteca"), QStringLiteral("bibliosis"));
        for (const char* app : {"pg0025", "pg0026"})
            f.application(QLatin1String(app));
        // The same code in another system: listed once all the same.
        exec(QStringLiteral("INSERT INTO ADMINI.aplicacao (cd_sistema, cd_aplicacao, "
                            "ds_aplicacao) VALUES ('bibliosis', 'pg0025', 'Empréstimos')"));
        // The four letters are the flags for Consulta, Inclusão, Alteração and Exclusão, in that
        // order: SSSN prints as S|S|S|N, everything but Exclusão.
        f.right(10, QStringLiteral("pg0025"), QStringLiteral("SSSN"));
        f.right(10, QStringLiteral("pg0026"), QStringLiteral("SNNN"));
        f.right(20, QStringLiteral("pg0026"), QStringLiteral("SNNN"));
        // Three profiles in all, a number the users list test counts on. Person 501 has two, so
        // that person appears once under each group.
        f.profile(501, 10);
        f.profile(501, 20);
        f.profile(502, 10);
        // H prints as Hierarquia and E as Exclusivo. Both scopes hang on the profile in group 10,
        // which leaves the one in group 20 to show how a profile without scopes prints.
        f.scope(501, 10, 10, QStringLiteral("H"));
        f.scope(501, 10, 100, QStringLiteral("E"));
        // Tied to the person and the application, not to a group, so the user's report repeats it
        // under both profiles.
        f.specialScope(501, QStringLiteral("pg0026"), 20, QStringLiteral("E"),
                       QStringLiteral("SSSS"));
    }

    // Closes the previews first: the parameter windows refuse while one is open.
    void fechaTudo()
    {
        // previews() builds its own list, so windows that go away during the loop do not disturb
        // it. The settle that follows lets the previews finish closing before the parameter
        // windows are asked to.
        for (frame::TFormPreview* p : previews())
            seguranca::fechaJanela(*p);
        settle();
        principal->mdiArea()->closeAllSubWindows();
        settle();
    }

    // The window is dereferenced here, so a caller must check it for null first, as the tests do
    // with ASSERT_NE after abre().
    template <class T> T* filho(QWidget* janela, const char* nome)
    {
        return ui::requireChild<T>(*janela, QLatin1String(nome));
    }

    // Opens a window from its main-window action.
    QWidget* abre(const char* acao)
    {
        // Enabled by hand, so that the test does not depend on the state the main window left the
        // action in.
        principal->acao(QLatin1String(acao))->setEnabled(true);
        aciona(acao);
        QWidget* j = ativa();
        // An ASSERT cannot be used in a function that returns a value, so this only records the
        // failure; the caller has to stop on a null window.
        EXPECT_NE(j, nullptr) << acao;
        return j;
    }

    // The picker's next run searches the text and takes the first row found.
    void escolhe(const QString& texto)
    {
        // Only queues the script, so it must be called before the click that opens the picker. The
        // text is captured by value because the script runs after this method has returned.
        dialogos->addScript([texto](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(texto);
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            // The grid needs a real size and a finished layout before visualRect can give a point
            // to click on.
            d.resize(800, 600);
            QApplication::processEvents();
            auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            // A failed ASSERT in here leaves the script alone, not the test: btOk is then not
            // clicked and the test goes on after the picker.
            ASSERT_NE(grade, nullptr);
            ASSERT_GT(grade->model()->rowCount(), 0) << texto.toStdString();
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                              grade->visualRect(grade->model()->index(0, 0)).center());
            d.findChild<QPushButton*>(QStringLiteral("btOk"))->click();
        });
    }

    QList<frame::TFormPreview*> previews() const
    {
        QList<frame::TFormPreview*> p;
        // subWindowList gives creation order by default, so the newest preview is the last in the
        // list; visualiza() relies on that.
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* preview = qobject_cast<frame::TFormPreview*>(sub->widget()))
                p.append(preview);
        return p;
    }

    // Clicks a button and returns the document of the preview it opened.
    report::Document visualiza(QWidget* janela, const char* botao = "btVisualizar")
    {
        // Counted before the click, so that a preview already open is not mistaken for the new
        // one.
        const qsizetype antes = previews().size();
        filho<QAbstractButton>(janela, botao)->click();
        settle();
        const QList<frame::TFormPreview*> p = previews();
        // When validation or an error stops the preview, the messages shown go into the failure
        // text and the caller gets an empty document, which its own page count check then rejects.
        if (p.size() != antes + 1) {
            ADD_FAILURE() << "no preview; messages: "
                          << mensagens().join(QLatin1Char('|')).toStdString();
            return {};
        }
        // The document is read only after this wait, so the checks do not see a report still in
        // the making.
        p.last()->aguardaRelatorio();
        return p.last()->documento();
    }

    std::unique_ptr<db::Clock> relogio;
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    util::ScopedSeam<ui::PrintDialogProvider, ui::ScriptedPrintDialogProvider> impressao;
};

TEST_F(RelSegurancaTest, AMissingSelectionStopsTheRequestWithItsMessage)
{
    seguranca();
    struct Caso
    {
        const char* acao;
        const char* botao;
        bool umGrupo; // the second option chosen, nothing picked
        ui::ShownMessage esperada;
    } casos[] = {
        {"ActionRelDireitosGrupoUsuarios",
         "btVisualizar",
         true,
         {ui::MessageKind::Warning, ui::applicationTitle(), kSelecioneGrupo, QMessageBox::Ok}},
        {"ActionRelatorioEscopoUsuarios",
         "btImprimir",
         true,
         {ui::MessageKind::Error, QStringLiteral("Erro"), kSelecioneGrupo, QMessageBox::Ok}},
        {"ActionRelDireitosUsuarios",
         "btImprimir",
         false,
         {ui::MessageKind::Warning, QStringLiteral("Sistema Trelmo"),
          QStringLiteral("Você deve selecionar um Usuário!"), QMessageBox::Ok}},
        {"ActionRelDireitosUsuarios",
         "btVisualizar",
         false,
         {ui::MessageKind::Warning, QStringLiteral("Sistema Trelmo"),
          QStringLiteral("Você deve selecionar um Usuário!"), QMessageBox::Ok}},
    };
    // Every case goes through the same steps in a window opened afresh; fechaTudo() at the end
    // keeps one case's window from being taken for the next one's.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.acao);
        QWidget* j = abre(c.acao);
        ASSERT_NE(j, nullptr);
        if (c.umGrupo) {
            // The picker does nothing while every group is chosen.
            filho<QAbstractButton>(j, "BtLocalizaGrupo")->click();
            EXPECT_TRUE(dialogos->ran().isEmpty());
            // Chosen only after the picker was refused, which leaves the single-group option on
            // with no group picked: the state the message is about.
            filho<QRadioButton>(j, "RadioGrupo")->setChecked(true);
        }
        const qsizetype vistas = messages->shown().size();
        filho<QAbstractButton>(j, c.botao)->click();
        settle();
        // An ASSERT, because last() below is the new message only if exactly one was added.
        ASSERT_EQ(messages->shown().size(), vistas + 1);
        EXPECT_EQ(messages->shown().last(), c.esperada);
        // Both outcomes are checked whichever button was used: a refused request must neither open
        // a preview nor reach the print dialog.
        EXPECT_TRUE(previews().isEmpty());
        EXPECT_TRUE(impressao->requests().isEmpty());
        fechaTudo();
    }
}

TEST_F(RelSegurancaTest, RightsOfAUserPrintOneBlockPerProfile)
{
    seguranca();
    QWidget* j = abre("ActionRelDireitosUsuarios");
    ASSERT_NE(j, nullptr);
    escolhe(QStringLiteral("beatriz"));
    filho<QAbstractButton>(j, "BtLocalizaUsuario")->click();
    EXPECT_EQ(filho<QLineEdit>(j, "EditUsuario")->text(), QStringLiteral("Beatriz Souza"));
    const report::Document doc = visualiza(j);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_NEAR(doc.pages[0].size.width(), 215.9, 0.1); // Letter

    // Each profile: the user, the scopes (none in the second), the group's
    // rights (the title also without rights) and the same special right.
    const QStringList esperado{
        QStringLiteral("Direitos do Usuário no Sistema Trelmo"),
        QStringLiteral("Usuário:|Beatriz Souza"),
        QStringLiteral("Escopo"),
        QStringLiteral("Órgão 10 - Hierarquia"),
        QStringLiteral("Órgão 100 - Exclusivo"),
        QStringLiteral("Direitos herdados do Grupo:|Secretaria"),
        QStringLiteral("Aplicação|Direitos de: Consulta|Inclusão|Alteração|Exclusão"),
        QStringLiteral("pg0025|pg0025|S|S|S|N"),
        QStringLiteral("pg0026|pg0026|S|N|N|N"),
        QStringLiteral("Direitos Especiais"),
        QStringLiteral("Aplicação|Direitos de: Consulta|Inclusão|Alteração|Exclusão"),
        QStringLiteral("pg0026|pg0026|S|S|S|S"),
        QStringLiteral("Escopo:|Órgão 20 - Exclusivo"),
        QStringLiteral("Usuário:|Beatriz Souza"),
        QStringLiteral("Direitos herdados do Grupo:|Consulta"),
        QStringLiteral("Aplicação|Direitos de: Consulta|Inclusão|Alteração|Exclusão"),
        QStringLiteral("pg0026|pg0026|S|N|N|N"),
        QStringLiteral("Direitos Especiais"),
        QStringLiteral("Aplicação|Direitos de: Consulta|Inclusão|Alteração|Exclusão"),
        QStringLiteral("pg0026|pg0026|S|S|S|S"),
        QStringLiteral("Escopo:|Órgão 20 - Exclusivo"),
    };
    // The body as lines of "|"-joined texts in reading order.
    QStringList corpo;
    const QStringList t = textos(doc);
    ASSERT_FALSE(t.isEmpty());
    for (const report::Page& p : doc.pages) {
        // Same grouping by tenths of a millimetre as linhas(), but it keeps every text in reading
        // order instead of by control name, so captions and repeated values are compared too.
        std::map<int, QStringList> porAltura;
        for (const report::Item* i : report::textInReadingOrder(p))
            porAltura[qRound(i->rect.top() * 10)].append(i->text);
        for (const auto& [y, l] : porAltura)
            corpo.append(l.join(QLatin1Char('|')));
    }
    // The comparison starts at the report title, leaving out whatever the header prints above it,
    // and runs to the end, so an extra line after the last block fails as well.
    const qsizetype inicio = corpo.indexOf(esperado.first());
    ASSERT_GE(inicio, 0) << corpo.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(corpo.mid(inicio), esperado) << corpo.join(QLatin1Char('\n')).toStdString();
    // The header: the institution's lines and the date.
    EXPECT_TRUE(t.contains(seguranca::instituicao().universidade));
    EXPECT_TRUE(t.contains(QStringLiteral("05/03/2026")));
}

// The document a report's preview shows: its page count first where it has one.
template <class R> report::Document comoNoPreview(std::unique_ptr<R> rel)
{
    report::Document doc;
    // The handler fills a local by reference, so it has to run before Preview() returns. If it is
    // not called, the result is an empty document. The report itself is destroyed on return.
    rel->OnPreview = [&doc](report::Report& r) { doc = report::layOut(r); };
    rel->Preview();
    return doc;
}

TEST_F(RelSegurancaTest, EachReportMatchesItsGolden)
{
    seguranca();
    // A local, so it is gone before TearDown puts the earlier clock back.
    testsupport::GoldenClock relogioGolden;
    using seguranca::TRelUsuariosTrelmo;
    const struct
    {
        const char* golden;
        // A function rather than a finished document: each report is built in its own turn of the
        // loop, where a failure is traced to its golden's name.
        std::function<report::Document()> documento;
    } casos[] = {
        {"direitos_grupo",
         [this] {
             return comoNoPreview(std::make_unique<seguranca::TQRDireitoGrupo>(db, std::nullopt));
         }},
        {"direitos_usuario",
         [this] {
             return comoNoPreview(std::make_unique<seguranca::TQRDireitosUsuario>(db, 501));
         }},
        {"escopo_usuarios",
         [this] { return comoNoPreview(std::make_unique<seguranca::TQREscopoUsuario>(db, 10)); }},
        {"usuarios_por_usuario",
         [this] {
             return comoNoPreview(
                 std::make_unique<TRelUsuariosTrelmo>(db, TRelUsuariosTrelmo::PorUsuario));
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.golden);
        testsupport::ExpectGolden(c.documento(), QString::fromLatin1(c.golden));
    }
}

TEST_F(RelSegurancaTest, ScopeReportListsEveryProfileOrThePickedGroup)
{
    seguranca();
    struct Caso
    {
        const char* nome;
        // Runs between opening the window and the preview. The first case does nothing, which
        // shows that the window starts with all groups chosen.
        std::function<void(QWidget*)> escolha;
        QStringList linhas; // group code, user, scope, organ
    } casos[] = {
        {"todos",
         [](QWidget*) {},
         {"10|Álvaro Lima||", "10|Beatriz Souza|H|Órgão 10", "10|Beatriz Souza|E|Órgão 100",
          "20|Beatriz Souza||"}},
        {"um grupo",
         [this](QWidget* j) {
             // The option comes before the picker's button, which does nothing while all groups
             // are chosen.
             filho<QRadioButton>(j, "RadioGrupo")->setChecked(true);
             escolhe(QStringLiteral("cons"));
             filho<QAbstractButton>(j, "BtLocalizaGrupo")->click();
             EXPECT_EQ(filho<QLineEdit>(j, "EditGrupo")->text(), QStringLiteral("Consulta"));
         },
         {"20|Beatriz Souza||"}},
        {"todos depois de escolher um",
         [this](QWidget* j) {
             filho<QRadioButton>(j, "RadioGrupo")->setChecked(true);
             escolhe(QStringLiteral("cons"));
             filho<QAbstractButton>(j, "BtLocalizaGrupo")->click();
             // The picked group must stop counting once all are chosen again, so the expected
             // lines are those of the first case.
             filho<QRadioButton>(j, "RadioTodos")->setChecked(true);
         },
         {"10|Álvaro Lima||", "10|Beatriz Souza|H|Órgão 10", "10|Beatriz Souza|E|Órgão 100",
          "20|Beatriz Souza||"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QWidget* j = abre("ActionRelatorioEscopoUsuarios");
        ASSERT_NE(j, nullptr);
        c.escolha(j);
        const report::Document doc = visualiza(j);
        ASSERT_EQ(doc.pageCount(), 1);
        // Wider than high: this report is printed in landscape.
        EXPECT_GT(doc.pages[0].size.width(), doc.pages[0].size.height());
        QStringList obtidas;
        // Lines without a user, such as headings, are skipped. A control missing from a line
        // becomes an empty field, so a profile without scopes reads "10|Álvaro Lima||"; at()
        // without the count check would throw.
        for (const Linha& l : linhas(doc))
            if (l.count(QStringLiteral("QRDBTextUsuario")))
                obtidas.append(QStringList{
                    l.count(QStringLiteral("QRDBTextGrupo")) ? l.at(QStringLiteral("QRDBTextGrupo"))
                                                             : QString(),
                    l.at(QStringLiteral("QRDBTextUsuario")),
                    l.count(QStringLiteral("QRDBTextEscopo"))
                        ? l.at(QStringLiteral("QRDBTextEscopo"))
                        : QString(),
                    l.count(QStringLiteral("QRDBTextOrgao")) ? l.at(QStringLiteral("QRDBTextOrgao"))
                                                             : QString()}
                                   .join(QLatin1Char('|')));
        EXPECT_EQ(obtidas, c.linhas);
        fechaTudo();
    }
}

TEST_F(RelSegurancaTest, RightsPerGroupListEachRightOnceAndPrintThroughThePrintDialog)
{
    seguranca();
    QWidget* j = abre("ActionRelDireitosGrupoUsuarios");
    ASSERT_NE(j, nullptr);
    QStringList obtidas;
    // linhas() returns copies of the texts, so the loop does not need the temporary document to
    // outlive the call.
    for (const Linha& l : linhas(visualiza(j)))
        if (l.count(QStringLiteral("QRDBTextAplic")))
            obtidas.append(l.at(QStringLiteral("QRDBTextAplic")) + QLatin1Char('|') +
                           l.at(QStringLiteral("QRDBTextDireito1")));
        else if (l.count(QStringLiteral("QRDBTextGrupo")))
            obtidas.append(l.at(QStringLiteral("QRDBTextGrupo")));
    // The groups come by code, 10 then 20; by name Consulta would be first. pg0025 appears once
    // although another system has the same code, and pg0026 once under each group that holds it.
    EXPECT_EQ(obtidas, (QStringList{"Secretaria", "pg0025|S", "pg0026|S", "Consulta", "pg0026|S"}));

    // Printing asks the print dialog; cancelled, nothing is printed.
    impressao->answerCancel();
    filho<QAbstractButton>(j, "btImprimir")->click();
    settle();
    ASSERT_EQ(impressao->requests().size(), 1);
    // The dialog is given the number of pages, so the report is already laid out when it is asked.
    EXPECT_EQ(impressao->requests().first().pageCount, 1);
}

TEST_F(RelSegurancaTest, ClosingTheParametersUnderTheirOpenPreviewIsRefused)
{
    seguranca();
    struct Caso
    {
        const char* nome;
        // The two windows open in different ways, one by its action and one by a direct call, so
        // each case brings its own opener.
        std::function<QWidget*()> abre;
        const char* botao;
    } casos[] = {
        {"escopo", [this] { return abre("ActionRelatorioEscopoUsuarios"); }, "btVisualizar"},
        {"usuarios",
         [this] {
             seguranca::AbreOpcoesImpressaoUsuarios(principal->contexto());
             // One instance only.
             seguranca::AbreOpcoesImpressaoUsuarios(principal->contexto());
             settle();
             EXPECT_EQ(principal->mdiArea()->subWindowList().size(), 1);
             return ativa();
         },
         "BtVisualizar"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A QPointer turns null when its object is destroyed, which is how the checks below tell a
        // refused close from a real one.
        QPointer<QWidget> j = c.abre();
        ASSERT_TRUE(j);
        visualiza(j, c.botao);
        ASSERT_EQ(previews().size(), 1);
        QPointer<report::Report> relatorio = previews().first()->relatorio();
        ASSERT_TRUE(relatorio);
        // Called only to consume the messages so far, so that the next call returns just those
        // caused by the attempt to close.
        novasMensagens();
        seguranca::fechaJanela(*j);
        settle();
        EXPECT_EQ(novasMensagens(), QStringList{kFecheRelatorio});
        ASSERT_TRUE(j);
        EXPECT_TRUE(j->isVisible());
        // The preview owns the report until it closes.
        seguranca::fechaJanela(*previews().first());
        settle();
        EXPECT_TRUE(previews().isEmpty());
        EXPECT_FALSE(relatorio);
        // The same call that was refused above now succeeds, without a message, because the
        // preview is gone.
        seguranca::fechaJanela(*j);
        settle();
        EXPECT_FALSE(j);
        EXPECT_TRUE(novasMensagens().isEmpty());
    }
}

TEST_F(RelSegurancaTest, UsersListIsSortedAsChosenAndPagedOfTotal)
{
    seguranca();
    testsupport::SecurityFixture f(db);
    // Enough profiles for a few pages, in two groups.
    for (int i = 0; i < 130; ++i) {
        // Names run against the codes: 1000 is "Pessoa 130" and 1129 is "Pessoa 001". A list left
        // in order of insertion or code therefore cannot pass as sorted by name.
        f.person(1000 + i, QStringLiteral("Pessoa %1").arg(130 - i, 3, 10, QLatin1Char('0')),
                 QString());
        // Odd numbers go to group 10 and even ones to group 20, 65 each, interleaved so that
        // sorting by group has work to do.
        f.profile(1000 + i, i % 2 ? 10 : 20);
    }
    struct Caso
    {
        const char* radio;
        const char* chave; // the column sorted first
    } casos[] = {{"RadioGrupo", "QRDBTextGrupo"}, {"RadioUsuario", "QRDBTextUsuario"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.radio);
        seguranca::AbreOpcoesImpressaoUsuarios(principal->contexto());
        settle();
        QWidget* j = ativa();
        ASSERT_NE(j, nullptr);
        filho<QRadioButton>(j, c.radio)->setChecked(true);
        const report::Document doc = visualiza(j, "BtVisualizar");
        // With several pages, a wrong total or a page number that does not advance shows up in the
        // labels below.
        ASSERT_GE(doc.pageCount(), 3);
        for (int p = 0; p < doc.pageCount(); ++p) {
            const report::Item* pagina = doc.pages[p].find(QStringLiteral("QRLabelPagina"));
            ASSERT_NE(pagina, nullptr);
            EXPECT_EQ(pagina->text,
                      QStringLiteral("Página %1 de %2").arg(p + 1).arg(doc.pageCount()));
        }
        // No leading zeros here, unlike the 05/03/2026 in the header of the user's rights report.
        EXPECT_EQ(doc.pages[0].find(QStringLiteral("QRLabelData"))->text,
                  QStringLiteral("Data: 5/3/2026"));
        QStringList chaves;
        int linhasDetalhe = 0;
        for (const Linha& l : linhas(doc))
            if (l.count(QLatin1String(c.chave)) && l.count(QStringLiteral("QRDBTextUsuario"))) {
                chaves.append(l.at(QLatin1String(c.chave)));
                ++linhasDetalhe;
            }
        // The 130 profiles added here plus the three from seguranca().
        EXPECT_EQ(linhasDetalhe, 133);
        QStringList ordenadas = chaves;
        // Compares as Portuguese does: Álvaro sorts with the A's, while plain code point order
        // would put Á after Z.
        const QCollator ordem(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // The report's own keys are sorted and compared with themselves as printed. This proves
        // the order of the chosen column only, not the order of users within a group.
        std::stable_sort(ordenadas.begin(), ordenadas.end(),
                         [&ordem](const QString& a, const QString& b) { return ordem(a, b); });
        EXPECT_EQ(chaves, ordenadas);
        // Enter prints: the print dialog is asked (and cancelled here).
        const qsizetype pedidos = impressao->requests().size();
        // The key goes to the window and not to a button. Requests add up over both cases, hence
        // the count taken just before.
        QTest::keyClick(j, Qt::Key_Return);
        settle();
        ASSERT_EQ(impressao->requests().size(), pedidos + 1);
        EXPECT_EQ(impressao->requests().last().pageCount, doc.pageCount());
        fechaTudo();
    }
}

TEST_F(RelSegurancaTest, UsersListThatCannotReadItsDataSaysSoAndShowsAnEmptyReport)
{
    seguranca();
    // With the table renamed the query fails outright, which is a different case from a query that
    // finds no rows.
    exec(QStringLiteral("ALTER TABLE ADMINI.grupo_aplicacao RENAME TO grupo_aplicacao_antiga"));
    seguranca::AbreOpcoesImpressaoUsuarios(principal->contexto());
    settle();
    QWidget* j = ativa();
    ASSERT_NE(j, nullptr);
    const report::Document doc = visualiza(j, "BtVisualizar");
    const QStringList vistas = novasMensagens();
    ASSERT_EQ(vistas.size(), 1);
    // Only the fixed opening is compared; the text after the blank line is left open.
    EXPECT_TRUE(vistas.first().startsWith(QStringLiteral("Não foi possível obter dados.\n\n")))
        << vistas.first().toStdString();
    // The preview still opens after the message, with one numbered page and no user on it.
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages[0].find(QStringLiteral("QRDBTextUsuario")), nullptr);
    EXPECT_EQ(doc.pages[0].find(QStringLiteral("QRLabelPagina"))->text,
              QStringLiteral("Página 1 de 1"));
}

TEST_F(RelSegurancaTest, RightsOfADemonstrationUserInThePreview)
{
    schema::loadDemoData(db, QStringLiteral("demo-senha"));
    // The name is read from the database by its code, so the test does not repeat a name from the
    // demonstration data.
    const QString nome =
        db::selectValue(db,
                        QStringLiteral("SELECT NomePessoa FROM ADMINI.PESSOA WHERE CodPessoa "
                                       "= :C"),
                        {{QStringLiteral("C"), schema::kDemoAdminCode + 1}})
            .toString();
    ASSERT_FALSE(nome.isEmpty());
    QWidget* j = abre("ActionRelDireitosUsuarios");
    ASSERT_NE(j, nullptr);
    escolhe(nome);
    filho<QAbstractButton>(j, "BtLocalizaUsuario")->click();
    // The script takes the first row found, so this makes sure it is the intended person before
    // the report is judged.
    ASSERT_EQ(filho<QLineEdit>(j, "EditUsuario")->text(), nome);
    const report::Document doc = visualiza(j);
    ASSERT_GE(doc.pageCount(), 1);
    // The person holds two profiles of the system.
    EXPECT_EQ(textos(doc).count(QStringLiteral("Direitos herdados do Grupo:")), 2);
}

} // namespace
