/*
 * Collects the criteria for the scholarships report and passes them to TQRBolsa in an OpcoesBolsa.
 * The search dialogs fill a text field and a code member together, and the clear buttons reset
 * both; 0 stands for no criterion. Rights are applied twice: when a dialog is opened, to limit
 * most of the lists, and again in Solicita, for the report itself. The period must be given with
 * both dates or with neither, which consiste checks.
 */
#include "bolsas/formrelbolsa.h"

#include "bolsas/dadosbolsas.h"
#include "frame/clausuladireitos.h"
#include "platform/ui/messages.h"
#include "ui_formrelbolsa.h"

namespace bolsas {

namespace {

const QString kAplicacaoRelBolsa = QStringLiteral("pg0249");

} // namespace

// Loads the widgets first, then connects search and clear buttons from two tables. A new criterion
// with a dialog needs a line in each table, a code member and a copy in Solicita.
TFormRelBolsa::TFormRelBolsa(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, kAplicacaoRelBolsa, false, parent),
      ui(std::make_unique<Ui::TFormRelBolsa>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormRelBolsa"));
    // Closing the form deletes it, so it has to live on the heap.
    setAttribute(Qt::WA_DeleteOnClose);
    const std::pair<QAbstractButton*, void (TFormRelBolsa::*)()> botoes[] = {
        {ui->EditProgramaPosBotao, &TFormRelBolsa::EditProgramaPosButtonClick},
        {ui->EditOrgaoFinanciadorBotao, &TFormRelBolsa::EditOrgaoFinanciadorButtonClick},
        {ui->EditProgramaFomentoBotao, &TFormRelBolsa::EditProgramaFomentoButtonClick},
        {ui->EditProgramaBolsaBotao, &TFormRelBolsa::EditProgramaBolsaButtonClick}};
    for (const auto& [botao, clique] : botoes)
        connect(botao, &QAbstractButton::clicked, this,
                [this, clique] { ui::reportErrors([this, clique] { (this->*clique)(); }); });
    // Field and code are cleared as a pair. If only the text were emptied, the report would still
    // be narrowed by a criterion the user no longer sees.
    const std::pair<QAbstractButton*, std::pair<QLineEdit*, qlonglong*>> limpa[] = {
        {ui->BitBtn1, {ui->EditProgramaPos, &m_orgaoPos}},
        {ui->BitBtn2, {ui->EditOrgaoFinanciador, &m_financiador}},
        {ui->BitBtn3, {ui->EditProgramaFomento, &m_fomento}},
        {ui->BitBtn4, {ui->EditProgramaBolsa, &m_programaBolsa}}};
    for (const auto& [botao, alvo] : limpa)
        connect(botao, &QAbstractButton::clicked, this, [alvo] {
            alvo.first->clear();
            *alvo.second = 0;
        });
    // "Imprime" prints what "Visualiza" shows.
    LigaBotoes(ui->Imprime, ui->Visualiza);
}

// Placed here because the Ui type is complete only in this source file.
TFormRelBolsa::~TFormRelBolsa() = default;

void TFormRelBolsa::EditProgramaPosButtonClick()
{
    UsoPesquisa d = DadosBolsas()->LocalizaBolsasOrgao(this);
    QString clausula;
    // A false result ends the click before the dialog opens. A true result with an empty clause
    // means there is nothing to restrict; "1=1" then takes its place, so the text becomes "1=1 and
    // exists (...)" and does not start with "and".
    if (!ClausulaDireitos(QStringLiteral("O.CodOrgao"), &clausula))
        return;
    // Only units that are graduate programs.
    d->StrRestricaoParaClausulaWhere =
        (clausula.isEmpty() ? QStringLiteral("1=1") : clausula) +
        QStringLiteral(
            " and exists (select * from PROGRAMAPG PPG where PPG.CodOrgao=OU.CodOrgao) ");
    CarregaSemEscopoTotal(*d);
    d->Escolhe([this](db::DataSet& q) {
        // The graduate program is identified by the code of its unit, not by CodPrograma.
        m_orgaoPos = q.field(QStringLiteral("CodOrgao")).asInteger();
        ui->EditProgramaPos->setText(q.field(QStringLiteral("NomeOrgao")).asString());
    });
}

// Opens the list of financing units just as DadosBolsas prepares it; this form adds no condition
// of its own.
void TFormRelBolsa::EditOrgaoFinanciadorButtonClick()
{
    UsoPesquisa d = DadosBolsas()->LocalizaBolsasOrgaoFinanciador(this);
    d->Escolhe([this](db::DataSet& q) {
        m_financiador = q.field(QStringLiteral("CodOrgao")).asInteger();
        ui->EditOrgaoFinanciador->setText(q.field(QStringLiteral("NomeOrgao")).asString());
    });
}

void TFormRelBolsa::EditProgramaFomentoButtonClick()
{
    UsoPesquisa d = DadosBolsas()->LocalizaBolsasProgramaFomento(this);
    // Limits the list by the unit that manages the funding program, the same column Solicita uses
    // for the report. When it returns false the dialog is not opened and the current choice stays.
    if (!RestringeDialogo(*d, QStringLiteral("PF.CodOrgaoGestor")))
        return;
    d->Escolhe([this](db::DataSet& q) {
        m_fomento = q.field(QStringLiteral("CodProgramaFomento")).asInteger();
        ui->EditProgramaFomento->setText(q.field(QStringLiteral("NomeProgramaFomento")).asString());
    });
}

// Offers scholarship programs. Without full scope, a program is listed only if it has a
// scholarship whose responsible unit the user has rights over.
void TFormRelBolsa::EditProgramaBolsaButtonClick()
{
    UsoPesquisa d = DadosBolsas()->LocalizaBolsasProgramaBolsa(this);
    localiza::TFiltro& direitos = d->FiltroPorNome(QStringLiteral("Direitos"));
    // Set to true or false on each click, so an earlier state of the filter has no effect.
    direitos.Active = !EscopoTotal();
    if (!EscopoTotal())
        direitos.setSQLFiltro(
            QStringLiteral("exists (select 1 from BOLSASNOVO.BOLSA BR where BR.CodProgramaBolsa = "
                           "PB.CodProgramaBolsa and %1)")
                .arg(frame::existeDireitoNoOrgao(QStringLiteral("BR.CodOrgaoResponsavel"),
                                                 QStringLiteral(":Aplicacao"),
                                                 QStringLiteral("DPGR"))));
    // The filter text contains :Aplicacao, so the rights parameters must be bound before Escolhe
    // is called.
    TDadosBolsas::Parametros(*d, ParametrosDireitos());
    d->Escolhe([this](db::DataSet& q) {
        m_programaBolsa = q.field(QStringLiteral("CodProgramaBolsa")).asInteger();
        ui->EditProgramaBolsa->setText(q.field(QStringLiteral("NomeProgramaBolsa")).asString());
    });
}

// Accepts both period dates or neither. With a start and no end it asks for the end, and the other
// way round; only presence is tested. The date in force is independent and may be used with or
// without a period.
bool TFormRelBolsa::consiste()
{
    const bool inicio = DataDaCaixa(ui->DataInicio).has_value();
    const bool fim = DataDaCaixa(ui->DataFim).has_value();
    if (inicio && !fim) {
        AvisaSemDados(QStringLiteral("Preencha uma data de fim!"));
        return false;
    }
    if (fim && !inicio) {
        AvisaSemDados(QStringLiteral("Preencha uma data de início!"));
        return false;
    }
    return true;
}

// Starts with the rights clause, so that nothing is built for a user who has no units. The clause
// is written straight into o.direitos, and the remaining criteria are copied from the members and
// date boxes.
void TFormRelBolsa::Solicita(bool imprime)
{
    OpcoesBolsa o;
    // A user without units for the report gets nothing, not every agency.
    if (!ClausulaDireitos(QStringLiteral("PF.CodOrgaoGestor"), &o.direitos))
        return;
    o.orgaoPos = m_orgaoPos;
    o.financiador = m_financiador;
    o.fomento = m_fomento;
    o.programaBolsa = m_programaBolsa;
    o.inicio = DataDaCaixa(ui->DataInicio);
    o.fim = DataDaCaixa(ui->DataFim);
    o.vigente = DataDaCaixa(ui->VigenteData);
    auto relatorio = std::make_unique<TQRBolsa>(Conexao());
    relatorio->CarregaLogotipoOrgao(-1);
    // Must be called before the std::move below, which leaves relatorio empty.
    const bool temDados = relatorio->InicializaRelatorio(o);
    ExecutaComDados(std::move(relatorio), temDados, imprime,
                    QStringLiteral("Pesquisa não retornou resultado!"));
}

} // namespace bolsas
