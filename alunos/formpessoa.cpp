/*
 * Drives the student window: one person record shown over tabs for identification, address, course
 * links and the data that hangs on a link. The constructor builds the query, the frames and the
 * tab declarations in that order, since each step uses objects made by the one before. AbrePessoa
 * loads a person, then the links in m_ingresso. EntregaVinculo copies the current link to the tabs
 * in m_abasVinculo, and AlteraEstadoForm sets fields and buttons for the tab shown. QueryPessoa,
 * m_codPessoa and m_servidor are the state these steps share, so a new person has to come in
 * through AbrePessoa to keep them in agreement.
 */
#include "alunos/formpessoa.h"

#include "alunos/abacurriculo.h"
#include "alunos/abahistorico.h"
#include "alunos/abaingresso.h"
#include "alunos/abasituacao.h"
#include "alunos/campos.h"
#include "alunos/comum.h"
#include "alunos/frameatividades.h"
#include "alunos/frameorientacao.h"
#include "alunos/frameproficiencia.h"
#include "alunos/pessoaaluno.h"
#include "components/localiza/pesquisa.h"
#include "frame/clausuladireitos.h"
#include "pessoas/formanotacoesalunopg.h"
#include "pessoas/framecontatosalternativos.h"
#include "pessoas/framenacionalidade.h"
#include "pessoas/framenecessidades.h"
#include "pessoas/framevinculos.h"
#include "pessoas/registropessoa.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "ui_formpessoa.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace alunos {

// QueryPessoa takes the connection from the context here, but it has no use until montaPessoa
// prepares it in the body. The order of the calls below matters: query, data source, binding,
// frames, signals, tab declarations, and FormCreate last, on a complete form.
TFormPessoa::TFormPessoa(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormPessoa>()),
      QueryPessoa(contexto.db)
{
    setObjectName(QStringLiteral("FormPessoa"));
    setWindowTitle(QStringLiteral("Aluno - "));
    m_codOrgaoDireitos = frame::primeiroOrgaoComDireito(Conexao());
    auto* campos = new QWidget(this);
    // The designed controls go on campos, not on the form itself, so the binding below can be
    // limited to that widget.
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    montaPessoa();
    // Taken before montaAbas, while the frames do not exist yet. The list therefore holds no
    // control of a frame, and making the person's fields read only leaves the frames to their own
    // rules.
    m_camposPessoa = LocalizaCamposPessoa(*this);
    // Made as a child of campos and named before bindControls goes over campos. montaAbas also
    // hands this pointer to the bonds frame, so it cannot be created later.
    m_fontePessoa = new ui::DataSource(&QueryPessoa, campos);
    m_fontePessoa->setObjectName(QStringLiteral("DataSourcePessoa"));
    ui::bindControls(*campos);
    montaAbas();
    ligaControles();
    SetIDENTIFICACAO(QStringLiteral("pg0025"));
    LocalizaHabilitado = true;
    ui->PageControlAluno->setCurrentIndex(AbaIdentificacao);
    declaraAbas();
    // The width is fixed at 800 while the height may grow from 534, so only the vertical layout
    // has to cope with resizing.
    setFixedWidth(800);
    setMinimumHeight(534);
    resize(800, 534);
    // Code 0 stands for no person: m_ingresso is opened with it so that its queries are set up
    // before the first AbrePessoa.
    m_ingresso->Abre(0);
    FormCreate();
}

// Defined here, where ui_formpessoa.h is included, because the unique_ptr needs the complete Ui
// type to delete it.
TFormPessoa::~TFormPessoa() = default;

QTabWidget* TFormPessoa::PageControlAluno() const
{
    return ui->PageControlAluno;
}

void TFormPessoa::montaPessoa()
{
    PreparaQueryPessoa(QueryPessoa, {QStringLiteral("UFOrgaoEmissorRG"),
                                     QStringLiteral("CodMunicipioNaturalidade")});
}

