#include "platform/image/jpeg.h"
#include "platform/report/builders.h"
#include "platform/report/exports.h"
#include "platform/report/report.h"
#include "tests/report/fixturereport.h"
#include "tests/support/golden.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using report::ControlKind;

// The listing under a page header with the title and date and a page footer
// with page n of total.
void montaRelatorio(report::Report& rel, testsupport::FixtureData& dados)
{
    rel.title = QStringLiteral("Alunos por programa");
    using testsupport::kLinha;
    rel.pageHeader =
        report::band(QStringLiteral("Cabecalho"), report::BandKind::PageHeader, 8,
                     {report::label(QStringLiteral("Titulo"), rel.title).at(0, 0, 120, kLinha),
                      report::systemData(QStringLiteral("Data"), report::SystemDataKind::Date)
                          .at(150, 0, 40, kLinha)});
    rel.pageFooter = report::band(
        QStringLiteral("Rodape"), report::BandKind::PageFooter, 6,
        {report::systemData(QStringLiteral("PaginaNumero"), report::SystemDataKind::PageNumber)
             .at(150, 1, 10, kLinha),
         report::systemData(QStringLiteral("PaginaTotal"), report::SystemDataKind::PageCount)
             .at(170, 1, 10, kLinha)});
    testsupport::montaListagem(rel, dados);
}

class ReportTest : public ::testing::Test
{
protected:
    void SetUp() override { montaRelatorio(rel, dados); }

    testsupport::GoldenClock relogio;
    testsupport::FixtureData dados;
    report::Report rel;
};

TEST_F(ReportTest, PageModelMatchesTheReferenceDump)
{
    testsupport::ExpectGolden(rel, QStringLiteral("listagem"));
}

// A new golden is written and fails the run; a changed, missing or extra line
// fails with its line number; TRELMO_UPDATE_GOLDEN=1 rewrites the file and passes.
TEST_F(ReportTest, GoldenFilesCatchEveryDifferenceAndAreWrittenWhenNewOrAsked)
{
    // A run that updates goldens must not update this test's.
    struct Ambiente
    {
        const QByteArray antes = qgetenv("TRELMO_UPDATE_GOLDEN");
        Ambiente() { qunsetenv("TRELMO_UPDATE_GOLDEN"); }
        ~Ambiente() { qputenv("TRELMO_UPDATE_GOLDEN", antes); }
    } ambiente;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("golden/listagem.txt"));
    const report::Document doc = report::layOut(rel);
    const QString dump = report::dump(doc);
    const auto conteudo = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const auto grava = [&path](const QString& texto) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
    };

    EXPECT_NONFATAL_FAILURE(testsupport::ExpectGoldenFile(doc, path), "new golden");
    EXPECT_EQ(conteudo(), dump);
    testsupport::ExpectGoldenFile(doc, path);

    const QStringList linhas = dump.split(QLatin1Char('\n'));
    const qsizetype aluno =
        linhas.indexOf(QRegularExpression(QStringLiteral(".*Física Aluno 02.*")));
    ASSERT_GT(aluno, 0);
    const qsizetype ultima = linhas.size() - 2; // the dump ends with a newline
    const struct
    {
        const char* nome;
        QString golden;
        qsizetype linha; // 0-based, as the failure counts from 1
    } casos[] = {
        {"linha mudada",
         QString(dump).replace(QStringLiteral("Física Aluno 02"), QStringLiteral("Física Aluno 2")),
         aluno},
        {"última linha a menos", linhas.mid(0, ultima).join(QLatin1Char('\n')) + QLatin1Char('\n'),
         ultima},
        {"linha a mais", dump + QStringLiteral("  text Extra 0.0 0.0 1.0 1.0 \"\"\n"), ultima + 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        grava(c.golden);
        EXPECT_NONFATAL_FAILURE(
            testsupport::ExpectGoldenFile(doc, path),
            QStringLiteral("listagem.txt:%1 differs").arg(c.linha + 1).toStdString());
    }

    qputenv("TRELMO_UPDATE_GOLDEN", "1");
    testsupport::ExpectGoldenFile(doc, path);
    qunsetenv("TRELMO_UPDATE_GOLDEN");
    EXPECT_EQ(conteudo(), dump);
}

