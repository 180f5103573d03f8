/*
 * Builds the data sheet a student fills in for an identification card, one page per row of a
 * query. The constructor sets the paper, lets Monta lay out the header and every control of the
 * detail band once, and then hooks DetailBand1BeforePrint, which fills in and shows or hides those
 * controls for each row. The two steps meet only through control names, so a name changed in one
 * must change in the other. The institution's data is shared by all sheets and is read while a
 * sheet is being built, so DefineInstituicao has to run first. The derived classes differ in their
 * student selection, paper and use of the white cover.
 */
#include "relatorios/geral/fichacartao.h"

#include "frame/dados.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/geral/textos.h"

#include <zint.h>

namespace relgeral {

namespace {

// The one copy that DefineInstituicao writes and the sheets read. It is created on first use and
// stays default-constructed until it is set.
frame::Instituicao& instituicao()
{
    static frame::Instituicao i;
    return i;
}

const report::FontSpec kRotulo{.bold = true};

// Height of the page header. Monta also subtracts it from the page to get the height of the detail
// band.
constexpr double kCabecalho = 30;
// The barcode: each narrow element this wide, the bars this high.
constexpr double kModulo = 0.4;
constexpr double kAlturaBarras = 14;
// Where the barcode and the photo sit.
constexpr double kMolduraTopo = 15;
// The frame runs from 15 to 63. The photo inside it runs from 19 to 59, so 4 is left above and
// below.
constexpr double kMolduraAltura = 48;
constexpr double kFotoLargura = 30;
constexpr double kFotoAltura = 40;
// The strip of letter boxes.
constexpr double kCaixa = 5.2;
// The caption sits 6 above this and the box numbers 7.5 below it; the white cover is measured from
// it too.
constexpr double kCaixasTopo = 74;

// The x where a value may start after its caption: the caption's width in bold plus a gap of 2. It
// is right only for captions set bold in the default size.
double depoisDe(const char* rotulo)
{
    return report::textWidth(kRotulo, u8(rotulo)) + 2;
}

// Numbered control names start at 1, as in QRShapeLetra1. Monta and DetailBand1BeforePrint both
// build them here, so they agree.
QString nomeNumerado(const char* prefixo, int i)
{
    return QLatin1String(prefixo) + QString::number(i);
}

// The columns every sheet reads, and the joins to the person, the course and
// the course's unit with its reference unit, where the card is handed over.
QString selecao(const QString& alunos, const QString& condicao)
{
    // The alunos fragment must give the alias A to a source with CodPessoa, CodCurso and
    // MatriculaAluno, and condicao can't be empty because it follows WHERE directly. The left
    // joins keep a student whose course has no unit, or whose unit has no reference unit; Entrega
    // is then null. Ordering by CodPessoa after the name gives namesakes a fixed order.
    return QStringLiteral("SELECT EX.NomeOrgao AS Exercicio, EN.NomeOrgao AS Entrega, P.CodPessoa, "
                          "P.NomePessoa, P.NomeMae, P.NrRegistroGeral, P.CPF, P.Foto, "
                          "A.MatriculaAluno, CU.CodCurso, CU.NomeCurso FROM ") +
           alunos +
           QStringLiteral(" JOIN ADMINI.v_PESSOA P ON P.CodPessoa = A.CodPessoa "
                          "JOIN CURSOPG C ON C.CodCurso = A.CodCurso "
                          "JOIN CURSOQORVA CU ON CU.CodCurso = A.CodCurso "
                          "LEFT JOIN ADMINI.ORGAO EX ON EX.CodOrgao = C.CodOrgao "
                          "LEFT JOIN ADMINI.ORGAO EN ON EN.CodOrgao = EX.CodOrgaoReferencia "
                          "WHERE ") +
           condicao + QStringLiteral(" ORDER BY P.NomePessoa, P.CodPessoa");
}

} // namespace

QImage Brasao(const QSqlDatabase& database)
{
    // Starts null, and Monta hides the picture if it is still null after the load.
    QImage imagem;
    frame::TDados::CarregaFoto(
        db::selectValue(
            database,
            QStringLiteral("SELECT Logotipo FROM ADMINI.LOGOTIPOORGAO WHERE CodOrgao = 1"))
            .toByteArray(),
        &imagem);
    return imagem;
}

namespace {

// A caption in bold and its field after it.
void campo(report::Band& b, const char* nome, const char* rotulo, const char* coluna, double y,
           double largura)
{
    b.add(
        report::label(QStringLiteral("QRLabel") + QLatin1String(nome), u8(rotulo)).at(0, y).bold());
    // The value takes what the caption leaves of largura, so caption and value together end at
    // largura.
    b.add(report::dataField(QStringLiteral("QRDBText") + QLatin1String(nome), QLatin1String(coluna))
              .at(depoisDe(rotulo), y, largura - depoisDe(rotulo)));
}

} // namespace

// Call this before creating a sheet: Monta copies emissorCartao into a label in the constructor,
// so a later change doesn't reach sheets already built.
void DefineInstituicao(const frame::Instituicao& i)
{
    instituicao() = i;
}

const frame::Instituicao& InstituicaoDefinida()
{
    return instituicao();
}

QString TQRFichaCartaoBase::CodigoCartao(qlonglong codPessoa)
{
    // Pads with zeros to at least six digits: 1234 gives 001234. A longer code is not cut, so
    // 1234567 keeps its seven digits.
    return QStringLiteral("%1").arg(codPessoa, 6, 10, QLatin1Char('0'));
}

TQRFichaCartaoBase::TQRFichaCartaoBase(QSqlDatabase database, const QString& sql,
                                       QPageSize::PageSizeId papel, bool apagador, QObject* parent)
    : report::Report(parent), Query(database, sql), m_apagador(apagador)
{
    title = u8("Ficha para Cartão de Identificação");
    // Must come before Monta, which derives its widths and the height of the detail band from the
    // page.
    page.paper = papel;
    dataSet = &Query;
    printIfEmpty = false;
    Monta(*this, Brasao(database));
    if (m_apagador) {
        // Over the caption, the boxes and their numbers; laid last, so it covers them.
        report::Control branco =
            report::shape(QStringLiteral("QRShapeApagador"), report::ShapeKind::Rectangle)
                .at(0, kCaixasTopo - 7, kNomeCartao * kCaixa + 1, 19);
        branco.fill = Qt::white;
        detail->add(branco);
    }
    // Set after Monta, which is what creates the detail band.
    detail->beforePrint = [this](report::Band& b, bool&) { DetailBand1BeforePrint(b); };
}

TQRFichaCartaoBase::~TQRFichaCartaoBase() = default;

void TQRFichaCartaoBase::Monta(TQRFichaCartaoBase& rel, const QImage& armas)
{
    const double w = rel.printableWidth();
    const QString linhas[4] = {u8("REZOZIVARO VE VIZADOZA"), u8("UNIVERSIDADE QORVA"),
                               instituicao().emissorCartao,
                               u8("Ficha de Dados Cadastrais para o Cartão de Identificação")};
    rel.pageHeader =
        report::band(QStringLiteral("PageHeaderBand1"), report::BandKind::PageHeader, kCabecalho);
    // The width follows from a height of 22 at the proportion 119 to 223, about 11.7. The .0 keeps
    // the division from being cut to a whole number.
    rel.pageHeader->add(report::picture(QStringLiteral("Brasao"), armas)
                            .at(0, 1, 22 * 119 / 223.0, 22)
                            .visible(!armas.isNull()));
    // Tops of the four centred lines. The third, the card's issuer, is smaller and not bold.
    const double tops[4] = {1, 6, 12, 19};
    for (int i = 0; i < 4; ++i)
        rel.pageHeader->add(report::label(nomeNumerado("QRLabelCabecalho", i + 1), linhas[i])
                                .at(0, tops[i], w, 5)
                                .points(i == 2 ? 9 : 11)
                                .bold(i != 2)
                                .align(Qt::AlignHCenter | Qt::AlignTop));
    rel.pageHeader->add(report::line(QStringLiteral("QRShapeCabecalho"), 0, 27, w));

    // As tall as the rest of the page: one sheet per page.
    const double altura = rel.page.pageSize().height() - rel.page.margins.top() -
                          rel.page.margins.bottom() - kCabecalho - 0.5;
    // With a page 297 high and margins of 10, for example, the band is 297 - 20 - 30 - 0.5 = 246.5
    // high. A second record can't fit below it, and the 0.5 keeps header and band just short of
    // the full page.
    rel.detail = report::band(QStringLiteral("DetailBand1"), report::BandKind::Detail, altura);
    report::Band& b = *rel.detail;
    campo(b, "Entrega", "LOCAL DE ENTREGA:", "Entrega", 2, w);
    b.add(report::label(QStringLiteral("QRLabelVinculo"), u8("TIPO DE VÍNCULO:")).at(0, 8).bold());
    b.add(report::label(QStringLiteral("QRLabelAluno"), u8("Aluno"))
              .at(depoisDe("TIPO DE VÍNCULO:"), 8));

    b.add(report::shape(QStringLiteral("QRShapeMoldura"), report::ShapeKind::Rectangle)
              .at(0, kMolduraTopo, w, kMolduraAltura));
    // The text, the left edge and the width of 10 are placeholders; each record sets its own
    // before printing.
    report::Control barras = report::barcode(QStringLiteral("PrintBarcode"), QString())
                                 .at(0, kMolduraTopo + 12, 10, kAlturaBarras);
    barras.barcodeSymbology = BARCODE_C25INTER;
    // The code is printed by QRDBText2 below the bars instead, without the zero that an odd number
    // of digits adds to the bars.
    barras.barcodeText = false;
    b.add(barras);
    const double areaBarras = w - kFotoLargura - 6;
    b.add(report::label(QStringLiteral("QRDBText2"))
              .at(0, kMolduraTopo + 13 + kAlturaBarras, areaBarras, 5)
              .points(9)
              .align(Qt::AlignHCenter | Qt::AlignTop));
    const double xFoto = w - kFotoLargura - 3;
    // The order matters: the empty frame goes first and the picture over it in the same place. The
    // word Foto, centred on the frame, is shown only when no picture could be loaded.
    b.add(report::shape(QStringLiteral("QRShapeFoto"), report::ShapeKind::Rectangle)
              .at(xFoto, kMolduraTopo + 4, kFotoLargura, kFotoAltura));
    b.add(report::picture(QStringLiteral("Foto"))
              .at(xFoto, kMolduraTopo + 4, kFotoLargura, kFotoAltura)
              .stretch());
    b.add(report::label(QStringLiteral("QRLabelFoto"), u8("Foto"))
              .at(xFoto, kMolduraTopo + 4 + kFotoAltura / 2 - 2.5, kFotoLargura, 5)
              .align(Qt::AlignHCenter | Qt::AlignTop));

    b.add(report::label(QStringLiteral("QRLabelSugestao"), u8("Sugestão de Nome:"))
              .at(0, kCaixasTopo - 6)
              .bold());
    b.add(report::label(QStringLiteral("QRLabelAsterisco1"), u8("(*)"))
              .at(depoisDe("Sugestão de Nome:"), kCaixasTopo - 6));
    // One box per character the card can hold, edge to edge, with its number below.
    for (int i = 1; i <= kNomeCartao; ++i) {
        const double x = (i - 1) * kCaixa;
        b.add(report::shape(nomeNumerado("QRShapeLetra", i), report::ShapeKind::Rectangle)
                  .at(x, kCaixasTopo, kCaixa, 7));
        b.add(report::label(nomeNumerado("QRLabelNumero", i), QString::number(i))
                  .at(x, kCaixasTopo + 7.5, kCaixa, 3)
                  .points(6)
                  .align(Qt::AlignHCenter | Qt::AlignTop));
    }

    b.add(report::label(QStringLiteral("QRLabelPessoal"), u8("Identificação Pessoal:"))
              .at(0, 90)
              .points(9)
              .bold());
    campo(b, "Nome", "Nome:", "NomePessoa", 96, w);
    campo(b, "NomeMae", "Nome da Mãe:", "NomeMae", 102, w);
    campo(b, "RG", "RG:", "NrRegistroGeral", 108, w);
    campo(b, "CPF", "CPF:", "CPF", 114, w);
    b.add(report::label(QStringLiteral("QRLabelQorva"), u8("Identificação na Qorva:"))
              .at(0, 124)
              .points(9)
              .bold());
    campo(b, "Matricula", "Matrícula:", "MatriculaAluno", 130, w);
    b.add(report::label(QStringLiteral("QRLabelCurso"), u8("Curso:")).at(0, 136).bold());
    // Left empty here; the course's code and name are joined for each record.
    b.add(report::label(QStringLiteral("QRExprCurso"))
              .at(depoisDe("Curso:"), 136, w - depoisDe("Curso:")));

    b.add(report::label(QStringLiteral("QRLabelInstrucoes"), u8("Instruções de Preenchimento:"))
              .at(0, 148)
              .points(9)
              .bold());
    const char* const instrucoes[] = {"- Colar a foto exclusivamente no campo indicado;",
                                      "- Usar obrigatoriamente foto 3x4 colorida, devendo evitar "
                                      "processo automático de revelação;",
                                      "- Colar fotografia com cola bastão;"};
    // The lines stand at 154, 159 and 164, so the note at 169 reads as a fourth item and leaves no
    // gap when it is hidden.
    for (int i = 0; i < 3; ++i)
        b.add(report::label(nomeNumerado("QRLabelInstrucao", i + 1), u8(instrucoes[i]))
                  .at(0, 154 + i * 5));
    // The 35 is written out in the text, while the test uses kNomeCartao; a change to one needs
    // the other. The same sentence is measured again below to place the asterisk after it, so both
    // copies must match.
    b.add(
        report::label(QStringLiteral("QRLabelNota"),
                      u8("- Caso seu nome ultrapassar 35 caracteres, preencher no local indicado a "
                         "abreviatura desejada"))
            .at(0, 169));
    b.add(
        report::label(QStringLiteral("QRLabelAsterisco2"), u8("(*)"))
            .at(report::textWidth({}, u8("- Caso seu nome ultrapassar 35 caracteres, preencher no "
                                         "local indicado a abreviatura desejada")) +
                    1.5,
                169));
}

void TQRFichaCartaoBase::DetailBand1BeforePrint(report::Band& b)
{
    const QString nome = Query.field(QStringLiteral("NomePessoa")).asString();
    // A name of exactly kNomeCartao characters still fits the boxes and doesn't count as long.
    const bool longo = nome.size() > kNomeCartao;
    b.control(QStringLiteral("QRLabelNota"))->visible = longo;
    b.control(QStringLiteral("QRLabelAsterisco2"))->visible = longo;
    // The boxes where a long name is abbreviated: left out, or covered.
    const bool caixas = longo || m_apagador;
    // With the cover, the boxes stay visible for every record and the cover alone decides: it is
    // shown for a short name and lifted for a long one. Without it, the boxes themselves are
    // hidden for a short name.
    if (m_apagador)
        b.control(QStringLiteral("QRShapeApagador"))->visible = !longo;
    b.control(QStringLiteral("QRLabelSugestao"))->visible = caixas;
    b.control(QStringLiteral("QRLabelAsterisco1"))->visible = caixas;
    for (int i = 1; i <= kNomeCartao; ++i) {
        b.control(nomeNumerado("QRShapeLetra", i))->visible = caixas;
        b.control(nomeNumerado("QRLabelNumero", i))->visible = caixas;
    }

    // A fresh image for each record, assigned even when loading fails, so the previous person's
    // photo can't remain on the sheet.
    QImage foto;
    const bool carregou = frame::TDados::CarregaFoto(
        Query.field(QStringLiteral("Foto")).value().toByteArray(), &foto);
    report::Control& imagem = *b.control(QStringLiteral("Foto"));
    imagem.image = foto;
    imagem.visible = carregou;
    b.control(QStringLiteral("QRLabelFoto"))->visible = !carregou;

    const QString codigo = CodigoCartao(Query.field(QStringLiteral("CodPessoa")).asInteger());
    // Interleaved 2 of 5 pairs the digits; an odd count gets a leading zero.
    const qsizetype digitos = codigo.size() + codigo.size() % 2;
    // With wide bars three modules across, a digit has two wide and three narrow elements, 9
    // modules; the start and stop patterns add 4 and 5. Six digits give (9 + 54) * 0.4 = 25.2;
    // seven are counted as eight and give 32.4.
    const double largura = (9 + 9 * digitos) * kModulo;
    // The same width Monta gives the code's text, so bars and text share one centre, left of the
    // photo.
    const double areaBarras = printableWidth() - kFotoLargura - 6;
    report::Control& barras = *b.control(QStringLiteral("PrintBarcode"));
    barras.text = codigo;
    // Only the top from the layout is kept; the left edge depends on this record's width.
    barras.rect = QRectF((areaBarras - largura) / 2, barras.rect.top(), largura, kAlturaBarras);
    b.control(QStringLiteral("QRDBText2"))->text = codigo;
    // Gives, for example, "( 12 ) - " followed by the course's name.
    b.control(QStringLiteral("QRExprCurso"))->text =
        QStringLiteral("( ") + Query.field(QStringLiteral("CodCurso")).asString() +
        QStringLiteral(" ) - ") + Query.field(QStringLiteral("NomeCurso")).asString();
}

TQRFichaCartao::TQRFichaCartao(QSqlDatabase database, QObject* parent)
    : TQRFichaCartaoBase(
          database,
          selecao(QStringLiteral("ALUNOPG A"),
                  QStringLiteral("A.CodPessoa = :CodPessoa AND A.CodCurso = :CodCurso")),
          QPageSize::A4, false, parent)
{
    // The statement leaves :CodPessoa and :CodCurso open, and they need values before the query
    // runs.
    setObjectName(QStringLiteral("QRFichaCartao"));
}

TQRFichaCartaoTurma::TQRFichaCartaoTurma(QSqlDatabase database, QObject* parent)
    : TQRFichaCartaoBase(database,
                         selecao(QStringLiteral("ALUNOCURSOPG A"),
                                 QStringLiteral("A.TurmaEdicaoCurso = :TurmaEdicaoCurso AND "
                                                "A.EdicaoCurso = :EdicaoCurso AND "
                                                "A.CodCurso = :CodCurso")),
                         QPageSize::Letter, false, parent)
{
    // Here the students come from ALUNOCURSOPG itself, picked by class, edition and course, and
    // the sheet is laid out for Letter paper, not A4.
    setObjectName(QStringLiteral("QRFichaCartaoTurma"));
}

// A photo never stored counts as empty too.
TQRFichaCartaoCursoEdicao::TQRFichaCartaoCursoEdicao(QSqlDatabase database, QObject* parent)
    : TQRFichaCartaoBase(
          database,
          selecao(QStringLiteral("ALUNOPG A JOIN ALUNOCURSOPG AC ON AC.CodPessoa = A.CodPessoa "
                                 "AND AC.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG "
                                 "JOIN CURSOPGEDICAO E ON E.CodCurso = AC.CodCurso "
                                 "AND E.EdicaoCurso = AC.EdicaoCurso"),
                  QStringLiteral("AC.EdicaoCurso = :EdicaoCurso AND A.CodCurso = :CodCurso "
                                 "AND (P.Foto IS NULL OR LENGTH(P.Foto) = 0)")),
          QPageSize::A4, true, parent)
{
    // This is the sheet built with the white cover, so its boxes are always present and are hidden
    // by the cover when the name is short.
    setObjectName(QStringLiteral("QRFichaCartaoCursoEdicao"));
}

} // namespace relgeral
