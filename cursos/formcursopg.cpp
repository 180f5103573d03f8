/*
 * Runs the window of a course: a set of tabs over one shared data object, where the page on show
 * decides who handles each action. The base form does the generic adding, altering, saving and
 * deleting, while helper objects take over for the course, its structure, requirements, areas and
 * evaluation. The data object keeps a pointer back to the window, through which controls can be
 * read and written by name. Construction goes in a fixed order, controls first, then helpers, then
 * tab declarations, because each stage uses pointers made by the one before. The course code is
 * the shared key: showing a tab reopens its query for that code, and 0 means no saved course.
 */
#include "cursos/formcursopg.h"

#include "components/diplomalegal/dbdiplomalegal.h"
#include "cursos/abaestruturacurso.h"
#include "cursos/abagrupoingresso.h"
#include "cursos/abagruposcurso.h"
#include "cursos/abarequisitoscurso.h"
#include "cursos/areascurso.h"
#include "cursos/avaliacaocurso.h"
#include "cursos/colunasgrade.h"
#include "cursos/identificacaocurso.h"
#include "cursos/registrocurso.h"
#include "cursos/texto.h"
#include "frame/aberturacomlinhas.h"
#include "frame/controles.h"
#include "frame/dados.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_formcursopg.h"

#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace cursos {

namespace {

// These codes are also the object names of the pages, which is what aba() returns. Renaming a page
// in the form without changing its code here would make every comparison below miss it.
const QString kAbaCurso = QStringLiteral("pg0027");
const QString kAbaAreas = QStringLiteral("pg0053");
const QString kAbaAreasAfins = QStringLiteral("pg0048");
const QString kAbaTitulacao = QStringLiteral("pg0049");
const QString kAbaRequisitos = QStringLiteral("pg0050");
const QString kAbaAvaliacao = QStringLiteral("pg0051");
const QString kAbaCurriculo = QStringLiteral("pg0052");
const QString kAbaGrupoIngresso = QStringLiteral("pg0251");

} // namespace

// Builds the window in dependent steps. ligaControles creates DBDiplomaLegal, which TRegistroCurso
// receives; criaAbasProprias creates the two pages that declaraPartes stores by pointer;
// FormCreate comes last because it shows a page through those declarations.
TFormCursoPG::TFormCursoPG(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormCursoPG>()),
      m_dados(DadosCurso())
{
    // Without course data there is nothing to show. Throwing here ends the construction before any
    // control exists, and the destructor doesn't run for an object that was never completed.
    if (!m_dados)
        throw db::Abort();
    setObjectName(QStringLiteral("FormCursoPG"));
    setWindowTitle(TRegistroCurso::Titulo());
    // The generated form is set up on an inner widget, so its controls aren't direct children of
    // the window. Lookups by name still reach them because findChild searches recursively.
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    resize(760, 520);
    // Registered before the controls and helpers are built, so the data object already knows its
    // window and user when they start using it.
    m_dados->setJanela(this);
    m_dados->setUsuario(contexto.usuario);

    ligaControles();
    m_registro = new TRegistroCurso(*this, *m_dados,
                                    {ui->EditNivelCursoPG, ui->EditNomeCursoPG, DBDiplomaLegal});
    criaPesquisas();
    m_estrutura = new TAbaEstruturaCurso(*this, *m_dados, ui->pg0052);
    m_abaRequisitos = new TAbaRequisitosCurso(*m_dados, *this, ui->pg0050);
    (new QVBoxLayout(ui->pg0050))->addWidget(m_abaRequisitos);

    // Wraps a button's action so that an exception is reported to the user and doesn't escape into
    // Qt's event loop, which can't carry exceptions out of a slot.
    const auto passo = [](auto f) { return [f] { ui::reportErrors(f); }; };
    // The level and the program are chosen while the course is edited.
    connect(ui->BotaoNivelCursoPG, &QToolButton::clicked, this, passo([this] {
                if (emEdicao(DataSetAtivo()))
                    m_identificacao->NivelNaLista();
            }));
    connect(ui->BotaoPrograma, &QToolButton::clicked, this, passo([this] {
                if (emEdicao(DataSetAtivo()))
                    m_identificacao->ProgramaNaLista();
            }));
    connect(ui->BotaoNomeResponsavel, &QToolButton::clicked, this,
            passo([this] { m_identificacao->ResponsavelNaLista(); }));
    m_areas =
        new TAreasCurso(*m_dados, {ui->DBComboNomeAreaConcentracao, ui->EditDataInicio}, this);
    connect(ui->BotaoNomeAreaConcentracao, &QToolButton::clicked, this, passo([this] {
                // The program and the course are read at the moment of the click, not when the
                // button is connected, so the list follows the course loaded by then.
                m_areas->EscolheAreaConcentracaoNaLista(CodProgramaCurso, CodCursoAtual());
            }));
    m_avaliacao = new TAvaliacaoCurso(*m_dados,
                                      {ui->ComboOrgao, ui->BotaoOrgao, ui->ComboAnoInicio,
                                       ui->BotaoAnoInicio, ui->ComboAnoFim, ui->BotaoAnoFim,
                                       ui->EditDataInicioConceito, ui->EditDataFimConceito,
                                       ui->EditConceito, ui->Panel5, ui->Panel4, ui->DBGrid2},
                                      this);
    // Must run after m_estrutura exists, since it looks for a tab widget on that page, and before
    // declaraPartes, which copies m_abaGrupos and m_abaIngresso.
    criaAbasProprias();
    declaraPartes();
    // Its lists keep five rows at least: in a small main window the window
    // opens whole, its lists giving up rows; with room, they show ten.
    frame::AbreComLinhas(
        *this, *ui::requireChild<ui::DBGrid>(*this, QStringLiteral("DBGridRequisitoCurso")), 10);
    FormCreate();
}