// A control's size comes from its final font and text, whatever the order of
// the calls; a given width stops a label growing with its text.
TEST(ReportBuilders, SizeComesFromTheFinalFontAndAGivenWidthStopsGrowing)
{
    report::FontSpec grande;
    grande.pointSize = 12;
    const QString texto = QStringLiteral("Texto");
    const double linha = report::lineHeight(report::FontSpec());
    const struct
    {
        const char* nome;
        report::Control control;
        QRectF rect;
        bool autoSize;
    } casos[] = {
        {"ajustado, fonte depois", report::label(QStringLiteral("a"), texto).at(1, 2).points(12),
         QRectF(1, 2, report::textWidth(grande, texto), report::lineHeight(grande)), true},
        {"ajustado, fonte antes", report::label(QStringLiteral("a"), texto).points(12).at(1, 2),
         QRectF(1, 2, report::textWidth(grande, texto), report::lineHeight(grande)), true},
        {"largura dada", report::dataField(QStringLiteral("b"), QStringLiteral("F")).at(1, 2, 30),
         QRectF(1, 2, 30, linha), false},
        {"largura e altura dadas", report::label(QStringLiteral("c"), texto).at(1, 2, 30, 4.5),
         QRectF(1, 2, 30, 4.5), false},
        {"linha", report::line(QStringLiteral("d"), 1, 2, 30), QRectF(1, 2, 30, 0), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.control.rect, c.rect);
        EXPECT_EQ(c.control.autoSize, c.autoSize);
    }
}

TEST_F(ReportTest, GroupsSubDetailsAndPageTotals)
{
    const report::Document doc = report::layOut(rel);
    ASSERT_GE(doc.pageCount(), 3);
    int disciplinas = 0;
    QStringList programas;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const report::Page& page = doc.pages[p];
        EXPECT_EQ(page.find(QStringLiteral("PaginaNumero"))->text, QString::number(p + 1));
        EXPECT_EQ(page.find(QStringLiteral("PaginaTotal"))->text, QString::number(doc.pageCount()));
        EXPECT_EQ(page.find(QStringLiteral("Data"))->text, QStringLiteral("05/03/2024"));
        if (const report::Item* g = page.find(QStringLiteral("Programa"))) {
            // A group begins right under the column header of a new page.
            EXPECT_LT(g->rect.top(), 30) << p;
            programas.append(g->text);
        }
        // Each subject row follows its student's row and sits below it.
        double alunoTop = -1;
        for (const report::Item& item : page.items) {
            if (item.name == QLatin1String("Nome"))
                alunoTop = item.rect.top();
            if (item.name == QLatin1String("Disciplina")) {
                ++disciplinas;
                EXPECT_GT(item.rect.top(), alunoTop);
            }
        }
    }
    EXPECT_EQ(programas, (QStringList{QStringLiteral("Física"), QStringLiteral("História")}));
    dados.disciplinas.setFiltered(false);
    EXPECT_EQ(disciplinas, dados.disciplinas.recordCount());
    const QStringList ultima = doc.pages.back().textLines();
    EXPECT_TRUE(ultima.contains(QStringLiteral("Alunos no programa: 14")))
        << ultima.join('|').toStdString();
}

TEST_F(ReportTest, EventsHideBandsAndChangeControls)
{
    rel.detail->beforePrint = [this](report::Band& band, bool& print) {
        const double nota = dados.alunos.field(QStringLiteral("Nota")).value().toDouble();
        print = nota >= 7;
        band.control(QStringLiteral("Nome"))->font.bold = nota >= 9;
    };
    const report::Document doc = report::layOut(rel);
    int impressos = 0;
    for (const report::Page& page : doc.pages)
        for (const report::Item& item : page.items)
            if (item.name == QLatin1String("Nota")) {
                ++impressos;
                EXPECT_GE(QLocale().toDouble(item.text), 7.0);
            }
    int esperados = 0;
    for (dados.alunos.first(); !dados.alunos.eof(); dados.alunos.next())
        esperados += dados.alunos.field(QStringLiteral("Nota")).value().toDouble() >= 7;
    EXPECT_EQ(impressos, esperados);
}

