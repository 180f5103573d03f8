#include "cursos/formprogramapg.h"

#include "components/diplomalegal/dbdiplomalegal.h"
#include "components/localiza/localizabd.h"
#include "cursos/abaaproveitamentoprograma.h"
#include "cursos/abaavaliacaoprograma.h"
#include "cursos/aberturapesquisa.h"
#include "cursos/colunasgrade.h"
#include "cursos/texto.h"
#include "frame/controles.h"
#include "frame/dadoslocaliza.h"
#include "frame/formlocareaconhec.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/util/validationerror.h"
#include "ui_formprogramapg.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace cursos {

namespace {

const QString kTitulo = QStringLiteral("Programa de Pós-Graduação - ");

constexpr int kCodigoRole = Qt::UserRole; // the node's area, line or project code
constexpr int kNivelRole = Qt::UserRole + 1;
enum Nivel { NivelArea = 0, NivelLinha = 1, NivelProjeto = 2 };

using ui::msg;

// Captions of the checks of required controls.
struct Obrigatorio
{
    const char* controle;
    const char* titulo;
};
constexpr Obrigatorio kObrigatorios[] = {
    {"EditOrgao", "Campo Nome Programa"},
    {"EditArea", "Campo Area de Conhecimento"},
    {"EditConc", "Campo Area de Concentração"},
    {"EditOrgaoAvaliador", "Órgão Avaliador"},
    {"EditConceito", "Conceito"},
    {"EditInicioAvaliacao", "Início da Avaliação"},
    {"EditFimAvaliacao", "Fim da Avaliação"},
};

} // namespace

TFormProgramaPG::TFormProgramaPG(const frame::Contexto& contexto, QWidget* parent)
    : TFormCadastroMestreDetalhe(contexto, parent), ui(std::make_unique<Ui::TFormProgramaPG>()),
      m_dados(DadosPrograma())
{
    if (!m_dados)
        throw util::ValidationError(QStringLiteral("O módulo de dados não foi criado."));
    setObjectName(QStringLiteral("FormProgramaPG"));
    setWindowTitle(kTitulo);

    // The program's tabs take the place of the ancestor's two.
    auto* campos = new QWidget;
    ui->setupUi(campos);
    QTabWidget* abas = APageControl();
    abas->setObjectName(QStringLiteral("PageControl"));
    while (abas->count() > 0)
        abas->removeTab(0);
    TabSheetMestre()->hide();
    TabSheetDet()->hide();
    while (ui->Abas->count() > 0) {
        const QString titulo = ui->Abas->tabText(0);
        QWidget* aba = ui->Abas->widget(0);
        ui->Abas->removeTab(0);
        abas->addTab(aba, titulo);
    }
    delete campos;

    TDadosPrograma& d = *m_dados;
    const auto fonte = [this](db::DataSet& ds, const char* nome) {
        auto* f = new ui::DataSource(&ds, this);
        f->setObjectName(QLatin1String(nome));
        f->setAutoEdit(false);
        return f;
    };
    DataSourcePrograma = fonte(d.QueryPrograma, "DataSourcePrograma");
    DataSourceAreaConcentracao = fonte(d.QueryAreaConcentracao, "DataSourceAreaConcentracao");
    DataSourceProgramaLinha = fonte(d.QueryProgramaLinha, "DataSourceProgramaLinha");
    DataSourceOrgaoAssociado = fonte(d.QueryOrgaoAssociado, "DataSourceOrgaoAssociado");
    DataSourceProgramaProjeto = fonte(d.QueryProgramaProjeto, "DataSourceProgramaProjeto");
    DataSourceAvaliacaoProgramaPG =
        fonte(d.QueryAvaliacaoProgramaPG, "DataSourceAvaliacaoProgramaPG");
    DataSourceAproveitamento = fonte(d.QueryAproveitamento, "DataSourceAproveitamento");
    DataSourceMinimoAprov = fonte(d.QueryMinimoAprov, "DataSourceMinimoAprov");
    DataSourceTipoAproveitamento = fonte(d.QueryTipoAproveitamento, "DataSourceTipoAproveitamento");
    m_avaliacao = new TAbaAvaliacaoPrograma(d, DataSourceAvaliacaoProgramaPG);
    abas->insertTab(abas->indexOf(ui->TabSheetEnd) + 1, m_avaliacao, s("Avaliações do Programa"));
    m_aproveitamento = new TAbaAproveitamentoPrograma(
        d, {DataSourceAproveitamento, DataSourceMinimoAprov, DataSourceTipoAproveitamento});
    abas->addTab(m_aproveitamento, QStringLiteral("Aproveitamento"));

    for (const char* nome : {"Valor", "Nome"}) {
        db::FieldDef f;
        f.name = QLatin1String(nome);
        f.size = 3;
        m_simNao.addField(f);
    }
    m_simNao.open();
    m_simNao.appendRecord({QStringLiteral("S"), QStringLiteral("Sim")});
    m_simNao.appendRecord({QStringLiteral("N"), s("Não")});
    m_fonteSimNao = new ui::DataSource(&m_simNao, this);
    m_fonteSimNao->setObjectName(QStringLiteral("DataSourceSimNao"));

    criaDiplomas();
    ligaControles();
    criaLocalizadores();

    d.setJanela(this);
    DataSetMestre = &d.QueryPrograma;
    SetDataSetAtivo(&d.QueryPrograma);
    SetIDENTIFICACAO(QStringLiteral("pg0026"));
    declaraAbas();
    FormCreate();
}