TFormCursoPG::~TFormCursoPG()
{
    // The pointer is cleared only if it is still this window's. If another window has registered
    // itself with the same data meanwhile, it must keep its place.
    if (m_dados && m_dados->janela() == this)
        m_dados->setJanela(nullptr);
}

QTabWidget* TFormCursoPG::PageControlCursoPG() const
{
    return ui->PageControlCursoPG;
}

// Creates the data sources, names them and fills the radio groups before bindControls runs, then
// sets up the grids and the two editors of legal instruments.
void TFormCursoPG::ligaControles()
{
    const auto fonte = [this](db::DataSet& d, const char* nome) {
        auto* f = new ui::DataSource(&d, this);
        f->setObjectName(QLatin1String(nome));
        // With automatic editing off, typing in a control doesn't put the row in edit; that
        // happens through Inclusao and Alteracao, which also set the buttons and the enabled
        // controls.
        f->setAutoEdit(false);
        return f;
    };
    dsCursoPG = fonte(m_dados->QueryCursoPG, "dsCursoPG");
    dsCursoQorva = fonte(m_dados->QueryCursoQorva, "dsCursoQorva");
    dsConcentracaoCurso = fonte(m_dados->QueryConcentracaoCurso, "dsConcentracaoCurso");
    dsAreaConhecimento = fonte(m_dados->QueryAreaConhecimento, "dsAreaConhecimento");
    DataSourceHistoricoCurso = fonte(m_dados->QueryHistoricoCurso, "DataSourceHistoricoCurso");
    dsTipoSituacao = fonte(m_dados->QueryTipoSituacao, "dsTipoSituacao");
    dsRegimeCurso = fonte(m_dados->QueryRegimeCurso, "dsRegimeCurso");
    dsMes = fonte(m_dados->QueryMes, "dsMes");
    dsPeriodicidade = fonte(m_dados->QueryPeriodicidade, "dsPeriodicidade");

    // Each pair is the text shown and the value stored, so choosing "Semi-Presencial" stores 3.
    // Changing a text is harmless to existing rows, changing a value is not.
    ui->rgModalidadeEnsino->setItems({{QStringLiteral("Presencial"), QStringLiteral("1")},
                                      {u8("A distância"), QStringLiteral("2")},
                                      {QStringLiteral("Semi-Presencial"), QStringLiteral("3")}},
                                     3);
    ui->DBRadioGroup1->setItems({{QStringLiteral("Interno"), QStringLiteral("U")},
                                 {QStringLiteral("Interinstitucional"), QStringLiteral("I")}},
                                2);
    ui::bindControls(*this);

    ui->DBGrid->setDataSource(dsConcentracaoCurso);
    MantemColunas(ui->DBGrid, {{"NomeAreaConcentracao", "Área de Concentração"},
                               {"DataInicio", "Data de Início"},
                               {"DataFim", "Data de Fim"}});
    ui->DBGridAreaConhecimento->setDataSource(dsAreaConhecimento);
    MantemColunas(ui->DBGridAreaConhecimento,
                  {{"NomeAreaConhecimento", "Área de Conhecimento"}, {"CodArea", "Código Area"}});
    ui->DBGrid2->setDataSource(DataSourceHistoricoCurso);
    MantemColunas(ui->DBGrid2, {{"DataInicioConceito", "Data Inicio do Conceito"},
                                {"SiglaOrgao", "Sigla do Órgao"}});

    // The legal instruments: the course's act (kinds 6 and 7) and the
    // evaluation's (kind 20), from the issuing units the office deals with.
    const QString restricao =
        QStringLiteral(" ((OU.TipoOrgao in (11,0,2,4)) or (OG.CodOrgao in (727,770,762)))");
    // Builds one editor of legal instruments inside a panel and ties it to the DiplomaLegal field
    // of the given source. Both editors share the restriction on issuing units and differ in the
    // kinds of document they accept.
    const auto instrumento = [&](QWidget* painel, const char* nome, ui::DataSource* f,
                                 const char* tipos) {
        auto* d = new diplomalegal::TDBDiplomaLegal(m_dados->database(), painel);
        d->setObjectName(QLatin1String(nome));
        auto* l = new QHBoxLayout(painel);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(d);
        d->DipLegal().setTiposDiplomaLegal(QLatin1String(tipos));
        d->DipLegal().setSiglaSistema(QStringLiteral("PG"));
        d->DipLegal().setORGAOSQLRestricao(restricao);
        // Combining two enum flags gives an integer, hence the conversion back to the option type.
        d->Opcoes = diplomalegal::TOpcoesDBDipLeg(diplomalegal::olDELLimpaCampo |
                                                  diplomalegal::olBACKLimpaCampo);
        d->CampoASerExibido = QStringLiteral("IdentificacaoDocumento");
        d->setDataSource(f);
        d->setDataField(QStringLiteral("DiplomaLegal"));
        return d;
    };
    DBDiplomaLegal = instrumento(ui->PainelDiplomaLegal, "DBDiplomaLegal", dsCursoPG, "6,7");
    EditDiplomaLegal = instrumento(ui->PainelDiplomaLegalAvaliacao, "EditDiplomaLegal",
                                   DataSourceHistoricoCurso, "20");
    EditDiplomaLegal->DipLegal().setCamposReadOnly(diplomalegal::cdSelecaoTipoDeDocumento);
    // A user with total scope starts with issuing unit 1 filled in; for others no default is set
    // here.
    if (usuario().EscopoTotal)
        DBDiplomaLegal->DipLegal().setDefault_OrgaoEmissor(1);
}

