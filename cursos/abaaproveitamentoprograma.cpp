/*
 * Edits a program's approval indices by concept and its minimum values, each on its own tab with
 * its own dataset. The controls are bound to the two datasets, while Partes tells the window which
 * of them belong to each record state and gives it abre as the action on showing a tab. A period
 * is picked by button: botaoPeriodo builds the restriction for the one shared search dialog, and
 * EscolhePeriodo writes the choice to the row as a pair of text and code. Consiste checks those
 * codes, not the texts.
 */
#include "cursos/abaaproveitamentoprograma.h"

#include "components/localiza/localizabd.h"
#include "cursos/colunasgrade.h"
#include "cursos/dadosprograma.h"
#include "cursos/emedicao.h"
#include "cursos/texto.h"
#include "platform/db/dataset.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_abaaproveitamentoprograma.h"

#include <QRegularExpressionValidator>
#include <QToolButton>

namespace cursos {

namespace {

using ui::msg;

// Builds the label from year and order, so year 2024 and order 1 read "2024/1". The same
// expression serves the select and the searchable column, which keeps the text searched equal to
// the text listed. The code comes along because it is what the row stores, and sorting by it
// downwards puts the highest codes first.
localiza::DefinicaoLocaliza definicaoPeriodo()
{
    const char* texto =
        "CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PL.OrdemPeriodo AS VARCHAR(2))";
    localiza::DefinicaoLocaliza d;
    d.SQL = {
        QStringLiteral("SELECT %1 AS PeriodoLetivo, PL.CodPeriodoLetivo").arg(QLatin1String(texto)),
        QStringLiteral("FROM PERIODOLETIVO PL"),
        QStringLiteral("ORDER BY PL.CodPeriodoLetivo DESC")};
    d.Opcoes = localiza::OpcoesPadrao() | localiza::olCarregarAoAbrir;
    d.TamMinimoCampoPesquisa = 1;
    d.TamInicialJanela = QSize(300, 300);
    d.CamposDeConsulta = {
        localiza::Campo("PeriodoLetivo", "Período")
            .tipo("VARCHAR(8)")
            .largura(120)
            .sql(texto)
            .visivel()
            .consulta(),
        localiza::Campo("CodPeriodoLetivo").tipo("INTEGER").largura(10).sql("PL.CodPeriodoLetivo"),
    };
    return d;
}

} // namespace

TAbaAproveitamentoPrograma::TAbaAproveitamentoPrograma(TDadosPrograma& dados,
                                                       const FontesAproveitamento& fontes,
                                                       QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TAbaAproveitamentoPrograma>()), m_dados(dados),
      m_localizaPeriodo(std::make_unique<localiza::TLocalizaBDDialog>(
          dados.QueryPrograma.database(), definicaoPeriodo()))
{
    ui->setupUi(this);
    const auto liga = [](ui::BoundControl* controle, ui::DataSource* fonte, const char* campo) {
        controle->setDataSource(fonte);
        controle->setDataField(QLatin1String(campo));
    };
    ui->DBComboBox1->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                               QStringLiteral("D"), QStringLiteral("FF")});
    liga(ui->DBComboBox1, fontes.indices, "Conceito");
    for (ui::DBLookupComboBox* tipo : {ui->RxDBLookupCombo1, ui->RxDBLookupCombo2}) {
        tipo->setListSource(fontes.tipos);
        tipo->setKeyField(QStringLiteral("TipoIndiceAproveitamento"));
        tipo->setListField(QStringLiteral("DenominacaoTipoIndice"));
    }
    liga(ui->RxDBLookupCombo1, fontes.indices, "TipoIndiceAproveitamento");
    liga(ui->RxDBComboEdit1, fontes.indices, "PeriodoInicio");
    liga(ui->RxDBComboEdit2, fontes.indices, "PeriodoFim");
    liga(ui->DBEdit1, fontes.indices, "Valor");
    ui->DBGrid2->setDataSource(fontes.indices);
    liga(ui->RxDBLookupCombo2, fontes.minimos, "TipoIndiceAproveitamento");
    liga(ui->RxDBComboEdit3, fontes.minimos, "PeriodoInicio");
    liga(ui->RxDBComboEdit4, fontes.minimos, "PeriodoFim");
    liga(ui->DBEdit2, fontes.minimos, "ValorMinimoAproveitamento");
    ui->DBGrid3->setDataSource(fontes.minimos);
    // Values: digits and the decimal point only.
    for (QLineEdit* valor :
         {static_cast<QLineEdit*>(ui->DBEdit1), static_cast<QLineEdit*>(ui->DBEdit2)})
        valor->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), valor));

    // Buttons are numbered 1 to 4 in the order of this list, and botaoPeriodo works out dataset
    // and side from the number alone. Reordering the list would send a period to another field.
    int n = 1;
    for (QToolButton* b :
         {ui->BotaoComboEdit1, ui->BotaoComboEdit2, ui->BotaoComboEdit3, ui->BotaoComboEdit4}) {
        // The lambda needs its own copy: n goes on counting and is gone once the constructor ends.
        const int periodo = n++;
        connect(b, &QToolButton::clicked, this,
                [this, periodo] { ui::reportErrors([&] { botaoPeriodo(periodo); }); });
    }
    for (ui::DBLookupComboBox* tipo : {ui->RxDBLookupCombo1, ui->RxDBLookupCombo2})
        connect(tipo, &QComboBox::activated, this, ui::reporting([tipo] {
                    // The signal comes from a user's choice, not from the combo following the row.
                    // The binding covers the type's code; its name is a separate field that the
                    // grid shows, so it is written here to keep both in step while the row is
                    // edited.
                    db::DataSet* ds = tipo->dataSource() ? tipo->dataSource()->dataSet() : nullptr;
                    if (EmEdicao(ds))
                        ds->field(QStringLiteral("DenominacaoTipoIndice"))
                            .setValue(tipo->currentText());
                }));
}

