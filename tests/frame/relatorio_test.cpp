/*
 * Checks the base reports and their preview window by giving them a fixture listing and looking up
 * printed controls by name in the laid-out document. The main fixture fixes the clock and stores
 * unit logos before each test, then puts the former clock back, so dates and images are known
 * values. Settings such as the title, the observation, the logo and the page total are made on the
 * report before `layOut` or `Preview` reads them. The preview tests go on from the report to a
 * child window of the main window, through a handler or without one, and the last fixture relies
 * on the demonstration data instead of stored logos.
 */
#include "frame/formpreview.h"
#include "frame/formprincipal.h"
#include "frame/previewpadrao.h"
#include "frame/relatoriopadrao.h"
#include "platform/image/jpeg.h"
#include "platform/report/pageview.h"
#include "platform/ui/widgets.h"
#include "platform/util/seam.h"
#include "schema/demodata.h"
#include "tests/report/fixturereport.h"
#include "tests/support/fixedclock.h"
#include "tests/support/golden.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// JPEG goes through the program's own encoder and other formats through Qt's writer. The match on
// "JPG" is exact, so "jpg" would take the Qt path.
QByteArray imagem(int w, int h, const char* formato)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A new `QImage` has uninitialised pixels; the fill makes the bytes the same on each run.
    img.fill(Qt::darkBlue);
    if (QByteArray(formato) == "JPG")
        return image::encodeJpeg(img);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, formato);
    return bytes;
}

// The one child window of the main window, a preview whose pages are complete.
frame::TFormPreview* unicoPreview(const frame::TFormPrincipal& principal)
{
    // The checks are EXPECT because gtest's ASSERT macros need a void function. A failure is
    // therefore recorded and the function goes on, returning null when there is no child or it is
    // not a preview, so callers must assert the pointer before using it.
    const QList<QMdiSubWindow*> filhas = principal.mdiArea()->subWindowList();
    EXPECT_EQ(filhas.size(), 1);
    auto* preview =
        filhas.isEmpty() ? nullptr : qobject_cast<frame::TFormPreview*>(filhas[0]->widget());
    EXPECT_TRUE(preview && preview->pronto());
    return preview;
}

class RelatorioTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // `setInstance` hands back the clock it replaces, which is kept so that `TearDown` can
        // reinstall it. Without that, later tests would run at this fixed time.
        relogio = db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(
            QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))));
        for (const Logo& l : logos) {
            QSqlQuery q(db);
            // The unit is inserted only when its code is missing, so one that is already there
            // does not break the setup. The code is bound twice, as `:C` and `:C2`, because the
            // statement uses it in two places.
            q.prepare(QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) "
                                     "SELECT :C, :N WHERE NOT EXISTS (SELECT 1 FROM ADMINI.ORGAO "
                                     "WHERE CodOrgao = :C2)"));
            q.bindValue(QStringLiteral(":C"), l.orgao);
            q.bindValue(QStringLiteral(":N"), QStringLiteral("Unidade %1").arg(l.orgao));
            q.bindValue(QStringLiteral(":C2"), l.orgao);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            q.prepare(QStringLiteral(
                "INSERT INTO ADMINI.LOGOTIPOORGAO (CodOrgao, Logotipo) VALUES (:C, :L)"));
            q.bindValue(QStringLiteral(":C"), l.orgao);
            q.bindValue(QStringLiteral(":L"), l.bytes);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }
    void TearDown() override
    {
        db::Clock::setInstance(std::move(relogio));
        DatabaseTest::TearDown();
    }

    struct Logo
    {
        int orgao;
        QByteArray bytes;
        // Whether `LogoOrgao` is expected to be visible after these bytes are loaded.
        bool carrega;
    };
    // Unit 1 supplies the coat of arms. 9001 and 9002 cover the two accepted formats, and 9003
    // holds plain text that cannot be read as an image.
    const std::vector<Logo> logos{{1, imagem(119, 223, "BMP"), true},
                                  {9001, imagem(60, 30, "JPG"), true},
                                  {9002, imagem(40, 40, "BMP"), true},
                                  {9003, QByteArray("apenas um texto"), false}};
    // The clock that was in force before `SetUp`, owned here until `TearDown` gives it back.
    std::unique_ptr<db::Clock> relogio;
};