// --- what the course data reads

qlonglong TFormCursoPG::CodCursoAtual() const
{
    // Also answers while m_registro is still null, as it is early in the construction. The 0 given
    // then is the same value that means no saved course, so callers need a single test.
    return m_registro ? m_registro->CodCurso() : 0;
}

qlonglong TFormCursoPG::CodNivelCursoAtual() const
{
    return m_registro ? m_registro->CodNivelCurso() : 0;
}

QWidget* TFormCursoPG::controle(const QString& nome) const
{
    // An empty name has to be turned away here: findChild given a null name matches any widget and
    // would return an unrelated one.
    return nome.isEmpty() ? nullptr : findChild<QWidget*>(nome);
}

// Reads a control by its object name as text. A line edit gives its content and a list the chosen
// entry; a list without a choice, an unknown name or another kind of control gives an empty
// string.
QString TFormCursoPG::Texto(const QString& nome) const
{
    QWidget* w = controle(nome);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // An empty date box shows only its separators.
        if (qobject_cast<ui::DBDateEdit*>(w) && !Data(nome).isValid())
            return {};
        return edit->text();
    }
    if (auto* lista = qobject_cast<QComboBox*>(w))
        return lista->currentIndex() < 0 ? QString() : lista->currentText();
    return {};
}

// The writing side of Texto. For a list, a text it doesn't contain makes findText return -1, which
// clears the choice instead of keeping the old one. An unknown name is ignored.
void TFormCursoPG::DefineTexto(const QString& nome, const QString& texto)
{
    QWidget* w = controle(nome);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(texto);
    else if (auto* lista = qobject_cast<QComboBox*>(w))
        lista->setCurrentIndex(lista->findText(texto));
}