TAbaAproveitamentoPrograma::~TAbaAproveitamentoPrograma()
{
    // Done in the destructor's body, while ui and the other members still exist: they are
    // destroyed next, and the child widgets only after them, by QWidget's own destructor.
    ui::detachChildren(*this);
}

QTabWidget* TAbaAproveitamentoPrograma::Abas() const
{
    return ui->PageControl1;
}

std::vector<frame::ParteRegistro> TAbaAproveitamentoPrograma::Partes()
{
    // The concept, type and start period are the key of a stored row.
    return {{.pagina = ui->TabSheet1,
             .dataSet = &m_dados.QueryAproveitamento,
             .emEdicao = {ui->BotaoComboEdit2, ui->DBEdit1},
             .emInclusao = {ui->DBComboBox1, ui->RxDBLookupCombo1, ui->BotaoComboEdit1},
             .navegando = {ui->DBGrid2},
             .aoMostrar = [this] { abre(); }},
            {.pagina = ui->TabSheet2,
             .dataSet = &m_dados.QueryMinimoAprov,
             .emEdicao = {ui->BotaoComboEdit4, ui->DBEdit2},
             .emInclusao = {ui->RxDBLookupCombo2, ui->BotaoComboEdit3},
             .navegando = {ui->DBGrid3},
             .aoMostrar = [this] { abre(); }}};
}

void TAbaAproveitamentoPrograma::abre()
{
    // An edit pending on either tab holds back the reload for both, since both tabs call this same
    // method when shown. The grid columns below are set up in either case.
    if (!EmEdicao(&m_dados.QueryAproveitamento) && !EmEdicao(&m_dados.QueryMinimoAprov)) {
        m_dados.QueryTipoAproveitamento.close();
        m_dados.AbreIndices();
    }
    MostraColunas(ui->DBGrid2, {{"PeriodoInicio", "Periodo Início"},
                                {"DenominacaoTipoIndice", "Tipo Indice"},
                                {"Conceito"}});
    MostraColunas(
        ui->DBGrid3,
        {{"PeriodoInicio"}, {"DenominacaoTipoIndice"}, {"ValorMinimoAproveitamento", "Valor"}});
}

