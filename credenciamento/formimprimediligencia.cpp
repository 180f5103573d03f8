/*
 * Lists the requests whose opinions can be printed, lets a person mark them by clicking, and
 * prints either one report for each marked request or a single list of them. TFormSelData asks for
 * the optional period. AbreQuery builds the listing from PeriodoInicio, PeriodoFim and
 * ImprimeRespostas, so these must be set before it is called, and it fills m_marcados with the
 * first marks. Alterna changes the marks, Sombra paints them, and both print methods compare the
 * marked rows with the database before printing.
 */
#include "credenciamento/formimprimediligencia.h"

#include "credenciamento/campos.h"
#include "credenciamento/listasparecer.h"
#include "credenciamento/qrcredenciamentodocente.h"
#include "credenciamento/qrlistagem.h"
#include "credenciamento/situacao.h"
#include "credenciamento/versaosolicitacao.h"
#include "frame/clausuladireitos.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>

namespace credenciamento {

namespace {

// Gives no date for a blank box, a date typed in part or an impossible day such as 31/02/2024
// alike; a caller that must tell them apart has to look at the text.
std::optional<QDate> dataDaCaixa(const QLineEdit* caixa)
{
    const QDate dia = QDate::fromString(caixa->text(), QStringLiteral("dd/MM/yyyy"));
    return dia.isValid() ? std::optional<QDate>(dia) : std::nullopt;
}

QLineEdit* caixaDeData(const char* nome, QWidget* dono)
{
    auto* caixa = new QLineEdit(dono);
    caixa->setObjectName(QString::fromLatin1(nome));
    caixa->setInputMask(QStringLiteral("99/99/9999;_"));
    return caixa;
}

// Marked rows on light grey.
class Sombra : public QStyledItemDelegate
{
public:
    Sombra(const TFormImprimeDiligencia& janela, QObject* dono)
        : QStyledItemDelegate(dono), m_janela(janela)
    {
    }

protected:
    // Runs for every cell painted, so it finds the code's column by its heading and reads the code
    // from the same row, which shades the whole row and not just one cell. The heading must stay
    // equal to the one the window gives kCodigo; with another text no row would be shaded.
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        const QAbstractItemModel* modelo = indice.model();
        for (int c = 0; c < modelo->columnCount(); ++c)
            if (modelo->headerData(c, Qt::Horizontal).toString() ==
                QLatin1String("Credenciamento")) {
                if (m_janela.Marcado(modelo->index(indice.row(), c).data().toLongLong()))
                    opcao->backgroundBrush = QColor(233, 235, 235);
                break;
            }
        opcao->palette.setColor(QPalette::Text, Qt::black);
    }

private:
    const TFormImprimeDiligencia& m_janela;
};

} // namespace

// Either box may stay blank, which leaves that end of the period open. The accepted signal goes
// through a check first, and accept() is reached only when both boxes are blank or hold a real
// date.
TFormSelData::TFormSelData(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSelData"));
    setWindowTitle(QStringLiteral("Selecione um intervalo de datas"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Caso queira ver todos credenciamentos, basta deixar as datas "
                                  "em branco!"),
                   this));
    auto* linha = new QHBoxLayout;
    m_inicio = caixaDeData("EditInicio", this);
    m_fim = caixaDeData("EditFim", this);
    linha->addWidget(new QLabel(QStringLiteral("Credenciamentos entre"), this));
    linha->addWidget(m_inicio);
    linha->addWidget(new QLabel(QStringLiteral("e"), this));
    linha->addWidget(m_fim);
    layout->addLayout(linha);
    auto* botoes = new QDialogButtonBox(this);
    auto* ok = botoes->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("OKBtn"));
    auto* cancela = botoes->addButton(QDialogButtonBox::Cancel);
    cancela->setObjectName(QStringLiteral("CancelBtn"));
    connect(botoes, &QDialogButtonBox::accepted, this, [this] {
        // A date typed in part is no date to leave out: the person corrects it.
        for (QLineEdit* caixa : {m_inicio, m_fim}) {
            const QString texto = caixa->text();
            // The mask keeps its slashes in a blank box, so the text is never empty and digits are
            // what show that something was typed: '//' passes, while '12/0/' is refused and the
            // dialog stays open.
            if (!dataDaCaixa(caixa) &&
                std::any_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isDigit(); })) {
                ui::msg().warning(QStringLiteral("Data inválida!"));
                caixa->setFocus();
                return;
            }
        }
        accept();
    });
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(botoes);
}