void TFormProgramaPG::declaraAbas()
{
    TDadosPrograma& d = *m_dados;
    // The lists of lines, units and projects are only browsed here; the
    // address edits the program's row as a whole.
    const auto navegando = [] { return EstadoForm::Navegando; };
    const auto editaPrograma = [this] {
        return emEdicao(&m_dados->QueryPrograma) ? EstadoForm::Edicao : EstadoForm::Navegando;
    };
    DeclaraAbas(APageControl(),
                {{.pagina = ui->TabSheetIdent,
                  .dataSet = &d.QueryPrograma,
                  .emEdicao = {ui->EditArea, ui->BotaoArea, ui->RxDBComboBox1},
                  .emInclusao = {ui->EditOrgao, ui->BotaoOrgao}},
                 {.pagina = ui->TabSheetEnd,
                  .dataSet = &d.QueryPrograma,
                  .aoMostrar = [this] { carregaEndereco(); },
                  .estado = editaPrograma},
                 {.pagina = m_avaliacao,
                  .dataSet = &d.QueryAvaliacaoProgramaPG,
                  .codigo = QStringLiteral("pg0055"),
                  .emInclusao = {m_avaliacao->BotaoOrgaoAvaliador()},
                  .navegando = {m_avaliacao->Grade()},
                  .aoMostrar = [this] { m_avaliacao->Mostra(); }},
                 {.pagina = ui->pg0030,
                  .dataSet = &d.QueryAreaConcentracao,
                  .codigo = QStringLiteral("pg0030"),
                  .navegando = {ui->TreeViewArea},
                  .estado =
                      [this] {
                          return emEdicao(&m_dados->QueryAreaConcentracao) ? EstadoForm::Edicao
                                                                           : EstadoForm::Navegando;
                      }},
                 {.pagina = ui->pg0045,
                  .dataSet = &d.QueryProgramaLinha,
                  .codigo = QStringLiteral("pg0045"),
                  .aoMostrar = [this] { MostraColunas(ui->GridLinhas, {{"NomeLinhaPesquisa"}}); },
                  .estado = navegando},
                 {.pagina = ui->pg0046,
                  .dataSet = &d.QueryOrgaoAssociado,
                  .codigo = QStringLiteral("pg0046"),
                  .emEdicao = {ui->DataInicioUnidade, ui->DataFimUnidade},
                  .emInclusao = {ui->BotaoUnidade},
                  .navegando = {ui->GridOrgaos},
                  .aoMostrar =
                      [this] {
                          db::DataSet& unidades = m_dados->QueryOrgaoAssociado;
                          if (!unidades.isActive())
                              unidades.open();
                          MostraColunas(ui->GridOrgaos, {{"NomeOrgao", "Unidade Vinculada"},
                                                         {"DataInicio", "Inicio"},
                                                         {"DataFim", "Fim"}});
                      },
                  .estado = navegando},
                 {.pagina = ui->pg0047,
                  .dataSet = &d.QueryProgramaProjeto,
                  .codigo = QStringLiteral("pg0047"),
                  .aoMostrar = [this] { filtraProjetos(ui->RadioProjetosEncerrados->isChecked()); },
                  .estado = navegando},
                 {.pagina = m_aproveitamento, .codigo = QStringLiteral("pg0238")}},
                s("É preciso salvar o novo Programa de Pós-Graduação antes de continuar!"));
    DeclaraAbas(m_aproveitamento->Abas(), m_aproveitamento->Partes(),
                s("Não é possível mudar de aba em modo de edição!"));
}