TEST_F(RelatorioTest, HeaderShowsPageDateAndTotalWhenAsked)
{
    // Both runs count the pages, so the blank total in the second one comes from the flag and not
    // from a missing count.
    for (bool total : {true, false}) {
        testsupport::FixtureData dados(40);
        frame::TRelatorioPadraoQorva rel(db);
        rel.DefineTituloRelatorio(QStringLiteral("Alunos por programa"));
        testsupport::montaListagem(rel, dados);
        rel.MostraTotalPaginas = total;
        rel.ContaPaginas();
        const report::Document doc = report::layOut(rel);
        ASSERT_GE(doc.pageCount(), 3);
        // Index 2 is the third page, hence the "3" expected in `LNroPagina`. The reference points
        // into `doc`, which must outlive it.
        const report::Page& p3 = doc.pages[2];
        EXPECT_EQ(p3.find(QStringLiteral("QRLabel998"))->text, QStringLiteral("Pág.:"));
        EXPECT_EQ(p3.find(QStringLiteral("LNroPagina"))->text, QStringLiteral("3"));
        // With the total switched off the label holds a single space, not an empty text.
        EXPECT_EQ(p3.find(QStringLiteral("LTotPaginas"))->text,
                  total ? QStringLiteral(" / %1").arg(doc.pageCount()) : QStringLiteral(" "));
        EXPECT_EQ(p3.find(QStringLiteral("QRLabel997"))->text, QStringLiteral("Data:"));
        // The instant set by the fixture, 5 March 2024 at 14:30:15, printed day first.
        EXPECT_EQ(p3.find(QStringLiteral("LDtEmissao"))->text,
                  QStringLiteral("05/03/2024 14:30:15"));
        EXPECT_EQ(p3.find(QStringLiteral("LTitulo"))->text, QStringLiteral("Alunos por programa"));
        // The coat of arms comes from unit 1.
        EXPECT_FALSE(p3.find(QStringLiteral("Brasao"))->image.isNull());
    }
}

