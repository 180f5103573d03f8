/*
 * Builds the window that maintains a postgraduate program and sends each command to the part that
 * handles the current tab. The constructor takes the shared data module, adopts the designed pages
 * into the ancestor's tab control, makes the data sources and then the helper objects that use
 * them, and last declares the tabs. Include, change and state changes look at the current page:
 * research lines and projects go to m_pesquisa, most other work to the ancestor with adjustments
 * for the page. Opening or locating a program loads the datasets first and then rebuilds the area
 * tree and the visible page.
 */
#include "cursos/formprogramapg.h"

#include "components/diplomalegal/dbdiplomalegal.h"
#include "components/localiza/localizabd.h"
#include "cursos/abaaproveitamentoprograma.h"
#include "cursos/abaavaliacaoprograma.h"
#include "cursos/colunasgrade.h"
#include "cursos/diplomasprograma.h"
#include "cursos/enderecoprograma.h"
#include "cursos/identificacaoprograma.h"
#include "cursos/pesquisaprograma.h"
#include "cursos/texto.h"
#include "cursos/unidadesprograma.h"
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
#include <QTabWidget>
#include <QToolButton>

namespace cursos {

namespace {

const QString kTitulo = QStringLiteral("Programa de Pós-Graduação - ");

using ui::msg;

// Captions of the checks of required controls.
struct ObrigatorioPrograma
{
    const char* controle;
    const char* titulo;
};
// Maps the object names of controls to the captions shown when they are empty. A name that no
// longer matches its control is not an error: VerificaPreenchimento() falls back to the object
// name as caption.
constexpr ObrigatorioPrograma kObrigatorios[] = {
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
    // Everything below dereferences the module, so the constructor stops here without one. The
    // destructor's body does not run after this throw.
    if (!m_dados)
        throw util::ValidationError(QStringLiteral("O módulo de dados não foi criado."));
    setObjectName(QStringLiteral("FormProgramaPG"));
    setWindowTitle(kTitulo);

    // The program's tabs take the place of the ancestor's two.
    auto* campos = new QWidget;
    // The form is built on a temporary widget. Its pages must have moved to the ancestor's tab
    // control before campos is deleted, since deleting a widget deletes its children, and the ui
    // pointers to pages and fields are used throughout the class.
    ui->setupUi(campos);
    AdotaAbas(ui->Abas);
    delete campos;
    QTabWidget* abas = APageControl();

    TDadosPrograma& d = *m_dados;
    // Makes a source owned by this window. Auto edit is off in each of them, so editing starts
    // from the window's commands and not from a bound control.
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
    // Takes its data source in the constructor, so the sources come first. criaDiplomas() later
    // places a control inside this tab.
    m_avaliacao = new TAbaAvaliacaoPrograma(d, DataSourceAvaliacaoProgramaPG);
    // Placed by the position of the address page and not by a fixed number: with that page at
    // index 1, the evaluations go in at 2 and the later pages move one on.
    abas->insertTab(abas->indexOf(ui->TabSheetEnd) + 1, m_avaliacao, u8("Avaliações do Programa"));
    m_aproveitamento = new TAbaAproveitamentoPrograma(
        d, {DataSourceAproveitamento, DataSourceMinimoAprov, DataSourceTipoAproveitamento});
    abas->addTab(m_aproveitamento, QStringLiteral("Aproveitamento"));

    // A small dataset in memory that pairs the codes S and N with "Sim" and "Não". The size of 3
    // fits the longest text. Fields are added before open(), records after it.
    for (const char* nome : {"Valor", "Nome"}) {
        db::FieldDef f;
        f.name = QLatin1String(nome);
        f.size = 3;
        m_simNao.addField(f);
    }
    m_simNao.open();
    m_simNao.appendRecord({QStringLiteral("S"), QStringLiteral("Sim")});
    m_simNao.appendRecord({QStringLiteral("N"), u8("Não")});
    m_fonteSimNao = new ui::DataSource(&m_simNao, this);
    m_fonteSimNao->setObjectName(QStringLiteral("DataSourceSimNao"));

    // The order of these calls matters: criaDiplomas() needs the evaluation tab and the sources,
    // and ligaControles() creates the address, unit and research helpers that the callbacks in
    // declaraAbas() call.
    criaDiplomas();
    ligaControles();
    criaLocalizadores();

    // The module keeps a pointer to this window from here on; the destructor takes it back.
    d.setJanela(this);
    DataSetMestre = &d.QueryPrograma;
    SetDataSetAtivo(&d.QueryPrograma);
    SetIDENTIFICACAO(QStringLiteral("pg0026"));
    declaraAbas();
    FormCreate();
}

// Ties each page to its dataset, its code, the controls that follow the form's state and what runs
// when it is shown. The callbacks capture this or nothing, so they stay valid after the method
// returns.
void TFormProgramaPG::declaraAbas()
{
    TDadosPrograma& d = *m_dados;
    // The lists of lines, units and projects are only browsed here; the
    // address edits the program's row as a whole.
    const auto navegando = [] { return EstadoForm::Navegando; };
    // The address page has no dataset of its own. It shares QueryPrograma with the identification
    // page, so its state is read from that dataset.
    const auto editaPrograma = [this] {
        return emEdicao(&m_dados->QueryPrograma) ? EstadoForm::Edicao : EstadoForm::Navegando;
    };
    // The named fields must keep the order in which the struct declares them, or the initializer
    // does not compile. A page that leaves a field out gets its default.
    DeclaraAbas(APageControl(),
                {{.pagina = ui->TabSheetIdent,
                  .dataSet = &d.QueryPrograma,
                  .emEdicao = {ui->EditArea, ui->BotaoArea, ui->RxDBComboBox1},
                  .emInclusao = {ui->EditOrgao, ui->BotaoOrgao}},
                 {.pagina = ui->TabSheetEnd,
                  .dataSet = &d.QueryPrograma,
                  .aoMostrar = [this] { m_endereco->Carrega(); },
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
                  .aoMostrar = [this] { m_pesquisa->MostraLinhas(); },
                  .estado = navegando},
                 {.pagina = ui->pg0046,
                  .dataSet = &d.QueryOrgaoAssociado,
                  .codigo = QStringLiteral("pg0046"),
                  .emEdicao = {ui->DataInicioUnidade, ui->DataFimUnidade},
                  .emInclusao = {ui->BotaoUnidade},
                  .navegando = {ui->GridOrgaos},
                  .aoMostrar = [this] { m_unidades->Mostra(); },
                  .estado = navegando},
                 {.pagina = ui->pg0047,
                  .dataSet = &d.QueryProgramaProjeto,
                  .codigo = QStringLiteral("pg0047"),
                  .aoMostrar = [this] { m_pesquisa->MostraProjetos(); },
                  .estado = navegando},
                 {.pagina = m_aproveitamento, .codigo = QStringLiteral("pg0238")}},
                u8("É preciso salvar o novo Programa de Pós-Graduação antes de continuar!"));
    // The inner tabs of the aproveitamento page are a second set with its own refusal text:
    // PodeTrocarDeAba() leaves their rule to the ancestor, while the outer pages follow the rule
    // of this class.
    DeclaraAbas(m_aproveitamento->Abas(), m_aproveitamento->Partes(),
                u8("Não é possível mudar de aba em modo de edição!"));
}

// The module is shared and can outlive the window, so it must not keep a pointer to it.
TFormProgramaPG::~TFormProgramaPG()
{
    if (m_dados)
        m_dados->setJanela(nullptr);
}

// Creates two legal document controls, one bound to the program and one to the evaluation. The
// second sits inside m_avaliacao, which must exist by then.
void TFormProgramaPG::criaDiplomas()
{
    m_diplomas = new TDiplomasPrograma(*m_dados, this);
    EditDiplomaLegal =
        m_diplomas->Cria(ui->LugarDiplomaLegal, DataSourcePrograma, "EditDiplomaLegal", "5");
    EditDiplomaLegal->CampoAtualizacaoIdentificacaoDocumento =
        QStringLiteral("IdentificacaoDocumento");
    DiplomaLegalAvaliacao = m_diplomas->Cria(
        m_avaliacao->LugarDiploma(), DataSourceAvaliacaoProgramaPG, "DiplomaLegalAvaliacao", "20");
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

    // The action is captured by copy because the parameter is a reference that ends with this
    // call, while the click comes later. Errors thrown by the action go to reportErrors().
    const auto botao = [this](QToolButton* b, const std::function<void()>& acao) {
        connect(b, &QToolButton::clicked, this, [acao] { ui::reportErrors(acao); });
    };
    // The lambdas read the helper members at the click, not now, so m_unidades may still be
    // created a few lines below.
    botao(ui->BotaoOrgao, [this] { m_identificacao->EscolheUnidadeNaLista(); });
    botao(ui->BotaoArea, [this] { m_identificacao->EscolheAreaNaLista(); });
    botao(ui->BotaoUnidade, [this] { m_unidades->EscolheNaLista(); });
    m_unidades = new TUnidadesPrograma(*m_dados, ui->GridOrgaos, this);
    // The controls are matched by position, not by name, so this order must follow the helper's
    // own. As children of the window the helpers are deleted with it.
    m_endereco = new TEnderecoPrograma(*m_dados,
                                       {ui->EditLogradouro, ui->EditNro, ui->EditComplemento,
                                        ui->EditBairro, ui->EditCidade, ui->EditCEP,
                                        ui->EditTelefone, ui->EditFax, ui->EditEmail},
                                       this);

    m_pesquisa = new TPesquisaPrograma(*m_dados,
                                       {ui->TreeViewArea, ui->GridLinhas, ui->DBGrid1,
                                        ui->RadioLinhasEncerradas, ui->RadioProjetosEncerrados},
                                       this);
}

// The datasets open first because the tree and the visible page are filled from them. The window
// then returns to the identification page with the program as both master and active dataset, the
// same start as in the constructor.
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
    m_diplomas->DefineEscopo(usuario().EscopoTotal);
    MostraParte();
}

void TFormProgramaPG::FormActivate()
{
    MostraParte();
}

// Serves both sets of tabs and tells them apart by AbasEmTroca(). Among the outer pages, a move is
// refused while a new master record is being included and the master is the active dataset. recusa
// is left as received in that case.
bool TFormProgramaPG::PodeTrocarDeAba(QString& recusa) const
{
    // A new program stays on its identification until saved; the pages of
    // its details may be left while editing.
    if (AbasEmTroca() == APageControl())
        return !(IncluindoMestre() && DataSetAtivo() == DataSetMestre);
    return TFormCadastroMestreDetalhe::PodeTrocarDeAba(recusa);
}

// The ancestor sets the general state first, and the branches then adjust the buttons and focus
// for the current page, so the adjustments must stay after its call.
void TFormProgramaPG::AlteraEstadoForm(EstadoForm estado)
{
    if (!ui || !m_dados)
        return;
    QWidget* aba = APageControl()->currentWidget();
    // Locating belongs to the identification page alone. On the pages of lines and projects this
    // is false, so the localizar state built from it below is off.
    LocalizaHabilitado = aba == ui->TabSheetIdent;
    TFormCadastroMestreDetalhe::AlteraEstadoForm(estado);
    const bool navega = estado == EstadoForm::Navegando;
    if (aba == ui->TabSheetIdent) {
        if (estado == EstadoForm::Inclusao)
            ui->EditOrgao->setFocus();
    } else if (aba == ui->TabSheetEnd) {
        // While browsing, the button states are given again with change and delete alone, each
        // according to the user's rights; the rest take the defaults of the struct.
        m_endereco->AlteraEstado(navega);
        // The address is not a record of its own.
        if (navega)
            Estado_dos_Botoes({.alterar = frame::liga(direitos().alterar),
                               .excluir = frame::liga(direitos().excluir)});
    } else if (aba == ui->pg0045 || aba == ui->pg0047) {
        // Lines and projects are entered in the research windows: without
        // them Novo and Alterar have nothing to open.
        if (navega && !m_pesquisa->PodeAbrir(aba == ui->pg0045))
            Estado_dos_Botoes({.excluir = frame::liga(direitos().excluir),
                               .localizar = frame::liga(LocalizaHabilitado)});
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

// True means the save may go on. A control that is not found has nothing to require and passes.
bool TFormProgramaPG::VerificaPreenchimento(const QString& controle)
{
    auto* w = findChild<QWidget*>(controle);
    if (!w)
        return true;
    // "EditConceito" is shown as "Conceito"; a control outside the table is shown by its object
    // name.
    QString titulo = controle;
    for (const ObrigatorioPrograma& o : kObrigatorios)
        if (controle == QLatin1String(o.controle))
            titulo = u8(o.titulo);
    // A result of -1 counts as filled in; anything else makes the check fail.
    return frame::VerificaPreenchimento(w, titulo, ui::MessageKind::Information, QMessageBox::Ok) ==
           -1;
}

// Lines and projects return before the ancestor is called, so no record is started in this
// window's dataset for them. For an evaluation, NovaAvaliacao() comes after the ancestor's
// inclusion, since it works on the record just begun.
void TFormProgramaPG::Inclusao()
{
    QWidget* aba = APageControl()->currentWidget();
    if (aba == ui->pg0045) {
        m_pesquisa->IncluiLinha(false);
        return;
    }
    if (aba == ui->pg0047) {
        m_pesquisa->IncluiProjeto(false);
        return;
    }
    TFormCadastroMestreDetalhe::Inclusao();
    if (aba == m_avaliacao)
        m_avaliacao->NovaAvaliacao();
}

// Follows the same split as Inclusao(): the selected line or project is opened through m_pesquisa,
// and the other pages use the ancestor's editing.
void TFormProgramaPG::Alteracao()
{
    QWidget* aba = APageControl()->currentWidget();
    if (aba == ui->pg0045)
        m_pesquisa->AbreLinhaSelecionada(2);
    else if (aba == ui->pg0047)
        m_pesquisa->AbreProjetoSelecionado(true);
    else
        TFormCadastroMestreDetalhe::Alteracao();
}

void TFormProgramaPG::Localiza()
{
    TDadosPrograma& d = *m_dados;
    // Loading another program would replace the rows on screen, so the request is ignored while
    // the program is being edited or when another dataset is active.
    if (DataSetAtivo() != &d.QueryPrograma || emEdicao(&d.QueryPrograma))
        return;
    localiza::TLocalizaBDDialog& l = *m_localizaPrograma;
    l.Escolhe([&](db::DataSet& q) {
        // The parameter is set before AbrePrograma(), which loads the program by it. The tree and
        // the visible page still show the previous program until the two calls after it.
        d.QueryPrograma.setParam(QStringLiteral("Codigo"),
                                 q.field(QStringLiteral("CodPrograma")).asInteger());
        d.AbrePrograma();
        CriaArvoreAreaConcentracao();
        MostraParte();
    });
}

void TFormProgramaPG::EscolheOrgaoAssociado(qlonglong codigo, const QString& nome)
{
    m_unidades->Escolhe(codigo, nome);
}

// The menu actions belong to m_pesquisa and are reached without a check, so this and the next
// method can be called only after ligaControles() has run.
QAction* TFormProgramaPG::IncluirLInha1() const
{
    return m_pesquisa->IncluirLinha();
}

QAction* TFormProgramaPG::IncluirProjeto1() const
{
    return m_pesquisa->IncluirProjeto();
}

// Does nothing until ligaControles() has created m_pesquisa, so a call that comes early is
// harmless.
void TFormProgramaPG::CriaArvoreAreaConcentracao()
{
    if (ui && m_dados && m_pesquisa)
        m_pesquisa->CriaArvore();
}

} // namespace cursos
