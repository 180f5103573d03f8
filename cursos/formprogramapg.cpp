#include "cursos/formprogramapg.h"

#include "components/diplomalegal/dbdiplomalegal.h"
#include "components/localiza/localizabd.h"
#include "cursos/aberturapesquisa.h"
#include "cursos/texto.h"
#include "frame/controles.h"
#include "frame/dadoslocaliza.h"
#include "frame/formlocareaconhec.h"
#include "frame/formprincipal.h"
#include "frame/sessao.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/util/dateutils.h"
#include "platform/util/validationerror.h"
#include "ui_formprogramapg.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpressionValidator>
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

int estadoDe(const db::DataSet& ds)
{
    switch (ds.state()) {
    case db::DataSetState::Insert:
        return 1;
    case db::DataSetState::Edit:
        return 2;
    default:
        return 0;
    }
}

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

// A grid column: its field and, when it has one, its title.
struct Coluna
{
    const char* campo;
    const char* titulo = nullptr;
};

// Only the fields named are columns of the grid, under their titles.
void colunas(ui::DBGrid* grade, std::initializer_list<Coluna> campos)
{
    db::DataSetModel* modelo = grade->dataSetModel();
    db::DataSet* ds = grade->dataSource() ? grade->dataSource()->dataSet() : nullptr;
    if (!modelo || !ds || !ds->isActive())
        return;
    QStringList nomes;
    for (const Coluna& c : campos) {
        const QString nome = QString::fromUtf8(c.campo);
        nomes << nome;
        // Untitled columns show the field's name as written here, on every engine.
        if (ds->fieldIndex(nome) >= 0)
            ds->field(nome).setDisplayLabel(c.titulo ? QString::fromUtf8(c.titulo) : nome);
    }
    QHeaderView* cabecalho = grade->horizontalHeader();
    for (int c = 0; c < modelo->columnCount(); ++c) {
        const int indice = modelo->fieldIndexOfColumn(c);
        const QString nome = indice >= 0 ? ds->fieldDef(indice).name : QString();
        grade->setColumnHidden(c, !nomes.contains(nome, Qt::CaseInsensitive));
    }
    // In the order named, whatever the order of the statement's fields.
    for (int i = 0; i < nomes.size(); ++i)
        for (int c = 0; c < modelo->columnCount(); ++c) {
            const int indice = modelo->fieldIndexOfColumn(c);
            if (indice >= 0 &&
                ds->fieldDef(indice).name.compare(nomes[i], Qt::CaseInsensitive) == 0)
                cabecalho->moveSection(cabecalho->visualIndex(c), i);
        }
    if (modelo->columnCount() > 0)
        emit modelo->headerDataChanged(Qt::Horizontal, 0, modelo->columnCount() - 1);
}

} // namespace

TFormProgramaPG::TFormProgramaPG(QWidget* parent)
    : TFormCadastroMestreDetalhe(parent), ui(std::make_unique<Ui::TFormProgramaPG>()),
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

    criaDiplomas();
    ligaControles();
    criaLocalizadores();

    d.setJanela(this);
    DataSetMestre = &d.QueryPrograma;
    SetDataSetAtivo(&d.QueryPrograma);
    SetIDENTIFICACAO(QStringLiteral("pg0026"));
    FormCreate();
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
    DiplomaLegalAvaliacao = editor(ui->LugarDiplomaAvaliacao, DataSourceAvaliacaoProgramaPG,
                                   "DiplomaLegalAvaliacao", "20");
}