TEST_F(RelatorioTest, EachBaseLaysTheListingOutAsItsGolden)
{
    testsupport::GoldenClock relogioGolden;
    const struct
    {
        const char* golden;
        // A factory rather than a ready report, so that each one is built inside its own loop
        // pass. The derived pointer is returned as a `report::Report`, which then deletes it
        // through the base.
        std::function<std::unique_ptr<report::Report>()> cria;
    } casos[] = {
        {"listagem_padrao",
         [] {
             auto r = std::make_unique<frame::TRelatorioPadrao>();
             r->DefineTituloRelatorio(QStringLiteral("Alunos por programa"));
             r->DefineObservacao(QStringLiteral("Primeira linha\nSegunda linha"));
             return r;
         }},
        {"listagem_qorva",
         [this] {
             auto r = std::make_unique<frame::TRelatorioPadraoQorva>(db);
             // The one case with a unit logo; 9001 is among the units stored by `SetUp`.
             r->CarregaLogotipoOrgao(9001);
             return r;
         }},
        {"listagem_port",
         [] {
             auto r = std::make_unique<frame::TRelAncestralPort>();
             r->DefineTituloRelatorio(QStringLiteral("Alunos por programa"));
             return r;
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.golden);
        // Declared before the report so that it is destroyed after it; the listing is built over
        // this data.
        testsupport::FixtureData dados(3);
        const std::unique_ptr<report::Report> rel = c.cria();
        testsupport::montaListagem(*rel, dados);
        testsupport::ExpectGolden(*rel, QString::fromLatin1(c.golden));
    }
}

TEST_F(RelatorioTest, PageHeaderOnTheFirstPageOnlyWhereTheBaseAsksForIt)
{
    struct Case
    {
        const char* base;
        std::function<std::unique_ptr<report::Report>()> cria;
        QString rotulo; // a label of the base's page header
        // Whether the page header is also expected on the first page; on the second it is expected
        // for all three bases.
        bool primeira;
    } cases[] = {
        {"TRelatorioPadrao", [] { return std::make_unique<frame::TRelatorioPadrao>(); },
         QStringLiteral("QRLabel998"), false},
        {"TRelatorioPadraoQorva",
         [this] { return std::make_unique<frame::TRelatorioPadraoQorva>(db); },
         QStringLiteral("QRLabel998"), false},
        {"TRelAncestralPort", [] { return std::make_unique<frame::TRelAncestralPort>(); },
         QStringLiteral("LabelPagina"), true},
    };
    for (const Case& c : cases) {
        // The size must give at least two pages, or there would be no second header to compare
        // with the first page.
        testsupport::FixtureData dados(40);
        const std::unique_ptr<report::Report> rel = c.cria();
        testsupport::montaListagem(*rel, dados);
        const report::Document doc = report::layOut(*rel);
        ASSERT_GE(doc.pageCount(), 2) << c.base;
        EXPECT_EQ(doc.pages[0].find(c.rotulo) != nullptr, c.primeira) << c.base;
        EXPECT_NE(doc.pages[1].find(c.rotulo), nullptr) << c.base;
        // The first page's body starts at the top margin when the header stays out.
        if (!c.primeira) {
            // The column title is expected 0.5 below the top margin. A header that was left out
            // but still took up its height would push it further down.
            EXPECT_NEAR(doc.pages[0].find(QStringLiteral("ColNome"))->rect.top(),
                        rel->page.margins.top() + 0.5, 1e-6)
                << c.base;
        }
    }
}

TEST_F(RelatorioTest, ObservationBandFollowsItsLines)
{
    frame::TRelatorioPadrao rel;
    struct Case
    {
        QString texto;
        double altura;
        // False for a text of blanks alone: the band shrinks to zero height and its label is
        // missing from the page.
        bool impressa;
    } cases[] = {{QStringLiteral("um\ndois\ntrês"), 10.2, true}, {QStringLiteral("  "), 0, false}};
    // The same report serves both cases, so the blank text must also undo the first one, bringing
    // the height from 10.2 back to 0.
    for (const Case& c : cases) {
        rel.DefineObservacao(c.texto);
        EXPECT_NEAR(rel.band(QStringLiteral("ObservacaoRel"))->height, c.altura, 1e-9);
        EXPECT_NEAR(rel.control(QStringLiteral("MemoObs"))->rect.height(), c.altura, 1e-9);
        const report::Document doc = report::layOut(rel);
        ASSERT_EQ(doc.pageCount(), 1);
        EXPECT_EQ(doc.pages[0].find(QStringLiteral("QRLabel999")) != nullptr, c.impressa);
        if (c.impressa) {
            // The control found under this name carries the first line alone, not the whole
            // three-line text.
            EXPECT_EQ(doc.pages[0].find(QStringLiteral("MemoObs"))->text, QStringLiteral("um"));
        }
    }
}

TEST_F(RelatorioTest, AjustaTamanhoScalesTheLogo)
{
    struct Case
    {
        QSize pixels;
        // Both sizes keep the picture's proportions. 200 by 100 is held by the width: 38 is a
        // fifth of the printable 190, and half of it is 19. 100 by 400 is held by the height: 19.4
        // is 0.6 less than the header's 20, and a quarter of it is 4.85.
        QSizeF mm;
    } cases[] = {{{200, 100}, {38, 19}}, {{100, 400}, {4.85, 19.4}}};
    frame::TRelatorioPadraoQorva rel(db);
    rel.pageHeader->height = 20;
    // The expected widths and the right edge below are worked out from 190, so the test stops if
    // the page setup changes.
    ASSERT_NEAR(rel.printableWidth(), 190, 1e-9);
    for (const Case& c : cases) {
        report::Control& logo = *rel.control(QStringLiteral("LogoOrgao"));
        // The picture is set straight on the control, without the database. The second pass starts
        // from the rectangle the first one left, so the size must come from the picture and the
        // header and not from the logo's former size.
        logo.image = QImage(c.pixels, QImage::Format_RGB32);
        rel.AjustaTamanho(true);
        EXPECT_NEAR(logo.rect.width(), c.mm.width(), 1e-6);
        EXPECT_NEAR(logo.rect.height(), c.mm.height(), 1e-6);
        EXPECT_NEAR(logo.rect.right(), 190 - 0.3, 1e-6);
        // The date and page labels end left of the logo.
        EXPECT_LT(rel.control(QStringLiteral("LDtEmissao"))->rect.right(), logo.rect.left() + 1e-6);
    }
}

TEST_F(RelatorioTest, OrganLogoLoadsFromBitmapOrJpegOnly)
{
    frame::TRelatorioPadraoQorva rel(db);
    for (const Logo& l : logos) {
        // Unit 1 is the coat of arms, which the first test checks.
        if (l.orgao == 1)
            continue;
        // The order of the units matters: 9003 comes after two logos that load, so its unreadable
        // bytes must hide the picture that 9002 left showing.
        rel.CarregaLogotipoOrgao(l.orgao);
        // The unit's code is kept even when its logo cannot be shown.
        EXPECT_EQ(rel.CodOrgaoLogotipo(), l.orgao);
        EXPECT_EQ(rel.control(QStringLiteral("LogoOrgao"))->visible, l.carrega) << l.orgao;
    }
    rel.CarregaLogotipoOrgao(-1);
    EXPECT_FALSE(rel.control(QStringLiteral("LogoOrgao"))->visible);
}

TEST_F(RelatorioTest, PreviewWindowOnTheMainWindow)
{
    // The settings file lives in a temporary folder, so the test starts without saved settings.
    // The folder is declared before the main window and so is removed after it is gone.
    QTemporaryDir home;
    frame::PrincipalConfig config;
    config.arquivoIni = home.filePath(QStringLiteral("trelmo.ini"));
    frame::TFormPrincipal principal(config);
    principal.resize(1280, 800);
    principal.show();
    testsupport::FixtureData dados;
    frame::TRelatorioPadraoQorva rel(db);
    rel.DefineTituloRelatorio(QStringLiteral("Alunos por programa"));
    rel.CarregaLogotipoOrgao(9001);
    testsupport::montaListagem(rel, dados);
    rel.MostraTotalPaginas = true;
    // The handler holds the main window by reference; `rel` is declared later and destroyed first,
    // so the reference stays valid for as long as the report exists.
    rel.OnPreview = [&principal](report::Report& r) { principal.PreviewPadrao(r); };
    rel.Preview();

    frame::TFormPreview* preview = unicoPreview(principal);
    ASSERT_NE(preview, nullptr);
    const int paginas = preview->documento().pageCount();
    ASSERT_GE(paginas, 2);
    // Reads the label anew at each call, so the same name can be checked after each page change.
    const auto label = [&](const char* nome) {
        return ui::requireChild<QLabel>(*preview, QLatin1String(nome))->text();
    };
    EXPECT_EQ(label("LTotPag"), QString::number(paginas));
    EXPECT_EQ(label("LNumPag"), QStringLiteral("1"));
    QTest::keyClick(preview, Qt::Key_PageDown);
    EXPECT_EQ(label("LNumPag"), QStringLiteral("2"));
    ui::requireChild<QToolButton>(*preview, QStringLiteral("BtLast"))->click();
    // Already on the last page, so the key must leave the number where it is.
    QTest::keyClick(preview, Qt::Key_PageDown);
    EXPECT_EQ(label("LNumPag"), QString::number(paginas));
    ui::requireChild<QToolButton>(*preview, QStringLiteral("BtFirst"))->click();
    EXPECT_EQ(label("LNumPag"), QStringLiteral("1"));

    // Saved in the system's own file, read back equal; all pages as JPEG.
    QTemporaryDir dir;
    // Replaces the file dialog with scripted answers while in scope. Each answer has to be given
    // before the command that asks for a file.
    util::ScopedSeam<ui::FileDialogProvider, ui::ScriptedFileDialogProvider> arquivos;
    arquivos->answer(dir.filePath(QStringLiteral("rel.qrf")));
    preview->SBSalvarClick();
    report::Document lido;
    ASSERT_TRUE(report::loadDocument(lido, dir.filePath(QStringLiteral("rel.qrf"))));
    EXPECT_TRUE(lido == preview->documento());
    arquivos->answer(dir.filePath(QStringLiteral("lista.jpg")));
    // One name is answered and one file per page is written, with the page number put before the
    // extension: lista.jpg becomes lista-1.jpg, lista-2.jpg and so on.
    preview->ExportaTodasPaginasJPG();
    for (int i = 1; i <= paginas; ++i)
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("lista-%1.jpg").arg(i)))) << i;

    // Landscape is a new layout of the report.
    ui::requireChild<QToolButton>(*preview, QStringLiteral("SBLandscape"))->click();
    // The new layout must be complete before the document is read, or the sizes below could still
    // be those of the portrait pages.
    preview->aguardaRelatorio();
    ASSERT_GE(preview->documento().pageCount(), 1);
    EXPECT_GT(preview->documento().pages[0].size.width(),
              preview->documento().pages[0].size.height());
    ui::requireChild<QToolButton>(*preview, QStringLiteral("SBPortrait"))->click();
    preview->aguardaRelatorio();

    // Choosing the page width here is what the two saved values read at the end depend on.
    ui::requireChild<QToolButton>(*preview, QStringLiteral("BtPWidth"))->click();

    // The state goes to the TFormPreview group of the settings file.
    principal.mdiArea()->closeAllSubWindows();
    // Lets the event loop run, so that work left pending by the close is done before the file is
    // read.
    QTest::qWait(10);
    // A separate settings object reads what was stored in the file, not the state of the window.
    QSettings ini(config.arquivoIni, QSettings::IniFormat);
    EXPECT_TRUE(ini.value(QStringLiteral("TFormPreview/ViewPW")).toBool());
    EXPECT_TRUE(ini.value(QStringLiteral("TFormPreview/SaveZoom")).toBool());
}

