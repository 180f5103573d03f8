#include "relatorios/alunos/formrelalunoavulso.h"

#include "components/localiza/pesquisa.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "relatorios/alunos/qralunoavulso.h"
#include "ui_formrelalunoavulso.h"

#include <QCheckBox>

namespace relalunos {

namespace {

using localiza::Campo;

const QString kAplicacao = QStringLiteral("pg0250");

} // namespace

TFormRelAlunoEspecial::TFormRelAlunoEspecial(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, kAplicacao, true, parent),
      ui(std::make_unique<Ui::TFormRelAlunoEspecial>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormRelAlunoEspecial"));
    setAttribute(Qt::WA_DeleteOnClose);
    ui->PanelOrdenacao->setListaClassificacao(kClassificacaoAlunoEspecial);
    ui->PanelOrdenacao->setHintOrdem(QStringLiteral("Ordem do item"));
    ui->PanelOrdenacao->setHintTipoOrdenacao(QStringLiteral("Ordem Ascendente ou Descendente"));
    ui->PanelOrdenacao->setHintCampo(QStringLiteral("Nome do Item"));
    const std::pair<QAbstractButton*, void (TFormRelAlunoEspecial::*)()> botoes[] = {
        {ui->EditProgramaBotao, &TFormRelAlunoEspecial::EditProgramaButtonClick},
        {ui->EditAlunoBotao, &TFormRelAlunoEspecial::EditAlunoButtonClick},
        {ui->EditPeriodoBotao, &TFormRelAlunoEspecial::EditPeriodoButtonClick},
        {ui->EditSituacaoBotao, &TFormRelAlunoEspecial::EditSituacaoButtonClick}};
    for (const auto& [botao, clique] : botoes)
        connect(botao, &QAbstractButton::clicked, this,
                [this, clique] { ui::reportErrors([this, clique] { (this->*clique)(); }); });
    connect(ui->LimpaAluno, &QAbstractButton::clicked, this, [this] {
        ui->EditAluno->clear();
        m_pessoa = 0;
    });
    const std::tuple<QCheckBox*, QLineEdit*, QAbstractButton*, qlonglong*> caixas[] = {
        {ui->CBPeriodo, ui->EditPeriodo, ui->EditPeriodoBotao, &m_periodo},
        {ui->CBSituacao, ui->EditSituacao, ui->EditSituacaoBotao, &m_situacao}};
    for (const auto& [caixa, edit, botao, codigo] : caixas) {
        edit->setVisible(false);
        botao->setVisible(false);
        connect(caixa, &QCheckBox::toggled, this, [edit, botao, codigo](bool marcada) {
            edit->setVisible(marcada);
            botao->setVisible(marcada);
            edit->clear();
            *codigo = 0;
        });
    }
    LigaBotoes(ui->BitBtn2, ui->BitBtn1);
    // A user of one program has it chosen.
    const db::RowSet unica = UnidadeUnica(
        QStringLiteral("Select distinct Upper(O.NomeOrgao) as NomeOrgao, O.CodOrgao, "
                       "O.CodOrgaoHierarquicamSuperior, PPG.CodPrograma from ADMINI.ORGAO O, "
                       "PROGRAMAPG PPG") +
        TabelaDireitos() + QStringLiteral(" where PPG.CodOrgao = O.CodOrgao") +
        CondicaoDireitos(QStringLiteral("PPG.CodOrgao")) + QStringLiteral(" Order By NomeOrgao"));
    if (!unica.isEmpty()) {
        QFont fonte = ui->EditPrograma->font();
        fonte.setPointSize(8);
        ui->EditPrograma->setFont(fonte);
        ui->EditPrograma->setText(unica.text(0, QStringLiteral("NomeOrgao")));
        m_orgao = unica.integer(0, QStringLiteral("CodOrgao"));
    }
}

TFormRelAlunoEspecial::~TFormRelAlunoEspecial() = default;

void TFormRelAlunoEspecial::LimpaEscolhas()
{
    for (QLineEdit* e : {ui->EditAluno, ui->EditPeriodo, ui->EditSituacao})
        e->clear();
    m_pessoa = m_periodo = m_situacao = 0;
}

bool TFormRelAlunoEspecial::TemPrograma(const char* mensagem) const
{
    if (m_orgao != 0)
        return true;
    AvisaSemDados(QString::fromUtf8(mensagem));
    return false;
}

void TFormRelAlunoEspecial::EditProgramaButtonClick()
{
    LimpaEscolhas();
    localiza::DefinicaoLocaliza d = localiza::DefinicaoPesquisa(
        "Selecione o Programa",
        {QStringLiteral("Select distinct O.NomeOrgao, O.CodOrgao, O.SiglaOrgao, O.NomeConsulta, "
                        "O.CodOrgaoHierarquicamSuperior"),
         QStringLiteral("from ADMINI.ORGAO O, PROGRAMAPG PPG"),
         QStringLiteral("where PPG.CodOrgao = O.CodOrgao"), QStringLiteral("order by NomeOrgao")},
        {Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(400)
             .sql("O.NomeOrgao")
             .visivel()
             .consulta(),
         Campo("CodOrgao").tipo("INTEGER")});
    d.Filtros.append({.NomeFiltro = QStringLiteral("DireitosOrgao"),
                      .SQLFiltro = SqlFiltroDireitosOrgao(QStringLiteral("O.CodOrgao"))});
    auto dialogo = localiza::CriaPesquisa(Conexao(), this, "LocalizaPrograma", d);
    AtivaFiltroDireitos(*dialogo, QStringLiteral("DireitosOrgao"));
    dialogo->Escolhe([this](db::DataSet& q) {
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        ui->EditPrograma->setText(q.field(QStringLiteral("NomeOrgao")).asString());
    });
}

void TFormRelAlunoEspecial::EditAlunoButtonClick()
{
    if (!TemPrograma("Deve selecionar um Programa antes."))
        return;
    auto dialogo = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaAluno", "Selecione o Aluno",
        {QStringLiteral("select distinct A.CodPessoa, P.NomePessoa"),
         QStringLiteral("from ALUNODISCIPLINAPG A join ADMINI.v_PESSOA P on P.CodPessoa = "
                        "A.CodPessoa join HISTORICOMATRICULATURMAPG H on H.CodPessoa = "
                        "A.CodPessoa and H.NrSeqAlunoDisciplinaPG = A.NrSeqAlunoDisciplinaPG"),
         QStringLiteral("where A.CodTipoVinculo = '1' and A.CodOrgao = :CodOrgao"),
         QStringLiteral("order by NomePessoa")},
        {Campo("CodPessoa", "Cartão").tipo("INTEGER").largura(90).sql("A.CodPessoa").visivel(),
         Campo("NomePessoa", "Nome")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("P.NomePessoa")
             .visivel()
             .consulta()});
    localiza::ParametrosPesquisa(*dialogo, {{QStringLiteral("CodOrgao"), m_orgao}});
    dialogo->Escolhe([this](db::DataSet& q) {
        m_pessoa = q.field(QStringLiteral("CodPessoa")).asInteger();
        ui->EditAluno->setText(q.field(QStringLiteral("NomePessoa")).asString());
    });
}

