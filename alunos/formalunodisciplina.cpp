/*
 * One window for three kinds of student, told apart by m_tipo: special, post-doctoral and
 * sandwich; the small subclasses at the end only fix the kind and the object name. QueryPessoa
 * holds the person and QueryDisciplina the enrolment rows. AbrePessoa() switches the window to a
 * person, and EntregaMatricula() passes the current enrolment to the history and orientation tabs,
 * which work from that copy. declaraAbas() describes each tab to the base class, and
 * AlteraEstadoForm() works out the toolbar from the current tab, the rights and the loaded rows.
 */
#include "alunos/formalunodisciplina.h"

#include "alunos/abahistoricodisciplina.h"
#include "alunos/abaorientacaodisciplina.h"
#include "alunos/campos.h"
#include "alunos/comum.h"
#include "alunos/pessoaaluno.h"
#include "components/localiza/pesquisa.h"
#include "pessoas/formanotacoesalunopg.h"
#include "pessoas/framecontatosalternativos.h"
#include "pessoas/framenacionalidade.h"
#include "pessoas/framenecessidades.h"
#include "pessoas/framevinculos.h"
#include "pessoas/registropessoa.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "ui_formalunodisciplina.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace alunos {

// The order of the steps matters. The queries are prepared before the data sources and the binding
// use them, and montaAbas() comes before ligaControles() and declaraAbas(), since their handlers
// and entries dereference the frames it creates.
TFormAlunoDisciplina::TFormAlunoDisciplina(const frame::Contexto& contexto,
                                           TipoAlunoDisciplina tipo, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormAlunoDisciplina>()),
      QueryPessoa(contexto.db), QueryDisciplina(contexto.db), m_tipo(tipo)
{
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    montaPessoa();
    // Kept so that AlteraEstadoForm() can lock and unlock the person's fields as a group.
    m_camposPessoa = LocalizaCamposPessoa(*this, {"DBEditMae"});
    montaDisciplina();
    m_fontePessoa = new ui::DataSource(&QueryPessoa, campos);
    m_fontePessoa->setObjectName(QStringLiteral("DataSourcePessoa"));
    m_fonteDisciplina = new ui::DataSource(&QueryDisciplina, campos);
    m_fonteDisciplina->setObjectName(QStringLiteral("DataSourceDisciplina"));
    ui->DBGridRegistros->setDataSource(m_fonteDisciplina);
    ui::bindControls(*campos);
    montaAbas();
    ligaControles();
    SetIDENTIFICACAO(CodigoAcao());
    // The special window searches its students again from the toolbar.
    LocalizaHabilitado = tipo == TipoAlunoDisciplina::Especial;
    ui->PageControlAluno->setCurrentWidget(ui->TabSheetIdent);
    declaraAbas();
    // No smaller than the person's fields ask.
    resize(sizeHint().expandedTo(QSize(800, 534)));
    AbreRegistros();
    FormCreate();
}

TFormAlunoDisciplina::~TFormAlunoDisciplina() = default;

QString TFormAlunoDisciplina::CodigoAcao() const
{
    return codigoAba("pg0002", "pg0172", "pg0191");
}

// Picks one of three action codes in the fixed order special, post-doctoral, sandwich. For
// example, the needs tab passes pg0145, pg0174 and pg0193, and a post-doctoral window gets pg0174.
QString TFormAlunoDisciplina::codigoAba(const char* especial, const char* posDoutorado,
                                        const char* sanduiche) const
{
    switch (m_tipo) {
    case TipoAlunoDisciplina::Especial:
        return QString::fromLatin1(especial);
    case TipoAlunoDisciplina::PosDoutorado:
        return QString::fromLatin1(posDoutorado);
    case TipoAlunoDisciplina::Sanduiche:
        // Leaves the switch for the final return, so the function returns a value on every path.
        break;
    }
    return QString::fromLatin1(sanduiche);
}

QTabWidget* TFormAlunoDisciplina::PageControlAluno() const
{
    return ui->PageControlAluno;
}

void TFormAlunoDisciplina::montaPessoa()
{
    // The person's place of issue and town of birth are read, never written here.
    PreparaQueryPessoa(QueryPessoa);
}