TFormProgramaPG::~TFormProgramaPG()
{
    if (m_dados)
        m_dados->setJanela(nullptr);
}

void TFormProgramaPG::criaDiplomas()
{
    const auto editor = [this](QLayout* lugar, ui::DataSource* fonte, const char* nome,
                               const char* tipo) {
        auto* e = new diplomalegal::TDBDiplomaLegal(m_dados->QueryPrograma.database(), this);
        e->setObjectName(QLatin1String(nome));
        e->CampoASerExibido = QStringLiteral("IdentificacaoDocumento");
        e->CampoAtualizacaoDiplomaLegal = QStringLiteral("DiplomaLegal");
        e->DipLegal().setSiglaSistema(QStringLiteral("PG"));
        e->DipLegal().setTiposDiplomaLegal(QLatin1String(tipo));
        e->TxtTituloSelecao = QStringLiteral("Selecione o Diploma Legal");
        e->TxtTituloConsulta = QStringLiteral("Consulta de Diploma Legal");
        e->setDataSource(fonte);
        e->setDataField(QStringLiteral("DiplomaLegal"));
        lugar->addWidget(e);
        return e;
    };
    EditDiplomaLegal = editor(ui->LugarDiplomaLegal, DataSourcePrograma, "EditDiplomaLegal", "5");
    EditDiplomaLegal->CampoAtualizacaoIdentificacaoDocumento =
        QStringLiteral("IdentificacaoDocumento");
    DiplomaLegalAvaliacao = editor(m_avaliacao->LugarDiploma(), DataSourceAvaliacaoProgramaPG,
                                   "DiplomaLegalAvaliacao", "20");
}