QDate TFormCursoPG::Data(const QString& nome) const
{
    auto* edit = qobject_cast<QLineEdit*>(controle(nome));
    // The text must fit dd/MM/yyyy in full: 05/03/2020 is read as 5 March, while a blank or partly
    // filled box gives an invalid date, as does a name that is not a line edit.
    return edit ? QDate::fromString(edit->text(), QStringLiteral("dd/MM/yyyy")) : QDate();
}

void TFormCursoPG::Foca(const QString& nome)
{
    if (QWidget* w = controle(nome))
        frame::FocaControle(this, w);
}

// --- tabs

QString TFormCursoPG::aba() const
{
    const QWidget* pagina = ui->PageControlCursoPG->currentWidget();
    return pagina ? pagina->objectName() : QString();
}

// True on the curriculum page, except while its alternative groups are on show. Those keep their
// own rows, so their actions must take the base form's path and not that of m_estrutura.
bool TFormCursoPG::naEstrutura() const
{
    return aba() == kAbaCurriculo && !AbaPropria();
}

// Tells the base form what each page works on: its dataset, the controls to enable in each state
// and what to do when shown. Pages with .propria have no dataset and handle their own rows. The
// course and title pages share QueryCursoPG, being two views of one row.
void TFormCursoPG::declaraPartes()
{
    // The callbacks below outlive this method. Capturing d by reference is valid because it refers
    // to the data object itself and not to this local name.
    TDadosCurso& d = *m_dados;
    LocalizaHabilitado = true;
    const QString recusa = u8("Você deve salvar ou cancelar antes de mudar de aba!");
    // Each tab is the application of its own code, its page's name.
    DeclaraAbas(
        ui->PageControlCursoPG,
        {{.pagina = ui->pg0027,
          .dataSet = &d.QueryCursoPG,
          .codigo = kAbaCurso,
          .emEdicao = {ui->DBDateCAPES, ui->ComboSituacao, ui->rgModalidadeEnsino,
                       ui->BotaoNivelCursoPG, ui->BotaoPrograma},
          .emInclusao = {ui->EditNomeCursoPG}},
         {.pagina = ui->pg0053,
          .dataSet = &d.QueryConcentracaoCurso,
          .codigo = kAbaAreas,
          .emEdicao = {ui->EditDataInicio, ui->EditDataFim},
          .emInclusao = {ui->BotaoNomeAreaConcentracao},
          .navegando = {ui->DBGrid},
          .aoMostrar =
              [this, &d] {
                  // Without a course row the program is passed as 0 rather than left unset, so the
                  // query still gets a value for both parameters.
                  const QVariant programa =
                      d.QueryCursoPG.isActive() && !d.QueryCursoPG.isEmpty()
                          ? d.QueryCursoPG.field(QStringLiteral("CodPrograma")).value()
                          : QVariant(qlonglong(0));
                  reabre(d.QueryConcentracaoCurso,
                         {{QStringLiteral("CodigoPrograma"), programa},
                          {QStringLiteral("CodigoCurso"), CodCursoAtual()}});
              }},
         {.pagina = ui->pg0048,
          .dataSet = &d.QueryAreaConhecimento,
          .codigo = kAbaAreasAfins,
          .navegando = {ui->DBGridAreaConhecimento},
          .aoMostrar =
              [this, &d] {
                  reabre(d.QueryAreaConhecimento,
                         {{QStringLiteral("CodigoCurso"), CodCursoAtual()}});
              }},
         {.pagina = ui->pg0049,
          .dataSet = &d.QueryCursoPG,
          .codigo = kAbaTitulacao,
          .emEdicao = {ui->EditTitulacao}},
         {.pagina = ui->pg0050,
          .dataSet = &d.QueryRequisitoCurso,
          .codigo = kAbaRequisitos,
          .aoMostrar = [this] { m_abaRequisitos->Ativa(); }},
         {.pagina = ui->pg0051,
          .dataSet = &d.QueryHistoricoCurso,
          .codigo = kAbaAvaliacao,
          .emEdicao = {ui->EditDataInicioConceito, ui->EditDataFimConceito, ui->ComboAnoInicio,
                       ui->BotaoAnoInicio, ui->ComboAnoFim, ui->BotaoAnoFim, ui->EditConceito,
                       EditDiplomaLegal, ui->ComboOrgao, ui->BotaoOrgao},
          .navegando = {ui->DBGrid2},
          .aoMostrar =
              [this, &d] {
                  // The reload is held back while either of these two other queries is being
                  // edited, on top of the checks reabre makes on the history query itself.
                  if (!emEdicao(&d.QueryAreaConhecimento) && !emEdicao(&d.QueryRequisito))
                      reabre(d.QueryHistoricoCurso,
                             {{QStringLiteral("CodigoCurso"), CodCursoAtual()}});
              }},
         {.pagina = ui->pg0052, .dataSet = &d.QueryCurriculo, .codigo = kAbaCurriculo},
         // The ingress groups keep their own rows, of the course and its unit.
         {.pagina = ui->pg0251,
          .codigo = kAbaGrupoIngresso,
          .aoMostrar =
              [this, &d] {
                  // Loading again would replace the rows under an edit in progress, so it happens
                  // only while the page is browsing. A change of course therefore reaches this
                  // page the next time it is shown in that state.
                  if (m_abaIngresso->Estado() != EstadoForm::Navegando)
                      return;
                  const bool comCurso = d.QueryCursoPG.isActive() && !d.QueryCursoPG.isEmpty();
                  m_abaIngresso->Carrega(
                      CodCursoAtual(),
                      comCurso ? d.QueryCursoPG.field(QStringLiteral("CodOrgao")).asInteger() : 0);
              },
          .propria = m_abaIngresso}},
        recusa);

    // The curricula's sub-tabs: a pending edit is dropped on leaving one; the
    // alternative groups keep their own rows, of the curriculum current there.
    const auto saiDaSubAba = [this](QString& r) { return m_estrutura->SaiDaSubAba(r); };
    // The sub-tabs are declared in the same way as the pages. No code is given for them, so aba()
    // goes on answering with the name of the outer page.
    DeclaraAbas(
        m_estrutura->PageControl1,
        {{.pagina = m_estrutura->TabSheet1,
          .dataSet = &d.QueryCurriculo,
          .aoMostrar = [this] { m_estrutura->MostraSubAba(0); },
          .podeSair = saiDaSubAba},
         {.pagina = m_estrutura->TabSheet2,
          .dataSet = &d.QueryAtividadeCurricular,
          .aoMostrar = [this] { m_estrutura->MostraSubAba(1); },
          .podeSair = saiDaSubAba},
         {.pagina = m_abaGrupos,
          .aoMostrar =
              [this, &d] {
                  // The sub-tab is switched before the state check, so the structure helper learns
                  // of it even when the groups are being edited and aren't loaded again.
                  m_estrutura->MostraSubAba(2);
                  if (m_abaGrupos->Estado() != EstadoForm::Navegando)
                      return;
                  db::QueryDataSet& c = d.QueryCurriculo;
                  const bool comCurriculo = c.isActive() && !c.isEmpty();
                  // Without a current curriculum the groups receive code 0 and an empty name,
                  // which replaces the rows of the curriculum shown before.
                  m_abaGrupos->Carrega(
                      CodCursoAtual(),
                      comCurriculo ? c.field(QStringLiteral("CodCurriculoPG")).asInteger() : 0,
                      comCurriculo ? c.field(QStringLiteral("NomeCurriculo")).asString().trimmed()
                                   : QString());
              },
          .propria = m_abaGrupos}},
        recusa);

    // The requirements' sub-tabs: the languages only of a language requirement.
    DeclaraAbas(m_abaRequisitos->PageControl2,
                {{.pagina = m_abaRequisitos->TabSheet4,
                  .dataSet = &d.QueryRequisitoCurso,
                  .aoMostrar = [this] { m_abaRequisitos->MostraSubAba(0); },
                  .podeSair = [this](QString& r) { return m_abaRequisitos->PodeSairDeGeral(r); }},
                 {.pagina = m_abaRequisitos->TabSheet5,
                  .dataSet = &d.QueryReqIdioma,
                  .aoMostrar = [this] { m_abaRequisitos->MostraSubAba(1); }}},
                recusa);
}