void TFormAlunoDisciplina::montaAbas()
{
    m_nacionalidade = new pessoas::TFrameNacionalidade;
    m_nacionalidade->setObjectName(QStringLiteral("FrameNacionalidade"));
    m_nacionalidade->SetDataSetPessoa(&QueryPessoa);
    poeNaPagina(ui->PanelNacionalidade, m_nacionalidade);

    m_contatos = new pessoas::TFrameContatosAlternativos;
    m_contatos->setObjectName(QStringLiteral("FrameContatosAlternativos"));
    m_contatos->SetDataBase(Conexao());
    poeNaPagina(ui->TabSheetContatos, m_contatos);

    m_necessidades = new pessoas::TFrameNecessidadesEspeciais;
    m_necessidades->setObjectName(QStringLiteral("FrameNecessidadesEspeciais"));
    m_necessidades->SetDataBaseName(Conexao());
    poeNaPagina(ui->TabSheetNecessidades, m_necessidades);

    m_vinculos = new pessoas::TFrameVinculosPessoa;
    m_vinculos->setObjectName(QStringLiteral("FrameVinculosPessoa"));
    m_vinculos->CarregaSomenteVisivel();
    m_vinculos->SetDataSource(m_fontePessoa);
    m_vinculos->SetDataField(kCodPessoa);
    poeNaPagina(ui->TabSheet6, m_vinculos);

    if (m_tipo == TipoAlunoDisciplina::Especial) {
        // QTabWidget::removeTab() takes the page out without deleting it, so it is hidden as well.
        // m_orientacao stays null in the special window, and code that uses it must test for that.
        ui->PageControlAluno->removeTab(ui->PageControlAluno->indexOf(ui->TabSheetOrientacao));
        ui->TabSheetOrientacao->hide();
    } else {
        m_orientacao = new TAbaOrientacaoDisciplina(contexto(), m_tipo);
        poeNaPagina(ui->TabSheetOrientacao, m_orientacao);
    }
    m_historico = new TAbaHistoricoDisciplina(contexto(), m_tipo);
    poeNaPagina(ui->TabSheetHistorico, m_historico);

    // The fields of the kind: a project for the post-doctoral and sandwich
    // rows, the origin for the sandwich ones; the state picker only in the
    // special window.
    const bool projeto = m_tipo != TipoAlunoDisciplina::Especial;
    // The casts give the list a single element type; the label, the edit and the button would not
    // deduce to one otherwise.
    for (QWidget* w :
         {static_cast<QWidget*>(ui->LabelProjeto), static_cast<QWidget*>(ui->EditProjeto),
          static_cast<QWidget*>(ui->BotaoProjeto)})
        w->setVisible(projeto);
    ui->GroupOrigem->setVisible(m_tipo == TipoAlunoDisciplina::Sanduiche);
    ui->BotaoUF->setVisible(m_tipo == TipoAlunoDisciplina::Especial);
}

