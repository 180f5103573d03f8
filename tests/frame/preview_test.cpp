#include "frame/formpreview.h"
#include "frame/previewpadrao.h"
#include "frame/relatoriopadrao.h"
#include "platform/image/jpeg.h"
#include "platform/report/exports.h"
#include "platform/report/run.h"
#include "platform/ui/widgets.h"
#include "platform/util/seam.h"
#include "tests/report/figuras.h"
#include "tests/report/fixturereport.h"
#include "tests/support/fixedclock.h"
#include "tests/support/seamfakes.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

using Button = ui::MessageService::Button;

// "Exportar todas as páginas para JPG..." chosen as a person does: the
// "Exportar..." button, then the item of the menu it opens.
void exportaTodasAsPaginas(frame::TPreviewBase& preview)
{
    auto* exportar = ui::requireChild<QToolButton>(preview, QStringLiteral("SBSalvarExtendido"));
    ASSERT_TRUE(exportar->isEnabled());
    exportar->click();
    auto* menu = ui::requireChild<QMenu>(preview, QStringLiteral("PMenuJPG"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Exportar todas as páginas para JPG..."))
            item = a;
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    EXPECT_FALSE(menu->isVisible());
}

// Before replacing any page's file the export asks once; No writes nothing.
TEST(PreviewJpeg, AllPagesAskBeforeReplacingTheirFiles)
{
    struct Case
    {
        const char* nome;
        QStringList antigos; // files there before, besides the pages' names: a FIFO
        QString fifo;
        std::optional<Button> resposta;
        QString pergunta; // empty: none asked
        bool grava;
        QString erro;
    } cases[] = {
        {"nada existe", {}, {}, {}, {}, true, {}},
        {"só o nome escolhido existe", {QStringLiteral("lista.jpg")}, {}, {}, {}, true, {}},
        {"uma página existe, Não",
         {QStringLiteral("lista-2.jpg")},
         {},
         QMessageBox::No,
         QStringLiteral("O arquivo lista-2.jpg já existe. Deseja substituí-lo?"),
         false,
         {}},
        {"duas páginas existem, Sim",
         {QStringLiteral("lista-1.jpg"), QStringLiteral("lista-2.jpg")},
         {},
         QMessageBox::Yes,
         QStringLiteral("Os arquivos lista-1.jpg, lista-2.jpg já existem. Deseja substituí-los?"),
         true,
         {}},
        {"uma página é um FIFO, Sim",
         {},
         QStringLiteral("lista-1.jpg"),
         QMessageBox::Yes,
         QStringLiteral("O arquivo lista-1.jpg já existe. Deseja substituí-lo?"),
         false,
         QStringLiteral("não é um arquivo comum")},
    };
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio(
        QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    testsupport::FixtureData dados;
    report::Report rel;
    testsupport::montaListagem(rel, dados);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        frame::TPreviewBase::defineArquivoEstado(dir.filePath(QStringLiteral("trelmo.ini")));
        util::ScopedSeam<ui::FileDialogProvider, ui::ScriptedFileDialogProvider> arquivos;
        util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> mensagens;
        for (const QString& antigo : c.antigos) {
            QFile f(dir.filePath(antigo));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("antigo");
        }
        if (!c.fifo.isEmpty()) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(c.fifo)).constData(), 0600), 0);
        }
        if (c.resposta)
            mensagens->answer(*c.resposta);
        frame::TFormPreview preview;
        preview.setRelatorio(&rel);
        preview.aguardaRelatorio();
        preview.show();
        const int paginas = preview.documento().pageCount();
        ASSERT_GE(paginas, 2);

        const QString lista = dir.filePath(QStringLiteral("lista.jpg"));
        arquivos->answer(lista);
        exportaTodasAsPaginas(preview);

        // The dialog does not ask about lista.jpg: that name is never written.
        ASSERT_EQ(arquivos->requests().size(), 1);
        EXPECT_EQ(arquivos->requests()[0].kind, ui::FileDialogKind::SaveBase);
        EXPECT_EQ(mensagens->pendingAnswers(), 0);
        QStringList perguntas, erros;
        for (const ui::ShownMessage& m : mensagens->shown())
            (m.kind == ui::MessageKind::Question ? perguntas : erros).append(m.text);
        EXPECT_EQ(perguntas.join(QLatin1Char('|')).toStdString(), c.pergunta.toStdString());
        EXPECT_EQ(erros.size(), c.erro.isEmpty() ? 0 : 1);
        for (const QString& erro : erros)
            EXPECT_TRUE(erro.contains(c.erro)) << erro.toStdString();
        const QStringList nomes = report::jpegPageNames(lista, paginas);
        for (const QString& nome : nomes) {
            SCOPED_TRACE(nome.toStdString());
            const QString curto = QFileInfo(nome).fileName();
            if (curto == c.fifo) {
                EXPECT_FALSE(QFileInfo(nome).isFile());
                continue;
            }
            QFile f(nome);
            if (!c.grava) {
                // Untouched: absent, or the old bytes.
                if (f.open(QIODevice::ReadOnly)) {
                    EXPECT_EQ(f.readAll(), QByteArray("antigo"));
                } else {
                    EXPECT_FALSE(c.antigos.contains(curto));
                }
                continue;
            }
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_FALSE(image::decodeJpeg(f.readAll()).isNull());
        }
    }
}