// Builds the frame of each tab and puts it in its page. It must run after m_fontePessoa exists and
// before declaraAbas, which dereferences the frames made here.
void TFormPessoa::montaAbas()
{
    m_nacionalidade = new pessoas::TFrameNacionalidade;
    m_nacionalidade->setObjectName(QStringLiteral("FrameNacionalidade"));
    m_nacionalidade->SetDataSetPessoa(&QueryPessoa);
    poeNaPagina(ui->PanelNacionalidade, m_nacionalidade);

    m_contatos = new pessoas::TFrameContatosAlternativos;
    m_contatos->setObjectName(QStringLiteral("FrameContatosAlternativos"));
    m_contatos->SetDataBase(Conexao());
    m_contatos->UsaContatosDoEndereco();
    poeNaPagina(ui->TabSheetContatos, m_contatos);

    m_necessidades = new pessoas::TFrameNecessidadesEspeciais;
    m_necessidades->setObjectName(QStringLiteral("FrameNecessidadesEspeciais"));
    m_necessidades->SetDataBaseName(Conexao());
    poeNaPagina(ui->pg0144, m_necessidades);

    m_vinculos = new pessoas::TFrameVinculosPessoa;
    m_vinculos->setObjectName(QStringLiteral("FrameVinculosPessoa"));
    m_vinculos->CarregaSomenteVisivel();
    m_vinculos->SetDataSource(m_fontePessoa);
    m_vinculos->SetDataField(kCodPessoa);
    poeNaPagina(ui->TabSheet1, m_vinculos);

    m_ingresso = new TAbaIngresso(contexto(), QueryPessoa);
    m_ingresso->setObjectName(QStringLiteral("AbaIngresso"));
    poeNaPagina(ui->pg0076, m_ingresso);

    m_situacao = new TAbaSituacao(contexto());
    m_situacao->setObjectName(QStringLiteral("Abapg0077"));
    poeNaPagina(ui->pg0077, m_situacao);
    // A page entered in m_abasVinculo receives the current link at each EntregaVinculo. The key is
    // also used for rights: its object name, such as pg0077, is the code looked up in direitos, so
    // renaming the page in the designer changes which rights apply.
    m_abasVinculo[ui->pg0077] = m_situacao;

    // This frame also gets its buttons through AlteraEstadoForm, which calls AlteraEstadoFrame on
    // it while its tab is shown.
    m_atividades = new TFrameAcompanhaAtividadeEnsino(contexto(), this);
    m_atividades->setObjectName(QStringLiteral("FrameAcompanhaAtividadeEnsino"));
    poeNaPagina(ui->pg0101, m_atividades);
    m_abasVinculo[ui->pg0101] = m_atividades;

    m_orientacao = new TFrameOrientacaoAluno(contexto());
    m_orientacao->setObjectName(QStringLiteral("FrameOrientacaoAluno"));
    poeNaPagina(ui->pg0093, m_orientacao);
    m_abasVinculo[ui->pg0093] = m_orientacao;

    m_curriculo = new TAbaCurriculo(contexto());
    m_curriculo->setObjectName(QStringLiteral("Abapg0156"));
    poeNaPagina(ui->pg0156, m_curriculo);
    m_abasVinculo[ui->pg0156] = m_curriculo;

    m_proficiencia = new TFrameProficienciaAluno(contexto(), this);
    m_proficiencia->setObjectName(QStringLiteral("FrameProficienciaAluno"));
    poeNaPagina(ui->pg0096, m_proficiencia);
    m_abasVinculo[ui->pg0096] = m_proficiencia;

    // Last of the tabs, but still before declaraAbas, which asks the history frames for their
    // parts.
    montaHistorico();
}