// Runs a detail query again for other keys. Nothing happens before the course query is open, as
// there is no course to take the keys from. Testing for an edit alone would not do: rows already
// posted but not yet applied are no longer in edit, and closing the query would lose them.
void TFormCursoPG::reabre(db::QueryDataSet& q, const db::Params& valores)
{
    // Each reopens with the current keys unless it holds changes of its own.
    if (!m_dados->QueryCursoPG.isActive() || emEdicao(&q) || q.updatesPending())
        return;
    // The parameters are used when the query opens, so it has to be closed, given the new values
    // and opened again, in that order.
    q.close();
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
}

// m_paginaMostrada holds the page last shown. Comparing with it limits the reset of sub-tabs and
// the activation of the structure page to a real change of page; a repeated call for the same page
// leaves the user's sub-tab alone.
void TFormCursoPG::AbaMostrada(const frame::ParteRegistro& /*parte*/)
{
    QWidget* pagina = ui->PageControlCursoPG->currentWidget();
    if (pagina != m_paginaMostrada) {
        // A tab left starts on its first sub-tab when it comes back.
        if (m_paginaMostrada == ui->pg0052)
            m_estrutura->VoltaAoInicio();
        else if (m_paginaMostrada == ui->pg0050)
            m_abaRequisitos->VoltaAoInicio();
        m_paginaMostrada = pagina;
        if (pagina == ui->pg0052)
            m_estrutura->Ativa();
    }
    if (pagina == ui->pg0051)
        m_avaliacao->MostraAnos();
}