void TFormAlunoDisciplina::declaraAbas()
{
    // The person tabs read the person's rows again when shown.
    auto recarrega = [this] {
        // Reloads only when a person is chosen and the enrolment query is closed, so going back
        // and forth between tabs does not query again. The edit checks protect what is being
        // typed.
        if (!emEdicao(&QueryPessoa) && !emEdicao(&QueryDisciplina) && m_codPessoa > 0 &&
            !QueryDisciplina.isActive())
            AbreRegistros();
    };
    const QString codigoIdentificacao = CodigoAcao();
    const EstadoForm navegando = EstadoForm::Navegando;
    const QList<QWidget*> camposPessoa = {ui->BotaoEscolaridade, ui->BotaoEstadoCivil};
    const QList<QWidget*> camposEndereco = {ui->BotaoUF, ui->BotaoPais};
    // Ties each page to its data set, its action code and the controls that depend on the state.
    // TabSheetEnd has no data set because its inner pages are declared separately below. The links
    // page, TabSheet6, has a fixed browsing state, as nothing is edited there through this form.
    std::vector<frame::ParteRegistro> partes{
        {.pagina = ui->TabSheetIdent,
         .dataSet = &QueryPessoa,
         .codigo = codigoIdentificacao,
         .emEdicao = camposPessoa,
         .aoMostrar = recarrega},
        {.pagina = ui->TabSheetEnd, .codigo = codigoAba("pg0002", "pg0173", "pg0192")},
        {.pagina = ui->TabSheetNecessidades,
         .dataSet = &m_necessidades->QueryNecessidades,
         .codigo = codigoAba("pg0145", "pg0174", "pg0193"),
         .aoMostrar =
             [this] {
                 // The needs have an edit state of their own, separate from the form's. Loading
                 // again while they are being edited would replace the rows under the user.
                 if (m_estadoNecessidades == EstadoForm::Navegando)
                     m_necessidades->Carrega(m_codPessoa);
             },
         .estado = [this] { return m_estadoNecessidades; }},
        {.pagina = ui->TabSheetDados, .dataSet = &QueryPessoa, .codigo = codigoIdentificacao},
        {.pagina = ui->TabSheet6, .estado = [navegando] { return navegando; }},
        {.pagina = ui->TabSheetIngresso,
         .dataSet = &QueryDisciplina,
         .codigo = codigoAba("pg0002", "pg0175", "pg0195"),
         .emEdicao = {ui->BotaoPrograma, ui->BotaoPeriodo, ui->BotaoProjeto,
                      ui->BotaoInstituicaoOrigem, ui->BotaoNivelOrigem, ui->BotaoOrientadorOrigem,
                      ui->DBDateEditInicio, ui->DBDateEditFim},
         .navegando = {ui->DBGridRegistros, ui->BotaoAnotacoes}}};
    // Must follow the creation of the tabs in montaAbas(); the special window has no orientation
    // tab to declare.
    if (m_orientacao)
        partes.push_back(m_orientacao->Parte(ui->TabSheetOrientacao));
    partes.push_back(m_historico->Parte(ui->TabSheetHistorico));
    const QString recusa = m_tipo == TipoAlunoDisciplina::Especial
                               ? u8("Não é possível mudar de aba em modo de edição!")
                               : u8("Não é possível trocar de aba em modo de edição!");
    // The vector is moved from here, so further parts must be added above this call.
    DeclaraAbas(ui->PageControlAluno, std::move(partes), recusa);
    // The address page holds a tab control of its own, which needs its own declaration to refuse
    // changes during an edit.
    DeclaraAbas(ui->PageControlEndereco,
                {{.pagina = ui->TabSheetEnderecoPrincipal,
                  .dataSet = &QueryPessoa,
                  .emEdicao = camposEndereco,
                  .aoMostrar = recarrega},
                 {.pagina = ui->TabSheetContatos,
                  .aoMostrar =
                      [this] {
                          // AbrePessoa() closes the contacts, and they are opened for the current
                          // person only when this page is shown.
                          if (m_codPessoa > 0 && !emEdicao(&QueryPessoa))
                              m_contatos->Abre(m_codPessoa);
                      }}},
                recusa);
    // A third level of tabs, inside the contacts frame, found by object name: renaming it there
    // would make this lookup return null.
    DeclaraAbas(m_contatos->findChild<QTabWidget*>(QStringLiteral("PageControlContatos")),
                m_contatos->Partes(codigoAba("pg0002", "pg0173", "pg0192")), recusa);
}