// Tells the base form, for each tab control, which dataset, rights code and callbacks belong to
// each page. Nested tab controls are declared on their own, after the main one. The lambdas
// outlive this call, so they capture this or plain values, never a reference to a local.
void TFormPessoa::declaraAbas()
{
    // Points into m_ingresso, so the pointer is good only as long as that tab lives.
    db::DataSet* links = &m_ingresso->QueryAlunoCursoPG;
    // The person tabs show the newest link again.
    auto recarregaVinculos = [this] {
        // Reopening the links would lose an edit in progress, so nothing is done while the person
        // or the link is being edited, or when no person is loaded.
        if (!emEdicao(&QueryPessoa) && !emEdicao(&m_ingresso->QueryAlunoCursoPG) &&
            m_codPessoa > 0) {
            // Closed first so that Abre reads the links from the start, even though the person
            // code is the same.
            m_ingresso->Fecha();
            m_ingresso->Abre(m_codPessoa);
        }
    };
    const QList<QWidget*> camposPessoa = {ui->BotaoEscolaridade, ui->BotaoEstadoCivil};
    const QList<QWidget*> camposEndereco = {ui->BotaoUF, ui->BotaoPais};
    // A local copy for the bonds page, whose state callback returns it each time: that page counts
    // as browsing even while the person is in edit.
    const EstadoForm navegando = EstadoForm::Navegando;
    DeclaraAbas(ui->PageControlAluno,
                {{.pagina = ui->pg0074,
                  .dataSet = &QueryPessoa,
                  .codigo = QStringLiteral("pg0074"),
                  .emEdicao = camposPessoa,
                  .aoMostrar = recarregaVinculos},
                 {.pagina = ui->TabSheetEnd},
                 {.pagina = ui->pg0144,
                  .dataSet = &m_necessidades->QueryNecessidades,
                  .codigo = QStringLiteral("pg0144"),
                  .aoMostrar =
                      [this] {
                          // Reloading would discard needs being typed, so the list is read only
                          // while its own state is browsing. That state is kept apart from the
                          // state of the person.
                          if (m_estadoNecessidades == EstadoForm::Navegando)
                              m_necessidades->Carrega(m_codPessoa);
                      },
                  .estado = [this] { return m_estadoNecessidades; }},
                 // Shown by its own code, edited under the identification's.
                 {.pagina = ui->pg0086,
                  .dataSet = &QueryPessoa,
                  .codigo = QStringLiteral("pg0074"),
                  .codigoVisivel = QStringLiteral("pg0086"),
                  .aoMostrar = recarregaVinculos},
                 {.pagina = ui->TabSheet1, .estado = [navegando] { return navegando; }},
                 {.pagina = ui->pg0076, .dataSet = links, .codigo = QStringLiteral("pg0076")},
                 m_situacao->Parte(ui->pg0077),
                 {.pagina = ui->pg0073, .codigo = QStringLiteral("pg0073")},
                 m_orientacao->Parte(ui->pg0093),
                 m_proficiencia->Parte(ui->pg0096),
                 m_atividades->Parte(ui->pg0101),
                 m_curriculo->Parte(ui->pg0156)},
                kRecusaTroca);
    DeclaraAbas(ui->PageControlEndereco,
                {{.pagina = ui->pg0075,
                  .dataSet = &QueryPessoa,
                  .codigo = QStringLiteral("pg0075"),
                  .emEdicao = camposEndereco,
                  .aoMostrar = recarregaVinculos},
                 {.pagina = ui->TabSheetContatos,
                  .aoMostrar =
                      [this] {
                          // AbrePessoa closes the contacts, and this is where they are opened
                          // again: on showing the page, for a loaded person who is not being
                          // edited.
                          if (m_codPessoa > 0 && !emEdicao(&QueryPessoa))
                              m_contatos->Abre(m_codPessoa);
                      }}},
                kRecusaTroca);
    // The tab control is inside the contacts frame and is found by its object name, so the name
    // here must match the one given in that frame.
    DeclaraAbas(m_contatos->findChild<QTabWidget*>(QStringLiteral("PageControlContatos")),
                m_contatos->Partes(QStringLiteral("pg0075")), kRecusaTroca);
    DeclaraAbas(m_ingresso->PageControlIngresso(), m_ingresso->Partes(), kRecusaTroca);
    DeclaraAbas(m_atividades->PageControlAtividade(), m_atividades->Partes(), kRecusaTroca);
    DeclaraAbas(m_atividades->PageControlProjeto(), m_atividades->PartesProjeto(), kRecusaTroca);
    // The proficiency tabs are declared with an empty refusal text, unlike the others, which pass
    // kRecusaTroca.
    DeclaraAbas(m_proficiencia->PageControlProficiencia(), m_proficiencia->Partes(), {});
    DeclaraAbas(ui->PageControlHistorico,
                {m_historicoTurma->Parte(ui->pg0080), m_atividadeAcademica->Parte(ui->pg0078),
                 m_creditoExterno->Parte(ui->pg0079)},
                kRecusaTroca);
}

