/*
 * Base window for registering a person, built around one person query shared by the tabs, the
 * nationality frame and the title. The constructor prepares the query and the searches;
 * ConcluiMontagem then adds the last tab, binds the controls and opens an empty person, so it must
 * be called before use. AbrePessoa reloads the query, photo and frames for a code, and
 * AlteraEstadoForm turns the state and the tab shown into locks, buttons and status text. Saving
 * goes through the consistency checks, which are chosen by the active data set.
 */
#include "pessoas/formdadospessoa.h"

#include "components/localiza/pesquisa.h"
#include "frame/controles.h"
#include "frame/dados.h"
#include "pessoas/abanecessidades.h"
#include "pessoas/campos.h"
#include "pessoas/framecontatosalternativos.h"
#include "pessoas/framenacionalidade.h"
#include "pessoas/framevinculos.h"
#include "pessoas/registropessoa.h"
#include "platform/db/clock.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/messages.h"
#include "platform/util/acertatexto.h"
#include "platform/util/validationerror.h"
#include "ui_formdadospessoa.h"

#include <QImage>
#include <QPixmap>
#include <QRegularExpressionValidator>

namespace pessoas {

namespace {

using localiza::Campo;

const QString kRecusaTroca = QStringLiteral("Não é possível trocar de aba em modo de edição!");
const QString kSoNaoServidores =
    QStringLiteral("Alteração de dados cadastrais somente não-servidores da Qorva.");

// Trimming makes a field holding just spaces count as empty in the required-field checks.
QString textoDe(db::DataSet& q, const char* campo)
{
    return q.field(QString::fromLatin1(campo)).asString().trimmed();
}

} // namespace

// A closed data set or an absent field is skipped without an error, so this can be called in any
// state. A lock requested while the data set is closed is not kept for later: the call has to be
// repeated once it is open.
void TravaCampos(db::DataSet& q, const QStringList& campos, bool trava)
{
    for (const QString& c : campos)
        if (q.isActive() && q.hasField(c))
            q.field(c).setReadOnly(trava);
}

// Leaves the window half built on purpose of order: the last tab does not exist yet, so binding,
// tab declarations and the first load wait for ConcluiMontagem.
TFormDadosPessoa::TFormDadosPessoa(Desenho desenho, const frame::Contexto& contexto,
                                   QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormDadosPessoa>()),
      QueryPessoa(contexto.db), m_desenho(std::move(desenho))
{
    ui->setupUi(this);
    FrameNacionalidade = ui->FrameNacionalidade;
    FrameContatos = ui->FrameContatos;
    FrameVinculos = ui->TabSheet1;
    PaginaNecessidades = ui->pg0147;
    // The needs tab is named by the code it is kept under.
    PaginaNecessidades->setObjectName(m_desenho.aplicacaoNecessidades);
    montaPessoa();
    montaPesquisas();
    SetIDENTIFICACAO(m_desenho.aplicacao);
    LocalizaHabilitado = true;
}

// Defined here, where the generated Ui class is complete, because the unique_ptr holding it cannot
// delete an incomplete type.
TFormDadosPessoa::~TFormDadosPessoa() = default;

// Finishes the window in a fixed order: the last tab joins the page control before the controls
// are bound and the tabs declared, and only then is a person opened, since loading already uses
// all of these.
void TFormDadosPessoa::ConcluiMontagem(QWidget* pagina, const QString& titulo,
                                       frame::ParteRegistro parte)
{
    // AlteraEstadoForm compares the current page with this one to decide who sets the buttons, so
    // it is stored before anything can change the state.
    m_ultimaPagina = pagina;
    ui->PageControlPessoa->addTab(pagina, titulo);
    ligaControles();
    parte.pagina = pagina;
    declaraAbas(std::move(parte));
    // The clinical data are kept by the staff office: never shown here.
    ui->PageControlPessoa->setTabVisible(AbaDados, false);
    setMinimumSize(744, 482);
    resize(744, 460);
    // Code 0 finds no row but opens the query, so the postal code field exists when its format is
    // set next. With eight zeros as the format, a stored 1234567 is shown as 01234567.
    AbrePessoa(0);
    // CEP is stored as a number; kept across the person's later loads.
    QueryPessoa.field(QStringLiteral("CEP")).setDisplayFormat(QStringLiteral("00000000"));
    FormCreate();
}

QTabWidget* TFormDadosPessoa::PageControlPessoa() const
{
    return ui->PageControlPessoa;
}

// Gives 0 when the context has no user, so the callers that stamp records need no check of their
// own.
qlonglong TFormDadosPessoa::codUsuario() const
{
    return contexto().usuario ? usuario().CodPessoa.toLongLong() : 0;
}

// Prepares the person query without opening it. The two countries are outer-joined, so a person
// with neither still loads, with the country names null.
void TFormDadosPessoa::montaPessoa()
{
    db::QueryDataSet& q = QueryPessoa;
    // A person whose civil state or schooling is not in its table does not
    // load: both are required of every person kept here.
    q.setSql(QStringLiteral(
        "SELECT P.*, EC.DenominacaoEstadoCivil, ES.DenominacaoEscolaridade, "
        "PO.NomePais AS NomePaisOrigem, PA.NomePais FROM ADMINI.v_PESSOA P "
        "JOIN ADMINI.ESTADOCIVIL EC ON EC.EstadoCivil = P.EstadoCivil "
        "JOIN ADMINI.ESCOLARIDADE ES ON ES.Escolaridade = P.Escolaridade "
        "LEFT JOIN ADMINI.PAIS PO ON PO.CodPais = P.CodPaisOrigem "
        "LEFT JOIN ADMINI.PAIS PA ON PA.CodPais = P.CodPais WHERE P.CodPessoa = :Codigo"));
    q.setCachedUpdates(true);
    q.setKeyFields(kCodPessoa);
    // The nationality frame edits these two as well: they are stored.
    PreparaGravacaoPessoa(
        q, {QStringLiteral("UFOrgaoEmissorRG"), QStringLiteral("CodMunicipioNaturalidade")});
    q.setParam(QStringLiteral("Codigo"), 0);
    dsPessoa = new ui::DataSource(&q, this);
    dsPessoa->setObjectName(QStringLiteral("dsQueryPessoa"));
    // The frame edits the same data set as the window, so its fields are validated and saved along
    // with the person's.
    FrameNacionalidade->SetDataSetPessoa(&q);
    // A new name is shown in the title as it is typed.
    connect(ui->EditNomePessoa, &QLineEdit::textChanged, this, [this](const QString& nome) {
        // Limited to a person being added. Loading a saved one also changes this text, and there
        // atualizaTitulo writes the title.
        if (m_codPessoa == 0 && emEdicao(&QueryPessoa))
            Escreve_na_TitleBar(QStringLiteral(" - ") + m_desenho.prefixoNovo + nome);
    });
}

// Each search returns the columns that ligaControles names when it calls escolhe, so renaming one
// here means changing it there too.
void TFormDadosPessoa::montaPesquisas()
{
    const QSqlDatabase b = base();
    LocalizaEstadoCivil = localiza::CriaPesquisa(
        b, this, "LocalizaEstadoCivil", "Selecione o Estado Civil",
        {QStringLiteral("SELECT DenominacaoEstadoCivil, EstadoCivil FROM ADMINI.ESTADOCIVIL"),
         QStringLiteral("ORDER BY DenominacaoEstadoCivil")},
        {Campo("DenominacaoEstadoCivil", "Estado Civil")
             .tipo("VARCHAR(72)")
             .largura(250)
             .visivel()
             .consulta(),
         Campo("EstadoCivil").tipo("INTEGER")});
    LocalizaEscolaridade = localiza::CriaPesquisa(
        b, this, "LocalizaEscolaridade", "Selecione a Escolaridade",
        {QStringLiteral("SELECT DenominacaoEscolaridade, Escolaridade FROM ADMINI.ESCOLARIDADE"),
         QStringLiteral("ORDER BY DenominacaoEscolaridade")},
        {Campo("DenominacaoEscolaridade", "Escolaridade")
             .tipo("VARCHAR(72)")
             .largura(250)
             .visivel()
             .consulta(),
         Campo("Escolaridade").tipo("INTEGER")});
    LocalizaPais = localiza::CriaPesquisa(
        b, this, "LocalizaPaisColaborador", "Selecione o País",
        {QStringLiteral("SELECT NomePais, CodPais FROM ADMINI.PAIS"),
         QStringLiteral("ORDER BY NomePais")},
        {Campo("NomePais", "País").tipo("VARCHAR(72)").largura(250).visivel().consulta(),
         Campo("CodPais").tipo("INTEGER")});
    // A state's abbreviation is both its code and its text, which is why escolhe is called for it
    // without a name column.
    LocalizaUF = localiza::CriaPesquisa(
        b, this, "LocalizaUFColaborador", "Selecione a UF",
        {QStringLiteral("SELECT UF, NomeEstado FROM ADMINI.UF")},
        {Campo("UF").tipo("VARCHAR(2)").largura(40).visivel().consulta(),
         Campo("NomeEstado", "Estado").tipo("VARCHAR(72)").largura(200).visivel().consulta()});
}

// Declares three nested sets of tabs: the person's, those of the address page and those inside the
// contacts frame. Each part ties a page to its data set, code and callbacks, and the same refusal
// text serves all three.
void TFormDadosPessoa::declaraAbas(frame::ParteRegistro ultima)
{
    const QString& aplicacao = m_desenho.aplicacao;
    // A last tab declared without a code of its own falls under the window's.
    if (ultima.codigo.isEmpty())
        ultima.codigo = aplicacao;
    DeclaraAbas(ui->PageControlPessoa,
                {{.pagina = ui->TabSheetIdent,
                  .dataSet = &QueryPessoa,
                  .codigo = aplicacao,
                  .emEdicao = {ui->BotaoEstadoCivil, ui->BotaoEscolaridade}},
                 {.pagina = ui->TabSheetEnd, .dataSet = &QueryPessoa, .codigo = aplicacao},
                 // The needs tab is shown, and edited, under its own code; the
                 // other tabs take the window's back.
                 {.pagina = PaginaNecessidades,
                  .codigo = m_desenho.aplicacaoNecessidades,
                  .aoMostrar = [this] { PaginaNecessidades->Carrega(m_codPessoa); },
                  .propria = PaginaNecessidades},
                 {.pagina = ui->TabSheetDados, .dataSet = &QueryPessoa, .codigo = aplicacao},
                 // The bonds take the longest of the person's data to gather: they
                 // are followed only while their tab is shown.
                 {.pagina = FrameVinculos,
                  .codigo = aplicacao,
                  .aoMostrar = [this] { FrameVinculos->SetDataSource(dsPessoa); },
                  .estado = [] { return EstadoForm::Navegando; }},
                 std::move(ultima)},
                kRecusaTroca);
    DeclaraAbas(ui->PageControlEndereco,
                {{.pagina = ui->TabSheetEnderecoPrincipal,
                  .dataSet = &QueryPessoa,
                  .emEdicao = {ui->BotaoUF, ui->BotaoPais}},
                 {.pagina = FrameContatos}},
                kRecusaTroca);
    // The inner page control is looked up by its object name, so renaming it in the frame's form
    // would make this search return null.
    DeclaraAbas(FrameContatos->findChild<QTabWidget*>(QStringLiteral("PageControlContatos")),
                FrameContatos->Partes(aplicacao), kRecusaTroca);
}

void TFormDadosPessoa::ligaControles()
{
    // Typing in a control must not start an edit by itself: edits begin through the window's
    // commands, which check the tab first.
    dsPessoa->setAutoEdit(false);
    ui->RadioGroupSexo->setItems({{QStringLiteral("Masculino"), QStringLiteral("M")},
                                  {QStringLiteral("Feminino"), QStringLiteral("F")}},
                                 2);
    ui::bindControls(*this);
    // What a picker shows is chosen with its button, never typed.
    for (QWidget* w :
         {static_cast<QWidget*>(ui->EditEstadoCivil), static_cast<QWidget*>(ui->EditEscolaridade),
          static_cast<QWidget*>(ui->EditUF), static_cast<QWidget*>(ui->EditPais)})
        w->setEnabled(false);
    FrameContatos->SetDataBase(base());
    PaginaNecessidades->SetDataBase(base());
    // The needs tab reports its own changes of state. Its buttons are refreshed while it is the
    // page shown, so that it does not overwrite those of another tab.
    PaginaNecessidades->AoMudarEstado = [this](EstadoForm) {
        if (ParteAtual() && ParteAtual()->pagina == PaginaNecessidades)
            PaginaNecessidades->AtualizaBotoes();
    };
    FrameVinculos->SetDataField(kCodPessoa);
    // Digits only where the person types numbers.
    for (QLineEdit* e :
         {static_cast<QLineEdit*>(ui->EditNrLogradouro), static_cast<QLineEdit*>(ui->EditCEP),
          static_cast<QLineEdit*>(ui->EditNrProntuarioJuntaMedica),
          static_cast<QLineEdit*>(ui->EditNrProntuarioZEVO)})
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    connect(ui->BotaoEstadoCivil, &QToolButton::clicked, this, ui::reporting([this] {
                escolhe(*LocalizaEstadoCivil, "EstadoCivil", "DenominacaoEstadoCivil",
                        "EstadoCivil", "DenominacaoEstadoCivil");
            }));
    connect(ui->BotaoEscolaridade, &QToolButton::clicked, this, ui::reporting([this] {
                escolhe(*LocalizaEscolaridade, "Escolaridade", "DenominacaoEscolaridade",
                        "Escolaridade", "DenominacaoEscolaridade");
            }));
    connect(ui->BotaoPais, &QToolButton::clicked, this, ui::reporting([this] {
                escolhe(*LocalizaPais, "CodPais", "NomePais", "CodPais", "NomePais");
            }));
    connect(ui->BotaoUF, &QToolButton::clicked, this,
            ui::reporting([this] { escolhe(*LocalizaUF, "UF", nullptr, "UF", nullptr); }));
}

// Copies the chosen row's code, and its name when there is one, into the person. The state search
// passes null for the name, so a single field is written.
void TFormDadosPessoa::escolhe(localiza::TLocalizaBDDialog& pesquisa, const char* codigo,
                               const char* nome, const char* campoCodigo, const char* campoNome)
{
    // The pickers act only while the person is being edited.
    if (!emEdicao(&QueryPessoa))
        return;
    // The callback holds this function's parameters by reference, so it is valid only while
    // Escolhe is still running and must not be kept for later.
    pesquisa.Escolhe([&](db::DataSet& escolha) {
        QueryPessoa.field(QString::fromLatin1(campoCodigo))
            .setValue(escolha.field(QString::fromLatin1(codigo)).value());
        if (nome)
            QueryPessoa.field(QString::fromLatin1(campoNome))
                .setValue(escolha.field(QString::fromLatin1(nome)).value());
    });
}

// The page index is cast straight to the enumeration, so the Aba values must follow the order of
// the pages in the page control.
TFormDadosPessoa::Aba TFormDadosPessoa::abaAtual() const
{
    return static_cast<Aba>(ui->PageControlPessoa->currentIndex());
}

// The address page returns to its first inner tab, and this happens before the page is shown so
// that it does not open on the tab last used.
void TFormDadosPessoa::MostraAba(Aba aba)
{
    if (aba == AbaEndereco)
        ui->PageControlEndereco->setCurrentIndex(0);
    MostraPagina(ui->PageControlPessoa->widget(aba));
}

// Loads a person into the whole window, or empties it when the code is 0. The descendant's hook
// PessoaAberta runs after the query, the photo and the contacts are ready, and before the title
// and tab are refreshed.
void TFormDadosPessoa::AbrePessoa(qlonglong codPessoa)
{
    // Set first because the tab callbacks and the title read the member, not the parameter.
    m_codPessoa = codPessoa;
    QueryPessoa.setParam(QStringLiteral("Codigo"), codPessoa);
    QueryPessoa.reopen();
    // The photo is decoded when its tab is shown.
    m_foto = QueryPessoa.isEmpty()
                 ? QByteArray()
                 : QueryPessoa.field(QStringLiteral("Foto")).value().toByteArray();
    // Marks the new photo as not drawn yet. If the identification tab is in view it is drawn at
    // once; otherwise AbaMostrada does it on the next visit.
    m_fotoMostrada = false;
    if (abaAtual() == AbaIdent)
        mostraFoto();
    if (codPessoa != 0)
        FrameContatos->Abre(codPessoa);
    else
        FrameContatos->Fecha();
    // Asked after the contacts frame has been opened or closed, because the answer about being a
    // servant comes from that frame and would otherwise concern the previous person.
    PaginaNecessidades->AlteracaoBloqueada =
        m_desenho.necessidadesSoNaoServidor && FrameContatos->PessoaServidor();
    PessoaAberta();
    atualizaTitulo();
    PageControlPessoaChange();
}

// Draws the stored photo, or hides the picture when there is none or it cannot be decoded. The
// proportions are kept: in a space of 100 by 100, a photo of 300 by 400 becomes 75 by 100.
void TFormDadosPessoa::mostraFoto()
{
    // Set before decoding, so a missing or unreadable photo is not tried again at each visit to
    // the tab.
    m_fotoMostrada = true;
    QImage foto;
    const bool tem = !m_foto.isEmpty() && frame::TDados::CarregaFoto(m_foto, &foto);
    ui->ImagemFoto->setPixmap(
        tem ? QPixmap::fromImage(foto).scaled(ui->ImagemFoto->minimumSize(), Qt::KeepAspectRatio)
            : QPixmap());
    ui->ImagemFoto->setVisible(tem);
}

void TFormDadosPessoa::atualizaTitulo()
{
    // With no person loaded the title stays as it is. A person being added has it written by the
    // name field instead.
    if (m_codPessoa == 0 || QueryPessoa.isEmpty())
        return;
    setWindowTitle(m_desenho.prefixo + QString::number(m_codPessoa) + QStringLiteral(" - ") +
                   QueryPessoa.field(QStringLiteral("NomePessoa")).asString());
    Escreve_na_TitleBar(QStringLiteral(" - ") + windowTitle());
}

void TFormDadosPessoa::AbaMostrada(const frame::ParteRegistro& parte)
{
    // Leaving the bonds tab detaches the frame from the person, which undoes what its aoMostrar
    // callback did when the tab was shown.
    if (parte.pagina != FrameVinculos)
        FrameVinculos->SetDataSource(nullptr);
    if (parte.pagina == ui->TabSheetIdent && !m_fotoMostrada)
        mostraFoto();
    // A new person stays the record the toolbar saves on every tab: it is
    // written with what the last tab adds to it.
    if (m_pessoaNova && parte.propria == nullptr) {
        // The active data set goes first: the state change that follows reads it to decide which
        // fields are unlocked.
        SetDataSetAtivo(&QueryPessoa);
        AlteraEstadoForm(EstadoForm::Inclusao);
    }
}

// A new person is filled in across several tabs before being saved, so changing tabs is allowed
// during that insertion. In other cases the ancestor's rule decides.
bool TFormDadosPessoa::PodeTrocarDeAba(QString& recusa) const
{
    return m_pessoaNova || TFormAncestral::PodeTrocarDeAba(recusa);
}

// Passes the state on to the contacts, the identification fields and the last tab, then sets the
// buttons and the status text for the page shown. That second part applies to browsing; in the
// other states the ancestor's buttons stand.
void TFormDadosPessoa::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    // The state may change before the frames have been created, and there is then nothing more to
    // update.
    if (!FrameContatos)
        return;
    FrameContatos->AlteraEstado(estado);
    estadoIdentificacao(estado);
    EstadoUltimaAba(estado);
    if (estado != EstadoForm::Navegando)
        return;
    const frame::ParteRegistro* parte = ParteAtual();
    if (!parte)
        return;
    const Direitos& d = direitos();
    const bool servidor = FrameContatos->PessoaServidor();
    const bool semPessoa = m_codPessoa == 0;
    const QWidget* pagina = parte->pagina;
    const QString statusUsuario =
        QStringLiteral("Usuário: ") + (contexto().usuario ? usuario().Nome : QString());
    if (pagina == ui->TabSheetIdent || pagina == ui->TabSheetDados ||
        pagina == ui->TabSheetEnderecoPrincipal) {
        // The staff office keeps its servants' registration.
        Escreve_na_StatusBar(servidor ? kSoNaoServidores : statusUsuario);
        const bool ident = pagina == ui->TabSheetIdent;
        // For a servant, changing is off even with the right to do it, while searching stays on.
        // Adding needs the identification tab, the user's right and a window that includes
        // persons.
        Estado_dos_Botoes({.novo = frame::liga(ident && d.novo && m_desenho.incluiPessoas),
                           .alterar = frame::liga(d.alterar && !servidor && !semPessoa),
                           .localizar = Botao::Liga});
    } else if (pagina == PaginaNecessidades) {
        // Just the status text is set here, because the needs tab looks after its own buttons
        // through AtualizaBotoes.
        if (m_desenho.necessidadesSoNaoServidor)
            Escreve_na_StatusBar(servidor ? kSoNaoServidores : statusUsuario);
    } else if (pagina == FrameVinculos) {
        Estado_dos_Botoes({});
    } else if (pagina == m_ultimaPagina) {
        BotoesUltimaAba();
    } else if (!FrameContatos->PodeAlterar() && parte->propria == nullptr) {
        // The alternative contacts of active staff, or of nobody yet.
        Estado_dos_Botoes({});
    }
}