void TFormProgramaPG::ligaControles()
{
    ui::bindControls(*this);
    ui->GridLinhas->setDataSource(DataSourceProgramaLinha);
    ui->GridOrgaos->setDataSource(DataSourceOrgaoAssociado);
    ui->DBGrid1->setDataSource(DataSourceProgramaProjeto);

    // The caption is the unit's name once one is shown.
    connect(ui->EditOrgao, &QLineEdit::textChanged, this,
            [this](const QString& texto) { setWindowTitle(texto.isEmpty() ? kTitulo : texto); });

    const auto botao = [this](QToolButton* b, void (TFormProgramaPG::*acao)()) {
        connect(b, &QToolButton::clicked, this,
                [this, acao] { ui::reportErrors([&] { (this->*acao)(); }); });
    };
    botao(ui->BotaoOrgao, &TFormProgramaPG::botaoOrgao);
    botao(ui->BotaoArea, &TFormProgramaPG::botaoArea);
    botao(ui->BotaoUnidade, &TFormProgramaPG::botaoUnidade);

    connect(ui->GridLinhas, &QAbstractItemView::doubleClicked, this,
            [this] { ui::reportErrors([&] { AbreLinhaSelecionada(0); }); });
    connect(ui->DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this] { ui::reportErrors([&] { AbreProjetoSelecionado(false); }); });
    connect(ui->RadioLinhasEncerradas, &QRadioButton::toggled, this,
            [this](bool marcado) { ui::reportErrors([&] { filtraLinhas(marcado); }); });
    connect(ui->RadioProjetosEncerrados, &QRadioButton::toggled, this,
            [this](bool marcado) { ui::reportErrors([&] { filtraProjetos(marcado); }); });

    QTreeWidget* arvore = ui->TreeViewArea;
    m_pmLinhaProjeto = new QMenu(this);
    m_pmLinhaProjeto->setObjectName(QStringLiteral("pmLinhaProjeto"));
    m_incluirLinha = m_pmLinhaProjeto->addAction(QStringLiteral("Incluir &Linha da Area"));
    m_incluirLinha->setObjectName(QStringLiteral("IncluirLInha1"));
    m_incluirProjeto = m_pmLinhaProjeto->addAction(QStringLiteral("Incluir &Projeto da Linha"));
    m_incluirProjeto->setObjectName(QStringLiteral("IncluirProjeto1"));
    habilitaMenu(nullptr);
    connect(m_incluirLinha, &QAction::triggered, this,
            [this] { ui::reportErrors([&] { IncluiLinha(true); }); });
    connect(m_incluirProjeto, &QAction::triggered, this,
            [this] { ui::reportErrors([&] { IncluiProjeto(true); }); });
    connect(arvore, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { ui::reportErrors([&] { itemExpandido(item); }); });
    connect(arvore, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { ui::reportErrors([&] { itemSelecionado(item); }); });
    connect(arvore, &QWidget::customContextMenuRequested, this, [this, arvore](const QPoint& p) {
        // A right click selects the node under it.
        if (QTreeWidgetItem* item = arvore->itemAt(p))
            arvore->setCurrentItem(item);
        m_pmLinhaProjeto->popup(arvore->viewport()->mapToGlobal(p));
    });
}

void TFormProgramaPG::AbreQuery()
{
    TDadosPrograma& d = *m_dados;
    d.AbrePrograma();
    CriaArvoreAreaConcentracao();
    // The tree follows deleted areas, lines and projects.
    AoExcluir([this](QObject*) { CriaArvoreAreaConcentracao(); });
    DataSetMestre = &d.QueryPrograma;
    SetDataSetAtivo(&d.QueryPrograma);
    SelecionaPagina(ui->TabSheetIdent);
    SetIDENTIFICACAO(QStringLiteral("pg0026"));
    resize(548, 336);
    for (diplomalegal::TDBDiplomaLegal* e : {EditDiplomaLegal, DiplomaLegalAvaliacao}) {
        if (usuario().EscopoTotal) {
            e->DipLegal().setORGAOSQLRestricao({});
            e->DipLegal().setDefault_OrgaoEmissor(1);
        } else {
            e->DipLegal().setORGAOSQLRestricao(QStringLiteral(
                "EXISTS (SELECT * FROM DIREITOSORGAOPG DPG WHERE PG.CodOrgao = DPG.CodOrgao)"));
        }
    }
    MostraParte();
}

void TFormProgramaPG::FormActivate()
{
    MostraParte();
}

bool TFormProgramaPG::PodeTrocarDeAba(QString& recusa) const
{
    // A new program stays on its identification until saved; the pages of
    // its details may be left while editing.
    if (AbasEmTroca() == APageControl())
        return !(IncluindoMestre() && DataSetAtivo() == DataSetMestre);
    return TFormCadastroMestreDetalhe::PodeTrocarDeAba(recusa);
}

