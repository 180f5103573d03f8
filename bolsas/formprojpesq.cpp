#include "bolsas/formprojpesq.h"

#include "bolsas/comunsbolsas.h"
#include "bolsas/conversoes.h"
#include "bolsas/dadosprojeto.h"
#include "bolsas/formincluipesquisadorexterno.h"
#include "bolsas/formlocaliza.h"
#include "components/localiza/pesquisa.h"
#include "cursos/aberturapesquisa.h"
#include "cursos/colunasgrade.h"
#include "frame/dados.h"
#include "frame/dadoslocaliza.h"
#include "frame/formlocareaconhec.h"
#include "frame/formprincipal.h"
#include "platform/db/dataset.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/util/validationerror.h"
#include "ui_formprojpesq.h"

#include <QHeaderView>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace bolsas {

namespace {

const QString kPrefixoProjPesq = QStringLiteral("Projeto de Pesquisa: ");

const QList<ui::DBRadioGroup::Item> kFormas = {
    {QStringLiteral("Coordenador"), QStringLiteral("C")},
    {QStringLiteral("Pesquisador"), QStringLiteral("P")},
    {u8("Técnico"), QStringLiteral("T")},
    {QStringLiteral("Aluno de doutorado"), QStringLiteral("D")},
    {QStringLiteral("Aluno de mestrado"), QStringLiteral("M")},
    {u8("Aluno de graduação"), QStringLiteral("G")},
    {QStringLiteral("Outra"), QStringLiteral("X")}};

QString forma(db::DataSet& q)
{
    return q.isActive() && !q.isEmpty() ? q.field(QStringLiteral("FormaParticipacao")).asString()
                                        : QString();
}

} // namespace

localiza::DefinicaoLocaliza DefinicaoLocalizaPesquisadorExterno()
{
    using localiza::Campo;
    localiza::DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione o Pesquisador Externo");
    d.SQL = {QStringLiteral("SELECT DISTINCT PE.NomePesquisador, O.NomeOrgao, O.CodOrgao"),
             QStringLiteral("FROM PESQUISADOREXTERNO PE, ADMINI.ORGAO O"),
             QStringLiteral("WHERE PE.CodOrgao = O.CodOrgao AND PE.CodProjeto <> :Projeto")};
    // A researcher recorded in no project yet is entered with Novo.
    d.Opcoes |= localiza::olBotaoNovo;
    d.CamposDeConsulta = {
        Campo("NomePesquisador", "Nome")
            .tipo("VARCHAR(72)")
            .largura(300)
            .sql("PE.NomePesquisador")
            .visivel()
            .consulta()
            .maiusculo()
            .atual(),
        Campo("NomeOrgao", "Instituição")
            .tipo("VARCHAR(72)")
            .largura(300)
            .sql("O.NomeOrgao")
            .visivel(),
        Campo("CodOrgao").tipo("INTEGER").sql("O.CodOrgao"),
    };
    return d;
}

TFormProjPesq::TFormProjPesq(const frame::Contexto& contexto, QWidget* parent)
    : TFormCadastroMestreDetalhe(contexto, parent), ui(std::make_unique<Ui::TFormProjPesq>()),
      m_dados(DadosProjeto())
{
    if (!m_dados)
        throw util::ValidationError(QStringLiteral("O módulo de dados não foi criado."));
    setObjectName(QStringLiteral("FormProjPesq"));
    setWindowTitle(kPrefixoProjPesq);

    // The project's pages take the place of the ancestor's two.
    auto* campos = new QWidget;
    ui->setupUi(campos);
    AdotaAbas(ui->Abas);
    delete campos;

    criaFontes();
    ligaControles();

    DataSetMestre = &m_dados->QueryProjetoPesq;
    SetDataSetAtivo(&m_dados->QueryProjetoPesq);
    SetIDENTIFICACAO(QStringLiteral("pg0122"));
    declaraAbas();
    FormCreate();
}

TFormProjPesq::~TFormProjPesq() = default;