void TFormPessoa::ligaControles()
{
    // While a new person is typed, the caption follows the name.
    connect(m_fontePessoa, &ui::DataSource::fieldChanged, this, [this] {
        // A loaded person keeps the title set by AbrePessoa. With code 0 the title is made again
        // at each field change, for instance "Aluno: Ana" once Ana is in the name field.
        if (m_codPessoa == 0)
            MostraTitulo();
    });
    PreparaCamposPessoa({ui->DBEditNumero, ui->DBEditCEP, ui->DBEditJuntaMedica, ui->DBEditZEVO},
                        ui->DBRadioGroupSexo, ui->DBRadioGroupDoador);
    connect(ui->BotaoEstadoCivil, &QAbstractButton::clicked, this, ui::reporting([this] {
                EscolheLista("LocalizaEstadoCivil", "Selecione o Estado Civil",
                             "ADMINI.ESTADOCIVIL", "DenominacaoEstadoCivil", "EstadoCivil",
                             "EstadoCivil");
            }));
    connect(ui->BotaoEscolaridade, &QAbstractButton::clicked, this, ui::reporting([this] {
                EscolheLista("LocalizaEscolaridade", "Selecione a Escolaridade",
                             "ADMINI.ESCOLARIDADE", "DenominacaoEscolaridade", "Escolaridade",
                             "Escolaridade");
            }));
    // The last two names are the code column of the list table and the column of the person that
    // receives it. They happen to be equal in these calls, but they are separate arguments.
    connect(ui->BotaoPais, &QAbstractButton::clicked, this, ui::reporting([this] {
                EscolheLista("LocalizaPaisAluno", "Selecione o País", "ADMINI.PAIS", "NomePais",
                             "CodPais", "CodPais");
            }));
    connect(ui->BotaoUF, &QAbstractButton::clicked, this,
            ui::reporting([this] { BotaoUFClick(); }));
    connect(ui->BotaoAnotacoes, &QAbstractButton::clicked, this,
            ui::reporting([this] { BotaoAnotacoesClick(); }));
}

// Adds the connection, the parent window and QueryPessoa, which are the same for each list, so
// that a button needs to give only its table, columns and texts.
void TFormPessoa::EscolheLista(const char* nome, const char* titulo, const char* tabela,
                               const char* campoNome, const char* campoCodigo,
                               const char* campoCodigoPessoa)
{
    EscolheDaLista(Conexao(), this, QueryPessoa, nome, titulo, tabela, campoNome, campoCodigo,
                   campoCodigoPessoa);
}

void TFormPessoa::BotaoUFClick()
{
    EscolheUF(Conexao(), this, QueryPessoa, "LocalizaUFAluno");
}

void TFormPessoa::BotaoAnotacoesClick()
{
    db::DataSet& links = m_ingresso->QueryAlunoCursoPG;
    // Notes belong to a link, so without a person or with no row in the links query there is
    // nothing to open. The test also protects the field read below, which needs a current row.
    if (m_codPessoa <= 0 || !links.isActive() || links.isEmpty())
        return;
    // The notes of the current course link.
    auto* notas = new pessoas::TFormAnotacoesAlunoPG(contexto(), this);
    notas->CodPessoa = QString::number(m_codPessoa);
    notas->NrSeqAlunoCursoPG =
        QString::number(links.field(QStringLiteral("NrSeqAlunoCursoPG")).asInteger());
    notas->AbreJanela();
}