TEST_F(ReportTest, PaperAndOrientationLayOutAgain)
{
    struct Case
    {
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        QSizeF size;
    } cases[] = {{QPageSize::A4, QPageLayout::Portrait, {210, 297}},
                 {QPageSize::A4, QPageLayout::Landscape, {297, 210}},
                 {QPageSize::Letter, QPageLayout::Landscape, {279.4, 215.9}}};
    int portraitPages = 0;
    for (const Case& c : cases) {
        rel.page.paper = c.paper;
        rel.page.orientation = c.orientation;
        const report::Document doc = report::layOut(rel);
        EXPECT_NEAR(doc.pages[0].size.width(), c.size.width(), 0.5);
        EXPECT_NEAR(doc.pages[0].size.height(), c.size.height(), 0.5);
        if (c.orientation == QPageLayout::Portrait) {
            portraitPages = doc.pageCount();
        } else { // fewer rows fit on a landscape page
            EXPECT_GE(doc.pageCount(), portraitPages);
        }
    }
}

TEST_F(ReportTest, SlicesMakeTheSameDocument)
{
    const report::Document whole = report::layOut(rel);
    report::Layout layout(rel);
    int slices = 0;
    while (!layout.step(3))
        ++slices;
    EXPECT_GT(slices, 5);
    EXPECT_TRUE(layout.take() == whole);
}