void TFormProjPesq::criaFontes()
{
    TDadosProjeto& d = *m_dados;
    const auto fonte = [this](db::DataSet& ds, const char* nome) {
        return FonteDaJanela(ds, nome, this);
    };
    DataSourceProjetoPesq = fonte(d.QueryProjetoPesq, "DataSourceProjetoPesq");
    DataSourceAtivPesqProjeto = fonte(d.QueryAtivPesqProjeto, "DataSourceAtivPesqProjeto");
    DataSourcePesquisadorExterno =
        fonte(d.QueryPesquisadorExternoProjeto, "DataSourcePesquisadorExterno");
    DataSourceApoioExterno = fonte(d.QueryApoioExternoProjeto, "DataSourceApoioExterno");
    DataSourcePCProjeto = fonte(d.QueryPCProjeto, "DataSourcePCProjeto");
    DataSourceURL = fonte(d.QueryURL, "DataSourceURL");
    DataSourceAvaliacoes = fonte(d.QueryAvaliacoes, "DataSourceAvaliacoes");
}

void TFormProjPesq::declaraAbas()
{
    TDadosProjeto& d = *m_dados;
    const auto navegando = [] { return EstadoForm::Navegando; };
    DeclaraAbas(
        APageControl(),
        {{.pagina = ui->pg0122,
          .dataSet = &d.QueryProjetoPesq,
          .codigo = QStringLiteral("pg0122"),
          .emEdicao = {ui->BotaoArea, ui->BotaoLinha, ui->GroupSubprojeto},
          .emInclusao = {ui->BotaoCoordenador}},
         {.pagina = ui->pg0123, .dataSet = &d.QueryProjetoPesq, .codigo = QStringLiteral("pg0123")},
         {.pagina = ui->pg0124,
          .dataSet = &d.QueryAtivPesqProjeto,
          .codigo = QStringLiteral("pg0124"),
          .emEdicao = {ui->EditFimParticipante},
          .emInclusao = {ui->BotaoParticipante, ui->BotaoAtividade, ui->EditInicioParticipante,
                         ui->RadioForma},
          .navegando = {ui->GridEquipe}},
         {.pagina = ui->pg0125,
          .dataSet = &d.QueryPesquisadorExternoProjeto,
          .codigo = QStringLiteral("pg0125"),
          .emEdicao = {ui->BotaoPesquisador, ui->EditInicioExterno, ui->EditFimExterno,
                       ui->RadioFormaExterna},
          .navegando = {ui->GridExterna}},
         {.pagina = ui->pg0126,
          .dataSet = &d.QueryApoioExternoProjeto,
          .codigo = QStringLiteral("pg0126"),
          .estado = navegando},
         {.pagina = ui->pg0128,
          .dataSet = &d.QueryPCProjeto,
          .codigo = QStringLiteral("pg0128"),
          .navegando = {ui->GridPalavras}},
         {.pagina = ui->pg0129, .dataSet = &d.QueryProjetoPesq, .codigo = QStringLiteral("pg0129")},
         {.pagina = ui->pg0130,
          .dataSet = &d.QueryURL,
          .codigo = QStringLiteral("pg0130"),
          .emEdicao = {ui->EditURL},
          .navegando = {ui->GridURL}},
         {.pagina = ui->pg0203,
          .dataSet = &d.QueryAvaliacoes,
          .codigo = QStringLiteral("pg0203"),
          .estado = navegando}},
        u8("Você não pode trocar de aba em modo de Edição!"));
}