void TFormProgramaPG::ligaControles()
{
    const auto liga = [](ui::BoundControl* controle, ui::DataSource* fonte, const char* campo) {
        controle->setDataSource(fonte);
        controle->setDataField(QLatin1String(campo));
    };
    liga(ui->EditOrgao, DataSourcePrograma, "NomeOrgao");
    liga(ui->EditSigla, DataSourcePrograma, "SiglaOrgao");
    liga(ui->EditCodCAPES, DataSourcePrograma, "CodCAPES");
    liga(ui->EditCoordenador, DataSourcePrograma, "NomePessoa");
    liga(ui->EditArea, DataSourcePrograma, "NomeAreaConhecimento");
    liga(ui->EditHomePage, DataSourcePrograma, "HomePage");
    ui->RxDBComboBox1->setListSource(m_fonteSimNao);
    ui->RxDBComboBox1->setKeyField(QStringLiteral("Valor"));
    ui->RxDBComboBox1->setListField(QStringLiteral("Nome"));
    liga(ui->RxDBComboBox1, DataSourcePrograma, "IndicadorMultidisciplinar");

    ui->GridAvaliacao->setDataSource(DataSourceAvaliacaoProgramaPG);
    ui->GridAvaliacao->setSelectionBehavior(QAbstractItemView::SelectRows);
    liga(ui->EditOrgaoAvaliador, DataSourceAvaliacaoProgramaPG, "NomeOrgao");
    liga(ui->EditConceito, DataSourceAvaliacaoProgramaPG, "Conceito");
    liga(ui->EditInicioAvaliacao, DataSourceAvaliacaoProgramaPG, "DataInicioConceito");
    liga(ui->EditFimAvaliacao, DataSourceAvaliacaoProgramaPG, "DataFimConceito");

    liga(ui->EditConc, DataSourceAreaConcentracao, "NomeAreaConcentracao");
    liga(ui->EditAreaCodCAPES, DataSourceAreaConcentracao, "CodCAPES");
    liga(ui->EditAreaInicio, DataSourceAreaConcentracao, "DataInicio");
    liga(ui->EditAreaFim, DataSourceAreaConcentracao, "DataFim");

    ui->GridLinhas->setDataSource(DataSourceProgramaLinha);
    ui->GridOrgaos->setDataSource(DataSourceOrgaoAssociado);
    liga(ui->EditUnidade, DataSourceOrgaoAssociado, "NomeOrgao");
    liga(ui->DataInicioUnidade, DataSourceOrgaoAssociado, "DataInicio");
    liga(ui->DataFimUnidade, DataSourceOrgaoAssociado, "DataFim");
    ui->DBGrid1->setDataSource(DataSourceProgramaProjeto);

    ui->DBComboBox1->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                               QStringLiteral("D"), QStringLiteral("FF")});
    liga(ui->DBComboBox1, DataSourceAproveitamento, "Conceito");
    for (ui::DBLookupComboBox* tipo : {ui->RxDBLookupCombo1, ui->RxDBLookupCombo2}) {
        tipo->setListSource(DataSourceTipoAproveitamento);
        tipo->setKeyField(QStringLiteral("TipoIndiceAproveitamento"));
        tipo->setListField(QStringLiteral("DenominacaoTipoIndice"));
    }
    liga(ui->RxDBLookupCombo1, DataSourceAproveitamento, "TipoIndiceAproveitamento");
    liga(ui->RxDBComboEdit1, DataSourceAproveitamento, "PeriodoInicio");
    liga(ui->RxDBComboEdit2, DataSourceAproveitamento, "PeriodoFim");
    liga(ui->DBEdit1, DataSourceAproveitamento, "Valor");
    ui->DBGrid2->setDataSource(DataSourceAproveitamento);
    liga(ui->RxDBLookupCombo2, DataSourceMinimoAprov, "TipoIndiceAproveitamento");
    liga(ui->RxDBComboEdit3, DataSourceMinimoAprov, "PeriodoInicio");
    liga(ui->RxDBComboEdit4, DataSourceMinimoAprov, "PeriodoFim");
    liga(ui->DBEdit2, DataSourceMinimoAprov, "ValorMinimoAproveitamento");
    ui->DBGrid3->setDataSource(DataSourceMinimoAprov);
    // Values: digits and the decimal point only.
    for (QLineEdit* valor :
         {static_cast<QLineEdit*>(ui->DBEdit1), static_cast<QLineEdit*>(ui->DBEdit2)})
        valor->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), valor));

    // The caption is the unit's name once one is shown.
    connect(ui->EditOrgao, &QLineEdit::textChanged, this,
            [this](const QString& texto) { setWindowTitle(texto.isEmpty() ? kTitulo : texto); });
    connect(ui->EditConceito, &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (texto != texto.toUpper())
            ui->EditConceito->setText(texto.toUpper());
    });

    connect(APageControl(), &QTabWidget::currentChanged, this,
            [this](int i) { ui::reportErrors([&] { abaMudou(i); }); });
    connect(ui->PageControl1, &QTabWidget::currentChanged, this,
            [this](int i) { ui::reportErrors([&] { subAbaMudou(i); }); });

    const auto botao = [this](QToolButton* b, void (TFormProgramaPG::*acao)()) {
        connect(b, &QToolButton::clicked, this,
                [this, acao] { ui::reportErrors([&] { (this->*acao)(); }); });
    };
    botao(ui->BotaoOrgao, &TFormProgramaPG::botaoOrgao);
    botao(ui->BotaoArea, &TFormProgramaPG::botaoArea);
    botao(ui->BotaoOrgaoAvaliador, &TFormProgramaPG::botaoOrgaoAvaliador);
    botao(ui->BotaoAnoInicio, &TFormProgramaPG::botaoAnoInicio);
    botao(ui->BotaoAnoFim, &TFormProgramaPG::botaoAnoFim);
    botao(ui->BotaoUnidade, &TFormProgramaPG::botaoUnidade);
    int n = 1;
    for (QToolButton* b :
         {ui->BotaoComboEdit1, ui->BotaoComboEdit2, ui->BotaoComboEdit3, ui->BotaoComboEdit4}) {
        const int periodo = n++;
        connect(b, &QToolButton::clicked, this,
                [this, periodo] { ui::reportErrors([&] { botaoPeriodo(periodo); }); });
    }
    for (ui::DBLookupComboBox* tipo : {ui->RxDBLookupCombo1, ui->RxDBLookupCombo2})
        connect(tipo, &QComboBox::activated, this, [this, tipo] {
            db::DataSet* ds = tipo->dataSource() ? tipo->dataSource()->dataSet() : nullptr;
            if (emEdicao(ds))
                ds->field(QStringLiteral("DenominacaoTipoIndice")).setValue(tipo->currentText());
        });

    connect(ui->GridAvaliacao, &QAbstractItemView::clicked, this, [this] {
        paineisPorOrgao();
        mostraAnos();
    });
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
    m_mudandoAba = true;
    APageControl()->setCurrentIndex(0);
    m_mudandoAba = false;
    m_abaAtual = 0;
    SetIDENTIFICACAO(QStringLiteral("pg0026"));
    SegurancaAbas(APageControl());
    resize(548, 336);
    const frame::TFormPrincipal* p = frame::FormPrincipal();
    for (diplomalegal::TDBDiplomaLegal* e : {EditDiplomaLegal, DiplomaLegalAvaliacao}) {
        if (p && p->EscopoTotal) {
            e->DipLegal().setORGAOSQLRestricao({});
            e->DipLegal().setDefault_OrgaoEmissor(1);
        } else {
            e->DipLegal().setORGAOSQLRestricao(QStringLiteral(
                "EXISTS (SELECT * FROM DIREITOSORGAOPG DPG WHERE PG.CodOrgao = DPG.CodOrgao)"));
        }
    }
    PageControlChange();
}