// Dates count only after the dialog was accepted; after a cancel the typed text is still in the
// box but gives no date.
std::optional<QDate> TFormSelData::Inicio() const
{
    return result() == QDialog::Accepted ? dataDaCaixa(m_inicio) : std::nullopt;
}

std::optional<QDate> TFormSelData::Fim() const
{
    return result() == QDialog::Accepted ? dataDaCaixa(m_fim) : std::nullopt;
}

// Leaves Query1 without SQL and closed: the listing depends on the period and on the kind of
// request, which are known only when AbreQuery runs.
TFormImprimeDiligencia::TFormImprimeDiligencia(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), Query1(Conexao())
{
    setObjectName(QStringLiteral("FormImprimeDiligencia"));
    setWindowTitle(QStringLiteral("Impressão"));
    DSQuery1.setParent(this);
    DSQuery1.setObjectName(QStringLiteral("DSQuery1"));
    DSQuery1.setAutoEdit(false);
    DSQuery1.setDataSet(&Query1);

    QWidget* painel = PainelDaJanela(*this);
    auto* layout = new QVBoxLayout(painel);
    auto* aviso = new QLabel(
        QStringLiteral("Clique sobre o credenciamento para retirar da seleção de impressão"),
        painel);
    layout->addWidget(aviso);
    m_grade = new ui::DBGrid(painel);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setDataSource(&DSQuery1);
    // The view doesn't take ownership of a delegate, so the grid is also passed as its parent to
    // have it deleted.
    m_grade->setItemDelegate(new Sombra(*this, m_grade));
    layout->addWidget(m_grade);
    auto* botoes = new QHBoxLayout;
    auto* pareceres = new QPushButton(QStringLiteral("Imprime Pareceres Selecionados"), painel);
    pareceres->setObjectName(QStringLiteral("BtnImprimePareceres"));
    auto* lista = new QPushButton(QStringLiteral("Imprime Lista de Parecer Selecionados"), painel);
    lista->setObjectName(QStringLiteral("BtnImprimeLista"));
    botoes->addStretch();
    botoes->addWidget(pareceres);
    botoes->addWidget(lista);
    layout->addLayout(botoes);
    // Sombra looks for the heading 'Credenciamento' given here to kCodigo, so the two texts change
    // together.
    ColunasDaGrade(Query1, m_grade,
                   {{QStringLiteral("DataSolicitacao"), QStringLiteral("Data Solicitação")},
                    {kCodigo, QStringLiteral("Credenciamento")},
                    {QStringLiteral("NomePessoa"), QStringLiteral("Nome")},
                    {QStringLiteral("NomeOrgao"), QStringLiteral("Programa de Pós")},
                    {QStringLiteral("Vinculo"), QStringLiteral("Vinculo")}});
    Query1.addField(campoData(QStringLiteral("DataSolicitacao")));
    connect(m_grade, &QAbstractItemView::clicked, this, [this] { Alterna(); });
    connect(pareceres, &QPushButton::clicked, this, ui::reporting([this] { ImprimePareceres(); }));
    connect(lista, &QPushButton::clicked, this, ui::reporting([this] { ImprimeLista(); }));

    SetIDENTIFICACAO(QStringLiteral("pg0226"));
    SetDataSetAtivo(&Query1);
    FormCreate();
}

TFormImprimeDiligencia::~TFormImprimeDiligencia() = default;

// The toolbar state is set after the base's activation, so that this window's choice is the one
// that stands.
void TFormImprimeDiligencia::FormActivate()
{
    TFormAncestral::FormActivate();
    Estado_dos_Botoes(BotoesBarra{});
}