// A main window 1024 pixels wide with its client area, the narrowest the program is made for.
struct JanelaPrincipal
{
    JanelaPrincipal()
    {
        janela.setCentralWidget(area);
        janela.resize(1024, 700);
        janela.show();
    }
    QMainWindow janela;
    QMdiArea* area = new QMdiArea(&janela);
};

// A listing on the standard base with its page total, and the preview's state
// kept in a settings file of the test's own.
class PreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ini = dir.filePath(QStringLiteral("trelmo.ini"));
        frame::TPreviewBase::defineArquivoEstado(ini);
        rel.DefineTituloRelatorio(QStringLiteral("Alunos por programa"));
        testsupport::montaListagem(rel, dados);
        rel.MostraTotalPaginas = true;
    }

    template <class T = QToolButton> static T* filho(const QWidget& w, const char* nome)
    {
        return ui::requireChild<T>(w, QLatin1String(nome));
    }

    // The preview as the main window shows it: a child window of an MDI area.
    frame::TFormPreview* abre(QMdiArea& area)
    {
        auto* preview = new frame::TFormPreview();
        QMdiSubWindow* sub = area.addSubWindow(preview);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        preview->setRelatorio(&rel);
        sub->show();
        preview->aguardaRelatorio();
        return preview;
    }

    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(10);
    }

    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2024, 3, 5), QTime(14, 30))};
    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> mensagens;
    QTemporaryDir dir;
    QString ini;
    testsupport::FixtureData dados;
    frame::TRelatorioPadrao rel;
};

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "Salvar como..." writes the format of the filter the person chose, whatever
// the name typed, and gives a bare name that filter's extension.
TEST_F(PreviewTest, SaveAsWritesTheChosenFiltersFormat)
{
    const QString texto = QStringLiteral("Texto (*.txt)");
    const QString pdf = QStringLiteral("PDF (*.pdf)");
    const QString html = QStringLiteral("HTML (*.html *.htm)");
    const struct
    {
        QString filtro; // empty: the one the dialog proposes
        const char* digitado;
        const char* gravado;
        QByteArray inicio; // empty: the system's own file, read back equal
    } casos[] = {
        {pdf, "rel", "rel.pdf", "%PDF-"},   {pdf, "rel.dat", "rel.dat", "%PDF-"},
        {texto, "lista", "lista.txt", {}},  {html, "lista.htm", "lista.htm", "<!DOCTYPE html>"},
        {{}, "arquivo", "arquivo.qrf", {}},
    };
    QMdiArea area;
    frame::TFormPreview* preview = abre(area);
    const QByteArray textoEsperado = (report::documentText(preview->documento()) + u'\n').toUtf8();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        util::ScopedSeam<ui::FileDialogProvider, ui::ScriptedFileDialogProvider> arquivos;
        arquivos->answer(dir.filePath(QLatin1String(c.digitado)), c.filtro);
        filho(*preview, "SBSalvar")->click();
        ASSERT_EQ(arquivos->requests().size(), 1);
        EXPECT_TRUE(arquivos->requests()[0].filter.split(QStringLiteral(";;")).contains(pdf));
        EXPECT_EQ(arquivos->requests()[0].proposedFilter,
                  QStringLiteral("Arq. Visualizável no Sistema (*.qrf)"));
        const QString gravado = dir.filePath(QLatin1String(c.gravado));
        const QByteArray bytes = conteudo(gravado);
        ASSERT_FALSE(bytes.isEmpty()) << mensagens->texts().join(u'|').toStdString();
        if (c.filtro == texto) {
            EXPECT_EQ(bytes, textoEsperado);
        } else if (!c.inicio.isEmpty()) {
            EXPECT_TRUE(bytes.startsWith(c.inicio)) << bytes.left(20).toStdString();
        } else {
            report::Document lido;
            ASSERT_TRUE(report::loadDocument(lido, gravado));
            EXPECT_TRUE(lido == preview->documento());
        }
    }
    EXPECT_TRUE(mensagens->shown().isEmpty());
}