void TFormProjPesq::ligaControles()
{
    ui::bindControls(*this);
    ui->RadioSituacao->setItems({{QStringLiteral("Em andamento"), QStringLiteral("0")},
                                 {QStringLiteral("Desativado"), QStringLiteral("1")},
                                 {u8("Concluído"), QStringLiteral("2")},
                                 {QStringLiteral("Em fase de anteprojeto"), QStringLiteral("3")}},
                                2);
    ui->RadioForma->setItems(kFormas, 4);
    ui->RadioFormaExterna->setItems(kFormas, 4);
    ui->GridEquipe->setDataSource(DataSourceAtivPesqProjeto);
    ui->GridExterna->setDataSource(DataSourcePesquisadorExterno);
    ui->GridApoio->setDataSource(DataSourceApoioExterno);
    ui->GridPalavras->setDataSource(DataSourcePCProjeto);
    ui->GridURL->setDataSource(DataSourceURL);
    ui->GridAvaliacoes->setDataSource(DataSourceAvaliacoes);
    ui->EditAtividadeExterna->setDataSource(DataSourcePesquisadorExterno);

    // The caption follows the title as it is typed.
    connect(ui->EditTitulo, &QLineEdit::textChanged, this,
            [this](const QString& titulo) { setWindowTitle(kPrefixoProjPesq + titulo); });
    // Keywords are kept in capitals.
    connect(ui->EditPalavra, &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (texto == texto.toUpper())
            return;
        const int cursor = ui->EditPalavra->cursorPosition();
        ui->EditPalavra->setText(texto.toUpper());
        ui->EditPalavra->setCursorPosition(cursor);
    });
    // A click on the situation starts the change of a project shown.
    for (int i = 0; i < 4; ++i)
        connect(ui->RadioSituacao->button(i), &QAbstractButton::pressed, this, [this] {
            ui::reportErrors([this] {
                if (!emEdicao(&m_dados->QueryProjetoPesq) && direitos().alterar)
                    Alteracao();
            });
        });
    connect(DataSourceProjetoPesq, &ui::DataSource::recordChanged, this, [this] {
        mostraVinculo();
        mostraSituacao();
        mostraProjetoPai();
    });
    connect(DataSourceProjetoPesq, &ui::DataSource::fieldChanged, this, [this] {
        mostraVinculo();
        mostraSituacao();
    });
    // The activity shown follows the form of participation.
    connect(DataSourceAtivPesqProjeto, &ui::DataSource::recordChanged, this,
            [this] { mostraAtividade(); });
    connect(DataSourceAtivPesqProjeto, &ui::DataSource::fieldChanged, this,
            [this] { mostraAtividade(); });
    connect(DataSourcePesquisadorExterno, &ui::DataSource::recordChanged, this,
            [this] { mostraAtividadeExterna(); });
    connect(DataSourcePesquisadorExterno, &ui::DataSource::fieldChanged, this,
            [this] { mostraAtividadeExterna(); });
    connect(DataSourcePesquisadorExterno, &ui::DataSource::stateChanged, this,
            [this] { mostraAtividadeExterna(); });

    ui::onClick(ui->BotaoArea, this, &TFormProjPesq::BotaoAreaClick);
    ui::onClick(ui->BotaoLinha, this, &TFormProjPesq::BotaoLinhaClick);
    ui::onClick(ui->BotaoProjetoPai, this, &TFormProjPesq::BotaoProjetoPaiClick);
    ui::onClick(ui->BotaoCoordenador, this, &TFormProjPesq::BotaoCoordenadorClick);
    ui::onClick(ui->BotaoParticipante, this, &TFormProjPesq::BotaoParticipanteClick);
    ui::onClick(ui->BotaoAtividade, this, &TFormProjPesq::BotaoAtividadeClick);
    ui::onClick(ui->BotaoPesquisador, this, &TFormProjPesq::BotaoPesquisadorClick);
    ui::onClick(ui->BotaoAtividadeExterna, this, &TFormProjPesq::BotaoAtividadeExternaClick);
    ui::onClick(ui->BotaoURL, this, &TFormProjPesq::BotaoURLClick);
    connect(ui->RadioNaoSubprojeto, &QRadioButton::clicked, this,
            [this] { ui::reportErrors([this] { subprojetoClicado(false); }); });
    connect(ui->RadioSimSubprojeto, &QRadioButton::clicked, this,
            [this] { ui::reportErrors([this] { subprojetoClicado(true); }); });

    const QSqlDatabase base = Conexao();
    m_localiza = std::make_unique<frame::TDadosLocaliza>(base);
    m_localizaLinha = localiza::CriaPesquisa(
        base, this, "LocalizaBDLinha", "Selecione a Linha de Pesquisa",
        {QStringLiteral("SELECT L.NomeLinhaPesquisa, L.CodLinha"),
         QStringLiteral("FROM LINHAPESQUISA L JOIN PROGRAMAPG P ON (P.CodPrograma = "
                        "L.CodPrograma)"),
         QStringLiteral("WHERE P.CodPrograma = :CodPrograma AND L.IndicadorVinculoLinha = 'C'")},
        {localiza::Campo("NomeLinhaPesquisa", "Linha de Pesquisa")
             .tipo("VARCHAR(200)")
             .largura(400)
             .sql("L.NomeLinhaPesquisa")
             .visivel()
             .consulta(),
         localiza::Campo("CodLinha").tipo("INTEGER").sql("L.CodLinha")});
    m_localizaProjeto = localiza::CriaPesquisa(
        base, this, "LocalizaBDProjeto", "Selecione o Projeto de Pesquisa",
        {QStringLiteral("SELECT P.TituloProjeto, P.CodProjeto"),
         QStringLiteral("FROM PROJETOPESQUISA P INNER JOIN LINHAPESQUISA L ON (L.CodLinha = "
                        "P.CodLinha)"),
         QStringLiteral("WHERE L.IndicadorVinculoLinha = 'C' AND P.CodProjeto <> :CodProjeto")},
        {localiza::Campo("TituloProjeto", "Projeto de Pesquisa")
             .tipo("VARCHAR(200)")
             .largura(400)
             .sql("P.TituloProjeto")
             .visivel()
             .consulta(),
         localiza::Campo("CodProjeto").tipo("INTEGER").sql("P.CodProjeto")});
    m_localizaPesquisadorExterno = localiza::CriaPesquisa(base, this, "LocalizaPesquisadorExterno",
                                                          DefinicaoLocalizaPesquisadorExterno());
    m_localizaAtividade =
        localiza::CriaPesquisa(base, this, "LocalizaAtividade", "Selecione a Atividade",
                               {QStringLiteral("SELECT NomeAtividadeTecnica NomeAtividade, "
                                               "CodAtividadeTecnica Codigo"),
                                QStringLiteral("FROM ATIVIDADETECNICA")},
                               {localiza::Campo("NomeAtividade", "Atividade")
                                    .tipo("VARCHAR(60)")
                                    .largura(300)
                                    .visivel()
                                    .consulta(),
                                localiza::Campo("Codigo").tipo("VARCHAR(10)")});
}