void TFormProgramaPG::FormActivate()
{
    PageControlChange();
}

void TFormProgramaPG::abaMudou(int indice)
{
    if (m_mudandoAba)
        return;
    if (IncluindoMestre() && DataSetAtivo() == DataSetMestre && indice != m_abaAtual) {
        m_mudandoAba = true;
        APageControl()->setCurrentIndex(m_abaAtual);
        m_mudandoAba = false;
        msg().information(
            s("É preciso salvar o novo Programa de Pós-Graduação antes de continuar!"));
        return;
    }
    m_abaAtual = indice;
    PageControlChange();
}

void TFormProgramaPG::subAbaMudou(int indice)
{
    if (m_mudandoAba)
        return;
    if (emEdicao(DataSetAtivo())) {
        m_mudandoAba = true;
        ui->PageControl1->setCurrentIndex(m_subAbaAtual);
        m_mudandoAba = false;
        msg().information(s("Não é possível mudar de aba em modo de edição!"));
        return;
    }
    m_subAbaAtual = indice;
    if (APageControl()->currentWidget() == ui->pg0238)
        PageControlChange();
}

void TFormProgramaPG::PageControlChange()
{
    TDadosPrograma& d = *m_dados;
    QWidget* aba = APageControl()->currentWidget();
    db::DataSet* ativo = &d.QueryPrograma;
    QString codigo = QStringLiteral("pg0026");
    int estado = 0;
    if (aba == ui->TabSheetIdent) {
        estado = IncluindoMestre() && d.QueryPrograma.state() == db::DataSetState::Insert
                     ? 1
                     : (d.QueryPrograma.state() == db::DataSetState::Edit ? 2 : 0);
    } else if (aba == ui->TabSheetEnd) {
        carregaEndereco();
        estado = emEdicao(&d.QueryPrograma) ? 2 : 0;
    } else if (aba == ui->pg0055) {
        ativo = &d.QueryAvaliacaoProgramaPG;
        codigo = QStringLiteral("pg0055");
        estado = estadoDe(*ativo);
        colunas(ui->GridAvaliacao, {{"Conceito"},
                                    {"NomeOrgao", "Órgão avaliador"},
                                    {"DataInicioConceito", "Início de Validade"},
                                    {"DataFimConceito", "Fim de Validade"}});
    } else if (aba == ui->pg0030) {
        ativo = &d.QueryAreaConcentracao;
        codigo = QStringLiteral("pg0030");
        estado = emEdicao(ativo) ? 2 : 0;
    } else if (aba == ui->pg0045) {
        ativo = &d.QueryProgramaLinha;
        codigo = QStringLiteral("pg0045");
        colunas(ui->GridLinhas, {{"NomeLinhaPesquisa"}});
    } else if (aba == ui->pg0046) {
        ativo = &d.QueryOrgaoAssociado;
        codigo = QStringLiteral("pg0046");
        if (!ativo->isActive())
            ativo->open();
        colunas(ui->GridOrgaos,
                {{"NomeOrgao", "Unidade Vinculada"}, {"DataInicio", "Inicio"}, {"DataFim", "Fim"}});
    } else if (aba == ui->pg0047) {
        ativo = &d.QueryProgramaProjeto;
        codigo = QStringLiteral("pg0047");
        filtraProjetos(ui->RadioProjetosEncerrados->isChecked());
    } else if (aba == ui->pg0238) {
        codigo = QStringLiteral("pg0238");
        if (!emEdicao(&d.QueryAproveitamento) && !emEdicao(&d.QueryMinimoAprov)) {
            d.QueryTipoAproveitamento.close();
            d.AbreIndices();
        }
        const bool minimo = ui->PageControl1->currentWidget() == ui->TabSheet2;
        ativo = minimo ? static_cast<db::DataSet*>(&d.QueryMinimoAprov)
                       : static_cast<db::DataSet*>(&d.QueryAproveitamento);
        estado = estadoDe(*ativo);
        colunas(ui->DBGrid2, {{"PeriodoInicio", "Periodo Início"},
                              {"DenominacaoTipoIndice", "Tipo Indice"},
                              {"Conceito"}});
        colunas(
            ui->DBGrid3,
            {{"PeriodoInicio"}, {"DenominacaoTipoIndice"}, {"ValorMinimoAproveitamento", "Valor"}});
    }
    SetIDENTIFICACAO(codigo);
    SetDataSetAtivo(ativo);
    AlteraEstadoForm(estado);
    if (aba == ui->pg0055) {
        paineisPorOrgao();
        mostraAnos();
    }
}