// Builds the listing, opens it and marks the rows that begin selected. A new call reads the marks
// afresh, so those changed by hand are lost. Parameters are gathered while the conditions are put
// together and set only after setSql, once the text that names them is in place.
void TFormImprimeDiligencia::AbreQuery()
{
    db::Params parametros;
    QString limites;
    // The day starts at midnight, so requests of the first day are included whatever their time.
    if (PeriodoInicio) {
        limites += QStringLiteral(" AND HC.DataSolicitacao >= :Inicio");
        parametros.insert(QStringLiteral("Inicio"), QDateTime(*PeriodoInicio, QTime(0, 0)));
    }
    if (PeriodoFim) {
        limites += QStringLiteral(" AND HC.DataSolicitacao <= :Fim");
        parametros.insert(QStringLiteral("Fim"), QDateTime(*PeriodoFim, QTime(0, 0)));
    }
    // A user without total scope sees only requests of organs where a right for this application
    // exists.
    if (!usuario().EscopoTotal)
        limites += QStringLiteral(" AND ") +
                   frame::existeDireitoNoOrgao(QStringLiteral("O.CodOrgao"),
                                               frame::aplicacaoSql(QStringLiteral("pg0226")));
    // Awaiting the Chamber; or in diligence with the program's answer last.
    const QString estado =
        ImprimeRespostas
            ? QStringLiteral(" AND HC.SitCredenciamento IN (3, 7) JOIN DILIGENCIACREDENCIAMENTO "
                             "DC ON DC.CodSolCredenciamento = HC.CodSolCredenciamento AND "
                             "DC.CodOrgaoDiligencia <> 1340 AND "
                             "DC.NrSeqDiligenciaCredenciamento = (SELECT "
                             "MAX(DM.NrSeqDiligenciaCredenciamento) FROM "
                             "DILIGENCIACREDENCIAMENTO DM WHERE DM.CodSolCredenciamento = "
                             "HC.CodSolCredenciamento)")
            : QStringLiteral(" AND HC.SitCredenciamento IN (1, 5, 10)");
    // One half of the union, for one kind of person. The state text lands inside an ON clause,
    // which is why it begins with AND and, for answers, can go on to open another JOIN; the limits
    // follow WHERE 1 = 1 and may be empty. Imprimir is 'S' only when the request's latest
    // manifestation is closed and has no turn: one closed on 3 May followed by an open one on 5
    // May gives 'N', because no closed row has the latest date.
    const auto metade = [&](const char* colunas, const char* juncao, const char* vinculo) {
        return QStringLiteral(
                   "SELECT O.CodOrgao, O.NomeOrgao, %1, HC.DataSolicitacao, "
                   "HC.CodSolCredenciamento, '%3' AS Vinculo, HC.SitCredenciamento, CASE WHEN "
                   "M.DataHoraUltimaAtu IS NULL THEN 'N' ELSE 'S' END AS Imprimir, "
                   "M.IndicadorParecerFechado, M.DataHoraUltimaAtu, "
                   "M.NrSeqDiligenciaCredenciamento, %7 AS UltimoTurno "
                   "FROM HISTORICOSOLCREDENCIAMENTO HC "
                   "JOIN SOLICITACAOCREDENCIAMENTO SC ON SC.CodSolCredenciamento = "
                   "HC.CodSolCredenciamento AND %4%5 "
                   "LEFT JOIN MANIFESTOPARECERISTACREDENC M ON M.CodSolCredenciamento = "
                   "HC.CodSolCredenciamento AND M.NrSeqDiligenciaCredenciamento IS NULL AND "
                   "M.IndicadorParecerFechado = 'S' AND M.DataHoraUltimaAtu = (SELECT "
                   "MAX(MM.DataHoraUltimaAtu) FROM MANIFESTOPARECERISTACREDENC MM WHERE "
                   "MM.CodSolCredenciamento = HC.CodSolCredenciamento) "
                   "JOIN ADMINI.ORGAO O ON O.CodOrgao = SC.CodOrgao %2WHERE 1 = 1%6")
            .arg(QLatin1String(colunas), QLatin1String(juncao), QLatin1String(vinculo),
                 CondicaoHistoricoAtual(QStringLiteral("HC")), estado, limites,
                 SqlUltimoTurno(QStringLiteral("HC.CodSolCredenciamento")));
    };
    // The grid hears of the rows once, after the marks are read, not of
    // every row the reading passes; it is bound again whatever happens.
    DSQuery1.setDataSet(nullptr);
    // Used only as a guard: the deleter ignores the pointer and binds the source again on leaving
    // the function, also by an exception. The pointer has to be non-null, since unique_ptr doesn't
    // call its deleter on null.
    const std::unique_ptr<void, std::function<void(void*)>> religa(
        this, [this](void*) { DSQuery1.setDataSet(&Query1); });
    // The halves must give the same columns in the same order, with the external name renamed to
    // NomePessoa. ORDER BY counts positions: two organ columns, then two name columns, make 5 the
    // DataSolicitacao and 3 the NomeConsulta, so the newest requests come first and equal dates go
    // by name. A column added before these shifts the numbers.
    Query1.close();
    Query1.setSql(metade("P.NomeConsulta, P.NomePessoa",
                         "JOIN ADMINI.PESSOA P ON P.CodPessoa = SC.CodPessoa ", "Servidor") +
                  QStringLiteral(" UNION ALL ") +
                  metade("E.NomeConsulta, E.NomePessoaExterna AS NomePessoa",
                         "JOIN PESSOAEXTERNAENSINO E ON E.CodPessoaExterna = "
                         "SC.CodExaminadorExterno ",
                         "Externo") +
                  QStringLiteral(" ORDER BY 5 DESC, 3"));
    // The limits appear in both halves, but each parameter is set once by its name.
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        Query1.setParam(it.key(), it.value());
    Query1.open();
    m_marcados.clear();
    for (Query1.first(); !Query1.eof(); Query1.next())
        if (Query1.field(QStringLiteral("Imprimir")).asString() == QLatin1String("S"))
            m_marcados.insert(Query1.field(kCodigo).asInteger());
    Query1.first();
    // Only schedules a repaint, which happens after the guard has bound the source again.
    m_grade->viewport()->update();
}