void TFormRelAlunoEspecial::EditPeriodoButtonClick()
{
    if (!TemPrograma("Deve selecionar um programa antes."))
        return;
    // Only periods of the type of the program's current period.
    const QString tipo =
        db::selectValue(Conexao(),
                        QStringLiteral("select T.DenominacaoTipoPeriodo from TIPOPERIODO T join "
                                       "PERIODOLETIVO PL on T.CodTipoPeriodo = PL.CodTipoPeriodo "
                                       "join PROGRAMAPG P on PL.CodPeriodoLetivo = "
                                       "P.PeriodoLetivoPrograma where P.CodOrgao = :CodOrgao"),
                        {{QStringLiteral("CodOrgao"), m_orgao}})
            .toString();
    const QString periodo = QStringLiteral(
        "CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PL.OrdemPeriodo AS VARCHAR(4))");
    auto dialogo = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPeriodo", "Selecione o Período Letivo",
        {QStringLiteral("select distinct ") + periodo +
             QStringLiteral(" as PeriodoLetivo, TP.DenominacaoTipoPeriodo, PL.CodPeriodoLetivo, "
                            "PL.SiglaPeriodo"),
         QStringLiteral("from PERIODOLETIVO PL join TIPOPERIODO TP on PL.SiglaPeriodo = "
                        "TP.SiglaPeriodo"),
         QStringLiteral("where TP.DenominacaoTipoPeriodo = :Tipo"),
         QStringLiteral("order by CodPeriodoLetivo desc, SiglaPeriodo")},
        {Campo("PeriodoLetivo", "Periodo Letivo")
             .tipo("VARCHAR(9)")
             .largura(100)
             .sql(periodo)
             .visivel()
             .consulta(),
         Campo("DenominacaoTipoPeriodo", "Periodicidade")
             .tipo("VARCHAR(81)")
             .largura(200)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("CodPeriodoLetivo").tipo("INTEGER")});
    localiza::ParametrosPesquisa(*dialogo, {{QStringLiteral("Tipo"), tipo}});
    dialogo->Escolhe([this](db::DataSet& q) {
        m_periodo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        ui->EditPeriodo->setText(q.field(QStringLiteral("PeriodoLetivo")).asString() +
                                 QStringLiteral("  -  ") +
                                 q.field(QStringLiteral("DenominacaoTipoPeriodo")).asString());
    });
}

void TFormRelAlunoEspecial::EditSituacaoButtonClick()
{
    if (!TemPrograma("Deve selecionar um Programa antes."))
        return;
    auto dialogo = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaSituacao", "Selecione a Situação",
        {QStringLiteral("select TipoRelacao, DenominacaoTipoRelacao, IndicadorOcupaVaga from "
                        "TIPORELACAO")},
        {Campo("DenominacaoTipoRelacao", "Situação")
             .tipo("VARCHAR(72)")
             .largura(300)
             .visivel()
             .consulta(),
         Campo("TipoRelacao").tipo("INTEGER")});
    dialogo->Escolhe([this](db::DataSet& q) {
        m_situacao = q.field(QStringLiteral("TipoRelacao")).asInteger();
        ui->EditSituacao->setText(q.field(QStringLiteral("DenominacaoTipoRelacao")).asString());
    });
}

bool TFormRelAlunoEspecial::consiste()
{
    return TemPrograma("Precisa selecionar um programa.");
}

void TFormRelAlunoEspecial::Solicita(bool imprime)
{
    OpcoesAlunoEspecial o;
    o.orgao = m_orgao;
    o.pessoa = m_pessoa;
    o.periodo = m_periodo;
    o.situacao = m_situacao;
    o.programa = ui->EditPrograma->text();
    o.ordem = ui->PanelOrdenacao->ClausulaOrderBy();
    auto relatorio = std::make_unique<TQRAlunoEspecial>(Conexao());
    relatorio->CarregaLogotipoOrgao(int(m_orgao));
    relatorio->InicializaRelatorio(o);
    const bool temDados = !relatorio->Query1.isEmpty();
    ExecutaComDados(std::move(relatorio), temDados, imprime,
                    QStringLiteral("Não há dados para esta consulta!"));
}

} // namespace relalunos