// The base form sets the general state first, then the helper of the current page refines it. The
// test for a missing course comes last, so that it has the final word on the buttons. The course
// page is left out of that test because it is where a new course is entered.
void TFormCursoPG::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    if (contexto().barra)
        contexto().barra->HabilitaNavegador(false);
    // On the evaluation page the years are cleared for a new row and shown again when browsing.
    // Altering a row touches neither, so the years on screen stay as they were.
    const QString codigo = aba();
    if (codigo == kAbaCurso) {
        m_registro->EstadoCurso(estado);
    } else if (codigo == kAbaTitulacao) {
        m_registro->EstadoTitulacao(estado);
    } else if (codigo == kAbaAreasAfins) {
        estadoAreasAfins(estado);
    } else if (codigo == kAbaAvaliacao && estado == EstadoForm::Inclusao) {
        m_avaliacao->LimpaAnos();
    } else if (codigo == kAbaAvaliacao && estado == EstadoForm::Navegando) {
        m_avaliacao->MostraAnos();
    } else if (codigo == kAbaCurriculo) {
        m_estrutura->AlteraEstado(estado);
    } else if (codigo == kAbaRequisitos) {
        m_abaRequisitos->AlteraEstado(estado);
    }
    // Without a saved course the parts of a course have nothing to hang on.
    if (estado == EstadoForm::Navegando && CodCursoAtual() == 0 && codigo != kAbaCurso &&
        codigo != kAbaGrupoIngresso)
        Estado_dos_Botoes({});
}