void TFormAlunoDisciplina::ligaControles()
{
    // While a new person is typed, the caption follows the name.
    connect(m_fontePessoa, &ui::DataSource::fieldChanged, this, [this] {
        if (m_codPessoa == 0)
            MostraTitulo();
    });
    // Moving to another enrolment row refreshes the dependent tabs. While the row is being edited
    // nothing is handed over from here, so they do not follow half-typed values.
    connect(m_fonteDisciplina, &ui::DataSource::recordChanged, this, ui::reporting([this] {
                if (!emEdicao(&QueryDisciplina))
                    EntregaMatricula();
            }));
    PreparaCamposPessoa({ui->DBEditNumero, ui->DBEditCEP, ui->DBEditJuntaMedica, ui->DBEditZEVO},
                        ui->DBRadioGroupSexo, ui->DBRadioGroupDoador);
    // Takes a pointer to a member function, so each picker is connected in one line with the same
    // error reporting.
    auto liga = [this](QAbstractButton* b, auto passo) {
        connect(b, &QAbstractButton::clicked, this,
                ui::reporting([this, passo] { (this->*passo)(); }));
    };
    auto lista = [this](QAbstractButton* b, const char* nome, const char* titulo,
                        const char* tabela, const char* campoNome, const char* campoCodigo) {
        // The captures are copies because the lambda outlives this method. Copying the char
        // pointers is enough only while callers pass string literals, which last as long as the
        // program.
        connect(b, &QAbstractButton::clicked, this, ui::reporting([=, this] {
                    EscolheDaLista(Conexao(), this, QueryPessoa, nome, titulo, tabela, campoNome,
                                   campoCodigo, campoCodigo);
                }));
    };
    lista(ui->BotaoEstadoCivil, "LocalizaEstadoCivil", "Selecione o Estado Civil",
          "ADMINI.ESTADOCIVIL", "DenominacaoEstadoCivil", "EstadoCivil");
    lista(ui->BotaoEscolaridade, "LocalizaEscolaridade", "Selecione a Escolaridade",
          "ADMINI.ESCOLARIDADE", "DenominacaoEscolaridade", "Escolaridade");
    lista(ui->BotaoPais, "LocalizaPaisAluno", "Selecione o País", "ADMINI.PAIS", "NomePais",
          "CodPais");
    connect(ui->BotaoUF, &QAbstractButton::clicked, this, ui::reporting([this] {
                EscolheUF(Conexao(), this, QueryPessoa, "LocalizaUFAlunoEspecial");
            }));
    liga(ui->BotaoPrograma, &TFormAlunoDisciplina::EscolhePrograma);
    liga(ui->BotaoPeriodo, &TFormAlunoDisciplina::EscolhePeriodo);
    liga(ui->BotaoProjeto, &TFormAlunoDisciplina::EscolheProjeto);
    liga(ui->BotaoInstituicaoOrigem, &TFormAlunoDisciplina::EscolheInstituicaoOrigem);
    liga(ui->BotaoNivelOrigem, &TFormAlunoDisciplina::EscolheNivelOrigem);
    liga(ui->BotaoOrientadorOrigem, &TFormAlunoDisciplina::EscolheOrientadorOrigem);
    liga(ui->BotaoAnotacoes, &TFormAlunoDisciplina::BotaoAnotacoesClick);
}

void TFormAlunoDisciplina::BotaoAnotacoesClick()
{
    // A note needs a stored enrolment row to belong to. A row being typed may not have its number
    // yet, so the click is ignored during an edit.
    if (m_codPessoa <= 0 || !QueryDisciplina.isActive() || QueryDisciplina.isEmpty() ||
        emEdicao(&QueryDisciplina))
        return;
    // The note of the current enrolment row.
    auto* notas = new pessoas::TFormAnotacoesAlunoPG(contexto(), this);
    notas->CodPessoa = QString::number(m_codPessoa);
    notas->NrSeqAlunoDisciplinaPG =
        QString::number(QueryDisciplina.field(kNrSeqDisciplina).asInteger());
    notas->AbreJanela();
}

QWidget* TFormAlunoDisciplina::abaAtual() const
{
    return ui->PageControlAluno->currentWidget();
}

// The tabs that show the person's own columns.
bool TFormAlunoDisciplina::naAbaPessoa() const
{
    QWidget* aba = abaAtual();
    // The address page counts only while its main sub-tab is current; the contacts sub-tab has its
    // own rules, tested by naAbaContatos().
    return aba == ui->TabSheetIdent || aba == ui->TabSheetDados ||
           (aba == ui->TabSheetEnd &&
            ui->PageControlEndereco->currentWidget() == ui->TabSheetEnderecoPrincipal);
}

bool TFormAlunoDisciplina::naAbaContatos() const
{
    return abaAtual() == ui->TabSheetEnd &&
           ui->PageControlEndereco->currentWidget() == ui->TabSheetContatos;
}