TEST_F(ReportTest, ExportsReadBack)
{
    const report::Document doc = report::layOut(rel);
    QTemporaryDir dir;
    QString erro;

    const QString pdf = dir.filePath(QStringLiteral("rel.pdf"));
    ASSERT_TRUE(report::exportPdf(doc, pdf, &erro)) << erro.toStdString();
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString pdfText = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const QString& linha :
         {QStringLiteral("Alunos por programa"), QStringLiteral("Física Aluno 01"),
          QStringLiteral("História Aluno 14"), QStringLiteral("Disciplina 2"),
          QStringLiteral("05/03/2024")})
        EXPECT_TRUE(pdfText.contains(linha)) << linha.toStdString();
    EXPECT_EQ(pdfText.count(QLatin1Char('\f')), doc.pageCount());

    const QString txt = dir.filePath(QStringLiteral("rel.txt"));
    ASSERT_TRUE(report::exportText(doc, txt, &erro));
    QFile t(txt);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(t.readAll());
    EXPECT_EQ(text.count(QLatin1Char('\f')), doc.pageCount() - 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Física Aluno 01")));
    EXPECT_TRUE(text.contains(QStringLiteral("Alunos no programa: 14")));

    const QString html = dir.filePath(QStringLiteral("rel.html"));
    ASSERT_TRUE(report::exportHtml(doc, html, &erro));
    QFile h(html);
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    const QString htmlText = QString::fromUtf8(h.readAll());
    EXPECT_TRUE(htmlText.contains(QStringLiteral(">História Aluno 14</span>")));
    EXPECT_EQ(htmlText.count(QStringLiteral("class=\"p\"")), doc.pageCount());

    const QString jpg = dir.filePath(QStringLiteral("lista.jpg"));
    ASSERT_TRUE(report::exportJpegPages(doc, jpg, &erro)) << erro.toStdString();
    for (int i = 1; i <= doc.pageCount() + 1; ++i) {
        QFile f(dir.filePath(QStringLiteral("lista-%1.jpg").arg(i)));
        if (i > doc.pageCount()) {
            EXPECT_FALSE(f.exists());
            break;
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << i;
        const QImage img = image::decodeJpeg(f.readAll());
        EXPECT_EQ(img.width(), qRound(210 / 25.4 * 96));
        EXPECT_EQ(img.height(), qRound(297 / 25.4 * 96));
    }

    const QString qrf = dir.filePath(QStringLiteral("rel.qrf"));
    ASSERT_TRUE(report::saveDocument(doc, qrf, &erro));
    report::Document lido;
    ASSERT_TRUE(report::loadDocument(lido, qrf, &erro)) << erro.toStdString();
    EXPECT_TRUE(lido == doc);
    EXPECT_FALSE(report::loadDocument(lido, txt, &erro));
    EXPECT_FALSE(erro.isEmpty());
}

// A stretching memo taller than the space left keeps the lines that fit and
// goes on below the next page header, until every line is placed once.
TEST_F(ReportTest, StretchingTextContinuesOnTheNextPages)
{
    struct Case
    {
        const char* nome;
        ControlKind kind;
        bool sozinho; // the detail of a report without data; else the listing's summary
        int linhas;
    } cases[] = {{"memo no detalhe", ControlKind::Memo, true, 239},
                 {"memo no resumo", ControlKind::Memo, false, 239},
                 {"texto rico no resumo", ControlKind::RichText, false, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        report::Report r;
        testsupport::FixtureData d;
        montaRelatorio(r, d);
        QStringList linhas;
        for (int i = 1; i <= c.linhas; ++i)
            linhas.append(QStringLiteral("Linha %1 da observação").arg(i, 3, 10, QLatin1Char('0')));
        const report::Control memo =
            c.kind == ControlKind::Memo
                ? report::memo(QStringLiteral("Longo"), linhas.join(QLatin1Char('\n')))
                      .at(20, 1, 150, testsupport::kLinha)
                      .stretch()
                : report::richText(QStringLiteral("Longo"),
                                   QStringLiteral("<p>") + linhas.join(QStringLiteral("</p><p>")) +
                                       QStringLiteral("</p>"))
                      .at(20, 1, 150, testsupport::kLinha)
                      .stretch();
        report::Band* banda = r.summary.get();
        if (c.sozinho) {
            r.dataSet = nullptr;
            r.groups.clear();
            r.subDetails.clear();
            r.summary.reset();
            banda = r.detail.get();
            banda->controls.clear();
        }
        banda->add(report::label(QStringLiteral("Obs"), QStringLiteral("Obs.:"))
                       .at(0, 1, 18, testsupport::kLinha));
        banda->add(memo);

        const report::Document doc = report::layOut(r);
        QStringList impressas;
        int paginasComTexto = 0;
        int rotulos = 0;
        for (int p = 0; p < doc.pageCount(); ++p) {
            SCOPED_TRACE(p);
            const report::Page& page = doc.pages[p];
            const report::Item* titulo = page.find(QStringLiteral("Titulo"));
            const report::Item* numero = page.find(QStringLiteral("PaginaNumero"));
            ASSERT_NE(titulo, nullptr);
            ASSERT_NE(numero, nullptr);
            EXPECT_EQ(page.find(QStringLiteral("PaginaTotal"))->text,
                      QString::number(doc.pageCount()));
            const double rodape = numero->rect.top() - 1; // the footer band's top
            bool temTexto = false;
            for (const report::Item& item : page.items) {
                EXPECT_GE(item.rect.top(), r.page.margins.top() - 0.01) << item.name.toStdString();
                EXPECT_LE(item.rect.bottom(), page.size.height() - r.page.margins.bottom() + 0.01)
                    << item.name.toStdString();
                EXPECT_FALSE(item.name.isEmpty()) << "an item placed twice";
                rotulos += item.name == QLatin1String("Obs");
                if (item.name != QLatin1String("Longo"))
                    continue;
                temTexto = true;
                impressas.append(item.text);
                EXPECT_GT(item.rect.top(), titulo->rect.bottom());
                EXPECT_LE(item.rect.bottom(), rodape + 0.01);
            }
            paginasComTexto += temTexto;
        }
        // Each line once, in order.
        EXPECT_EQ(impressas.size(), linhas.size());
        EXPECT_TRUE(impressas == linhas);
        EXPECT_GE(paginasComTexto, 3);
        EXPECT_EQ(rotulos, 1);
    }
}

// Every export and the system's own file refuse a FIFO at once (opening one
// for writing waits for a reader) and write nothing through it.
TEST_F(ReportTest, ExportsRefuseAFifoPromptly)
{
    const report::Document doc = report::layOut(rel);
    QTemporaryDir dir;
    const QString lista = dir.filePath(QStringLiteral("lista.jpg"));
    using Exporta = std::function<bool(const QString&, QString*)>;
    const struct
    {
        QString fifo;
        QString alvo; // the path the export is given
        Exporta exporta;
    } cases[] = {
        {dir.filePath(QStringLiteral("rel.pdf")),
         {},
         [&](const QString& p, QString* e) { return report::exportPdf(doc, p, e); }},
        {dir.filePath(QStringLiteral("rel.txt")),
         {},
         [&](const QString& p, QString* e) { return report::exportText(doc, p, e); }},
        {dir.filePath(QStringLiteral("rel.html")),
         {},
         [&](const QString& p, QString* e) { return report::exportHtml(doc, p, e); }},
        {dir.filePath(QStringLiteral("rel.qrf")),
         {},
         [&](const QString& p, QString* e) { return report::saveDocument(doc, p, e); }},
        {dir.filePath(QStringLiteral("rel.jpg")),
         {},
         [&](const QString& p, QString* e) { return report::exportJpegPage(doc, 0, p, e); }},
        // Every page's name is looked at before the first page is written.
        {report::jpegPageNames(lista, doc.pageCount()).last(), lista,
         [&](const QString& p, QString* e) { return report::exportJpegPages(doc, p, e); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fifo.toStdString());
        const QByteArray fifo = QFile::encodeName(c.fifo);
        ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
        auto resultado = std::async(std::launch::async, [&] {
            QString erro;
            const bool ok = c.exporta(c.alvo.isEmpty() ? c.fifo : c.alvo, &erro);
            return std::make_pair(ok, erro);
        });
        const bool prontamente =
            resultado.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        if (!prontamente) { // let the blocked writer go, so that the test ends
            const int fd = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
            char buffer[4096];
            while (resultado.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
                if (::read(fd, buffer, sizeof buffer) < 0)
                    continue;
            ::close(fd);
        }
        EXPECT_TRUE(prontamente);
        const auto [ok, erro] = resultado.get();
        EXPECT_FALSE(ok);
        EXPECT_TRUE(erro.contains(QStringLiteral("não é um arquivo comum"))) << erro.toStdString();
        EXPECT_FALSE(QFileInfo(c.fifo).isFile());
    }
    EXPECT_FALSE(QFile::exists(report::jpegPageNames(lista, doc.pageCount()).first()));
}

// A PDF that cannot be written is a failure with the program's message, never
// a success, and leaves no file behind.
TEST_F(ReportTest, PdfExportReportsAPlaceItCannotWrite)
{
    QTemporaryDir dir;
    QFile arquivo(dir.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pasta")));
    QStringList lugares{dir.filePath(QStringLiteral("inexistente/rel.pdf")),
                        dir.filePath(QStringLiteral("arquivo/rel.pdf")),
                        dir.filePath(QStringLiteral("pasta"))};
    if (::geteuid() != 0) { // permissions do not stop root
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("fechada")));
        QFile::setPermissions(dir.filePath(QStringLiteral("fechada")),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        lugares.append(dir.filePath(QStringLiteral("fechada/rel.pdf")));
        QFile::setPermissions(arquivo.fileName(), QFileDevice::ReadOwner);
        lugares.append(arquivo.fileName());
    }
    const report::Document cheio = report::layOut(rel);
    for (const report::Document& doc : {cheio, report::Document()})
        for (const QString& lugar : lugares) {
            SCOPED_TRACE(lugar.toStdString() + (doc.pages.empty() ? " (vazio)" : ""));
            QString erro;
            EXPECT_FALSE(report::exportPdf(doc, lugar, &erro));
            EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível gravar")) ||
                        erro.contains(QStringLiteral("não é um arquivo comum")))
                << erro.toStdString();
        }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("inexistente"))));
    EXPECT_EQ(QFileInfo(arquivo.fileName()).size(), 0);
}

} // namespace

