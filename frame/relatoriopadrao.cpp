/*
 * Builds the standard report layouts, measured in millimetres, and takes them to preview or
 * printer. The constructors create header and footer bands with named controls; later methods find
 * those controls by name to change text, size or place, so the names must stay in step. In the
 * institutional variant each logo change goes through AjustaTamanho, which ends in
 * posicionaCabecalho. TRelatorioPadrao fills in the page total before previewing or printing,
 * while TRelAncestralPort goes straight on. Printing lays the report out, asks for a printer and
 * leaves the outcome to imprimeDocumento.
 */
#include "frame/relatoriopadrao.h"

#include "frame/dados.h"
#include "frame/previewpadrao.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "platform/report/exports.h"
#include "platform/ui/messages.h"
#include "platform/ui/printdialog.h"
#include "platform/util/peererror.h"

#include <QLocale>
#include <QPrinter>
#include <QPrinterInfo>
#include <limits>

namespace frame {

namespace {

// About 0.2646 mm, so a band of 83 pixels is 21.96 mm high.
constexpr double kPixelMm = 25.4 / 96.0; // one screen pixel of the design
constexpr double kLinhaObservacao = 3.4;
// Room between the page and date lines and the unit's logo: a text drawn on a
// screen runs a few per cent past its measured width, and the logo would cover
// the end of the issue time.
constexpr double kFolgaLogo = 2.5;

QString dataHora(const QDateTime& agora)
{
    return QLocale().toString(agora, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Measures with the control's current font and text, so both must be set first. The left edge
// stays put and only the right one moves.
void ajustaLargura(report::Control& c)
{
    c.rect.setWidth(report::textWidth(c.font, c.text));
}

// The observation under the page footer: printed only with a text, a few
// pixels taller than its memo.
std::shared_ptr<report::Band> bandaObservacao(double largura, const QString& rotuloObs)
{
    // The label takes the first 12 mm and the memo the rest: 178 mm when largura is 190.
    auto obs =
        report::band(QStringLiteral("ObservacaoRel"), report::BandKind::Child, kLinhaObservacao,
                     {report::label(rotuloObs, QStringLiteral("Obs.:")).at(0, 0).points(10),
                      report::memo(QStringLiteral("MemoObs"))
                          .at(12, 0, largura - 12, kLinhaObservacao)
                          .points(7)});
    // Decided at print time from the memo's current text, so an observation set after construction
    // still counts. Two lines give a memo of 6.8 mm and a band of 6.8 + 1.32 = 8.12 mm.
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

    // The zero x positions of the right-hand labels are provisional; posicionaCabecalho sets them.
    // The page number gets a fixed width of three digits, as its value changes from page to page.
    // The issue time is read once, here, so a report object kept for long goes on showing its
    // construction time.
    pageHeader = report::band(
        QStringLiteral("PageHeaderBandPadrao"), report::BandKind::PageHeader, 12,
        {report::label(QStringLiteral("LTitulo"), QStringLiteral("Título"))
             .at(0, 1)
             .points(12)
             .autoSize(false),
         report::label(QStringLiteral("QRLabel998"), QStringLiteral("Pág.:")).at(0, 1),
         report::systemData(QStringLiteral("LNroPagina"), report::SystemDataKind::PageNumber)
             .at(0, 1, report::textWidth({}, QStringLiteral("000")))
             .align(Qt::AlignRight | Qt::AlignTop),
         report::label(QStringLiteral("LTotPaginas"), QStringLiteral(" ")).at(0, 1),
         report::label(QStringLiteral("QRLabel997"), QStringLiteral("Data:")).at(0, 5),
         report::label(QStringLiteral("LDtEmissao"), dataHora(db::Clock::instance().now()))
             .at(0, 5)});
    pageFooter =
        report::band(QStringLiteral("PageFooterBand1"), report::BandKind::PageFooter, 2 * kPixelMm);
    pageFooter->child = bandaObservacao(w, QStringLiteral("QRLabel999"));

    // Needs the header band in place, since it looks up six of its controls by name.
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
    ajustaLargura(data);
    ajustaLargura(pag);
    // The values start after the wider caption ("Página:" is wider than "Data:").
    const double rotulos = std::max(data.rect.width(), pag.rect.width());
    // The 1.5 mm covers the 0.8 mm gap after the captions and leaves 0.7 mm free at the edge. With
    // r = 190, captions of 9 and 10 and a time of 32, the captions start at 146.5, and the time
    // runs from 157.3 to 189.3.
    const double esquerda = r - (rotulos + emissao.rect.width() + 1.5);
    data.rect.moveLeft(esquerda);
    pag.rect.moveLeft(esquerda);
    emissao.rect.moveLeft(esquerda + rotulos + 0.8);
    numero.rect.moveLeft(emissao.rect.left());
    // Right-aligned digits end at the right side of their box, so the total follows them closely
    // whatever the number of digits.
    total.rect.moveLeft(numero.rect.left() + numero.rect.width() + 0.2);
    report::Control& titulo = *control(QStringLiteral("LTitulo"));
    // Only ever narrows the title, to end 1 mm before the captions but never below 10 mm. A caller
    // that wants it wider must set the width before calling, as AjustaTamanho does.
    if (titulo.rect.right() > esquerda)
        titulo.rect.setWidth(std::max(10.0, esquerda - titulo.rect.left() - 1));
}

// The label does not size itself and its width is left alone here, so a long title cannot push the
// box into the date.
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
    // Counts line breaks in the trimmed text: "a\nb" has one, hence two lines and 6.8 mm. Empty
    // text gives height zero.
    const int linhas = m_observacao.isEmpty() ? 0 : int(m_observacao.count(QLatin1Char('\n')) + 1);
    memo.rect.setHeight(linhas * kLinhaObservacao);
    band(QStringLiteral("ObservacaoRel"))->height = linhas * kLinhaObservacao;
}

void TRelatorioPadrao::ContaPaginas()
{
    report::Control& total = *control(QStringLiteral("LTotPaginas"));
    // The count runs over the whole report, so it is made only when MostraTotalPaginas is set.
    // Otherwise a blank replaces any total left by an earlier call.
    total.text = MostraTotalPaginas
                     ? QStringLiteral(" / ") + QString::number(report::countPages(*this))
                     : QStringLiteral(" ");
    ajustaLargura(total);
}

// The total has to be in its label before the pages are laid out for showing. An empty OnPreview
// falls back to the standard preview.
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

// The order matters: the base constructor has already made the header controls, the pictures are
// added before their images load, and CarregaLogotipoOrgao comes last because it arranges them
// all.
TRelatorioPadraoQorva::TRelatorioPadraoQorva(QSqlDatabase database, QObject* parent)
    : TRelatorioPadrao(parent), m_db(std::move(database))
{
    page.margins = QMarginsF(10, 10, 10, 10);
    report::Band& cab = *pageHeader;
    cab.height = 83 * kPixelMm;
    report::Control& titulo = *control(QStringLiteral("LTitulo"));
    titulo.alignment = Qt::AlignHCenter | Qt::AlignTop;
    titulo.rect.moveTop(cab.height - 7);
    cab.add(report::label(QStringLiteral("QRLabel2"), QStringLiteral("UQ")).at(0, 1).points(12));
    cab.add(report::label(QStringLiteral("QRLabel996"), QStringLiteral("UNIVERSIDADE"))
                .at(0, 7)
                .points(10));
    cab.add(
        report::label(QStringLiteral("QRLabel3"), QStringLiteral("QORVA")).at(0, 11).points(10));
    // Leaves 0.3 mm above and below: 21.96 - 0.6 = 21.36 mm high, and at the ratio 119:223 about
    // 11.4 mm wide.
    const double h = cab.height - 0.6;
    cab.add(report::picture(QStringLiteral("Brasao")).at(0.3, 0.3, h * 119 / 223, h));
    cab.add(
        report::picture(QStringLiteral("LogoOrgao")).at(0.3, 0.3, h * 119 / 223, h).visible(false));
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
    // A null value becomes an empty byte array, which counts as no picture.
    return CarregaFoto(logo.toByteArray(), imagem);
}

// The code is remembered even when no logo is found. The header is then arranged without one, so
// the method can be called again to switch organs.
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
    // The texts start 3 mm after the coat of arms: 0.3 + 11.4 + 3 = 14.7 mm.
    const double esquerda = brasao.rect.width() + brasao.rect.left() + 3;
    for (const char* nome : {"LTitulo", "QRLabel996", "QRLabel2", "QRLabel3"})
        control(QLatin1String(nome))->rect.moveLeft(esquerda);
    double r = W;
    if (comLogo && !logo.image.isNull()) {
        const double w = logo.image.width();
        const double h = logo.image.height();
        // The smaller scale wins, which keeps the proportions within the band height and a fifth
        // of the page width. For 400 x 200 pixels, W = 190 and H = 21.96, the choice is between
        // 0.1068 and 0.095, giving 38 x 19 mm.
        const double s = std::min((H - 0.6) / h, W * 0.2 / w);
        const double lh = h * s;
        const double lw = w * s;
        logo.rect = QRectF(W - (lw + brasao.rect.left()), (H - lh) / 2, lw, lh);
        // Only a starting width, reset on each call so that a title narrowed for an earlier logo
        // can grow back; posicionaCabecalho then trims it.
        titulo.rect.setWidth(W - (brasao.rect.width() + lw + 0.5));
        r = logo.rect.left() - kFolgaLogo;
    } else {
        titulo.rect.setWidth(W - (brasao.rect.width() + 1));
    }
    // r is the page edge, or 2.5 mm left of the logo when there is one: 151.7 - 2.5 = 149.2 in the
    // example above.
    posicionaCabecalho(r);
}

// The right-hand labels sit at fixed distances from the edge instead of being measured: with w =
// 190, captions at 145, the date at 155 and the page number at 158.
TRelAncestralPort::TRelAncestralPort(QObject* parent) : report::Report(parent)
{
    firstPageHeader = true;
    lastPageFooter = true;
    const double w = printableWidth();
    pageHeader = report::band(
        QStringLiteral("PageHeaderBand1"), report::BandKind::PageHeader, 14,
        {report::label(QStringLiteral("QRLabel1"), QStringLiteral("SISTEMA TRELMO - PÓS-GRADUAÇÃO"))
             .at(0, 1)
             .points(10),
         report::label(QStringLiteral("LabelTitulo")).at(0, 6).points(10),
         report::label(QStringLiteral("LabelData"), QStringLiteral("Data:"))
             .at(w - 45, 1)
             .points(9),
         report::systemData(QStringLiteral("DataHora"), report::SystemDataKind::DateTime)
             .at(w - 35, 1)
             .points(9)
             .format(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
         report::label(QStringLiteral("LabelPagina"), QStringLiteral("Página:"))
             .at(w - 45, 6)
             .points(9),
         report::systemData(QStringLiteral("LNroPagina"), report::SystemDataKind::PageNumber)
             .at(w - 32, 6)
             .points(9),
         report::label(QStringLiteral("LTotPaginas"), QStringLiteral(" ")).at(w - 25, 6)});
    detail = report::band(QStringLiteral("Detalhe"), report::BandKind::Detail, 5);
    pageFooter = report::band(QStringLiteral("PageFooter"), report::BandKind::PageFooter, 2,
                              {report::line(QStringLiteral("QRShape3"), 0, 1, w)});
    pageFooter->child = bandaObservacao(w, QStringLiteral("QRLabel33"));
}

void TRelAncestralPort::DefineTituloRelatorio(const QString& texto)
{
    title = texto;
    report::Control& c = *control(QStringLiteral("LabelTitulo"));
    c.text = texto;
    // The label was built without text, so its width must be fitted to each new title.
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

// Gives true only when printDocument succeeds; each other way out shows one message first.
bool imprimeDocumento(const report::Document& documento, const ui::PrintSettings& escolha, int de,
                      int ate)
{
    // At the printer's own resolution, not the screen's: the page reaches it as
    // finely as it prints.
    QPrinter printer(QPrinter::HighResolution);
    ui::setUpPrinter(printer, escolha);
    // A printer that is not there is said as such, before anything is drawn.
    const QStringList instaladas = QPrinterInfo::availablePrinterNames();
    QString motivo;
    // The installed-printer checks are skipped when the output is a file. An empty printer name
    // passes if some printer is installed, leaving the choice to the QPrinter as set up. Drawing
    // starts only once these checks have passed.
    if (escolha.outputFile.isEmpty() && instaladas.isEmpty())
        motivo = QStringLiteral("não há impressora instalada.");
    else if (escolha.outputFile.isEmpty() && !escolha.printerName.isEmpty() &&
             !instaladas.contains(escolha.printerName))
        motivo = QStringLiteral("a impressora \"%1\" não está instalada.").arg(escolha.printerName);
    else if (report::printDocument(documento, printer, de, ate))
        return true;
    // The person must know nothing came out, and why.
    if (!escolha.outputFile.isEmpty()) {
        ui::MessageService::instance().error(
            QStringLiteral("Não foi possível imprimir o relatório no arquivo %1.")
                .arg(escolha.outputFile));
        return false;
    }
    // Still empty here means printDocument itself failed. The name comes from the QPrinter because
    // the one in escolha may be empty.
    if (motivo.isEmpty())
        motivo =
            QStringLiteral("a impressora \"%1\" recusou o trabalho.").arg(printer.printerName());
    ui::MessageService::showError(util::PeerError(util::PeerError::Source::Printer, motivo));
    return false;
}

void imprimeRelatorio(report::Report& relatorio)
{
    // Laid out before the dialog, which needs the page count. Cancelling prints nothing and shows
    // no message here.
    const report::Document doc = report::layOut(relatorio);
    ui::PrintSettings escolha;
    if (!ui::PrintDialogProvider::instance().choosePrinter(escolha, doc.pageCount()))
        return;
    imprimeDocumento(doc, escolha, escolha.fromPage, escolha.toPage);
}

} // namespace frame