// The index is compared with the Aba constants, so the order of the pages in the designer must
// agree with them. Moving a page without changing the constants would apply the rules of one tab
// to another.
int TFormPessoa::abaAtual() const
{
    return ui->PageControlAluno->currentIndex();
}

// Both levels have to match: the enrolment tab in the main control and the course page in the
// control nested in it. The nested control keeps its current page while another main tab is shown,
// so the first test is needed.
bool TFormPessoa::naAbaCurso() const
{
    return abaAtual() == AbaIngresso &&
           m_ingresso->PageControlIngresso()->currentWidget() == m_ingresso->AbaCurso();
}

bool TFormPessoa::naAbaSituacao() const
{
    return abaAtual() == AbaSituacao;
}

bool TFormPessoa::naAbaAtividades() const
{
    return abaAtual() == AbaAtividades;
}

bool TFormPessoa::naAbaOrientacao() const
{
    return abaAtual() == AbaOrientacao;
}

bool TFormPessoa::naAbaCurriculo() const
{
    return abaAtual() == AbaCurriculo;
}

bool TFormPessoa::naAbaProficiencia() const
{
    return abaAtual() == AbaProficiencia;
}

bool TFormPessoa::naAbaCoTutela() const
{
    return abaAtual() == AbaIngresso &&
           m_ingresso->PageControlIngresso()->currentWidget() == m_ingresso->AbaCoTutela();
}

// The tabs that show the person's own columns.
bool TFormPessoa::naAbaPessoa() const
{
    const int aba = abaAtual();
    // The address tab counts only while its pg0075 page is shown. With the contacts page in front
    // this is false, and AlteraEstadoForm goes on to its separate branch for contacts.
    return aba == AbaIdentificacao || aba == AbaClinicos ||
           (aba == AbaEndereco && ui->PageControlEndereco->currentWidget() == ui->pg0075);
}

// Answers from the flag AbrePessoa stored, without another query.
bool TFormPessoa::ehServidor() const
{
    return m_servidor;
}

void TFormPessoa::MostraTitulo()
{
    const QString nome = QueryPessoa.isActive() && !QueryPessoa.isEmpty()
                             ? QueryPessoa.field(QStringLiteral("NomePessoa")).asString()
                             : QString();
    // The name is put in last, so a percent sign in it is not taken for a placeholder. Code 12 and
    // name Ana give "Aluno: 12 - Ana"; without a code the number and the dash are left out.
    setWindowTitle(m_codPessoa > 0 ? QStringLiteral("Aluno: %1 - %2").arg(m_codPessoa).arg(nome)
                                   : QStringLiteral("Aluno: ") + nome);
}

void TFormPessoa::CarregaFoto()
{
    // The person's row holds the photo already.
    const QVariant foto = m_codPessoa > 0 && QueryPessoa.isActive() && !QueryPessoa.isEmpty()
                              ? QueryPessoa.field(QStringLiteral("Foto")).value()
                              : QVariant();
    // Called with an invalid QVariant when there is no person, so the image is updated on each
    // load and not only when a photo exists.
    MostraFoto(ui->ImageFoto, foto);
}

// Loads the person and then what depends on it. The code is stored first because CarregaFoto,
// MostraTitulo and EntregaVinculo read m_codPessoa, not the argument.
void TFormPessoa::AbrePessoa(qlonglong codPessoa)
{
    m_codPessoa = codPessoa;
    // Pending changes belong to the person shown until now, so they are dropped before the
    // parameter changes and the query is read again.
    if (QueryPessoa.updatesPending())
        QueryPessoa.cancelUpdates();
    QueryPessoa.setParam(QStringLiteral("Codigo"), codPessoa);
    releParametros(QueryPessoa);
    // For a real code this one call also sets JaAluno and MatriculasEspeciais in m_ingresso, so it
    // comes before Abre. A code of zero or less gives false without reaching the database.
    m_servidor = codPessoa > 0 && AtualizaFlagsAluno(codPessoa);
    CarregaFoto();
    m_ingresso->Abre(codPessoa);
    // Only closed here; the contacts page reads the new person's contacts when it is next shown.
    m_contatos->Fecha();
    if (codPessoa > 0)
        MostraTitulo();
    // Has to follow m_ingresso->Abre, since it reads the current row of the links query.
    EntregaVinculo();
}