void TFormProgramaPG::AlteraEstadoForm(int estado)
{
    if (!ui || !m_dados)
        return;
    QWidget* aba = APageControl()->currentWidget();
    LocalizaHabilitado = aba == ui->TabSheetIdent;
    TFormCadastroMestreDetalhe::AlteraEstadoForm(estado);
    const bool navega = estado == 0;
    if (aba == ui->TabSheetIdent) {
        ui->EditArea->setEnabled(!navega);
        ui->BotaoArea->setEnabled(!navega);
        ui->RxDBComboBox1->setEnabled(!navega);
        ui->EditOrgao->setEnabled(estado == 1);
        ui->BotaoOrgao->setEnabled(estado == 1);
        if (estado == 1)
            ui->EditOrgao->setFocus();
    } else if (aba == ui->TabSheetEnd) {
        for (QLineEdit* e :
             {ui->EditLogradouro, ui->EditNro, ui->EditComplemento, ui->EditBairro, ui->EditCEP,
              ui->EditCidade, ui->EditTelefone, ui->EditFax, ui->EditEmail})
            e->setReadOnly(navega);
        if (navega) {
            // The address is not a record of its own.
            if (frame::TFormPrincipal* p = frame::FormPrincipal())
                p->Estado_dos_Botoes(0, PermAlterar(), PermExcluir(), 0, 0, 0, 0, 0);
        } else {
            ui->EditLogradouro->setFocus();
        }
    } else if (aba == ui->pg0055) {
        TDadosPrograma& d = *m_dados;
        ui->GridAvaliacao->setEnabled(navega);
        bool inicio = estado == 1;
        bool fim = estado == 1;
        if (estado == 2) {
            // Only the ends of the history move: the first start, the last end.
            const db::RowSet limites = db::select(
                d.QueryPrograma.database(),
                QStringLiteral("SELECT MIN(DataInicioConceito) AS Inicio, MAX(DataFimConceito) "
                               "AS Fim FROM HISTORICOAVALIAPROGRAMAPG WHERE CodPrograma = :P"),
                {{QStringLiteral("P"),
                  d.QueryPrograma.field(QStringLiteral("CodPrograma")).value()}});
            db::DataSet& av = d.QueryAvaliacaoProgramaPG;
            inicio = !limites.isEmpty() &&
                     limites.dateTime(0, QStringLiteral("Inicio")) ==
                         av.field(QStringLiteral("DataInicioConceito")).asDateTime();
            fim =
                !limites.isEmpty() && limites.dateTime(0, QStringLiteral("Fim")) ==
                                          av.field(QStringLiteral("DataFimConceito")).asDateTime();
        }
        ui->BotaoAnoInicio->setEnabled(inicio);
        ui->EditInicioAvaliacao->setEnabled(inicio);
        ui->BotaoAnoFim->setEnabled(fim);
        ui->EditFimAvaliacao->setEnabled(fim);
        ui->BotaoOrgaoAvaliador->setEnabled(estado == 1);
        if (estado == 1) {
            ui->ComboAnoInicio->clear();
            ui->ComboAnoFim->clear();
        }
        if (!navega)
            ui->EditConceito->setFocus();
    } else if (aba == ui->pg0030) {
        ui->TreeViewArea->setEnabled(navega);
        if (!navega)
            ui->EditConc->setFocus();
    } else if (aba == ui->pg0046) {
        ui->GridOrgaos->setEnabled(navega);
        ui->BotaoUnidade->setEnabled(estado == 1);
        ui->DataInicioUnidade->setEnabled(!navega);
        ui->DataFimUnidade->setEnabled(!navega);
    } else if (aba == ui->pg0238) {
        // The concept, type and start period are the key of a stored row.
        ui->DBGrid2->setEnabled(navega);
        ui->DBGrid3->setEnabled(navega);
        for (QWidget* chave :
             {static_cast<QWidget*>(ui->DBComboBox1), static_cast<QWidget*>(ui->RxDBLookupCombo1),
              static_cast<QWidget*>(ui->BotaoComboEdit1),
              static_cast<QWidget*>(ui->RxDBLookupCombo2),
              static_cast<QWidget*>(ui->BotaoComboEdit3)})
            chave->setEnabled(estado == 1);
        for (QWidget* outro :
             {static_cast<QWidget*>(ui->BotaoComboEdit2), static_cast<QWidget*>(ui->DBEdit1),
              static_cast<QWidget*>(ui->BotaoComboEdit4), static_cast<QWidget*>(ui->DBEdit2)})
            outro->setEnabled(!navega);
    }
}