namespace {

// The name of the last item of the page body (above the footer).
QString ultimoNoCorpo(const report::Page& page)
{
    const report::Item* ultimo = nullptr;
    for (const report::Item& item : page.items)
        if (item.name != QLatin1String("PaginaNumero") &&
            item.name != QLatin1String("PaginaTotal") &&
            (!ultimo || item.rect.top() > ultimo->rect.top()))
            ultimo = &item;
    return ultimo ? ultimo->name : QString();
}

} // namespace

// A group heading held with its first row never closes a page; without the
// hold some row height leaves a heading alone at a page bottom.
TEST_F(ReportTest, HeadingsKeptWithTheirFirstRow)
{
    report::Band& grupo = *rel.groups.front();
    grupo.newPage = false;
    grupo.footer.reset();
    rel.subDetails.clear();
    rel.summary.reset();
    grupo.breakValue = [this] { return QVariant(dados.alunos.recNo() / 3); };
    bool sozinhoSemSegurar = false;
    for (double altura = 8; altura <= 16; altura += 0.5) {
        rel.detail->height = altura;
        for (const bool segura : {false, true}) {
            grupo.keepWithNext = segura;
            const report::Document doc = report::layOut(rel);
            for (const report::Page& page : doc.pages) {
                const bool sozinho = ultimoNoCorpo(page) == QLatin1String("Programa");
                if (segura)
                    EXPECT_FALSE(sozinho) << altura;
                else
                    sozinhoSemSegurar = sozinhoSemSegurar || sozinho;
            }
        }
    }
    EXPECT_TRUE(sozinhoSemSegurar);
}