void TFormProgramaPG::AlteraEstadoForm(EstadoForm estado)
{
    if (!ui || !m_dados)
        return;
    QWidget* aba = APageControl()->currentWidget();
    LocalizaHabilitado = aba == ui->TabSheetIdent;
    TFormCadastroMestreDetalhe::AlteraEstadoForm(estado);
    const bool navega = estado == EstadoForm::Navegando;
    if (aba == ui->TabSheetIdent) {
        if (estado == EstadoForm::Inclusao)
            ui->EditOrgao->setFocus();
    } else if (aba == ui->TabSheetEnd) {
        for (QLineEdit* e :
             {ui->EditLogradouro, ui->EditNro, ui->EditComplemento, ui->EditBairro, ui->EditCEP,
              ui->EditCidade, ui->EditTelefone, ui->EditFax, ui->EditEmail})
            e->setReadOnly(navega);
        if (navega) {
            // The address is not a record of its own.
            Estado_dos_Botoes({.alterar = frame::liga(direitos().alterar),
                               .excluir = frame::liga(direitos().excluir)});
        } else {
            ui->EditLogradouro->setFocus();
        }
    } else if (aba == m_avaliacao) {
        m_avaliacao->AlteraEstado(estado);
    } else if (aba == ui->pg0030 && !navega) {
        ui->EditConc->setFocus();
    }
}

QString TFormProgramaPG::AnoInicio() const
{
    return m_avaliacao->AnoInicio();
}

QString TFormProgramaPG::AnoFim() const
{
    return m_avaliacao->AnoFim();
}

bool TFormProgramaPG::VerificaPreenchimento(const QString& controle)
{
    auto* w = findChild<QWidget*>(controle);
    if (!w)
        return true;
    QString titulo = controle;
    for (const Obrigatorio& o : kObrigatorios)
        if (controle == QLatin1String(o.controle))
            titulo = s(o.titulo);
    return frame::VerificaPreenchimento(w, titulo, ui::MessageKind::Information, QMessageBox::Ok) ==
           -1;
}

void TFormProgramaPG::Inclusao()
{
    QWidget* aba = APageControl()->currentWidget();
    if (aba == ui->pg0045) {
        IncluiLinha(false);
        return;
    }
    if (aba == ui->pg0047) {
        IncluiProjeto(false);
        return;
    }
    TFormCadastroMestreDetalhe::Inclusao();
    if (aba == m_avaliacao)
        m_avaliacao->NovaAvaliacao();
}

void TFormProgramaPG::Alteracao()
{
    QWidget* aba = APageControl()->currentWidget();
    if (aba == ui->pg0045)
        AbreLinhaSelecionada(2);
    else if (aba == ui->pg0047)
        AbreProjetoSelecionado(true);
    else
        TFormCadastroMestreDetalhe::Alteracao();
}

void TFormProgramaPG::Localiza()
{
    TDadosPrograma& d = *m_dados;
    if (DataSetAtivo() != &d.QueryPrograma || emEdicao(&d.QueryPrograma))
        return;
    localiza::TLocalizaBDDialog& l = *m_localizaPrograma;
    l.Escolhe([&](db::DataSet& q) {
        d.QueryPrograma.setParam(QStringLiteral("Codigo"),
                                 q.field(QStringLiteral("CodPrograma")).asInteger());
        d.AbrePrograma();
        CriaArvoreAreaConcentracao();
        MostraParte();
    });
}

// --- the research windows

void TFormProgramaPG::AbreLinhaSelecionada(int modo)
{
    const AberturaPesquisa& a = AberturaPesquisaRegistrada();
    db::DataSet& linhas = m_dados->QueryProgramaLinha;
    if (!a.Linha || !linhas.isActive() || linhas.isEmpty())
        return;
    AberturaLinha l;
    l.ModoAbertura = modo;
    l.CodLinha = linhas.field(QStringLiteral("CodLinha")).asInteger();
    a.Linha(l);
}