QWidget* TFormProjPesq::aba() const
{
    return APageControl()->currentWidget();
}

void TFormProjPesq::mostraColunas()
{
    cursos::MostraColunas(ui->GridEquipe, {{"Participacao", "Participação"},
                                           {"NomePessoa", "Nome"},
                                           {"DataInicio", "Início"},
                                           {"DataFim", "Fim"}});
    cursos::MostraColunas(ui->GridExterna, {{"Participacao", "Participação"},
                                            {"NomePesquisador", "Nome"},
                                            {"DataInicio", "Início"},
                                            {"DataFim", "Fim"}});
    cursos::MostraColunas(ui->GridApoio, {{"NomeOrgao", "Instituição"}, {"SiglaOrgao", "Sigla"}});
    cursos::MostraColunas(ui->GridPalavras, {{"PalavraChave", "Palavra-Chave"}});
    cursos::MostraColunas(ui->GridURL, {{"URLProjeto", "URL"}});
    cursos::MostraColunas(ui->GridAvaliacoes, {{"NomeComissao", "Nome Comissão"},
                                               {"SituacaoProjeto", "Situação Projeto"}});
    // Dates and names whole; the last column takes the rest of the width.
    for (ui::DBGrid* g : {ui->GridEquipe, ui->GridExterna, ui->GridApoio, ui->GridPalavras,
                          ui->GridURL, ui->GridAvaliacoes}) {
        g->resizeColumnsToContents();
        g->horizontalHeader()->setStretchLastSection(true);
    }
}

