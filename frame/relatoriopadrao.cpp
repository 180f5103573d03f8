#include "frame/relatoriopadrao.h"

#include "frame/dados.h"
#include "frame/previewpadrao.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/report/exports.h"
#include "platform/ui/printdialog.h"

#include <QLocale>
#include <QPrinter>
#include <limits>

namespace frame {

namespace {

constexpr double kPixelMm = 25.4 / 96.0; // one screen pixel of the design
constexpr double kLinhaObservacao = 3.4;

report::Control rotulo(const QString& nome, const QString& texto, double x, double y, double pontos)
{
    report::Control c;
    c.name = nome;
    c.text = texto;
    c.font.pointSize = pontos;
    c.rect = QRectF(x, y, report::textWidth(c.font, texto), report::lineHeight(c.font));
    return c;
}

QString dataHora(const QDateTime& agora)
{
    return QLocale().toString(agora, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

void ajustaLargura(report::Control& c)
{
    c.rect.setWidth(report::textWidth(c.font, c.text));
}

// The observation under the page footer: printed only with a text, a few
// pixels taller than its memo.
std::shared_ptr<report::Band> bandaObservacao(double largura, const QString& rotuloObs)
{
    auto obs = std::make_shared<report::Band>();
    obs->name = QStringLiteral("ObservacaoRel");
    obs->kind = report::BandKind::Child;
    obs->height = kLinhaObservacao;
    obs->add(rotulo(rotuloObs, QStringLiteral("Obs.:"), 0, 0, 10));
    report::Control memo;
    memo.name = QStringLiteral("MemoObs");
    memo.kind = report::ControlKind::Memo;
    memo.font.pointSize = 7;
    memo.rect = QRectF(12, 0, largura - 12, kLinhaObservacao);
    obs->add(memo);
    obs->beforePrint = [](report::Band& band, bool& imprime) {
        const report::Control* m = band.control(QStringLiteral("MemoObs"));
        imprime = m && !m->text.trimmed().isEmpty();
        if (m)
            band.height = m->rect.height() + 5 * kPixelMm;
    };
    return obs;
}

} // namespace

TRelatorioPadrao::TRelatorioPadrao(QObject* parent) : report::Report(parent)
{
    // The standard header starts on the second page.
    firstPageHeader = false;
    lastPageFooter = true;
    const double w = printableWidth();

    pageHeader = std::make_shared<report::Band>();
    pageHeader->name = QStringLiteral("PageHeaderBandPadrao");
    pageHeader->kind = report::BandKind::PageHeader;
    pageHeader->height = 12;
    report::Control titulo = rotulo(QStringLiteral("LTitulo"), QStringLiteral("Título"), 0, 1, 12);
    titulo.autoSize = false;
    pageHeader->add(titulo);
    pageHeader->add(rotulo(QStringLiteral("QRLabel998"), QStringLiteral("Pág.:"), 0, 1, 8));
    report::Control pagina = rotulo(QStringLiteral("LNroPagina"), QString(), 0, 1, 8);
    pagina.kind = report::ControlKind::SystemData;
    pagina.system = report::SystemDataKind::PageNumber;
    pagina.alignment = Qt::AlignRight | Qt::AlignTop;
    pagina.autoSize = false;
    pagina.rect.setWidth(report::textWidth(pagina.font, QStringLiteral("000")));
    pageHeader->add(pagina);
    pageHeader->add(rotulo(QStringLiteral("LTotPaginas"), QStringLiteral(" "), 0, 1, 8));
    pageHeader->add(rotulo(QStringLiteral("QRLabel997"), QStringLiteral("Data:"), 0, 5, 8));
    pageHeader->add(
        rotulo(QStringLiteral("LDtEmissao"), dataHora(db::Clock::instance().now()), 0, 5, 8));

    pageFooter = std::make_shared<report::Band>();
    pageFooter->name = QStringLiteral("PageFooterBand1");
    pageFooter->kind = report::BandKind::PageFooter;
    pageFooter->height = 2 * kPixelMm;
    pageFooter->child = bandaObservacao(w, QStringLiteral("QRLabel999"));

    posicionaCabecalho(w);
    OnPreview = [this](report::Report& r) { QuickRepPreview(r); };
}

void TRelatorioPadrao::posicionaCabecalho(double r)
{
    report::Control& data = *control(QStringLiteral("QRLabel997"));
    report::Control& pag = *control(QStringLiteral("QRLabel998"));
    report::Control& emissao = *control(QStringLiteral("LDtEmissao"));
    report::Control& numero = *control(QStringLiteral("LNroPagina"));
    report::Control& total = *control(QStringLiteral("LTotPaginas"));
    ajustaLargura(emissao);
    ajustaLargura(total);
    const double esquerda = r - (data.rect.width() + emissao.rect.width() + 1.5);
    data.rect.moveLeft(esquerda);
    pag.rect.moveLeft(esquerda);
    emissao.rect.moveLeft(data.rect.left() + data.rect.width() + 0.8);
    numero.rect.moveLeft(emissao.rect.left());
    total.rect.moveLeft(numero.rect.left() + numero.rect.width() + 0.2);
    report::Control& titulo = *control(QStringLiteral("LTitulo"));
    if (titulo.rect.right() > esquerda)
        titulo.rect.setWidth(std::max(10.0, esquerda - titulo.rect.left() - 1));
}

void TRelatorioPadrao::DefineTituloRelatorio(const QString& texto)
{
    m_titulo = texto;
    title = texto;
    control(QStringLiteral("LTitulo"))->text = texto;
}

void TRelatorioPadrao::DefineObservacao(const QString& texto)
{
    m_observacao = texto.trimmed();
    report::Control& memo = *control(QStringLiteral("MemoObs"));
    memo.text = m_observacao;
    const int linhas = m_observacao.isEmpty() ? 0 : int(m_observacao.count(QLatin1Char('\n')) + 1);
    memo.rect.setHeight(linhas * kLinhaObservacao);
    band(QStringLiteral("ObservacaoRel"))->height = linhas * kLinhaObservacao;
}

void TRelatorioPadrao::ContaPaginas()
{
    report::Control& total = *control(QStringLiteral("LTotPaginas"));
    total.text = MostraTotalPaginas
                     ? QStringLiteral(" / ") + QString::number(report::countPages(*this))
                     : QStringLiteral(" ");
    ajustaLargura(total);
}

void TRelatorioPadrao::Preview()
{
    ContaPaginas();
    if (OnPreview)
        OnPreview(*this);
    else
        TPreviewPadrao::Show(*this);
}

void TRelatorioPadrao::Print()
{
    ContaPaginas();
    imprimeRelatorio(*this);
}

void TRelatorioPadrao::QuickRepPreview(report::Report& relatorio)
{
    TPreviewPadrao::PreviewPadrao(relatorio);
}

TRelatorioPadraoQorva::TRelatorioPadraoQorva(QSqlDatabase database, QObject* parent)
    : TRelatorioPadrao(parent), m_db(std::move(database))
{
    page.margins = QMarginsF(10, 10, 10, 10);
    report::Band& cab = *pageHeader;
    cab.height = 83 * kPixelMm;
    report::Control& titulo = *control(QStringLiteral("LTitulo"));
    titulo.alignment = Qt::AlignHCenter | Qt::AlignTop;
    titulo.rect.moveTop(cab.height - 7);
    cab.add(rotulo(QStringLiteral("QRLabel2"), QStringLiteral("UQ"), 0, 1, 12));
    cab.add(rotulo(QStringLiteral("QRLabel996"), QStringLiteral("UNIVERSIDADE"), 0, 7, 10));
    cab.add(rotulo(QStringLiteral("QRLabel3"), QStringLiteral("QORVA"), 0, 11, 10));
    report::Control brasao;
    brasao.name = QStringLiteral("Brasao");
    brasao.kind = report::ControlKind::Image;
    const double h = cab.height - 0.6;
    brasao.rect = QRectF(0.3, 0.3, h * 119 / 223, h);
    cab.add(brasao);
    report::Control logo = brasao;
    logo.name = QStringLiteral("LogoOrgao");
    logo.visible = false;
    cab.add(logo);
    carregaLogotipo(1, control(QStringLiteral("Brasao"))->image);
    // Descendants bind their preview again when they want the standard one.
    OnPreview = nullptr;
    CarregaLogotipoOrgao(-1);
}

bool TRelatorioPadraoQorva::CarregaFoto(const QByteArray& blob, QImage& imagem)
{
    return TDados::CarregaFoto(blob, &imagem);
}

bool TRelatorioPadraoQorva::carregaLogotipo(int codOrgao, QImage& imagem)
{
    const QVariant logo = db::selectValue(
        m_db,
        QStringLiteral("SELECT Logotipo FROM ADMINI.LOGOTIPOORGAO WHERE CodOrgao = :CodOrgao"),
        {{QStringLiteral("CodOrgao"), codOrgao}});
    return CarregaFoto(logo.toByteArray(), imagem);
}

void TRelatorioPadraoQorva::CarregaLogotipoOrgao(int codOrgao)
{
    m_codOrgao = codOrgao;
    report::Control& logo = *control(QStringLiteral("LogoOrgao"));
    AjustaTamanho(carregaLogotipo(codOrgao, logo.image));
}

void TRelatorioPadraoQorva::AjustaTamanho(bool comLogo)
{
    const double W = printableWidth();
    const double H = pageHeader->height;
    report::Control& brasao = *control(QStringLiteral("Brasao"));
    report::Control& logo = *control(QStringLiteral("LogoOrgao"));
    report::Control& titulo = *control(QStringLiteral("LTitulo"));
    logo.visible = comLogo;
    const double esquerda = brasao.rect.width() + brasao.rect.left() + 3;
    for (const char* nome : {"LTitulo", "QRLabel996", "QRLabel2", "QRLabel3"})
        control(QLatin1String(nome))->rect.moveLeft(esquerda);
    double r = W;
    if (comLogo && !logo.image.isNull()) {
        const double w = logo.image.width();
        const double h = logo.image.height();
        const double s = std::min((H - 0.6) / h, W * 0.2 / w);
        const double lh = h * s;
        const double lw = w * s;
        logo.rect = QRectF(W - (lw + brasao.rect.left()), (H - lh) / 2, lw, lh);
        titulo.rect.setWidth(W - (brasao.rect.width() + lw + 0.5));
        r = logo.rect.left();
    } else {
        titulo.rect.setWidth(W - (brasao.rect.width() + 1));
    }
    posicionaCabecalho(r);
}

TRelAncestralPort::TRelAncestralPort(QObject* parent) : report::Report(parent)
{
    firstPageHeader = true;
    lastPageFooter = true;
    const double w = printableWidth();
    pageHeader = std::make_shared<report::Band>();
    pageHeader->name = QStringLiteral("PageHeaderBand1");
    pageHeader->kind = report::BandKind::PageHeader;
    pageHeader->height = 14;
    pageHeader->add(rotulo(QStringLiteral("QRLabel1"),
                           QStringLiteral("SISTEMA TRELMO - PÓS-GRADUAÇÃO"), 0, 1, 10));
    pageHeader->add(rotulo(QStringLiteral("LabelTitulo"), QString(), 0, 6, 10));
    report::Control labelData =
        rotulo(QStringLiteral("LabelData"), QStringLiteral("Data:"), w - 45, 1, 9);
    pageHeader->add(labelData);
    report::Control dataHoraCtl = rotulo(QStringLiteral("DataHora"), QString(), w - 35, 1, 9);
    dataHoraCtl.kind = report::ControlKind::SystemData;
    dataHoraCtl.system = report::SystemDataKind::DateTime;
    dataHoraCtl.format = QStringLiteral("dd/MM/yyyy HH:mm:ss");
    pageHeader->add(dataHoraCtl);
    pageHeader->add(rotulo(QStringLiteral("LabelPagina"), QStringLiteral("Página:"), w - 45, 6, 9));
    report::Control numero = rotulo(QStringLiteral("LNroPagina"), QString(), w - 32, 6, 9);
    numero.kind = report::ControlKind::SystemData;
    pageHeader->add(numero);
    pageHeader->add(rotulo(QStringLiteral("LTotPaginas"), QStringLiteral(" "), w - 25, 6, 8));

    detail = std::make_shared<report::Band>();
    detail->name = QStringLiteral("Detalhe");
    detail->height = 5;

    pageFooter = std::make_shared<report::Band>();
    pageFooter->name = QStringLiteral("PageFooter");
    pageFooter->kind = report::BandKind::PageFooter;
    pageFooter->height = 2;
    report::Control linha;
    linha.name = QStringLiteral("QRShape3");
    linha.kind = report::ControlKind::Shape;
    linha.shape = report::ShapeKind::HorizontalLine;
    linha.rect = QRectF(0, 1, w, 0);
    pageFooter->add(linha);
    pageFooter->child = bandaObservacao(w, QStringLiteral("QRLabel33"));
}

void TRelAncestralPort::DefineTituloRelatorio(const QString& texto)
{
    title = texto;
    report::Control& c = *control(QStringLiteral("LabelTitulo"));
    c.text = texto;
    ajustaLargura(c);
}

void TRelAncestralPort::Preview()
{
    if (OnPreview)
        OnPreview(*this);
    else
        TPreviewPadrao::Show(*this);
}

void TRelAncestralPort::Print()
{
    imprimeRelatorio(*this);
}

void imprimeDocumento(const report::Document& documento, const ui::PrintSettings& escolha, int de,
                      int ate)
{
    QPrinter printer;
    if (!escolha.printerName.isEmpty())
        printer.setPrinterName(escolha.printerName);
    printer.setCopyCount(escolha.copies);
    report::printDocument(documento, printer, de, ate);
}

void imprimeRelatorio(report::Report& relatorio)
{
    const report::Document doc = report::layOut(relatorio);
    ui::PrintSettings escolha;
    if (!ui::PrintDialogProvider::instance().choosePrinter(escolha, doc.pageCount()))
        return;
    imprimeDocumento(doc, escolha, escolha.fromPage, escolha.toPage);
}

} // namespace frame
