/*
 * Lets the user restrict the supervisions to be counted and choose statistics on them, then hands
 * the result to a report. The pickers keep a code in a member and show the name in the edit box.
 * When the statistics frame needs a base statement it calls back into PegaSQLBasico, which
 * validates the form and adds, for each active restriction, its conditions and a line of
 * explanatory text. Printing and preview go through Solicita, which loads the frame's statistics
 * into the report.
 */
#include "relatorios/docentes/formestatorientacao.h"

#include "components/localiza/pesquisa.h"
#include "frame/controles.h"
#include "platform/db/dataset.h"
#include "platform/db/dialect.h"
#include "platform/ui/messages.h"
#include "relatorios/docentes/camposorientacao.h"
#include "relatorios/docentes/qrestatistica.h"
#include "ui_formestatorientacao.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

namespace reldocentes {

namespace {

using localiza::Campo;

// The checks take a box that still shows one of these exact texts as not yet chosen, so they must
// stay equal to what the box holds before a choice.
const QString kSelecionePrograma = QStringLiteral("Selecione um programa...");
const QString kSelecioneOrientador = QStringLiteral("Selecione um orientador...");
const QString kSelecioneTipo = QStringLiteral("Selecione um tipo de orientação...");

// Half-typed or impossible dates such as 31/02 give no value, so callers treat them like an empty
// box.
std::optional<QDate> dataDe(const QLineEdit* caixa)
{
    const QDate d = QDate::fromString(caixa->text(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

void defineData(QLineEdit* caixa, const QDate& d)
{
    caixa->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
}

// Neither side is put in brackets, so a condition containing OR must bring its own, as the one in
// periodo does; otherwise AND would bind tighter and let unrelated rows through.
QString junta(const QString& criterio, const QString& condicao)
{
    return criterio.trimmed().isEmpty() ? condicao : criterio + QStringLiteral(" AND ") + condicao;
}

// The range's conditions: rows begun by its end and not ended before its
// start (open rows included). The end day counts whole.
QString periodo(const db::Dialect& dialeto, const QString& criterio, const QString& inicio,
                const QString& fim, const std::optional<QDate>& de, const std::optional<QDate>& ate)
{
    QString c = criterio;
    // Comparing with the next day keeps rows that carry a time: for an end of 31/03, a row begun
    // on 31/03 at 15:00 is below 01/04 and counts. Either limit may be absent and then adds
    // nothing.
    if (ate)
        c = junta(c, QStringLiteral(" %1 < %2").arg(inicio, dialeto.quote(ate->addDays(1))));
    if (de)
        c = junta(c, QStringLiteral(" (%1 IS NULL OR %1 >= %2)").arg(fim, dialeto.quote(*de)));
    return c;
}

} // namespace

TFormEstatOrientacao::TFormEstatOrientacao(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, QString::fromLatin1(kAplicacaoEstatOrientacao), true, parent),
      ui(std::make_unique<Ui::TFormEstatOrientacao>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormEstatOrientacao"));
    // Closing the window deletes the form, so it has to live on the heap and no pointer to it may
    // be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    m_frame = new TFrameTiposEstat(ui->TabTipo);
    ui->LayoutTipoEstat->addWidget(m_frame);
    m_frame->DefineBancoDeDados(Conexao());
    m_frame->DefinePegaSQLBasico(
        [this](QObject* sender, int nivel) { return PegaSQLBasico(sender, nivel); });
    // Each chart is a new child window of its own.
    m_frame->DefineMostraJanela([this](QWidget* janela) {
        frame::BarraRegistro* barra = this->contexto().barra;
        if (!barra) {
            janela->show();
            return;
        }
        // The growing counter gives each chart its own name, FormVisualizaEstat1, then
        // FormVisualizaEstat2. The window already exists, so the factory merely returns it.
        barra->MostraJanela(QStringLiteral("FormVisualizaEstat%1").arg(++m_janelasGrafico),
                            [janela] { return janela; });
    });
    RegistraCamposOrientacao(*m_frame, EscopoTotal(), Conexao());

    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             ui->CBRestrEscopoCred, ui->CBRestrPrograma, ui->CBTipoOrientacao,
             ui->CBRestrOrientacaoData, ui->RBOrientadorTodos, ui->RBOrientadorData,
             ui->RBOrientadorEsp})
        connect(b, &QAbstractButton::toggled, this, [this] { AtualizaHabilitacao(); });
    LigaDatas(ui->DtOrientador1, ui->DtOrientador2);
    LigaDatas(ui->DtOrientacao1, ui->DtOrientacao2);
    const std::pair<QAbstractButton*, void (TFormEstatOrientacao::*)()> pickers[] = {
        {ui->ComboEditProgramaBotao, &TFormEstatOrientacao::ComboEditProgramaButtonClick},
        {ui->ComboEditOrientadorBotao, &TFormEstatOrientacao::ComboEditOrientadorButtonClick},
        {ui->ComboEditTipoOrientacaoBotao,
         &TFormEstatOrientacao::ComboEditTipoOrientacaoButtonClick}};
    // The method pointer is copied into the lambda because the table is gone once the constructor
    // returns.
    for (const auto& [botao, clique] : pickers)
        connect(botao, &QAbstractButton::clicked, this,
                [this, clique] { ui::reportErrors([this, clique] { (this->*clique)(); }); });
    LigaBotoes(ui->btImprimir, ui->BBVisualiza, ui->BitBtn2);
    ui::reportErrors([this] { CarregaEscopos(); });
    ui->ComboBoxEscopoCred->installEventFilter(this);
    AtualizaHabilitacao();
}

// Defined here, where the Ui class is complete, since unique_ptr needs the full type to delete it.
TFormEstatOrientacao::~TFormEstatOrientacao() = default;

// Derives each state from its switch alone, so it can run at any time. Switching a restriction off
// only disables its inputs; what was chosen stays for when it is switched on again.
void TFormEstatOrientacao::AtualizaHabilitacao()
{
    ui->ComboBoxEscopoCred->setEnabled(ui->CBRestrEscopoCred->isChecked());
    for (QWidget* w : {static_cast<QWidget*>(ui->ComboEditPrograma),
                       static_cast<QWidget*>(ui->ComboEditProgramaBotao)})
        w->setEnabled(ui->CBRestrPrograma->isChecked());
    for (QWidget* w : {static_cast<QWidget*>(ui->ComboEditTipoOrientacao),
                       static_cast<QWidget*>(ui->ComboEditTipoOrientacaoBotao)})
        w->setEnabled(ui->CBTipoOrientacao->isChecked());
    for (QWidget* w : {ui->DtOrientacao1, ui->DtOrientacao2})
        w->setEnabled(ui->CBRestrOrientacaoData->isChecked());
    for (QWidget* w : {ui->DtOrientador1, ui->DtOrientador2})
        w->setEnabled(ui->RBOrientadorData->isChecked());
    for (QWidget* w : {static_cast<QWidget*>(ui->ComboEditOrientador),
                       static_cast<QWidget*>(ui->ComboEditOrientadorBotao)})
        w->setEnabled(ui->RBOrientadorEsp->isChecked());
}

// Keeps the second date from falling before the first. Setting a text fires the other box's
// handler, but by then both dates are equal and nothing more changes, so the handlers do not loop.
void TFormEstatOrientacao::LigaDatas(QLineEdit* primeira, QLineEdit* segunda)
{
    // With 10/05 typed first and the second box blank or at 01/05, the second becomes 10/05.
    connect(primeira, &QLineEdit::textChanged, this, [primeira, segunda] {
        const std::optional<QDate> a = dataDe(primeira), b = dataDe(segunda);
        if (a && (!b || *b < *a))
            defineData(segunda, *a);
    });
    // A second date before the first is set back to it, and a blank first box takes the second's
    // value. Emptying a box fills nothing, so an open range is made by clearing one side
    // afterwards.
    connect(segunda, &QLineEdit::textChanged, this, [primeira, segunda] {
        const std::optional<QDate> a = dataDe(primeira), b = dataDe(segunda);
        if (!b)
            return;
        if (a && *b < *a)
            defineData(segunda, *a);
        else if (!a)
            defineData(primeira, *b);
    });
}

// The scope list is read again each time it drops down.
bool TFormEstatOrientacao::eventFilter(QObject* objeto, QEvent* evento)
{
    const auto* tecla =
        evento->type() == QEvent::KeyPress ? static_cast<const QKeyEvent*>(evento) : nullptr;
    // These gestures open a combo box: a mouse press, F4, or Alt with an up or down arrow. Plain
    // arrows only move the selection and trigger no read.
    const bool abre = evento->type() == QEvent::MouseButtonPress ||
                      (tecla && (tecla->key() == Qt::Key_F4 ||
                                 (tecla->modifiers() & Qt::AltModifier &&
                                  (tecla->key() == Qt::Key_Down || tecla->key() == Qt::Key_Up))));
    // The reload happens before the event is passed on, so the list that opens already shows the
    // new rows.
    if (abre && objeto == ui->ComboBoxEscopoCred)
        ui::reportErrors([this] { CarregaEscopos(); });
    return TFormSelecaoRelatorio::eventFilter(objeto, evento);
}

// Each scope keeps its code, so no name is looked up again.
void TFormEstatOrientacao::CarregaEscopos()
{
    const db::RowSet escopos = db::select(
        Conexao(), QStringLiteral("select CodEscopoCredenc, DenominacaEscopoCredenc from "
                                  "ESCOPOCREDENCIAMENTO EC order by CodEscopoCredenc"));
    QComboBox* lista = ui->ComboBoxEscopoCred;
    // The chosen code must be read before clear() drops it; the row number would be no use, since
    // the new rows may be placed differently.
    const QVariant escolhido = lista->currentData();
    const QSignalBlocker bloqueio(lista);
    lista->clear();
    for (int i = 0; i < escopos.size(); ++i)
        lista->addItem(escopos.text(i, QStringLiteral("DenominacaEscopoCredenc")),
                       escopos.value(i, QStringLiteral("CodEscopoCredenc")));
    // Filling an empty combo box can select its first row by itself, so the index is set even when
    // nothing was chosen. A scope gone from the table ends as -1, no choice.
    lista->setCurrentIndex(escolhido.isValid() ? lista->findData(escolhido) : -1);
}

void TFormEstatOrientacao::ComboEditProgramaButtonClick()
{
    // TabelaDireitos and CondicaoDireitos extend the statement and ParametrosDireitos supplies the
    // values that go with them, so the three must be kept or dropped together.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPrograma", "Selecione o Programa",
        {QStringLiteral("select distinct Upper(O.NomeOrgao) as NomeOrgao, O.CodOrgao"),
         QStringLiteral("from ADMINI.ORGAO O, ADMINI.ORGAOQORVA OU") + TabelaDireitos(),
         QStringLiteral("where O.CodOrgao = OU.CodOrgao and OU.TipoOrgao = 11") +
             CondicaoDireitos(QStringLiteral("O.CodOrgao")),
         QStringLiteral("order by NomeOrgao")},
        {Campo("NomeOrgao", "Nome do Programa")
             .tipo("VARCHAR(72)")
             .largura(400)
             .sql("O.NomeOrgao")
             .visivel()
             .consulta(),
         Campo("CodOrgao").tipo("INTEGER")});
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    // The checks look at the text and PegaSQLBasico at the code, so both are set together.
    d->Escolhe([this](db::DataSet& q) {
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        ui->ComboEditPrograma->setText(q.field(QStringLiteral("NomeOrgao")).asString().toUpper());
    });
}

// The union is wrapped as X so that the order and the search on X.NomePessoa cover both kinds of
// person. Column names come from the first half, so external names arrive as NomePessoa too. A
// person with two credentialings is listed twice.
localiza::DefinicaoLocaliza DefinicaoOrientadores()
{
    // University persons and external ones, each row one credentialing; the
    // kind tells which of the credentialing's persons to compare.
    return localiza::DefinicaoPesquisa(
        "Selecione o Orientador",
        {QStringLiteral("select X.NomePessoa, X.CodPessoa, X.CodSolCredenciamento, X.Externo "
                        "from ("),
         QStringLiteral("select P.NomePessoa, P.CodPessoa, C.CodSolCredenciamento, 'N' as Externo "
                        "from v_CREDENCIAMENTO C join ADMINI.v_PESSOA P on P.CodPessoa = "
                        "C.CodPessoa"),
         QStringLiteral("union select EX.NomePessoaExterna, EX.CodPessoaExterna, "
                        "C.CodSolCredenciamento, 'S' from v_CREDENCIAMENTO C join "
                        "PESSOAEXTERNAENSINO EX on EX.CodPessoaExterna = C.CodExaminadorExterno"),
         QStringLiteral(") X order by X.NomePessoa")},
        {Campo("CodPessoa", "Cartão").tipo("INTEGER").largura(80).sql("X.CodPessoa").visivel(),
         Campo("NomePessoa", "Nome do Orientador")
             .tipo("VARCHAR(72)")
             .largura(350)
             .sql("X.NomePessoa")
             .visivel()
             .consulta(),
         Campo("CodSolCredenciamento").tipo("INTEGER"), Campo("Externo").tipo("VARCHAR(1)")});
}

void TFormEstatOrientacao::ComboEditOrientadorButtonClick()
{
    auto d = localiza::CriaPesquisa(Conexao(), this, "LocalizaOrientador", DefinicaoOrientadores());
    // The three values describe the one row chosen and are needed together: the codes come from
    // different tables, so the number alone does not tell a university person from an external
    // one.
    d->Escolhe([this](db::DataSet& q) {
        m_orientador = q.field(QStringLiteral("CodPessoa")).asInteger();
        m_solicitacao = q.field(QStringLiteral("CodSolCredenciamento")).asInteger();
        m_orientadorExterno = q.field(QStringLiteral("Externo")).asString() == QLatin1String("S");
        ui->ComboEditOrientador->setText(
            q.field(QStringLiteral("NomePessoa")).asString().toUpper());
    });
}

void TFormEstatOrientacao::ComboEditTipoOrientacaoButtonClick()
{
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaTipoOrientacao", "Selecione o Tipo de Orientação",
        {QStringLiteral("select T.CodTipoOrientacao, T.DenominacaoOrientacao, "
                        "T.DescricaoOrientacao from TIPOORIENTACAO T order by "
                        "T.DenominacaoOrientacao")},
        {Campo("DenominacaoOrientacao", "Denominação da Orientação")
             .tipo("VARCHAR(72)")
             .largura(200)
             .sql("T.DenominacaoOrientacao")
             .visivel()
             .consulta(),
         Campo("DescricaoOrientacao", "Descrição da Orientação")
             .tipo("VARCHAR(255)")
             .largura(300)
             .sql("T.DescricaoOrientacao")
             .visivel(),
         Campo("CodTipoOrientacao").tipo("INTEGER")});
    d->Escolhe([this](db::DataSet& q) {
        m_tipo = q.field(QStringLiteral("CodTipoOrientacao")).asInteger();
        ui->ComboEditTipoOrientacao->setText(
            q.field(QStringLiteral("DenominacaoOrientacao")).asString().toUpper());
    });
}