// Printing through the print dialog to a PDF file writes it, named with the
// report's title and the program as its creator, as the export names its
// file; the window closes then when "Fechar ao Imprimir" is on; a print that
// cannot come out says so and leaves the window open.
TEST_F(PreviewTest, PrintToAPdfFileClosesOnlyWhenAskedAndSaysWhenItFails)
{
    const struct
    {
        const char* nome;
        bool fechaAoImprimir;
        const char* arquivo;
        bool sai;
    } casos[] = {
        {"fecha ao imprimir", true, "impresso.pdf", true},
        {"fica aberta", false, "impresso.pdf", true},
        {"pasta inexistente", true, "nao-existe/impresso.pdf", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(dir.filePath(QLatin1String(c.arquivo)));
        util::ScopedSeam<ui::PrintDialogProvider, ui::ScriptedPrintDialogProvider> impressao;
        util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> avisos;
        QMdiArea area;
        rel.DefineTituloRelatorio(QStringLiteral("Relação de alunos por programa"));
        QPointer<frame::TFormPreview> preview = abre(area);
        preview->MenuFecharAoImprimir->setChecked(c.fechaAoImprimir);
        ui::PrintSettings escolha;
        escolha.outputFile = dir.filePath(QLatin1String(c.arquivo));
        impressao->answerPrint(escolha);
        filho(*preview, "BtPSetup")->click();
        settle();

        ASSERT_EQ(impressao->requests().size(), 1);
        const int paginas = impressao->requests()[0].pageCount;
        EXPECT_GE(paginas, 2);
        const QByteArray pdf = conteudo(escolha.outputFile);
        EXPECT_EQ(pdf.startsWith("%PDF-"), c.sai);
        EXPECT_EQ(preview.isNull(), c.sai && c.fechaAoImprimir);
        if (c.sai) {
            EXPECT_EQ(pdf.count("/Type /Page") - pdf.count("/Type /Pages"), paginas);
            EXPECT_EQ(testsupport::informacaoPdf(escolha.outputFile, QStringLiteral("Title"))
                          .toStdString(),
                      "Relação de alunos por programa");
            EXPECT_EQ(testsupport::informacaoPdf(escolha.outputFile, QStringLiteral("Creator"))
                          .toStdString(),
                      "Sistema Trelmo");
            EXPECT_TRUE(avisos->shown().isEmpty());
        } else {
            ASSERT_EQ(avisos->shown().size(), 1);
            EXPECT_EQ(avisos->shown()[0].kind, ui::MessageKind::Error);
            EXPECT_TRUE(avisos->shown()[0].text.startsWith(
                QStringLiteral("Não foi possível imprimir o relatório")));
        }
        // "Imprimir" prints again where the set-up sent the pages.
        if (preview && c.sai) {
            QFile::remove(escolha.outputFile);
            filho(*preview, "BtPrint")->click();
            EXPECT_TRUE(conteudo(escolha.outputFile).startsWith("%PDF-"));
        }
    }
}

// A page printed to a PDF file through the print dialog comes out as the
// preview lays it out: its barcode and chart at their place and size, its
// captions as wide as laid out, with the gap to their values.
TEST_F(PreviewTest, PrintedPageKeepsItsPicturesAndTextAsLaidOut)
{
    report::Report figuras;
    testsupport::montaFiguras(figuras);
    util::ScopedSeam<ui::PrintDialogProvider, ui::ScriptedPrintDialogProvider> impressao;
    ui::PrintSettings escolha;
    escolha.outputFile = dir.filePath(QStringLiteral("figuras.pdf"));
    impressao->answerPrint(escolha);
    QMdiArea area;
    auto* preview = new frame::TFormPreview();
    area.addSubWindow(preview)->setAttribute(Qt::WA_DeleteOnClose);
    preview->setRelatorio(&figuras);
    preview->parentWidget()->show();
    preview->aguardaRelatorio();
    const report::Document documento = preview->documento();
    filho(*preview, "BtPSetup")->click();
    settle();

    ASSERT_EQ(impressao->requests().size(), 1);
    EXPECT_TRUE(mensagens->shown().isEmpty()) << mensagens->texts().join(u'|').toStdString();
    const report::Page& pagina = documento.pages.at(0);
    testsupport::esperaFigurasNoLugar(
        pagina, testsupport::paginaPdf(escolha.outputFile, 1, testsupport::kDpiFiguras));
    testsupport::esperaRotulosComoNoLeiaute(pagina, escolha.outputFile);
}

// "Imprimir" on a machine without a printer says why nothing came out, as a
// failure of the printer and not of the program; the window stays open.
TEST_F(PreviewTest, PrintingWithoutAPrinterSaysWhy)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a printer installed";
    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> avisos;
    QMdiArea area;
    QPointer<frame::TFormPreview> preview = abre(area);
    preview->MenuFecharAoImprimir->setChecked(true);
    filho(*preview, "BtPrint")->click();
    settle();
    ASSERT_EQ(avisos->shown().size(), 1);
    EXPECT_EQ(avisos->shown()[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(
        avisos->shown()[0].text,
        QStringLiteral("Não foi possível imprimir o relatório: não há impressora instalada."));
    EXPECT_FALSE(preview.isNull());
}

// The window's rectangle, zoom mode and options are remembered from the child
// window around the preview, and read back by the next preview.
TEST_F(PreviewTest, WindowRemembersItsRectangleAndZoom)
{
    JanelaPrincipal principal;
    QMdiArea* area = principal.area;

    // First start: maximised, at 100 %, both options checked.
    frame::TFormPreview* preview = abre(*area);
    settle();
    QMdiSubWindow* sub = area->subWindowList().constLast();
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(filho<QSpinBox>(*preview, "SpinZoom")->value(), 100);
    QMenu* opcoes = ui::requireChild<QMenu>(*preview, QStringLiteral("PMenuRel"));
    QAction* lembraPosicao = ui::requireChild<QAction>(*preview, QStringLiteral("MenuPageStatus"));
    QAction* lembraZoom = ui::requireChild<QAction>(*preview, QStringLiteral("MenuZoom"));
    EXPECT_TRUE(opcoes->actions().contains(lembraPosicao));
    EXPECT_TRUE(lembraPosicao->isChecked());
    EXPECT_TRUE(lembraZoom->isChecked());

    // Closed normal-sized in page-width mode.
    sub->showNormal();
    const QRect retangulo(30, 20, 700, 500);
    sub->setGeometry(retangulo);
    filho(*preview, "BtPWidth")->click();
    const int largura = filho<QSpinBox>(*preview, "SpinZoom")->value();
    filho(*preview, "BtFechar")->click();
    settle();
    ASSERT_TRUE(area->subWindowList().isEmpty());
    {
        QSettings s(ini, QSettings::IniFormat);
        s.beginGroup(QStringLiteral("TFormPreview"));
        EXPECT_FALSE(s.value(QStringLiteral("Maximized")).toBool());
        EXPECT_EQ(QRect(s.value(QStringLiteral("Left")).toInt(),
                        s.value(QStringLiteral("Top")).toInt(),
                        s.value(QStringLiteral("Width")).toInt(),
                        s.value(QStringLiteral("Height")).toInt()),
                  retangulo);
        EXPECT_TRUE(s.value(QStringLiteral("ViewPW")).toBool());
        EXPECT_EQ(s.value(QStringLiteral("Zoom")).toInt(), largura);
    }

    // The next one opens there, in page-width mode; closed minimised it keeps that.
    preview = abre(*area);
    settle();
    sub = area->subWindowList().constLast();
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(sub->geometry(), retangulo);
    EXPECT_TRUE(filho(*preview, "BtPWidth")->isChecked());
    sub->showMinimized();
    sub->close();
    settle();
    {
        QSettings s(ini, QSettings::IniFormat);
        EXPECT_EQ(s.value(QStringLiteral("TFormPreview/Width")).toInt(), retangulo.width());
    }

    // Without "Lembrar nível de zoom" the next one opens at 100 %.
    preview = abre(*area);
    settle();
    lembraZoom = ui::requireChild<QAction>(*preview, QStringLiteral("MenuZoom"));
    lembraZoom->setChecked(false);
    area->subWindowList().constLast()->close();
    settle();
    preview = abre(*area);
    settle();
    EXPECT_EQ(filho<QSpinBox>(*preview, "SpinZoom")->value(), 100);
    EXPECT_TRUE(filho(*preview, "Bt100")->isChecked());
}

// The embedded frame starts at page width, follows DefineZoom and keeps its
// zoom without a window position.
TEST_F(PreviewTest, FrameFollowsDefineZoomAndRemembersItWithoutAPosition)
{
    {
        frame::TFramePreview quadro;
        EXPECT_TRUE(filho(quadro, "BtPWidth")->isChecked());
        EXPECT_EQ(quadro.findChild<QToolButton*>(QStringLiteral("BtFechar")), nullptr);
        EXPECT_EQ(quadro.findChild<QToolButton*>(QStringLiteral("SBPortrait")), nullptr);
        quadro.resize(800, 600);
        quadro.setRelatorio(&rel);
        quadro.aguardaRelatorio();
        quadro.DefineZoom(2);
        EXPECT_TRUE(filho(quadro, "Bt100")->isChecked());
        EXPECT_EQ(filho<QSpinBox>(quadro, "SpinZoom")->value(), 100);
        quadro.DefineZoom(3, 70);
        EXPECT_EQ(filho<QSpinBox>(quadro, "SpinZoom")->value(), 70);
    }
    QSettings s(ini, QSettings::IniFormat);
    s.beginGroup(QStringLiteral("TFramePreview"));
    EXPECT_EQ(s.value(QStringLiteral("Zoom")).toInt(), 70);
    EXPECT_TRUE(s.value(QStringLiteral("View100")).toBool());
    EXPECT_FALSE(s.value(QStringLiteral("Maximized"), true).toBool());
    EXPECT_FALSE(s.contains(QStringLiteral("Left")));
    EXPECT_FALSE(s.contains(QStringLiteral("CloseOnPrint")));
    s.endGroup();

    frame::TFramePreview outro;
    EXPECT_EQ(filho<QSpinBox>(outro, "SpinZoom")->value(), 70);
    EXPECT_TRUE(filho(outro, "Bt100")->isChecked());
}

// The modal window runs the standard report's own preview, so the header
// counts its pages, and "Fecha" ends it.
TEST_F(PreviewTest, ModalWindowShowsTheCountedReportAndClosesWithFecha)
{
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    int paginas = 0;
    QString total;
    dialogos->addScript([&](QDialog& d) {
        auto* quadro = ui::requireChild<frame::TFramePreview>(d, QStringLiteral("FramePreview"));
        quadro->aguardaRelatorio();
        paginas = quadro->documento().pageCount();
        total = quadro->documento().pages.at(1).find(QStringLiteral("LTotPaginas"))->text;
        EXPECT_EQ(filho<QLabel>(*quadro, "LTotPag")->text(), QString::number(paginas));
        QTest::mouseClick(filho<QPushButton>(d, "bbFecha"), Qt::LeftButton);
    });
    frame::TFormPreviewModal janela;
    EXPECT_EQ(janela.MostraRelatorio(rel), QDialog::Rejected);
    EXPECT_EQ(dialogos->ran(), QStringList{QStringLiteral("frame::TFormPreviewModal")});
    ASSERT_GE(paginas, 2);
    EXPECT_EQ(total, QStringLiteral(" / %1").arg(paginas));
}

// ShowModal is a dialog of its own: it returns once the person closes the preview.
TEST_F(PreviewTest, ShowModalReturnsWhenThePreviewIsClosed)
{
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    bool fechou = false;
    dialogos->addScript([&](QDialog& d) {
        auto* preview = ui::requireChild<frame::TFormPreview>(d, QStringLiteral("FormPreview"));
        preview->aguardaRelatorio();
        EXPECT_GE(preview->documento().pageCount(), 2);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Alunos por programa"));
        filho(*preview, "BtFechar")->click();
        fechou = !d.isVisible();
    });
    frame::TPreviewPadrao::ShowModal(rel);
    EXPECT_EQ(dialogos->pendingScripts(), 0);
    EXPECT_TRUE(fechou);
}

// A new orientation lays the report out again and counts its pages again, so the
// header's total is the new one.
TEST_F(PreviewTest, PageTotalFollowsTheOrientation)
{
    testsupport::FixtureData muitos(40);
    frame::TRelatorioPadrao longo;
    testsupport::montaListagem(longo, muitos);
    longo.MostraTotalPaginas = true;
    longo.ContaPaginas();
    QMdiArea area;
    auto* preview = new frame::TFormPreview();
    area.addSubWindow(preview)->show();
    preview->setRelatorio(&longo);
    preview->aguardaRelatorio();
    const auto totalNoCabecalho = [&] {
        return preview->documento().pages.at(1).find(QStringLiteral("LTotPaginas"))->text;
    };
    const int retrato = preview->documento().pageCount();
    EXPECT_EQ(totalNoCabecalho(), QStringLiteral(" / %1").arg(retrato));

    filho(*preview, "SBLandscape")->click();
    preview->aguardaRelatorio();
    const int paisagem = preview->documento().pageCount();
    ASSERT_NE(paisagem, retrato);
    EXPECT_EQ(totalNoCabecalho(), QStringLiteral(" / %1").arg(paisagem));
    EXPECT_EQ(filho<QLabel>(*preview, "LTotPag")->text(), QString::number(paisagem));
}

// While the pages are made the bar says how far it got; it goes once they are done.
TEST_F(PreviewTest, ProgressHintWhileTheReportIsLaidOut)
{
    const int antes = report::ReportRun::rowsPerSlice;
    report::ReportRun::rowsPerSlice = 3;
    frame::TFormPreview preview;
    preview.show();
    preview.setRelatorio(&rel);
    auto* barra = filho<QProgressBar>(preview, "ProgressBar");
    QStringList vistos;
    QObject::connect(barra, &QProgressBar::valueChanged, barra, [&] {
        if (barra->isVisible())
            vistos.append(barra->text());
    });
    preview.aguardaRelatorio();
    report::ReportRun::rowsPerSlice = antes;
    ASSERT_GE(vistos.size(), 2);
    const QRegularExpression dica(QStringLiteral("^Montando relatório\\.\\.\\.  \\d+% concluído$"));
    EXPECT_TRUE(dica.match(vistos.first()).hasMatch()) << vistos.first().toStdString();
    EXPECT_FALSE(barra->isVisible());
    EXPECT_EQ(barra->text(), QStringLiteral("100% concluído"));
}

// The whole button row, "Fe&char" included, fits a 1024-pixel main window.
TEST_F(PreviewTest, ButtonRowFitsA1024PixelWindow)
{
    JanelaPrincipal principal;
    QMdiArea* area = principal.area;
    frame::TFormPreview* preview = abre(*area);
    area->subWindowList().constLast()->showMaximized();
    settle();
    EXPECT_LE(preview->minimumSizeHint().width(), preview->width());
    for (const char* nome : {"btOpcoes", "BtFechar", "BtLast", "SBSalvarExtendido"}) {
        const QRect r(filho(*preview, nome)->mapTo(preview, QPoint(0, 0)),
                      filho(*preview, nome)->size());
        EXPECT_LE(r.right(), preview->width()) << nome;
    }
    EXPECT_EQ(filho(*preview, "BtFechar")->text(), QStringLiteral("Fe&char"));
}

} // namespace