void TFormProgramaPG::AbreProjetoSelecionado(bool registro)
{
    const AberturaPesquisa& a = AberturaPesquisaRegistrada();
    db::DataSet& projetos = m_dados->QueryProgramaProjeto;
    if (!projetos.isActive() || projetos.isEmpty())
        return;
    const qlonglong codigo = projetos.field(QStringLiteral("CodProjeto")).asInteger();
    if (!registro) {
        if (a.Projeto)
            a.Projeto(codigo);
        return;
    }
    if (!a.ProjPesq)
        return;
    AberturaProjeto p;
    p.ModoAbertura = 2;
    p.CodProjeto = codigo;
    a.ProjPesq(p);
}

QTreeWidgetItem* TFormProgramaPG::noSelecionado(int nivel) const
{
    QTreeWidgetItem* item = ui->TreeViewArea->currentItem();
    return item && item->data(0, kNivelRole).toInt() == nivel ? item : nullptr;
}

void TFormProgramaPG::IncluiLinha(bool daArvore)
{
    const AberturaPesquisa& a = AberturaPesquisaRegistrada();
    TDadosPrograma& d = *m_dados;
    if (!a.Linha || d.QueryPrograma.isEmpty())
        return;
    AberturaLinha l;
    l.ModoAbertura = 1;
    l.CodProgramaNovaLinha = d.QueryPrograma.field(QStringLiteral("CodPrograma")).asInteger();
    l.CodOrgao = d.QueryPrograma.field(QStringLiteral("CodOrgao")).asInteger();
    l.NomeOrgao = d.QueryPrograma.field(QStringLiteral("NomeOrgao")).asString();
    if (daArvore) {
        const QTreeWidgetItem* item = noSelecionado(NivelArea);
        if (!item)
            return;
        l.CodAreaConcentracao = item->data(0, kCodigoRole).toLongLong();
        l.NomeAreaConcentracao = item->text(0);
    }
    a.Linha(l);
}

void TFormProgramaPG::IncluiProjeto(bool daArvore)
{
    const AberturaPesquisa& a = AberturaPesquisaRegistrada();
    TDadosPrograma& d = *m_dados;
    if (!a.ProjPesq || d.QueryPrograma.isEmpty())
        return;
    AberturaProjeto p;
    p.ModoAbertura = 1;
    p.CodOrgao = d.QueryPrograma.field(QStringLiteral("CodOrgao")).asInteger();
    p.CodPrograma = d.QueryPrograma.field(QStringLiteral("CodPrograma")).asInteger();
    if (daArvore) {
        const QTreeWidgetItem* item = noSelecionado(NivelLinha);
        if (!item)
            return;
        const db::RowSet linha =
            db::select(d.QueryPrograma.database(),
                       QStringLiteral("SELECT NomeLinhaPesquisa, CodLinha FROM LINHAPESQUISA "
                                      "WHERE CodLinha = :L"),
                       {{QStringLiteral("L"), item->data(0, kCodigoRole).toLongLong()}});
        if (linha.isEmpty())
            return;
        p.CodLinha = linha.integer(0, QStringLiteral("CodLinha"));
        p.NomeLinhaPesquisa = linha.text(0, QStringLiteral("NomeLinhaPesquisa"));
    }
    a.ProjPesq(p);
}

// --- the concentration-area tree