// A band kept whole starts on a new page instead of being cut; each page's
// end hook sees where the last noted band ended on that page.
TEST(ReportPages, KeptBandsMoveWholeAndPagesEndWithTheirNotes)
{
    testsupport::GoldenClock relogio;
    QStringList linhas;
    for (int i = 1; i <= 12; ++i)
        linhas.append(QStringLiteral("Examinador %1").arg(i));
    for (const bool inteira : {false, true}) {
        SCOPED_TRACE(inteira);
        report::Report r;
        r.detail = report::band(QStringLiteral("Antes"), report::BandKind::Detail, 240,
                                {report::label(QStringLiteral("T"), QStringLiteral("T"))});
        r.detail->child = report::band(
            QStringLiteral("Banca"), report::BandKind::Child, 10,
            {report::label(QStringLiteral("Cabeca"), QStringLiteral("Banca Examinadora"))
                 .at(0, 0, 60, 4),
             report::memo(QStringLiteral("Nomes"), linhas.join(QLatin1Char('\n')))
                 .at(0, 5, 80, 4)
                 .stretch()});
        r.detail->child->keepTogether = inteira;
        std::vector<double> notas;
        double nota = -1;
        r.detail->child->afterPrint = [&](report::Band&) { nota = r.bandBottom; };
        r.pageEnd = [&](report::Page& page) {
            notas.push_back(nota);
            if (nota >= 0)
                page.items.push_back({.kind = report::ItemKind::Line,
                                      .name = QStringLiteral("Regua"),
                                      .rect = QRectF(10, nota, 190, 0)});
            nota = -1;
        };
        const report::Document doc = report::layOut(r);
        ASSERT_EQ(doc.pageCount(), 2);
        const report::Item* cabeca = doc.pages[1].find(QStringLiteral("Cabeca"));
        EXPECT_EQ(cabeca != nullptr, inteira);
        int nomes = 0;
        for (const report::Item& item : doc.pages[1].items)
            nomes += item.name == QLatin1String("Nomes");
        EXPECT_EQ(nomes == 12, inteira) << nomes;
        // The band ends on the second page either way: only that page has a rule.
        ASSERT_EQ(notas.size(), 2U);
        EXPECT_LT(notas[0], 0);
        EXPECT_GT(notas[1], 10);
        EXPECT_EQ(doc.pages[0].find(QStringLiteral("Regua")), nullptr);
        const report::Item* regua = doc.pages[1].find(QStringLiteral("Regua"));
        ASSERT_NE(regua, nullptr);
        EXPECT_DOUBLE_EQ(regua->rect.top(), notas[1]);
    }
}