void TFormProjPesq::Abre(const cursos::AberturaProjeto& abertura)
{
    TDadosProjeto& d = *m_dados;
    // A window already in use keeps what is being typed.
    if (IncluindoMestre() || TemPendencias(this))
        return;
    SetModoAbertura(abertura.ModoAbertura);
    SetCodOrgao(abertura.CodOrgao);
    SetCodPrograma(abertura.CodPrograma);
    m_aoFechar = abertura.AoFechar;
    d.QueryProjetoPesq.setParam(QStringLiteral("CodProjeto"),
                                abertura.ModoAbertura == 1 ? qlonglong(-1) : abertura.CodProjeto);
    d.AbreProjetoPesquisa();
    mostraColunas();
    MostraPagina(ui->pg0122);
    if (abertura.ModoAbertura != 1)
        return;
    if (!direitos().novo)
        return;
    Inclusao();
    if (abertura.CodLinha) {
        d.QueryProjetoPesq.field(QStringLiteral("CodLinha")).setValue(*abertura.CodLinha);
        d.QueryProjetoPesq.field(QStringLiteral("NomeLinhaPesquisa"))
            .setValue(abertura.NomeLinhaPesquisa);
        mostraVinculo();
    }
}

void TFormProjPesq::reabre()
{
    m_dados->AbreProjetoPesquisa();
    mostraColunas();
    MostraParte();
}

bool TFormProjPesq::PodeTrocarDeAba(QString& recusa) const
{
    // A new project is saved on its own pages before any other is shown.
    if (IncluindoMestre() && DataSetAtivo() == DataSetMestre) {
        recusa = u8("É preciso salvar o novo Projeto de Pesquisa antes de continuar!");
        return false;
    }
    return TFormCadastroMestreDetalhe::PodeTrocarDeAba(recusa);
}

void TFormProjPesq::AlteraEstadoForm(EstadoForm estado)
{
    if (!ui || !m_dados)
        return;
    TFormCadastroMestreDetalhe::AlteraEstadoForm(estado);
    QWidget* pagina = aba();
    const bool navega = estado == EstadoForm::Navegando;
    const Direitos& dir = direitos();
    const bool identificacao = pagina == ui->pg0122;
    // The coordinator is chosen only for a new project.
    ui->LabelCoordenador->setVisible(identificacao && IncluindoMestre());
    ui->EditCoordenador->setVisible(identificacao && IncluindoMestre());
    ui->BotaoCoordenador->setVisible(identificacao && IncluindoMestre());
    ui->PanelPalavra->setVisible(pagina == ui->pg0128 && !navega);
    mostraProjetoPai();
    if (navega) {
        if (pagina == ui->pg0123 || pagina == ui->pg0129)
            Estado_dos_Botoes(
                {.alterar = frame::liga(dir.alterar), .excluir = frame::liga(dir.excluir)});
        else if (pagina == ui->pg0203)
            Estado_dos_Botoes({});
        return;
    }
    if (pagina == ui->pg0126) // institutions are stored at once
        return;
    if (identificacao)
        ui->EditTitulo->setFocus();
    else if (pagina == ui->pg0124)
        (estado == EstadoForm::Inclusao ? static_cast<QWidget*>(ui->BotaoParticipante)
                                        : ui->EditFimParticipante)
            ->setFocus();
    else if (pagina == ui->pg0128)
        ui->EditPalavra->setFocus();
}

// --- identification

void TFormProjPesq::mostraVinculo()
{
    db::DataSet& p = m_dados->QueryProjetoPesq;
    if (!p.isActive() || p.isEmpty()) {
        ui->LabelVinculo->clear();
        return;
    }
    const QString vinculo = p.field(QStringLiteral("IndicadorVinculoProjeto")).asString();
    const QString linha = p.field(QStringLiteral("NomeLinhaPesquisa")).asString();
    if (vinculo == QLatin1String("I"))
        ui->LabelVinculo->setText(linha.isEmpty()
                                      ? QStringLiteral("isolado")
                                      : u8("isolado com linha temática ") +
                                            p.field(QStringLiteral("LinhaTematica")).asString());
    else if (vinculo == QLatin1String("L"))
        ui->LabelVinculo->setText(QStringLiteral("da linha de pesquisa ") + linha);
    else
        ui->LabelVinculo->clear();
}

void TFormProjPesq::mostraSituacao()
{
    db::DataSet& p = m_dados->QueryProjetoPesq;
    const bool desativado = p.isActive() && !p.isEmpty() &&
                            !p.field(QStringLiteral("SitProjetoPesquisa")).isNull() &&
                            p.field(QStringLiteral("SitProjetoPesquisa")).asInteger() == 1;
    ui->GroupDesativacao->setVisible(desativado);
}