void TFormPessoa::MostraAbaPessoa()
{
    MostraPagina(ui->pg0074);
}

void TFormPessoa::PageControlAlunoChange()
{
    MostraParte();
}

void TFormPessoa::FormActivate()
{
    MostraParte();
}

void TFormPessoa::Localiza()
{
    // The context may carry no record bar, and then the search does nothing.
    if (frame::BarraRegistro* barra = contexto().barra)
        barra->Aciona(QStringLiteral("ActionPessoa"));
}

// Returns whether the person is staff and, as a side effect, sets the two flags of m_ingresso that
// tell what the person already has as a student.
bool TFormPessoa::AtualizaFlagsAluno(qlonglong codPessoa)
{
    if (codPessoa <= 0) {
        m_ingresso->JaAluno = false;
        m_ingresso->MatriculasEspeciais = false;
        return false;
    }
    // One statement, one round trip to the server.
    const db::RowSet r = db::select(
        Conexao(),
        QStringLiteral("select (%1) as Servidor, case when exists (select 1 from ALUNO where "
                       "CodPessoa = :Codigo) or exists (select 1 from ALUNOCURSOPG where "
                       "CodPessoa = :Codigo) then 1 else 0 end as JaAluno, case when exists "
                       "(select 1 from ALUNODISCIPLINAPG where CodPessoa = :Codigo) then 1 else "
                       "0 end as Especiais")
            .arg(pessoas::SqlServidor()),
        {{QStringLiteral("Codigo"), codPessoa}});
    m_ingresso->JaAluno = r.integer(0, QStringLiteral("JaAluno")) > 0;
    m_ingresso->MatriculasEspeciais = r.integer(0, QStringLiteral("Especiais")) > 0;
    return r.integer(0, QStringLiteral("Servidor")) > 0;
}

// Passes the current link, the form state and the rights of each page to the tabs in
// m_abasVinculo. It is called after a load, on a tab change and on a state change, so those tabs
// need not watch the links query themselves.
void TFormPessoa::EntregaVinculo()
{
    db::DataSet& links = m_ingresso->QueryAlunoCursoPG;
    VinculoAluno v;
    v.CodPessoa = m_codPessoa;
    // A row being inserted or edited is not yet a stored link. In that case only the person code
    // is filled, and the tabs that test NrSeqAlunoCursoPG above 0 offer nothing for it.
    if (links.isActive() && !links.isEmpty() && links.state() == db::DataSetState::Browse) {
        v.NrSeqAlunoCursoPG = links.field(QStringLiteral("NrSeqAlunoCursoPG")).asInteger();
        v.CodCurso = links.field(QStringLiteral("CodCurso")).asInteger();
        v.NomeCurso = links.field(QStringLiteral("NomeCurso")).asString();
        v.AmbitoNivelCursoPG = links.field(QStringLiteral("AmbitoNivelCursoPG")).asString();
    }
    for (const auto& [pagina, aba] : m_abasVinculo)
        aba->MostraVinculo(v, Estado(), usuario().direitos(pagina->objectName()));
}

void TFormPessoa::AbaMostrada(const frame::ParteRegistro& parte)
{
    // The enrolment page or its course sub-page takes the focus when shown; the link is handed
    // over for whichever page it is.
    if (parte.pagina == m_ingresso->AbaCurso() || parte.pagina == ui->pg0076)
        m_ingresso->setFocus();
    EntregaVinculo();
}