bool TAbaAproveitamentoPrograma::Consiste(db::DataSet* q) const
{
    if (!EmEdicao(q))
        return true;
    const bool indices = q == &m_dados.QueryAproveitamento;
    // The order here is the order in which gaps are reported, one per call. The concept applies to
    // the indices alone, and the value has a different field name in each dataset.
    const struct
    {
        const char* campo;
        const char* mensagem;
        bool soIndices;
    } regras[] = {
        {"Conceito", "Selecione um Conceito!", true},
        {"TipoIndiceAproveitamento", "Selecione um Tipo de Indice!", false},
        {"PeriodoLetivoInicio", "Selecione um Período de Início!", false},
        {indices ? "Valor" : "ValorMinimoAproveitamento", "Entre com um Valor!", false},
    };
    for (const auto& r : regras) {
        if (r.soIndices && !indices)
            continue;
        // Text made only of spaces counts as missing, while "0" passes as a value.
        if (q->field(QLatin1String(r.campo)).asString().trimmed().isEmpty()) {
            msg().information(u8(r.mensagem));
            return false;
        }
    }
    return true;
}

void TAbaAproveitamentoPrograma::botaoPeriodo(int botao)
{
    TDadosPrograma& d = m_dados;
    // The number decides both things: 1 and 2 go to the indices, 3 and 4 to the minimums, and the
    // even ones are ends. So 4 gives the minimums' end period. EscolhePeriodo repeats the same
    // mapping and has to stay equal to this one.
    db::DataSet& q = botao <= 2 ? static_cast<db::DataSet&>(d.QueryAproveitamento)
                                : static_cast<db::DataSet&>(d.QueryMinimoAprov);
    const bool fim = botao % 2 == 0;
    const db::Field inicio = q.field(QStringLiteral("PeriodoLetivoInicio"));
    if (fim && inicio.isNull()) {
        msg().information(u8("Seleciona um Período de Início antes!"));
        return;
    }
    // The periods of the program's period type from its academic period on;
    // numbers the program holds, not typed text.
    const QVariant periodoPrograma = db::selectValue(
        q.database(),
        QStringLiteral("SELECT PeriodoLetivoPrograma FROM PROGRAMAPG WHERE CodPrograma = :P"),
        {{QStringLiteral("P"), d.QueryPrograma.field(QStringLiteral("CodPrograma")).value()}});
    QStringList restricao;
    if (!periodoPrograma.isNull()) {
        const qlonglong base = periodoPrograma.toLongLong();
        // One arg fills both places of %1. With base 20201 the list keeps periods that share the
        // period type of 20201 and have a code of 20201 or more. A program with no academic period
        // adds no such limit.
        restricao << QStringLiteral("PL.SiglaPeriodo = (SELECT P2.SiglaPeriodo FROM "
                                    "PERIODOLETIVO P2 WHERE P2.CodPeriodoLetivo = %1) AND "
                                    "PL.CodPeriodoLetivo >= %1")
                         .arg(base);
    }
    // An end must come strictly after the start: with start 20231 that period itself is not
    // offered. The limit is joined to the program's own, so both hold.
    if (fim)
        restricao << QStringLiteral("PL.CodPeriodoLetivo > %1").arg(inicio.asInteger());
    localiza::TLocalizaBDDialog& l = *m_localizaPeriodo;
    // Assigned whole at each click, even when empty, because the four buttons share the dialog and
    // the previous button's limits would otherwise remain.
    l.StrRestricaoParaClausulaWhere = restricao.join(QStringLiteral(" AND "));
    l.Escolhe([&](db::DataSet& escolha) {
        EscolhePeriodo(botao, escolha.field(QStringLiteral("CodPeriodoLetivo")).asInteger(),
                       escolha.field(QStringLiteral("PeriodoLetivo")).asString());
    });
}

void TAbaAproveitamentoPrograma::EscolhePeriodo(int botao, qlonglong codigo, const QString& texto)
{
    TDadosPrograma& d = m_dados;
    db::DataSet& q = botao <= 2 ? static_cast<db::DataSet&>(d.QueryAproveitamento)
                                : static_cast<db::DataSet&>(d.QueryMinimoAprov);
    // A choice made while the row is not being edited is dropped here.
    if (!EmEdicao(&q))
        return;
    const bool fim = botao % 2 == 0;
    q.field(fim ? QStringLiteral("PeriodoFim") : QStringLiteral("PeriodoInicio")).setValue(texto);
    // Code and text go together: the text is what the control shows, the code is what Consiste
    // requires and what limits the end period's search.
    q.field(fim ? QStringLiteral("PeriodoLetivoFim") : QStringLiteral("PeriodoLetivoInicio"))
        .setValue(codigo);
}

} // namespace cursos