// The institutional base has no preview handler of its own: its preview is still
// a child of the main window, where the windows that asked for it look for it.
TEST_F(RelatorioTest, InstitutionalReportPreviewsInsideTheMainWindow)
{
    QTemporaryDir home;
    frame::PrincipalConfig config;
    config.arquivoIni = home.filePath(QStringLiteral("trelmo.ini"));
    frame::TFormPrincipal principal(config);
    principal.show();
    testsupport::FixtureData dados;
    frame::TRelatorioPadraoQorva rel(db);
    rel.DefineTituloRelatorio(QStringLiteral("Alunos por programa"));
    testsupport::montaListagem(rel, dados);
    // No `OnPreview` is set here, so the report has to find the main window by itself.
    rel.Preview();

    frame::TFormPreview* preview = unicoPreview(principal);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->relatorio(), &rel);
    // A widget inside an MDI child is not top-level, so a preview found in this list would have
    // opened as a window of its own.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<frame::TFormPreview*>(w), nullptr);
    // Closed while the report still exists: locals are destroyed in reverse order, so `rel` goes
    // before `principal`, and the preview refers to it.
    principal.mdiArea()->closeAllSubWindows();
}

class DemoRelatorioTest : public testsupport::DatabaseTest
{
protected:
    // Held as a member, so the fixed time covers the whole test, setup and teardown included, and
    // ends with the fixture object.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2024, 3, 5), QTime(14, 30))};
};