// Returns null on the other tabs, which AlteraEstadoForm() uses as its test for having an
// enrolment tab in front.
TAbaMatriculaDisciplina* TFormAlunoDisciplina::abaMatricula() const
{
    if (abaAtual() == ui->TabSheetHistorico)
        return m_historico;
    if (m_orientacao && abaAtual() == ui->TabSheetOrientacao)
        return m_orientacao;
    return nullptr;
}

void TFormAlunoDisciplina::MostraTitulo()
{
    // Indexed by the numeric value of m_tipo, so the order must follow the enumerators of
    // TipoAlunoDisciplina.
    static const QString prefixos[] = {u8("Aluno Especial: "), u8("Aluno Pós-Doutorado: "),
                                       u8("Aluno Sanduíche: ")};
    const QString nome = QueryPessoa.isActive() && !QueryPessoa.isEmpty()
                             ? QueryPessoa.field(QStringLiteral("NomePessoa")).asString()
                             : QString();
    // The code is left out while the person has none: person 123 named Ana gives "Aluno Especial:
    // 123 - Ana", and a new one shows only the name after the dash.
    const QString codigo = m_codPessoa > 0 ? QString::number(m_codPessoa) : QString();
    setWindowTitle(prefixos[static_cast<int>(m_tipo)] + codigo + QStringLiteral(" - ") + nome);
}

void TFormAlunoDisciplina::CarregaFoto()
{
    // Without a person an invalid value is still passed on, instead of returning early, so that
    // the photo of the previous person is not left standing.
    const QVariant foto = m_codPessoa > 0 && QueryPessoa.isActive() && !QueryPessoa.isEmpty()
                              ? QueryPessoa.field(QStringLiteral("Foto")).value()
                              : QVariant();
    MostraFoto(ui->ImageFoto, foto);
}

void TFormAlunoDisciplina::AbrePessoa(qlonglong codPessoa)
{
    // Set first, because the photo, the records, the title and the enrolment handed over below all
    // read it.
    m_codPessoa = codPessoa;
    // Pending changes belong to the person being left and are dropped before the parameter points
    // to another.
    if (QueryPessoa.updatesPending())
        QueryPessoa.cancelUpdates();
    QueryPessoa.setParam(QStringLiteral("Codigo"), codPessoa);
    releParametros(QueryPessoa);
    // Has to be known before AlteraEstadoForm() runs at the end, as it decides whether the person
    // may be altered.
    m_servidor = codPessoa > 0 && AtualizaFlagsAluno(codPessoa);
    CarregaFoto();
    m_contatos->Fecha();
    AbreRegistros();
    MostraTitulo();
    EntregaMatricula();
    // Entering the same state again is deliberate: it recalculates the buttons for the new person.
    // Any other state is left as it is.
    if (Estado() == EstadoForm::Navegando)
        AlteraEstadoForm(EstadoForm::Navegando);
}

void TFormAlunoDisciplina::MostraAbaPessoa()
{
    MostraPagina(ui->TabSheetIdent);
}

void TFormAlunoDisciplina::PageControlAlunoChange()
{
    MostraParte();
}

void TFormAlunoDisciplina::FormActivate()
{
    MostraParte();
}

void TFormAlunoDisciplina::Localiza()
{
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaAlunoDisciplina",
        DefinicaoPesquisaAlunoDisciplina(m_tipo, usuario().EscopoTotal, false));
    // Stays 0 when the search is cancelled. The choice is only noted in the callback, and the
    // person is opened after the search has returned.
    qlonglong codigo = 0;
    if (d->Escolhe([&](db::DataSet& escolha) { codigo = escolha.field(kCodPessoa).asInteger(); }) &&
        codigo > 0) {
        AbrePessoa(codigo);
        MostraAbaPessoa();
    }
}

bool TFormAlunoDisciplina::AtualizaFlagsAluno(qlonglong codPessoa)
{
    if (codPessoa <= 0)
        return false;
    // The expression from SqlServidor() is wrapped as a scalar subquery that takes :Codigo. A null
    // result converts to 0 and so means not staff.
    return db::selectValue(Conexao(), QStringLiteral("select (%1)").arg(pessoas::SqlServidor()),
                           {{QStringLiteral("Codigo"), codPessoa}})
               .toLongLong() > 0;
}