void TFormProjPesq::mostraProjetoPai()
{
    db::DataSet& p = m_dados->QueryProjetoPesq;
    const bool tem = p.isActive() && !p.isEmpty();
    const QVariant pai = tem ? p.field(QStringLiteral("CodProjetoPai")).value() : QVariant();
    const bool sim = !pai.isNull() && pai.isValid();
    QSignalBlocker b1(ui->RadioSimSubprojeto);
    QSignalBlocker b2(ui->RadioNaoSubprojeto);
    ui->RadioSimSubprojeto->setChecked(sim);
    ui->RadioNaoSubprojeto->setChecked(tem && !sim);
    ui->EditProjetoPai->setText(
        sim ? db::selectValue(Conexao(),
                              QStringLiteral("SELECT TituloProjeto FROM PROJETOPESQUISA WHERE "
                                             "CodProjeto = :P"),
                              {{QStringLiteral("P"), pai}})
                  .toString()
            : QString());
    const bool editando = emEdicao(&p);
    ui->EditProjetoPai->setVisible(sim || (editando && ui->RadioSimSubprojeto->isChecked()));
    ui->BotaoProjetoPai->setVisible(editando && ui->RadioSimSubprojeto->isChecked());
}

void TFormProjPesq::subprojetoClicado(bool sim)
{
    db::DataSet& p = m_dados->QueryProjetoPesq;
    if (!emEdicao(&p))
        return;
    if (!sim)
        p.field(QStringLiteral("CodProjetoPai")).setValue(QVariant());
    ui->EditProjetoPai->setVisible(sim);
    ui->BotaoProjetoPai->setVisible(sim);
    if (!sim)
        ui->EditProjetoPai->clear();
}

void TFormProjPesq::BotaoAreaClick()
{
    db::DataSet& p = m_dados->QueryProjetoPesq;
    if (!emEdicao(&p))
        return;
    frame::TFormLocAreaConhec picker(this, Conexao());
    picker.Inicializa(3);
    if (ui::DialogRunner::instance().run(picker) != QDialog::Accepted)
        return;
    p.field(QStringLiteral("CodAreaConhecimento")).setValue(picker.CodAreaEscolhida);
    p.field(QStringLiteral("NomeAreaConhecimento")).setValue(picker.NomeAreaEscolhida);
}

void TFormProjPesq::BotaoLinhaClick()
{
    db::DataSet& p = m_dados->QueryProjetoPesq;
    if (!emEdicao(&p))
        return;
    localiza::ParametrosPesquisa(*m_localizaLinha,
                                 {{QStringLiteral("CodPrograma"), m_codPrograma}});
    m_localizaLinha->Escolhe([&p](db::DataSet& linha) {
        p.field(QStringLiteral("IndicadorVinculoProjeto")).setValue(QStringLiteral("L"));
        p.field(QStringLiteral("CodLinha"))
            .setValue(linha.field(QStringLiteral("CodLinha")).value());
        p.field(QStringLiteral("NomeLinhaPesquisa"))
            .setValue(linha.field(QStringLiteral("NomeLinhaPesquisa")).value());
    });
}

void TFormProjPesq::BotaoProjetoPaiClick()
{
    db::DataSet& p = m_dados->QueryProjetoPesq;
    if (!emEdicao(&p))
        return;
    const db::Field codigo = p.field(QStringLiteral("CodProjeto"));
    localiza::ParametrosPesquisa(
        *m_localizaProjeto,
        {{QStringLiteral("CodProjeto"), codigo.isNull() ? qlonglong(-1) : codigo.asInteger()}});
    // The projects of the units the user may manage.
    QString direitos;
    if (!usuario().Gerencia && frame::Dados() &&
        !frame::Dados()->FiltroDireitosOrgao(&direitos, QStringLiteral("P.LocalOrigem"),
                                             QStringLiteral("pg0122"), false))
        direitos = QStringLiteral("1 = 0"); // no unit of the application: none
    m_localizaProjeto->StrRestricaoParaClausulaWhere = direitos;
    m_localizaProjeto->Escolhe([&](db::DataSet& pai) {
        p.field(QStringLiteral("CodProjetoPai"))
            .setValue(pai.field(QStringLiteral("CodProjeto")).value());
        ui->EditProjetoPai->setText(pai.field(QStringLiteral("TituloProjeto")).asString());
    });
}