// Areas are picked from a list and not typed. Inclusao or Alteracao sets m_buscaAreaAfim and calls
// the base form; the change of state arrives here and opens the list. A change of state without
// that flag opens nothing.
void TFormCursoPG::estadoAreasAfins(EstadoForm estado)
{
    if (estado == EstadoForm::Navegando) {
        Estado_dos_Botoes({.novo = frame::liga(direitos().novo),
                           .alterar = frame::liga(direitos().alterar),
                           .localizar = Botao::Liga});
        return;
    }
    if (m_buscaAreaAfim) {
        // Cleared before the list opens, so that a change of state caused by the choice itself
        // doesn't open the list a second time.
        m_buscaAreaAfim = false;
        m_areas->EscolheAreaConhecimentoNaLista(CodCursoAtual());
    }
}

// --- loading, life cycle

void TFormCursoPG::FormCreate()
{
    CursoNovo = false;
    CodCursoGrades = 0;
    // A list in memory is opened only if its fields are already declared and it isn't open yet, so
    // repeating this step does no harm.
    for (db::DataSet* lista : {static_cast<db::DataSet*>(&m_dados->MemoryDataRequisitoNivel),
                               static_cast<db::DataSet*>(&m_dados->MemoryDataRequisitoCurso)})
        if (!lista->isActive() && lista->fieldCount() > 0)
            lista->open();
    SelecionaPagina(ui->pg0027);
    MostraParte();
}

void TFormCursoPG::FormActivate()
{
    TFormAncestral::FormActivate();
    Escreve_na_TitleBar(QStringLiteral(" - ") + TRegistroCurso::Titulo());
    // Coming back to the window refreshes the page on show, but not when the course data is
    // closed, as it is after FormClose.
    if (m_dados->QueryCursoPG.isActive())
        MostraParte();
}

void TFormCursoPG::FormClose()
{
    TFormAncestral::FormClose();
    // The data is closed while the window is still registered with it; the link is dropped only
    // afterwards.
    m_dados->FechaCurso();
    m_dados->setJanela(nullptr);
    Estado_dos_Botoes({});
}

void TFormCursoPG::CarregaCurso(qlonglong codCurso)
{
    // Code 0 loads no existing course, so the concentration area left from the previous one is
    // cleared first.
    if (codCurso == 0)
        m_areas->NovaArea();
    m_registro->Carrega(codCurso);
    MostraParte();
}

// --- record actions

void TFormCursoPG::Inclusao()
{
    // The page is noted before the base form acts, so the steps after it concern the page where
    // the action began.
    const QString codigo = aba();
    if (codigo == kAbaAreas)
        m_areas->NovaArea();
    m_buscaAreaAfim = codigo == kAbaAreasAfins;
    try {
        TFormAncestral::Inclusao();
    } catch (...) {
        // If the insertion fails before the flag is used, it must not stay set, or the next change
        // of state on the areas page would open the list unasked. The reset below covers an
        // insertion that succeeds without using it.
        m_buscaAreaAfim = false;
        throw;
    }
    m_buscaAreaAfim = false;
    // The defaults can be written only now, when the base form has already put the course row in
    // insertion.
    if (codigo == kAbaCurso)
        m_registro->ValoresIniciais();
}

void TFormCursoPG::Alteracao()
{
    // Taken beforehand for the same reason as the page in Inclusao: the answer must describe the
    // place where the edit was started.
    const bool estrutura = naEstrutura();
    m_buscaAreaAfim = aba() == kAbaAreasAfins;
    try {
        TFormAncestral::Alteracao();
    } catch (...) {
        m_buscaAreaAfim = false;
        throw;
    }
    m_buscaAreaAfim = false;
    if (estrutura)
        m_estrutura->AposAlteracao();
}

