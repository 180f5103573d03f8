/*
 * Builds and prints a statistics report that gives each statistic its own page, with a heading, a
 * chart and, where a second field is in use, a table of its values grouped under the first. The
 * constructor lays out the bands and opens the in-memory dataset; CarregaEstatisticas must then
 * fill it, one row per definition. While printing, the group header's hook runs the current row's
 * queries and leaves the results in MDNivel2, m_pontos and the three group vectors. The chart and
 * the second-level band read only that shared state, so the hook has to run before them on each
 * page.
 */
#include "relatorios/docentes/qrestatistica.h"

#include "frame/dados.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/docentes/frametiposestat.h"

#include <QLocale>

namespace reldocentes {

namespace {

// Height of one text row, in the unit the bands are laid out in. The second-level band grows and
// shrinks in steps of it.
constexpr double kLinha = 5;

// Cabecalho shows on a group's first row, Rodape on its last and Linha on every row. A group of
// one row shows all three.
enum class Parte { Cabecalho, Linha, Rodape };

// The controls of the second-level band and the part each belongs to.
struct ControleNivel2
{
    const char* nome;
    Parte parte;
    // Read only for Cabecalho controls, to stack the column heads under the group's heading. The
    // tops of the other two parts are computed from the row's place in its group.
    double topo; // within its part
};

// The names must match the controls of the DetalheNivel2 band exactly, since each is looked up by
// name and used directly. A control added to that band needs an entry here too, or it keeps its
// constructor position and prints on every row.
const ControleNivel2 kControlesNivel2[] = {{"GrupoNivel2", Parte::Cabecalho, 0},
                                           {"LNomeCampo2", Parte::Cabecalho, kLinha},
                                           {"LQuantidade", Parte::Cabecalho, kLinha},
                                           {"LPercentual", Parte::Cabecalho, kLinha},
                                           {"QRDBTextA2", Parte::Linha, 0},
                                           {"QRDBTextNum", Parte::Linha, 0},
                                           {"QRDBTextPercent", Parte::Linha, 0},
                                           {"QRExprGrupo", Parte::Rodape, 0},
                                           {"LTotal", Parte::Rodape, 0},
                                           {"QRExprSoma", Parte::Rodape, 0}};

// Runs a query each time a report is constructed, so the connection must already be usable by
// then.
QImage brasao(const QSqlDatabase& database)
{
    QImage imagem;
    const QVariant logo = db::selectValue(
        database, QStringLiteral("SELECT Logotipo FROM ADMINI.LOGOTIPOORGAO WHERE CodOrgao = 1"));
    frame::TDados::CarregaFoto(logo.toByteArray(), &imagem);
    return imagem;
}

} // namespace

TQREstatistica::TQREstatistica(QSqlDatabase database, QObject* parent)
    : TRelatorioPadrao(parent), m_db(std::move(database))
{
    page.margins = QMarginsF(12.7, 12.7, 12.7, 12.7);
    firstPageHeader = true;
    lastPageFooter = true;
    // With no statistics loaded, the report still prints its headers instead of nothing.
    printIfEmpty = true;
    dataSet = &MDDadosEstat;
    const double w = printableWidth();
    // The date is taken once, at construction, so a report kept open past midnight still prints
    // the day it was built.
    const QString hoje = QLocale().toString(db::Clock::instance().today(), QLocale::ShortFormat);
    // The emblem is read through m_db because the constructor's parameter has already been moved
    // from.
    pageHeader = report::band(
        QStringLiteral("Cabecalho"), report::BandKind::PageHeader, 22,
        {report::picture(QStringLiteral("Brasao"), brasao(m_db)).at(0, 0, 10, 18),
         report::label(QStringLiteral("QRLabelUniversidade"), QStringLiteral("UNIVERSIDADE QORVA"))
             .at(13, 1)
             .bold(),
         report::label(QStringLiteral("QRLabelPagina"), QStringLiteral("Página:")).at(w - 40, 1),
         report::systemData(QStringLiteral("QRSysPagina"), report::SystemDataKind::PageNumber)
             .at(w - 22, 1, 10),
         report::label(QStringLiteral("LTotPaginas"), QStringLiteral(" ")).at(w - 12, 1),
         report::label(QStringLiteral("QRLabelData"), QStringLiteral("Data:")).at(w - 40, 6),
         report::label(QStringLiteral("lbDataHora"), hoje).at(w - 22, 6),
         report::label(QStringLiteral("LTitulo"), QStringLiteral("Estatística"))
             .at(13, 12, w - 13)
             .points(12)
             .bold()});
    titleBand =
        report::band(QStringLiteral("TitleBand1"), report::BandKind::Title, kLinha,
                     {report::memo(QStringLiteral("MemoTitulo")).at(0, 0, w, kLinha).stretch()});

    // One page per statistic: a header that breaks on every row.
    auto detalhe = report::band(
        QStringLiteral("Detalhe"), report::BandKind::GroupHeader, 112,
        {report::expression(QStringLiteral("EditTitulo"),
                            [this] {
                                // CarregaEstatisticas leaves NomeCampo2 empty when the second
                                // level is off, so the heading is "Sexo X Cargo" with two fields
                                // and just "Sexo " with one.
                                const QString n2 =
                                    MDDadosEstat.field(QStringLiteral("NomeCampo2")).asString();
                                return MDDadosEstat.field(QStringLiteral("NomeCampo1")).asString() +
                                       (n2.isEmpty() ? QStringLiteral(" ")
                                                     : QStringLiteral(" X ") + n2);
                            })
             .at(0, 1, w)
             .points(11)
             .bold()
             .align(Qt::AlignHCenter | Qt::AlignTop),
         report::expression(QStringLiteral("LRestMaiores"), [this] { return LRestMaioresPrint(); })
             .at(0, 7, w)
             .points(7)
             .align(Qt::AlignHCenter | Qt::AlignTop),
         report::chart(QStringLiteral("Chart"), [this] {
             // Evaluated when the band prints, from the points DetalheBeforePrint has just stored
             // for this statistic.
             report::ChartData d;
             // "T" draws a pie; every other code falls back to bars.
             d.kind = definicaoAtual().TipoGrafico == QLatin1String("T")
                          ? report::ChartData::Kind::Pie
                          : report::ChartData::Kind::Bar;
             d.percentMarks = true;
             for (const auto& [rotulo, valor] : m_pontos) {
                 d.categories << rotulo;
                 d.values << valor;
             }
             // The sizes are converted from pixels at 96 per inch to millimetres: 365 becomes
             // about 96.6, which from a top of 12 ends near 108.6, inside the band's 112. The
             // width of 690, about 182.6, is capped at the printable width.
             return d;
         }).at(0, 12, std::min(w, 690 * 25.4 / 96), 365 * 25.4 / 96)});
    // IdxEstat differs on every row, so two statistics on the same fields still break into
    // separate pages. Breaking on the field names would merge them.
    detalhe->breakValue = [this] { return MDDadosEstat.field(QStringLiteral("IdxEstat")).value(); };
    detalhe->newPage = true;
    detalhe->beforePrint = [this](report::Band&, bool&) { DetalheBeforePrint(); };
    groups.push_back(detalhe);

    // Captured by copy in the expressions below, because they run during printing, long after this
    // local is gone.
    const auto valor = [this](const char* campo) {
        return MDNivel2.field(QLatin1String(campo)).asString();
    };
    auto nivel2 = report::band(
        QStringLiteral("DetalheNivel2"), report::BandKind::SubDetail, kLinha,
        {report::expression(QStringLiteral("GrupoNivel2"),
                            [this, valor] {
                                return MDDadosEstat.field(QStringLiteral("NomeCampo1")).asString() +
                                       QStringLiteral(": ") + valor("A1");
                            })
             .at(0, 0, w)
             .bold(),
         report::expression(
             QStringLiteral("LNomeCampo2"),
             [this] { return MDDadosEstat.field(QStringLiteral("NomeCampo2")).asString(); })
             .at(0, 0, w - 50)
             .bold(),
         report::label(QStringLiteral("LQuantidade"), QStringLiteral("Quantidade"))
             .at(w - 45, 0, 22)
             .bold()
             .align(Qt::AlignRight | Qt::AlignTop),
         report::label(QStringLiteral("LPercentual"), QStringLiteral("%"))
             .at(w - 20, 0, 20)
             .bold()
             .align(Qt::AlignRight | Qt::AlignTop),
         report::dataField(QStringLiteral("QRDBTextA2"), QStringLiteral("A2")).at(0, 0, w - 50),
         report::dataField(QStringLiteral("QRDBTextNum"), QStringLiteral("num"))
             .at(w - 45, 0, 22)
             .align(Qt::AlignRight | Qt::AlignTop),
         report::dataField(QStringLiteral("QRDBTextPercent"), QStringLiteral("percentstr"))
             .at(w - 20, 0, 20)
             .align(Qt::AlignRight | Qt::AlignTop),
         report::expression(
             QStringLiteral("QRExprGrupo"),
             [valor] { return QStringLiteral("[") + valor("A1") + QStringLiteral("] "); })
             .at(0, 0, w - 70)
             .bold(),
         report::label(QStringLiteral("LTotal"), QStringLiteral("Total:")).at(w - 65, 0).bold(),
         report::expression(QStringLiteral("QRExprSoma"),
                            [this] {
                                // recNo counts from 1 and the vector from 0. Before the first
                                // record the subtraction wraps to a huge index, which the bounds
                                // check turns into 0.
                                const size_t i = size_t(MDNivel2.recNo() - 1);
                                return QString::number(i < m_somaGrupo.size() ? m_somaGrupo[i] : 0);
                            })
             .at(w - 45, 0, 22)
             .bold()
             .align(Qt::AlignRight | Qt::AlignTop)});
    nivel2->dataSet = &MDNivel2;
    nivel2->beforePrint = [this](report::Band& band, bool&) { DetalheNivel2BeforePrint(band); };
    subDetails.push_back(nivel2);

    pageFooter = report::band(QStringLiteral("PageFooterBand1"), report::BandKind::PageFooter, 1);
    auto observacao = report::band(
        QStringLiteral("ObservacaoRel"), report::BandKind::Child, kLinha,
        {report::label(QStringLiteral("QRLabelObs"), QStringLiteral("Obs.:")).at(0, 0.5).bold(),
         report::memo(QStringLiteral("MemoRestricoes"))
             .at(12, 0.5, w - 12, 4)
             .points(8)
             .stretch()});
    // The observation line is dropped when the restrictions are blank, so no lone "Obs.:" label is
    // printed.
    observacao->beforePrint = [](report::Band& band, bool& imprime) {
        const report::Control* m = band.control(QStringLiteral("MemoRestricoes"));
        imprime = m && !m->text.trimmed().isEmpty();
    };
    pageFooter->child = observacao;

    // The order of these fields is a contract with CarregaEstatisticas, which fills its rows by
    // position. Adding or moving one here means changing the row list there as well.
    MDDadosEstat.addField({.name = QStringLiteral("NomeCampo1"), .size = 60});
    MDDadosEstat.addField({.name = QStringLiteral("NomeCampo2"), .size = 60});
    MDDadosEstat.addField(
        {.name = QStringLiteral("QtdItensAMostrar"), .type = db::FieldType::Integer});
    MDDadosEstat.addField({.name = QStringLiteral("TipoGrafico"), .size = 1});
    MDDadosEstat.addField({.name = QStringLiteral("TipoOrdenacao"), .size = 1});
    MDDadosEstat.addField({.name = QStringLiteral("IdxEstat"), .type = db::FieldType::Integer});
    MDDadosEstat.addField({.name = QStringLiteral("SQLBasico")});
    MDDadosEstat.addField({.name = QStringLiteral("QtdLetras"), .type = db::FieldType::Integer});
    MDDadosEstat.open();
    DefineTituloRelatorio(QStringLiteral("Estatística"));
}

TQREstatistica::~TQREstatistica() = default;

// Needs the page header to exist already, since LTitulo is found by name among the controls; the
// constructor therefore calls it last.
void TQREstatistica::DefineTituloRelatorio(const QString& titulo)
{
    title = titulo;
    control(QStringLiteral("LTitulo"))->text = titulo;
}

void TQREstatistica::CarregaEstatisticas(const TFrameTiposEstat& frame)
{
    // Stored before the loop because NivelMinimo needs the catalogue, and kept because the print
    // hooks pass it to their queries.
    m_catalogo = frame.CamposEstatistica();
    m_definicoes.clear();
    std::vector<QVariantList> linhas;
    for (int i = 0; i < frame.Quantidade(); ++i) {
        const DefinicaoEstat d = frame.Definicao(i);
        const SQLBasicoEstat basico = frame.PegaSQLBasico(this, d.NivelMinimo(m_catalogo));
        control(QStringLiteral("MemoTitulo"))->text = basico.titulo;
        control(QStringLiteral("MemoRestricoes"))->text = basico.restricoes;
        // A typed null keeps "not given" distinct from a real zero in the integer columns.
        const QVariant nulo(QMetaType::fromType<int>());
        // The whole statement is kept: a cut one could lose conditions.
        linhas.push_back({d.NomeCampo1, d.UsarSegNivel ? d.NomeCampo2 : QString(),
                          d.QtdItensAMostrar ? QVariant(*d.QtdItensAMostrar) : nulo, d.TipoGrafico,
                          d.TipoOrdenacao, i, basico.completo(),
                          d.QtdLetras ? QVariant(*d.QtdLetras) : nulo});
        // Each definition must land at index i, the value stored in IdxEstat. Skipping one in this
        // loop would pair later rows with the wrong definition.
        m_definicoes.push_back(d);
    }
    MDDadosEstat.setRows(std::move(linhas));
}

// Maps the dataset's current row back to its full definition through IdxEstat. An index out of
// range, as before anything is loaded, gives a default definition.
DefinicaoEstat TQREstatistica::definicaoAtual()
{
    const size_t i = size_t(MDDadosEstat.field(QStringLiteral("IdxEstat")).asInteger());
    return i < m_definicoes.size() ? m_definicoes[i] : DefinicaoEstat{};
}

// "+" is worded as the largest items and any other code as the smallest.
QString TQREstatistica::LRestMaioresPrint()
{
    return QStringLiteral("(apenas o(s) ") +
           QString::number(MDDadosEstat.field(QStringLiteral("QtdItensAMostrar")).asInteger()) +
           (MDDadosEstat.field(QStringLiteral("TipoOrdenacao")).asString() == QLatin1String("+")
                ? QStringLiteral(" maior(es) item(ns)")
                : QStringLiteral(" menor(es) item(ns)")) +
           QStringLiteral(" são mostrados no gráfico)");
}

// Prepares everything the current statistic's page prints. The group vectors are cleared first so
// that a statistic without a second level inherits nothing from the one before.
void TQREstatistica::DetalheBeforePrint()
{
    const DefinicaoEstat d = definicaoAtual();
    const QString sql = MDDadosEstat.field(QStringLiteral("SQLBasico")).asString();
    m_abreGrupo.clear();
    m_fechaGrupo.clear();
    m_somaGrupo.clear();
    // Tests the row's field and not d.NomeCampo2, which can still hold a name when the second
    // level is switched off.
    if (!MDDadosEstat.field(QStringLiteral("NomeCampo2")).asString().trimmed().isEmpty()) {
        PreencheDataSetEstatistica(MDNivel2, m_db, m_catalogo, d, sql,
                                   ArgumentosEstat::SegundoNivel(d));
        QStringList grupos;
        std::vector<int> nums;
        for (MDNivel2.first(); !MDNivel2.eof(); MDNivel2.next()) {
            grupos << MDNivel2.field(QStringLiteral("A1")).asString();
            nums.push_back(int(MDNivel2.field(QStringLiteral("num")).asInteger()));
        }
        const qsizetype n = grupos.size();
        // A group is a run of adjacent rows with equal A1, so the rows must arrive ordered by it;
        // a value that came back later would open a second group. For A1 of X, X, Y the opening
        // flags are 1, 0, 1 and the closing flags 0, 1, 1.
        for (qsizetype i = 0; i < n; ++i) {
            m_abreGrupo.push_back(i == 0 || grupos[i] != grupos[i - 1]);
            m_fechaGrupo.push_back(i == n - 1 || grupos[i] != grupos[i + 1]);
        }
        qint64 soma = 0;
        qsizetype inicio = 0;
        m_somaGrupo.resize(size_t(n));
        // Writes the finished total back to every row of the group, so the last row can print it
        // by its own index. With num of 3, 4, 5 for X, X, Y the totals are 7, 7, 5.
        for (qsizetype i = 0; i < n; ++i) {
            if (m_abreGrupo[size_t(i)]) {
                soma = 0;
                inicio = i;
            }
            soma += nums[size_t(i)];
            if (m_fechaGrupo[size_t(i)])
                for (qsizetype j = inicio; j <= i; ++j)
                    m_somaGrupo[size_t(j)] = soma;
        }
        // The scan above left the cursor at the end; without rewinding, the band would have no
        // rows to print.
        MDNivel2.first();
    } else {
        // Closed so that the previous statistic's rows do not print under this one.
        MDNivel2.close();
    }
    // The chart has its own query with its own arguments, run with or without a second level.
    m_pontos = PontosGrafico(m_db, m_catalogo, d, sql, QStringLiteral("A1"),
                             int(MDDadosEstat.field(QStringLiteral("QtdLetras")).asInteger()),
                             ArgumentosEstat::Grafico(d));
}

// One band per row: the group's heading and column heads before its first
// row, the group's total after its last.
void TQREstatistica::DetalheNivel2BeforePrint(report::Band& band)
{
    const size_t i = size_t(MDNivel2.recNo() - 1);
    const bool abre = i < m_abreGrupo.size() && m_abreGrupo[i];
    const bool fecha = i < m_fechaGrupo.size() && m_fechaGrupo[i];
    // Room for the heading and the column heads, which push the row's own text down only where a
    // group opens.
    const double linha = abre ? 2 * kLinha : 0;
    for (const ControleNivel2& c : kControlesNivel2) {
        report::Control* controle = band.control(QLatin1String(c.nome));
        switch (c.parte) {
        case Parte::Cabecalho:
            controle->visible = abre;
            controle->rect.moveTop(c.topo);
            break;
        case Parte::Linha:
            controle->rect.moveTop(linha);
            break;
        case Parte::Rodape:
            controle->visible = fecha;
            controle->rect.moveTop(linha + kLinha);
            break;
        }
    }
    // The height follows what is visible: 5 for a middle row, 15 for a first, 10 for a last and 20
    // for a group of one row.
    band.height = linha + kLinha + (fecha ? kLinha : 0);
}

} // namespace reldocentes