// Says whether the user may leave the current tab. The order of the tests counts: the case of the
// new person must come before the edit test, which would otherwise refuse it.
bool TFormPessoa::PodeTrocarDeAba(QString& recusa) const
{
    // A new person and its first link are typed on their tabs and saved together.
    if (QueryPessoa.state() == db::DataSetState::Insert &&
        m_ingresso->QueryAlunoCursoPG.state() == db::DataSetState::Insert)
        return true;
    // Refuses while the needs or the person are being edited, and leaves recusa as it came. Other
    // cases go to the base rule.
    if (m_estadoNecessidades != EstadoForm::Navegando || emEdicao(&QueryPessoa))
        return false;
    return TFormAncestral::PodeTrocarDeAba(recusa);
}

// Applies a state to the fields, the frames and the button bar. The base goes first, and what
// follows then replaces its buttons with those of the tab shown. A branch that sets no buttons
// keeps what was there.
void TFormPessoa::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    CamposPessoaSomenteLeitura(m_camposPessoa, navegando);
    m_ingresso->AlteraEstado(estado, direitos());
    // Follows m_estadoNecessidades and not the estado argument, because the needs are edited apart
    // from the rest of the form.
    m_necessidades->PermiteAlteracao(m_estadoNecessidades != EstadoForm::Navegando);
    if (naAbaAtividades())
        m_atividades->AlteraEstadoFrame(estado, direitos().novo, direitos().alterar,
                                        direitos().excluir);
    // The button rules below are for browsing only. While editing, the tabs just receive the link
    // with the new state, and the buttons stay as already set.
    if (!navegando) {
        EntregaVinculo();
        return;
    }
    const bool semPessoa = m_codPessoa <= 0;
    const int aba = abaAtual();
    using frame::liga;
    const Botao localizar = Botao::Liga;
    if (naAbaPessoa()) {
        // Only the identification tab has a use without a person, since a new one is begun there.
        // With no person loaded it falls to the last case: novo by right, alterar off and
        // localizar on.
        if ((aba != AbaIdentificacao && semPessoa)) {
            Estado_dos_Botoes({});
        } else if (m_servidor) {
            // The staff office keeps the data of the university's own staff.
            Escreve_na_StatusBar(QStringLiteral("Alteração de dados somente para não-servidores."));
            Estado_dos_Botoes(
                {.novo = liga(aba == AbaIdentificacao && direitos().novo), .localizar = localizar});
        } else {
            if (frame::BarraRegistro* barra = contexto().barra)
                barra->ResetStatusBar();
            // Clears the staff notice that an earlier person may have left on the status bar.
            Estado_dos_Botoes({.novo = liga(aba == AbaIdentificacao && direitos().novo),
                               .alterar = liga(!semPessoa && direitos().alterar),
                               .localizar = localizar});
        }
    } else if (aba == AbaEndereco) {
        // The alternative contacts: only of a loaded person who is not staff.
        if (!m_contatos->PodeAlterar() || semPessoa)
            Estado_dos_Botoes({});
    } else if (aba == AbaNecessidades) {
        // The rights are asked for by the code of the needs page itself, not taken from
        // direitos().
        const Direitos d = usuario().direitos(QStringLiteral("pg0144"));
        Estado_dos_Botoes(
            {.novo = liga(!semPessoa && d.novo), .alterar = liga(!semPessoa && d.alterar)});
    } else if (naAbaCurso()) {
        if (semPessoa)
            Estado_dos_Botoes({});
        else
            Estado_dos_Botoes(BotoesBarra::navegando(direitos()));
    } else if (naAbaCoTutela()) {
        const bool temAcordo =
            m_ingresso->QueryCoTutela.isActive() && !m_ingresso->QueryCoTutela.isEmpty();
        // Whether another agreement may be added is decided by the enrolment tab, while changing
        // or deleting one needs an existing row and the right to do it.
        Estado_dos_Botoes({.novo = liga(m_ingresso->CoTutelaPermiteNovo()),
                           .alterar = liga(temAcordo && direitos().alterar),
                           .excluir = liga(temAcordo && direitos().excluir)});
    } else if (naAbaSituacao()) {
        db::DataSet& r = m_situacao->QueryRegistrosAcademicos;
        const bool vinculo = m_situacao->Vinculo().NrSeqAlunoCursoPG > 0;
        // A new record needs only a link; changing or deleting also needs a row. With a link, an
        // empty list and full rights, the bar shows novo alone.
        const bool temRegistro = vinculo && r.isActive() && !r.isEmpty();
        Estado_dos_Botoes({.novo = liga(vinculo && direitos().novo),
                           .alterar = liga(temRegistro && direitos().alterar),
                           .excluir = liga(temRegistro && direitos().excluir)});
    } else if (naAbaOrientacao()) {
        db::DataSet& o = m_orientacao->QueryOrientacao;
        const bool vinculo = m_orientacao->Vinculo().NrSeqAlunoCursoPG > 0;
        const bool temOrientacao = vinculo && o.isActive() && !o.isEmpty();
        Estado_dos_Botoes({.novo = liga(vinculo && direitos().novo),
                           .alterar = liga(temOrientacao && direitos().alterar),
                           .excluir = liga(temOrientacao && direitos().excluir)});
    } else if (naAbaCurriculo()) {
        // Excluir on an empty list says there is nothing to delete.
        const bool vinculo = m_curriculo->Vinculo().NrSeqAlunoCursoPG > 0;
        Estado_dos_Botoes({.novo = liga(vinculo && direitos().novo),
                           .alterar = liga(vinculo && direitos().alterar),
                           .excluir = liga(vinculo && direitos().excluir)});
    } else if (naAbaProficiencia()) {
        // The link is handed over before the frame sets its state, so that the frame works with
        // the current one and not with that of the former person.
        EntregaVinculo();
        m_proficiencia->AlteraEstadoFrame(estado, direitos());
    } else if (abaHistorico()) {
        // The sub-tab's list is the active dataset.
        const db::DataSet* q = DataSetAtivo();
        // The link is read from the class enrolment frame whichever history sub-tab is shown; only
        // the row test depends on the sub-tab, through DataSetAtivo, which may give null.
        const bool vinculo = m_historicoTurma->Vinculo().NrSeqAlunoCursoPG > 0;
        const bool temLinha = vinculo && q && q->isActive() && !q->isEmpty();
        Estado_dos_Botoes({.novo = liga(vinculo && direitos().novo),
                           .alterar = liga(temLinha && direitos().alterar),
                           .excluir = liga(temLinha && direitos().excluir)});
    } else if (!naAbaAtividades()) {
        // The bonds are read only; the tabs of a link are filled elsewhere.
        Estado_dos_Botoes({});
    }
    EntregaVinculo();
}