// The page is turned first so that the control is visible when it gets the focus, and the message
// comes last.
void TFormEstatOrientacao::Avisa(int pagina, QWidget* controle, const QString& mensagem)
{
    ui->PageControl1->setCurrentIndex(pagina);
    frame::FocaControle(this, controle);
    ui::MessageService::instance().warning(mensagem);
}

// Checks only restrictions that are switched on. A period needs just one valid date, since periodo
// accepts a missing limit.
bool TFormEstatOrientacao::PassouConsistenciasGerais()
{
    const std::pair<bool, std::pair<QWidget*, QString>> checagens[] = {
        {ui->RBOrientadorData->isChecked() && !dataDe(ui->DtOrientador1) &&
             !dataDe(ui->DtOrientador2),
         {ui->DtOrientador1, QStringLiteral("Informe o Período")}},
        {ui->RBOrientadorEsp->isChecked() &&
             ui->ComboEditOrientador->text() == kSelecioneOrientador,
         {ui->ComboEditOrientador, QStringLiteral("Informe o Orientador")}},
        {ui->CBRestrEscopoCred->isChecked() && ui->ComboBoxEscopoCred->currentIndex() < 0,
         {ui->ComboBoxEscopoCred, QStringLiteral("Informe o Escopo de Credenciamento do docente")}},
        {ui->CBRestrPrograma->isChecked() && ui->ComboEditPrograma->text() == kSelecionePrograma,
         {ui->ComboEditPrograma, QStringLiteral("Informe o Programa do orientador")}},
        {ui->CBTipoOrientacao->isChecked() && ui->ComboEditTipoOrientacao->text() == kSelecioneTipo,
         {ui->ComboEditTipoOrientacao, QStringLiteral("Informe o Tipo de Orientação")}},
        {ui->CBRestrOrientacaoData->isChecked() && !dataDe(ui->DtOrientacao1) &&
             !dataDe(ui->DtOrientacao2),
         {ui->DtOrientacao1, QStringLiteral("Informe o Período")}}};
    // The first failure in table order is reported and ends the check, so one message appears at a
    // time.
    for (const auto& [falha, aviso] : checagens)
        if (falha) {
            Avisa(0, aviso.first, aviso.second);
            return false;
        }
    return true;
}