// Works on the current record. remove tells whether the code was there: a marked request is
// unmarked and nothing more, an unmarked one is inserted.
void TFormImprimeDiligencia::Alterna()
{
    if (!Query1.isActive() || Query1.isEmpty())
        return;
    const qlonglong codigo = Query1.field(kCodigo).asInteger();
    if (!m_marcados.remove(codigo))
        m_marcados.insert(codigo);
    m_grade->viewport()->update();
}

// Gathers, for each marked row, the situation, date and last turn as the listing read them, and
// has them compared with the database. Query1 must be open; both callers see to that. The walk
// moves the current record, which ends on the first row.
void TFormImprimeDiligencia::ExigeMarcadosComoListados()
{
    QList<SituacaoListada> listadas;
    for (Query1.first(); !Query1.eof(); Query1.next())
        if (m_marcados.contains(Query1.field(kCodigo).asInteger()))
            listadas << SituacaoListada{
                Query1.field(kCodigo).asInteger(),
                Query1.field(QStringLiteral("DataSolicitacao")).asDateTime(),
                int(Query1.field(QStringLiteral("SitCredenciamento")).asInteger()),
                Query1.field(QStringLiteral("UltimoTurno")).value()};
    Query1.first();
    const QSqlDatabase base = Conexao();
    // The comparison runs inside db::save, and the callers go on to print only if it returns
    // normally.
    db::save(base, [&] { ExigeSituacoesListadas(base, listadas); });
}

// The marks are a set without a useful order, so the codes are taken by walking the listing: marks
// 7 and 12 in a listing of 12, 9, 7 come out as 12, 7. A closed query gives an empty list.
QList<qlonglong> TFormImprimeDiligencia::MarcadosEmOrdem()
{
    QList<qlonglong> codigos;
    if (!Query1.isActive())
        return codigos;
    for (Query1.first(); !Query1.eof(); Query1.next()) {
        const qlonglong codigo = Query1.field(kCodigo).asInteger();
        if (m_marcados.contains(codigo))
            codigos << codigo;
    }
    Query1.first();
    return codigos;
}

// All the marked rows are checked before the first report is printed, so a request that no longer
// matches is found before any paper comes out. The second walk then prints in the order of the
// listing.
void TFormImprimeDiligencia::ImprimePareceres()
{
    if (!ui::msg().question(QStringLiteral("Confirma impressão?")))
        return;
    if (!Query1.isActive())
        return;
    // Each printed as awaiting or answered only while it still is.
    ExigeMarcadosComoListados();
    for (Query1.first(); !Query1.eof(); Query1.next()) {
        if (!m_marcados.contains(Query1.field(kCodigo).asInteger()))
            continue;
        // Each request gets a report of its own, with the logo of its organ and the situation and
        // date just checked. One without data is told to the person and the loop goes on to the
        // next.
        TQRCredenciamentoDocente relatorio(Conexao());
        relatorio.CarregaLogotipoOrgao(int(Query1.field(QStringLiteral("CodOrgao")).asInteger()));
        relatorio.InicializaRelatorio(
            Query1.field(kCodigo).asInteger(),
            int(Query1.field(QStringLiteral("SitCredenciamento")).asInteger()),
            Query1.field(QStringLiteral("DataSolicitacao")).asDateTime(), true);
        if (relatorio.Query1.isEmpty())
            ui::msg().information(QStringLiteral("Não há dados para impressão."));
        else
            relatorio.Print();
    }
    Query1.first();
}

// Prints one report for all the marked requests, in the order of the listing. Unlike
// ImprimePareceres it doesn't stop at a closed query: the check is skipped and the report receives
// an empty list of codes.
void TFormImprimeDiligencia::ImprimeLista()
{
    if (!ui::msg().question(QStringLiteral("Confirma impressão?")))
        return;
    if (Query1.isActive())
        ExigeMarcadosComoListados();
    TQRListagem relatorio(Conexao());
    relatorio.CarregaLogotipoOrgao(-1);
    relatorio.InicializaRelatorio(ImprimeRespostas, MarcadosEmOrdem());
    relatorio.Print();
}

} // namespace credenciamento