bool TFormProjPesq::escolhe(const QString& titulo, const QString& sql, QVariant& nome,
                            QVariant& codigo)
{
    return EscolheNoLocaliza(this, Conexao(), titulo, sql, {}, nome, codigo);
}

void TFormProjPesq::BotaoCoordenadorClick()
{
    TDadosProjeto& d = *m_dados;
    db::DataSet& p = d.QueryProjetoPesq;
    db::DataSet& equipe = d.QueryAtivPesqProjeto;
    // The project's rules run and its code is given before its team starts.
    ConfirmaEdicaoCorrente();
    if (p.state() == db::DataSetState::Insert)
        p.post();
    QVariant nome, codigo;
    if (!escolhe(QStringLiteral("Selecione o Coordenador do Projeto"),
                 QStringLiteral("SELECT NomePessoa, CodPessoa FROM ADMINI.v_PESSOA "), nome,
                 codigo))
        return;
    if (equipe.state() != db::DataSetState::Insert)
        equipe.append();
    equipe.field(QStringLiteral("CodPessoa")).setValue(codigo);
    equipe.field(QStringLiteral("NomePessoa")).setValue(nome);
    equipe.field(QStringLiteral("DataInicio"))
        .setValue(p.field(QStringLiteral("DataInicio")).value());
    if (!p.field(QStringLiteral("DataFim")).isNull())
        equipe.field(QStringLiteral("DataFim"))
            .setValue(p.field(QStringLiteral("DataFim")).value());
    equipe.field(QStringLiteral("FormaParticipacao")).setValue(QStringLiteral("C"));
    ui->EditCoordenador->setText(nome.toString());
    // The project's fields stay open to the user until the save.
    if (!emEdicao(&p))
        p.edit();
}

// --- the teams

void TFormProjPesq::BotaoParticipanteClick()
{
    db::DataSet& equipe = m_dados->QueryAtivPesqProjeto;
    if (!emEdicao(&equipe))
        return;
    QVariant nome, codigo;
    if (!escolhe(QStringLiteral("Selecione a Pessoa"),
                 QStringLiteral("SELECT NomeConsulta NomePessoa, CodPessoa FROM ADMINI.v_PESSOA"),
                 nome, codigo))
        return;
    equipe.field(QStringLiteral("CodPessoa")).setValue(codigo);
    equipe.field(QStringLiteral("NomePessoa")).setValue(nome);
}

void TFormProjPesq::BotaoAtividadeClick()
{
    db::DataSet& equipe = m_dados->QueryAtivPesqProjeto;
    if (!emEdicao(&equipe))
        return;
    const QString f = forma(equipe);
    QVariant nome, codigo;
    if (f == QLatin1String("T")) {
        if (escolhe(u8("Selecione a Atividade Técnica"),
                    QStringLiteral("SELECT NomeAtividadeTecnica, CodAtividadeTecnica FROM "
                                   "ATIVIDADETECNICA ORDER BY Upper(NomeAtividadeTecnica)"),
                    nome, codigo)) {
            equipe.field(QStringLiteral("CodAtividadeTecnica")).setValue(codigo);
            equipe.field(QStringLiteral("NomeAtividadeTecnica")).setValue(nome);
        }
    } else if (f == QLatin1String("X")) {
        if (escolhe(QStringLiteral("Selecione a Atividade "),
                    QStringLiteral("SELECT NomeOutraAtividade, CodOutraAtividade FROM "
                                   "OUTRASATIVIDADES ORDER BY Upper(NomeOutraAtividade)"),
                    nome, codigo)) {
            equipe.field(QStringLiteral("CodOutraAtividade")).setValue(codigo);
            equipe.field(QStringLiteral("NomeOutraAtividade")).setValue(nome);
        }
    }
}

void TFormProjPesq::mostraAtividade()
{
    const QString f = forma(m_dados->QueryAtivPesqProjeto);
    ui->EditAtividadeTecnica->setVisible(f == QLatin1String("T"));
    ui->EditOutraAtividade->setVisible(f == QLatin1String("X"));
}