// Decides which identification fields can be typed. The query's own state counts even when another
// data set is active; the announced state counts when the person is the active one.
void TFormDadosPessoa::estadoIdentificacao(EstadoForm estado)
{
    const bool ativo = DataSetAtivo() == &QueryPessoa;
    const bool inclusao = QueryPessoa.state() == db::DataSetState::Insert ||
                          (ativo && estado == EstadoForm::Inclusao);
    const bool edicao =
        !inclusao && (emEdicao(&QueryPessoa) || (ativo && emEdicaoOuInclusao(estado)));
    // The name of a saved person is not changed here; what the person search
    // found stays as found.
    TravaCampos(QueryPessoa, {QStringLiteral("NomePessoa")}, !inclusao || m_pessoaCopiada);
    // These are locked for a new person whose data were copied from a search. Someone typed by
    // hand, or a saved person being edited, keeps them open.
    TravaCampos(QueryPessoa,
                {QStringLiteral("NrRegistroGeral"), QStringLiteral("DataNascimento"),
                 QStringLiteral("NomeMae")},
                inclusao && m_pessoaCopiada);
    // The CPF has its own flag, so that a copied person who came without one can still have it
    // typed.
    TravaCampos(QueryPessoa, {QStringLiteral("CPF")}, inclusao && m_cpfCopiado);
    ui->EditNomePessoa->setToolTip(edicao ? QStringLiteral("Não é possível alterar o nome.")
                                          : QString());
}