void TFormProgramaPG::paineisPorOrgao()
{
    db::DataSet& q = m_dados->QueryAvaliacaoProgramaPG;
    const bool porAno = q.isActive() && !q.isEmpty() &&
                        q.field(QStringLiteral("CodOrgao")).asInteger() == kOrgaoAvaliadorPorAno;
    ui->Panel2->setEnabled(porAno);
    ui->Panel2->setVisible(porAno);
    ui->Panel1->setEnabled(!porAno);
    ui->Panel1->setVisible(!porAno);
}

void TFormProgramaPG::mostraAnos()
{
    db::DataSet& q = m_dados->QueryAvaliacaoProgramaPG;
    if (!q.isActive() || q.isEmpty() || q.state() == db::DataSetState::Insert)
        return;
    const auto ano = [&q](const char* campo) {
        const db::Field f = q.field(QLatin1String(campo));
        return QString::number(util::AnoDaData(f.isNull() ? QDate() : f.asDateTime().date()));
    };
    ui->ComboAnoInicio->setText(ano("DataInicioConceito"));
    ui->ComboAnoFim->setText(ano("DataFimConceito"));
}

QString TFormProgramaPG::AnoInicio() const
{
    return ui->ComboAnoInicio->text();
}

QString TFormProgramaPG::AnoFim() const
{
    return ui->ComboAnoFim->text();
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
    if (aba == ui->pg0055) {
        // A new evaluation is CAPES's, by years.
        paineisPorOrgao();
        ui->ComboAnoInicio->clear();
        ui->ComboAnoFim->clear();
    }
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
    if (l.Execute()) {
        d.QueryPrograma.setParam(QStringLiteral("Codigo"),
                                 l.Query()->field(QStringLiteral("CodPrograma")).asInteger());
        d.AbrePrograma();
        CriaArvoreAreaConcentracao();
        PageControlChange();
    }
    l.TerminaUso();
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
    colunas(ui->GridLinhas, {{"NomeLinhaPesquisa"}});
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
    colunas(ui->DBGrid1, {{"DataInicio", "Início"}, fim, {"TituloProjeto", "Projeto de Pesquisa"}});
}

} // namespace cursos