void TFormProjPesq::mostraAtividadeExterna()
{
    db::DataSet& externa = m_dados->QueryPesquisadorExternoProjeto;
    const QString f = forma(externa);
    const bool tecnica = f == QLatin1String("T");
    const bool outra = f == QLatin1String("X");
    const QString campo =
        outra ? QStringLiteral("NomeOutraAtividade") : QStringLiteral("NomeAtividadeTecnica");
    if (ui->EditAtividadeExterna->dataField() != campo)
        ui->EditAtividadeExterna->setDataField(campo);
    const bool edita = emEdicao(&externa) && (tecnica || outra);
    ui->EditAtividadeExterna->setEnabled(edita);
    ui->BotaoAtividadeExterna->setEnabled(edita);
}

void TFormProjPesq::BotaoPesquisadorClick()
{
    TDadosProjeto& d = *m_dados;
    db::DataSet& externa = d.QueryPesquisadorExternoProjeto;
    if (!emEdicao(&externa)) {
        ui::msg().plain(u8("Você não está em modo de edição."));
        return;
    }
    localiza::TLocalizaBDDialog& l = *m_localizaPesquisadorExterno;
    localiza::ParametrosPesquisa(
        l, {{QStringLiteral("Projeto"),
             d.QueryProjetoPesq.field(QStringLiteral("CodProjeto")).value()}});
    bool novo = false;
    l.Escolhe([&](db::DataSet& escolhido) {
        novo = l.NovoClicado();
        if (novo)
            return;
        for (const char* campo : {"NomePesquisador", "CodOrgao", "NomeOrgao"})
            externa.field(QLatin1String(campo))
                .setValue(escolhido.field(QLatin1String(campo)).value());
    });
    if (!novo)
        return;
    TFormIncluiPesquisadorExterno inclui(*m_localiza, this);
    if (ui::DialogRunner::instance().run(inclui) != QDialog::Accepted)
        return;
    externa.field(QStringLiteral("NomePesquisador")).setValue(inclui.NomePesquisador());
    externa.field(QStringLiteral("NomeOrgao")).setValue(inclui.NomeOrgao());
    externa.field(QStringLiteral("CodOrgao")).setValue(inclui.CodOrgao());
}

void TFormProjPesq::BotaoAtividadeExternaClick()
{
    db::DataSet& externa = m_dados->QueryPesquisadorExternoProjeto;
    if (!emEdicao(&externa)) {
        ui::msg().plain(u8("Você não está em modo de edição."));
        return;
    }
    const QString f = forma(externa);
    const bool tecnica = f == QLatin1String("T");
    if (!tecnica && f != QLatin1String("X"))
        return;
    localiza::TLocalizaBDDialog& l = *m_localizaAtividade;
    l.SQL = tecnica ? QStringList{QStringLiteral("SELECT NomeAtividadeTecnica NomeAtividade, "
                                                 "CodAtividadeTecnica Codigo"),
                                  QStringLiteral("FROM ATIVIDADETECNICA")}
                    : QStringList{QStringLiteral("SELECT NomeOutraAtividade NomeAtividade, "
                                                 "CodOutraAtividade Codigo"),
                                  QStringLiteral("FROM OUTRASATIVIDADES")};
    l.Escolhe([&](db::DataSet& atividade) {
        const QVariant nome = atividade.field(QStringLiteral("NomeAtividade")).value();
        const QVariant codigo = atividade.field(QStringLiteral("Codigo")).value();
        externa
            .field(tecnica ? QStringLiteral("CodAtividadeTecnica")
                           : QStringLiteral("CodOutraAtividade"))
            .setValue(codigo);
        externa
            .field(tecnica ? QStringLiteral("NomeAtividadeTecnica")
                           : QStringLiteral("NomeOutraAtividade"))
            .setValue(nome);
    });
}

// --- opening from the program window

void RegistraProjetoPesquisa(frame::TFormPrincipal& principal)
{
    cursos::AberturaPesquisaRegistrada().ProjPesq =
        [&principal](const cursos::AberturaProjeto& abertura) {
            TFormProjPesq* janela = nullptr;
            principal.CriaJanela(janela);
            if (janela)
                janela->Abre(abertura);
        };
}

} // namespace bolsas