// The statistics are checked even when the restrictions have failed, so both messages can appear
// in one go. When both fail, the form is left on the statistics page.
bool TFormEstatOrientacao::PassouConsistenciasImpressao()
{
    const bool gerais = PassouConsistenciasGerais();
    QString mensagem;
    QWidget* controle = nullptr;
    if (!m_frame->ValidaEstatisticas(&mensagem, &controle)) {
        Avisa(1, controle, mensagem);
        return false;
    }
    return gerais;
}

// Answers the same statement whatever the sender or the level. The conditions below use the
// aliases C and ORI, which FromBasicoOrientacao has to provide.
SQLBasicoEstat TFormEstatOrientacao::PegaSQLBasico(QObject*, int)
{
    // The check has already shown its warning; throwing db::Abort leaves the caller without a
    // statement to run.
    if (!PassouConsistenciasGerais())
        throw db::Abort();
    const db::Dialect dialeto = db::Dialect::of(Conexao());
    SQLBasicoEstat b{
        SqlBasicoOrientacao(), WhereBasicoOrientacao(), FromBasicoOrientacao(), {}, {}};
    const QString fimDeLinha = QStringLiteral("\r\n");
    // A blank date shows blank between its brackets.
    auto intervalo = [](const QLineEdit* a, const QLineEdit* c) {
        const auto texto = [](const QLineEdit* e) { return dataDe(e) ? e->text() : QString(); };
        return QStringLiteral("[%1] a [%2]").arg(texto(a), texto(c));
    };
    if (ui->RBOrientadorData->isChecked()) {
        b.where =
            periodo(dialeto, b.where, QStringLiteral("C.DataInicio"), QStringLiteral("C.DataFim"),
                    dataDe(ui->DtOrientador1), dataDe(ui->DtOrientador2));
        b.restricoes += QStringLiteral("==> Apenas orientadores com credenciamento válido no "
                                       "período de ") +
                        intervalo(ui->DtOrientador1, ui->DtOrientador2) + fimDeLinha;
    }
    // Person and credentialing must both match, so the person's other credentialings are left out.
    // The kind decides the column: a university person is in CodPessoa, an external one in
    // CodExaminadorExterno.
    if (ui->RBOrientadorEsp->isChecked()) {
        b.where = junta(b.where, (m_orientadorExterno ? QStringLiteral(" C.CodExaminadorExterno = ")
                                                      : QStringLiteral(" C.CodPessoa = ")) +
                                     dialeto.quote(m_orientador));
        b.where = junta(b.where, QStringLiteral(" C.CodSolCredenciamento = ") +
                                     dialeto.quote(m_solicitacao));
        b.restricoes += QStringLiteral("==> Apenas o orientador ") +
                        ui->ComboEditOrientador->text() + fimDeLinha;
    }
    if (ui->CBRestrEscopoCred->isChecked()) {
        b.restricoes += QStringLiteral("==> Considerando apenas orientadores com ") +
                        ui->ComboBoxEscopoCred->currentText() + fimDeLinha;
        b.where = junta(b.where, QStringLiteral(" C.EscopoCredenciamento = ") +
                                     dialeto.quote(ui->ComboBoxEscopoCred->currentData()));
    }
    if (ui->CBRestrPrograma->isChecked()) {
        b.restricoes += QStringLiteral("==> Considerando apenas orientadores vinculados a ") +
                        ui->ComboEditPrograma->text() + fimDeLinha;
        b.where = junta(b.where, QStringLiteral(" C.CodOrgao = ") + dialeto.quote(m_orgao));
    }
    if (ui->CBTipoOrientacao->isChecked()) {
        b.restricoes += QStringLiteral("==> Considerando apenas orientações do tipo ") +
                        ui->ComboEditTipoOrientacao->text() + fimDeLinha;
        b.where =
            junta(b.where, QStringLiteral(" ORI.CodTipoOrientacao = ") + dialeto.quote(m_tipo));
    }
    // A supervision without an end date counts as still active, and one that overlaps the period
    // by a single day is included.
    if (ui->CBRestrOrientacaoData->isChecked()) {
        b.where = periodo(dialeto, b.where, QStringLiteral("ORI.DataInicio"),
                          QStringLiteral("ORI.DataFim"), dataDe(ui->DtOrientacao1),
                          dataDe(ui->DtOrientacao2));
        b.restricoes += QStringLiteral("==> Apenas orientandos ativos no período de ") +
                        intervalo(ui->DtOrientacao1, ui->DtOrientacao2) + fimDeLinha;
    }
    return b;
}

// Ownership of the report passes to Executa, so relatorio is empty afterwards. Title and
// statistics have to be set before that, while the report is still held here.
void TFormEstatOrientacao::Solicita(bool imprime)
{
    auto relatorio = std::make_unique<TQREstatistica>(Conexao());
    relatorio->DefineTituloRelatorio(QStringLiteral("Estatística de Orientação"));
    relatorio->CarregaEstatisticas(*m_frame);
    Executa(std::move(relatorio), imprime);
}

} // namespace reldocentes