// Saves by one of three routes: the course and title pages through m_registro, the curriculum page
// through m_estrutura, the rest through the base form. An exception in any of them skips the
// languages step below.
void TFormCursoPG::Salvamento()
{
    const QString codigo = aba();
    // The title is a column of the course row: saved with the course, in
    // one transaction with its CURSOQORVA row.
    if (codigo == kAbaCurso || codigo == kAbaTitulacao)
        m_registro->Salva();
    else if (naEstrutura())
        m_estrutura->Salva();
    else
        TFormAncestral::Salvamento();
    // Languages left pending with no requirement's save to join them (the
    // person saved on their list, none in edit).
    if (codigo == kAbaRequisitos)
        m_abaRequisitos->AplicaIdiomas();
}

void TFormCursoPG::voltaAposSalvar()
{
    // The saves written by hand come back by the step that follows any of
    // them: the row saved read again.
    const QString codigo = aba();
    // The branches mirror those of Salvamento. A page moved to another way of saving must be moved
    // here too, or the wrong row would be read back.
    if (codigo == kAbaCurso || codigo == kAbaTitulacao)
        m_registro->MostraSalvo();
    else if (naEstrutura())
        m_estrutura->MostraSalvo();
    else
        TFormAncestral::voltaAposSalvar();
}

void TFormCursoPG::Exclusao()
{
    if (naEstrutura())
        m_estrutura->Exclui();
    else
        TFormAncestral::Exclusao();
}

void TFormCursoPG::Localiza()
{
    // The search belongs to the main bar's course action; without a bar the request does nothing.
    if (contexto().barra)
        contexto().barra->Aciona(QStringLiteral("ActionCurso"));
}

// Runs the check that belongs to the page on show; pages without one pass. The two area checks use
// the active dataset without testing it, which holds because both pages are declared with a
// dataset. No message is returned from here, only the control to focus.
bool TFormCursoPG::PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& /*mensagem*/)
{
    const QString codigo = aba();
    db::DataSet* ds = DataSetAtivo();
    if (codigo == kAbaAreas)
        return m_areas->ConsisteAreaConcentracao(*ds, controle);
    if (codigo == kAbaAreasAfins)
        return m_areas->ConsisteAreaAfim(*ds);
    if (codigo == kAbaAvaliacao)
        return m_avaliacao->Consiste(controle);
    return true;
}

// Called before the requirement is posted, and paired with ProcedimentosAposSalvamento: the
// languages are written here and marked as saved there, once the save has gone through.
void TFormCursoPG::ProcedimentosAntesPostDatasetAtivo(bool /*inclusao*/)
{
    // One save: a failing language stores no requirement, and no language
    // is written after the requirement's commit.
    if (aba() == kAbaRequisitos)
        m_abaRequisitos->GravaIdiomasComRequisito();
}

void TFormCursoPG::ProcedimentosAposSalvamento(bool /*eraInclusao*/)
{
    if (aba() == kAbaRequisitos)
        m_abaRequisitos->IdiomasGravados();
    // Shows the page again after the save, on every tab, so that lists depending on the saved row
    // are brought up to date.
    MostraParte();
}

// --- the pages that keep their own rows

void TFormCursoPG::criaAbasProprias()
{
    // The alternative groups are a sub-tab of the curricula's page.
    auto* subAbas = ui->pg0052->findChild<QTabWidget*>();
    if (!subAbas) {
        subAbas = new QTabWidget(ui->pg0052);
        subAbas->setObjectName(QStringLiteral("PageControlEstrutura"));
        auto* l = new QVBoxLayout(ui->pg0052);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(subAbas);
    }
    m_abaGrupos = new TAbaGrupoAlternativo(m_dados->database(), subAbas);
    subAbas->addTab(m_abaGrupos, QStringLiteral("Grupo Alternativas"));
    m_abaIngresso = new TAbaGrupoIngresso(m_dados->database(), ui->pg0251);
    auto* l = new QVBoxLayout(ui->pg0251);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_abaIngresso);
}

} // namespace cursos