void TFormDadosPessoa::Inclusao()
{
    // Rows of the alternative contacts and of the needs tab; a person only
    // where the descendant writes new persons.
    if (AbaPropria() || (abaAtual() == AbaEndereco && DataSetAtivo() != &QueryPessoa))
        TFormAncestral::Inclusao();
}

// The needs tab goes straight to the ancestor. On the others, the bonds and the clinical data
// cannot be edited, so the command ends there without a message.
void TFormDadosPessoa::Alteracao()
{
    if (AbaPropria()) {
        TFormAncestral::Alteracao();
        return;
    }
    const Aba aba = abaAtual();
    if (aba == AbaVinculo || aba == AbaDados)
        return;
    TFormAncestral::Alteracao();
    // The ancestor may not have started the edit, so the state is checked before the stamp is
    // written into the record.
    if (aba == AbaIdent && QueryPessoa.state() == db::DataSetState::Edit) {
        MarcaUltimaAtualizacao(QueryPessoa, codUsuario(), db::Clock::nowOn(base()));
        frame::FocaControle(this, ui->EditDataNascimento);
    }
}

// Deletes rows of the alternative contacts and nothing else: the person cannot be deleted here,
// nor anything from a tab that keeps its own records.
void TFormDadosPessoa::Exclusao()
{
    if (AbaPropria())
        return;
    if (abaAtual() == AbaEndereco && DataSetAtivo() != &QueryPessoa)
        TFormAncestral::Exclusao();
}