void TFormProgramaPG::CriaArvoreAreaConcentracao()
{
    if (!ui || !m_dados)
        return;
    QTreeWidget* arvore = ui->TreeViewArea;
    arvore->clear();
    db::DataSet& areas = m_dados->QueryAreaConcentracao;
    if (!areas.isActive())
        return;
    // Read again, unless areas entered with a new program are only in the cache.
    if (!areas.updatesPending() && !emEdicao(&areas)) {
        areas.close();
        areas.open();
    }
    areas.recordCount();
    const int codigo = areas.fieldIndex(QStringLiteral("CodAreaConcentracao"));
    const int nome = areas.fieldIndex(QStringLiteral("NomeAreaConcentracao"));
    for (int r = 0; r < areas.fetchedCount(); ++r) {
        auto* item = new QTreeWidgetItem(arvore, {areas.valueAt(r, nome).toString()});
        item->setData(0, kCodigoRole, areas.valueAt(r, codigo));
        item->setData(0, kNivelRole, NivelArea);
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    habilitaMenu(nullptr);
}

void TFormProgramaPG::itemExpandido(QTreeWidgetItem* item)
{
    if (!item || item->childCount() > 0)
        return;
    const int nivel = item->data(0, kNivelRole).toInt();
    if (nivel == NivelProjeto)
        return;
    const QSqlDatabase base = m_dados->QueryPrograma.database();
    const QVariant codigo = item->data(0, kCodigoRole);
    // Closed lines and projects are in the tree as well.
    const db::RowSet filhos =
        nivel == NivelArea
            ? db::select(base,
                         QStringLiteral("SELECT CodLinha, NomeLinhaPesquisa FROM LINHAPESQUISA "
                                        "WHERE CodAreaConcentracao = :A AND CodPrograma = :P "
                                        "ORDER BY NomeLinhaPesquisa"),
                         {{QStringLiteral("A"), codigo},
                          {QStringLiteral("P"),
                           m_dados->QueryPrograma.field(QStringLiteral("CodPrograma")).value()}})
            : db::select(base,
                         QStringLiteral("SELECT CodProjeto, TituloProjeto FROM PROJETOPESQUISA "
                                        "WHERE CodLinha = :L ORDER BY TituloProjeto"),
                         {{QStringLiteral("L"), codigo}});
    for (int r = 0; r < filhos.size(); ++r) {
        auto* filho = new QTreeWidgetItem(item, {filhos.value(r, 1).toString()});
        filho->setData(0, kCodigoRole, filhos.value(r, 0));
        filho->setData(0, kNivelRole, nivel + 1);
        filho->setChildIndicatorPolicy(nivel == NivelArea ? QTreeWidgetItem::ShowIndicator
                                                          : QTreeWidgetItem::DontShowIndicator);
    }
    if (item->childCount() == 0)
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void TFormProgramaPG::itemSelecionado(QTreeWidgetItem* item)
{
    habilitaMenu(item);
    db::DataSet& areas = m_dados->QueryAreaConcentracao;
    if (item && item->data(0, kNivelRole).toInt() == NivelArea && areas.isActive() &&
        !emEdicao(&areas))
        areas.locate(QStringLiteral("CodAreaConcentracao"), item->data(0, kCodigoRole));
}

void TFormProgramaPG::habilitaMenu(QTreeWidgetItem* item)
{
    const AberturaPesquisa& a = AberturaPesquisaRegistrada();
    const int nivel = item ? item->data(0, kNivelRole).toInt() : -1;
    m_incluirLinha->setEnabled(nivel == NivelArea && a.Linha);
    m_incluirProjeto->setEnabled(nivel == NivelLinha && a.ProjPesq);
}

void TFormProgramaPG::filtraLinhas(bool encerradas)
{
    db::DataSet& q = m_dados->QueryProgramaLinha;
    q.setFilter([encerradas](db::DataSet& ds) {
        return ds.field(QStringLiteral("DataFim")).isNull() != encerradas;
    });
    q.setFiltered(true);
    MostraColunas(ui->GridLinhas, {{"NomeLinhaPesquisa"}});
}

void TFormProgramaPG::filtraProjetos(bool encerrados)
{
    db::DataSet& q = m_dados->QueryProgramaProjeto;
    q.setFilter([encerrados](db::DataSet& ds) {
        return ds.field(QStringLiteral("DataFim")).isNull() != encerrados;
    });
    q.setFiltered(true);
    const Coluna fim =
        encerrados ? Coluna{"DataFim", "Fim"} : Coluna{"DataPrevisaoFim", "Previsão Fim"};
    MostraColunas(ui->DBGrid1,
                  {{"DataInicio", "Início"}, fim, {"TituloProjeto", "Projeto de Pesquisa"}});
}

} // namespace cursos