// The demonstration prints the coat of arms and a program's logo in the header.
TEST_F(DemoRelatorioTest, DemonstrationHasTheCoatOfArmsAndAProgramLogo)
{
    // The data must be there before the report is built: the coat of arms is read right after
    // construction, with no load call in between.
    schema::loadDemoData(db, QStringLiteral("demo-senha"));
    frame::TRelatorioPadraoQorva rel(db);
    // A copy of the image, so it can still be compared after the program's logo is loaded.
    const QImage brasao = rel.control(QStringLiteral("Brasao"))->image;
    ASSERT_FALSE(brasao.isNull());
    EXPECT_FALSE(rel.control(QStringLiteral("LogoOrgao"))->visible);

    rel.CarregaLogotipoOrgao(schema::kDemoLogoProgram);
    const report::Control& logo = *rel.control(QStringLiteral("LogoOrgao"));
    ASSERT_TRUE(logo.visible);
    // `QImage` compares contents, so this fails if the program's logo were the coat of arms again.
    EXPECT_NE(logo.image, brasao);
    // Laid out whole at the header's right edge.
    EXPECT_GT(logo.rect.width(), 0);
    // The logo may touch the bottom of the header band but not run past it into the listing.
    EXPECT_LE(logo.rect.bottom(), rel.PageHeaderBandPadrao().height);
}

} // namespace