// Sends the check before saving to the tab in front, so only that tab's rules are applied. A check
// that fails can name the control to focus and the message through the two reference arguments.
bool TFormPessoa::PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem)
{
    // The registration rules show their own messages.
    if (naAbaSituacao())
        return m_situacao->PreparaSalvamento();
    if (naAbaCoTutela())
        return m_ingresso->ConsisteCoTutela(controle, mensagem);
    if (naAbaAtividades())
        return m_atividades->ConsisteAtividade(controle, mensagem);
    if (naAbaOrientacao())
        return m_orientacao->ConsisteOrientador(controle, mensagem);
    // Like the registration check, this one takes neither controle nor mensagem, so both stay as
    // the caller passed them.
    if (naAbaCurriculo())
        return m_curriculo->ConsisteCurriculo();
    if (naAbaProficiencia())
        return m_proficiencia->ConsisteProficiencia(controle, mensagem);
    if (abaHistorico() == ui->pg0080)
        return MatriculaRepetida(controle, mensagem);
    if (abaHistorico() == ui->pg0078)
        return m_atividadeAcademica->ConsisteAtividade(controle, mensagem);
    if (abaHistorico() == ui->pg0079)
        return m_creditoExterno->ConsisteAtividadeExtra(controle, mensagem);
    // Tabs without a branch above, such as identification and address, add no condition of their
    // own here.
    return true;
}

} // namespace alunos