void TFormDadosPessoa::ProcedimentosAposSalvamento(bool /*eraInclusao*/)
{
    if (DataSetAtivo() == &QueryPessoa) {
        atualizaTitulo();
        // The contacts are opened again under m_codPessoa, which must by now hold the code of the
        // person just written.
        FrameContatos->Abre(m_codPessoa);
    }
}

// The active data set, not the tab in view, chooses the checks, because a new person is saved as
// the person's record from whichever tab is showing.
bool TFormDadosPessoa::PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem)
{
    if (DataSetAtivo() == &QueryPessoa)
        return ConsistenciasPessoa(controle, mensagem);
    return ConsistenciasUltimaAba(controle, mensagem);
}

// Stops at the first problem, giving the control to focus and the message. It also changes the
// record, writing back the e-mail and the father's name as the validators return them.
bool TFormDadosPessoa::ConsistenciasPessoa(QWidget*& controle, QString& mensagem)
{
    db::DataSet& q = QueryPessoa;
    // The order of the rows is the order of reporting: with both the sex and the city empty, the
    // user hears about the sex first and about the city on the next attempt.
    const struct
    {
        bool vazio;
        QWidget* controle;
        const char* mensagem;
    } obrigatorios[] = {
        {textoDe(q, "NomePessoa").isEmpty(), ui->EditNomePessoa,
         "Campo 'Nome' deve ser preenchido! Verifique."},
        {textoDe(q, "EstadoCivil").isEmpty(), ui->EditEstadoCivil,
         "Campo 'Estado Civil' deve ser preenchido! Verifique."},
        {textoDe(q, "Sexo").isEmpty(), ui->RadioGroupSexo,
         "Campo 'Sexo' deve ser preenchido! Verifique."},
        {textoDe(q, "Escolaridade").isEmpty(), ui->EditEscolaridade,
         "Campo 'Escolaridade' deve ser preenchido! Verifique."},
        {textoDe(q, "Logradouro").isEmpty(), ui->EditLogradouro,
         "Endereço deve ser preenchido! Verifique."},
        {textoDe(q, "Cidade").isEmpty(), ui->EditCidade,
         "Campo 'Cidade' deve ser preenchido! Verifique."},
    };
    for (const auto& o : obrigatorios)
        if (o.vazio) {
            controle = o.controle;
            mensagem = QString::fromUtf8(o.mensagem);
            return false;
        }
    if (!FrameNacionalidade->ConsistenciaNacionalidade(controle, mensagem))
        return false;
    const QString email = textoDe(q, "EMail");
    // The e-mail is optional, so an empty one passes; one that was filled in must be accepted by
    // the validator.
    if (!email.isEmpty()) {
        try {
            q.field(QStringLiteral("EMail")).setValue(frame::ValidaEmail(email));
        } catch (const util::ValidationError& e) {
            controle = ui->EditEMail;
            mensagem = e.message();
            return false;
        }
    }
    // The corrected name is written back into the record, which requires it to be in edit or
    // insert state. A null name is left null.
    if (emEdicao(&q) && !q.field(QStringLiteral("NomePai")).isNull()) {
        try {
            q.field(QStringLiteral("NomePai"))
                .setValue(util::AcertaTexto(q.field(QStringLiteral("NomePai")).asString(),
                                            QLatin1Char('A'), QLatin1Char('A'), 2,
                                            QStringLiteral("Nome do Pai")));
        } catch (const util::ValidationError& e) {
            // This case reports by itself: it shows the page so that the field can take the focus,
            // displays the error and returns false with no control and an empty message, leaving
            // the caller nothing to show a second time.
            MostraPagina(ui->TabSheetIdent);
            frame::FocaControle(this, ui->EditNomePai);
            ui::MessageService::instance().error(e.message());
            controle = nullptr;
            mensagem.clear();
            return false;
        }
    }
    // The rules for new persons come last, so they can count on the common fields having passed.
    if (m_pessoaNova)
        return ConsistenciasPessoaNova(controle, mensagem);
    return true;
}

} // namespace pessoas