void TFormAlunoDisciplina::EntregaMatricula()
{
    // With no enrolment row the tabs still receive the person, but no enrolment details.
    MatriculaDisciplina m;
    m.CodPessoa = m_codPessoa;
    db::DataSet& q = QueryDisciplina;
    if (q.isActive() && !q.isEmpty()) {
        // A row being inserted is handed over as number 0, which AlteraEstadoForm() treats as no
        // enrolment, so nothing can be attached to it before it is saved.
        m.NrSeqAlunoDisciplinaPG =
            q.state() == db::DataSetState::Insert ? 0 : q.field(kNrSeqDisciplina).asInteger();
        m.CodTipoVinculo = q.field(QStringLiteral("CodTipoVinculo")).asString();
        m.CodOrgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        m.PeriodoLetivoInicio = q.field(QStringLiteral("PeriodoLetivoInicio")).asInteger();
        m.DataInicio = q.field(QStringLiteral("DataInicio")).asDate();
        m.DataFim = q.field(QStringLiteral("DataFim")).asDate();
    }
    // Parte(nullptr) is called only to read the tab's action code, so that each tab is judged by
    // its own rights and not by those of the tab in front.
    if (m_orientacao)
        m_orientacao->MostraMatricula(m, Estado(),
                                      usuario().direitos(m_orientacao->Parte(nullptr).codigo));
    m_historico->MostraMatricula(m, Estado(),
                                 usuario().direitos(m_historico->Parte(nullptr).codigo));
}

void TFormAlunoDisciplina::AbaMostrada(const frame::ParteRegistro&)
{
    // The tab coming to the front may have last been given another state or row, so the enrolment
    // is handed over again.
    EntregaMatricula();
}

bool TFormAlunoDisciplina::PodeTrocarDeAba(QString& recusa) const
{
    // A new person and its first enrolment row are typed on their tabs and
    // saved together.
    if (QueryPessoa.state() == db::DataSetState::Insert &&
        QueryDisciplina.state() == db::DataSetState::Insert)
        return true;
    // Comes before the exceptions for each kind, so needs being edited hold the user on the tab
    // even in the windows that otherwise move freely. The refusal text is left as it was received.
    if (m_estadoNecessidades != EstadoForm::Navegando)
        return false;
    // The sandwich window keeps the address sub-tabs free; the post-doctoral
    // one moves freely while the person or the row is typed, as one save
    // writes both from any tab.
    if (m_tipo == TipoAlunoDisciplina::Sanduiche && AbasEmTroca() == ui->PageControlEndereco)
        return true;
    if (m_tipo == TipoAlunoDisciplina::PosDoutorado &&
        (DataSetAtivo() == &QueryPessoa || DataSetAtivo() == &QueryDisciplina))
        return true;
    // For the remaining cases the base class decides.
    return TFormAncestral::PodeTrocarDeAba(recusa);
}

// Sets the state, the locks and, when browsing, the toolbar. The base call comes first because
// EntregaMatricula() passes on Estado(), which must already be the new one.
void TFormAlunoDisciplina::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    // Leaving the browsing state is not enough to unlock the person's fields: while an enrolment
    // row is edited, QueryPessoa is not, and they stay read-only.
    CamposPessoaSomenteLeitura(m_camposPessoa, navegando || !emEdicao(&QueryPessoa));
    m_necessidades->PermiteAlteracao(m_estadoNecessidades != EstadoForm::Navegando);
    EntregaMatricula();
    // During an edit the buttons stay as the base class set them; the rules below apply only to
    // browsing.
    if (!navegando)
        return;
    const bool semPessoa = m_codPessoa <= 0;
    QWidget* aba = abaAtual();
    using frame::liga;
    const Botao localizar = liga(LocalizaHabilitado);
    if (naAbaPessoa()) {
        const bool identificacao = aba == ui->TabSheetIdent;
        // Without a person, the identification tab can still offer a new one, while the other
        // person tabs offer nothing.
        if (!identificacao && semPessoa) {
            Estado_dos_Botoes({});
        } else if (m_servidor) {
            // The staff office keeps the data of the university's own staff.
            Escreve_na_StatusBar(u8("Alteração de dados somente para não-servidores."));
            // Altering is left out whatever the rights say, but a new person can be started and
            // another one searched for.
            Estado_dos_Botoes(
                {.novo = liga(identificacao && direitos().novo), .localizar = localizar});
        } else {
            // Removes the notice about staff that an earlier person may have left in the status
            // bar.
            if (frame::BarraRegistro* barra = contexto().barra)
                barra->ResetStatusBar();
            Estado_dos_Botoes({.novo = liga(identificacao && direitos().novo),
                               .alterar = liga(!semPessoa && direitos().alterar),
                               .localizar = localizar});
        }
    } else if (naAbaContatos()) {
        // Only the refusal is handled here. When the contacts can be altered, the buttons set by
        // the base class stand.
        if (!m_contatos->PodeAlterar() || semPessoa)
            Estado_dos_Botoes({});
    } else if (aba == ui->TabSheetNecessidades) {
        // The needs follow the rights of their own tab.
        Estado_dos_Botoes({.novo = liga(!semPessoa && direitos().novo),
                           .alterar = liga(!semPessoa && direitos().alterar)});
    } else if (aba == ui->TabSheetIngresso) {
        // A new enrolment needs only a person, while altering or deleting needs a row to act on.
        const bool temRegistro = QueryDisciplina.isActive() && !QueryDisciplina.isEmpty();
        Estado_dos_Botoes({.novo = liga(!semPessoa && direitos().novo),
                           .alterar = liga(temRegistro && direitos().alterar),
                           .excluir = liga(temRegistro && direitos().excluir)});
    } else if (TAbaMatriculaDisciplina* tab = abaMatricula()) {
        const db::DataSet* q = DataSetAtivo();
        // A new line needs a saved enrolment to hang from; altering and deleting also need a line
        // in the tab's own data set, which may be null or closed.
        const bool matricula = tab->Matricula().NrSeqAlunoDisciplinaPG > 0;
        const bool temLinha = matricula && q && q->isActive() && !q->isEmpty();
        Estado_dos_Botoes({.novo = liga(matricula && direitos().novo),
                           .alterar = liga(temLinha && direitos().alterar),
                           .excluir = liga(temLinha && direitos().excluir)});
    } else {
        // Reached by tabs with nothing to edit, such as the one with the person's links.
        Estado_dos_Botoes({});
    }
}

bool TFormAlunoDisciplina::FormCloseQuery()
{
    // Only an edit of the person is asked about here; any other edit is left to the base class.
    if (!emEdicao(&QueryPessoa))
        return TFormAncestral::FormCloseQuery();
    trazParaFrente();
    const auto resposta = msg().show(
        ui::MessageKind::Question, u8("Existem dados não salvos na Pessoa! Deseja salvar?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, kTituloSistema);
    if (resposta == QMessageBox::Yes) {
        Salvar();
        // A refused save keeps the window and what was typed.
        return !emEdicao(&QueryPessoa) && !emEdicao(&QueryDisciplina);
    }
    if (emEdicao(&QueryDisciplina))
        QueryDisciplina.cancel();
    QueryPessoa.cancel();
    return true;
}

// The subclasses add no behaviour: the kind passed up selects everything that differs between the
// windows.
TFormAlunoEspecial::TFormAlunoEspecial(const frame::Contexto& contexto, QWidget* parent)
    : TFormAlunoDisciplina(contexto, TipoAlunoDisciplina::Especial, parent)
{
    setObjectName(QStringLiteral("FormAlunoEspecial"));
}

TFormAlunoPosDoutorado::TFormAlunoPosDoutorado(const frame::Contexto& contexto, QWidget* parent)
    : TFormAlunoDisciplina(contexto, TipoAlunoDisciplina::PosDoutorado, parent)
{
    setObjectName(QStringLiteral("FormAlunoPosDoutorado"));
}

// The object name is set after the base constructor has finished, so nothing done there may depend
// on it.
TFormAlunoSanduiche::TFormAlunoSanduiche(const frame::Contexto& contexto, QWidget* parent)
    : TFormAlunoDisciplina(contexto, TipoAlunoDisciplina::Sanduiche, parent)
{
    setObjectName(QStringLiteral("FormAlunoSanduiche"));
}

} // namespace alunos
