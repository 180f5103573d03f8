/*
 * Runs the window for lato sensu courses, with tabs for the course, its editions, their
 * coordinators, the knowledge areas and the classes. The form owns the queries and routes toolbar
 * actions by the current tab, while TRegistroCursoLato handles courses, editions and areas and
 * TTurmasCursoLato handles classes. CarregaCurso changes the course on show: it sets the code,
 * then closes and reopens the dependent queries. A new course is not written when it is saved; it
 * stays pending until its first edition is saved, and cancelling or closing before that drops it.
 */
#include "cursos/formcursolato.h"

#include "cursos/camposcurso.h"
#include "cursos/formselecaocurso.h"
#include "cursos/registrocursolato.h"
#include "cursos/turmascursolato.h"
#include "frame/controles.h"
#include "frame/formprincipal.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "ui_formcursolato.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QVBoxLayout>

namespace cursos {

namespace {

// With just a name and a type the field is hidden, unlabelled and of width 0, which suits key
// columns that the code needs but the grid should not show. Date and DateTime share one format, so
// a time of day is not displayed.
db::FieldDef campo(const QString& nome, db::FieldType tipo, const QString& rotulo = {},
                   bool visivel = false, int largura = 0)
{
    db::FieldDef f;
    f.name = nome;
    f.type = tipo;
    f.displayLabel = rotulo;
    f.visible = visivel;
    f.displayWidth = largura;
    if (tipo == db::FieldType::DateTime || tipo == db::FieldType::Date)
        f.displayFormat = QStringLiteral("dd/mm/yyyy");
    return f;
}

} // namespace

// The order of the steps matters. The helpers receive the finished Ui object, so they come after
// setupUi; ligaControles uses the data sources they and the monta methods create; and the
// statements must be set before CarregaCurso opens the queries.
TFormCursoEspecializacao::TFormCursoEspecializacao(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormCursoEspecializacao>()),
      QueryCurso(Conexao()), QueryCursoPGEdicao(Conexao()), QueryCoordenador(Conexao()),
      QueryAreaConhecimentoCurso(Conexao()), QueryTurma(Conexao()), QueryNivelCursoPG(Conexao()),
      QuerySituacaoCurso(Conexao()), QueryMantenedor(Conexao()), QueryPeriodicidade(Conexao()),
      QuerySituacaoEdicaoCursoPG(Conexao()), QueryUF(Conexao())
{
    setObjectName(QStringLiteral("FormCursoEspecializacao"));
    setWindowTitle(QStringLiteral("Cadastro de Curso Lato Sensu"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    setMinimumSize(574, 337);

    // These lists take no parameters and do not depend on the course, so AbreCurso opens them once
    // and FechaCurso leaves them open when the course changes.
    const struct
    {
        db::QueryDataSet* query;
        const char* sql;
    } consultas[] = {
        {&QueryNivelCursoPG, "select * from NIVELCURSOPG where AmbitoNivelCursoPG = 'L' "
                             "order by NomeNivelCursoPG"},
        {&QuerySituacaoCurso, "select * from TIPOSITUACAO"},
        {&QueryMantenedor, "select * from MANTENEDOR"},
        {&QueryPeriodicidade, "select * from PERIODICIDADE"},
        {&QuerySituacaoEdicaoCursoPG, "select * from SITUACAOEDICAOCURSOPG"},
        {&QueryUF, "select * from ADMINI.UF order by NomeEstado"},
    };
    for (const auto& c : consultas)
        c.query->setSql(QString::fromUtf8(c.sql));

    m_registro = new TRegistroCursoLato(*this, *ui);
    m_turmas = new TTurmasCursoLato(*this, *ui);
    m_registro->Monta();
    montaCoordenador();
    montaArea();
    m_turmas->Monta();
    ligaControles();

    ui->PageControl1->setCurrentIndex(AbaCurso);
    SetIDENTIFICACAO(QStringLiteral("pg0056"));
    LocalizaHabilitado = true;
    // Each tab is the application of its own code.
    DeclaraAbas(ui->PageControl1,
                {{.pagina = ui->pg0056,
                  .dataSet = &QueryCurso,
                  .codigo = QStringLiteral("pg0056"),
                  .emEdicao = {ui->BotaoOrgao}},
                 {.pagina = ui->pg0057,
                  .dataSet = &QueryCursoPGEdicao,
                  .codigo = QStringLiteral("pg0057"),
                  .navegando = {ui->DBGridEdicao}},
                 {.pagina = ui->pg0058,
                  .dataSet = &QueryCoordenador,
                  .codigo = QStringLiteral("pg0058"),
                  .emInclusao = {ui->BotaoCoordenador},
                  .navegando = {ui->DBGridCoordenador}},
                 {.pagina = ui->pg0059,
                  .dataSet = &QueryAreaConhecimentoCurso,
                  .codigo = QStringLiteral("pg0059")},
                 {.pagina = ui->pg0102,
                  .dataSet = &QueryTurma,
                  .codigo = QStringLiteral("pg0102"),
                  .aoMostrar =
                      [this] {
                          // Coming back to the tab calls Abre again, except while a class is being
                          // inserted or edited, so that the row in progress is left alone.
                          if (!emEdicao(&QueryTurma))
                              m_turmas->Abre();
                      }}},
                QStringLiteral("Você não pode trocar de aba em modo de Edição!"));
    // Code 0 is how this window says that no course is chosen. The queries are opened all the
    // same, so an insertion finds open data sets to work on; cancelling a pending course and
    // deleting a course return to this state.
    CarregaCurso(0);
    FormCreate();
}

TFormCursoEspecializacao::~TFormCursoEspecializacao()
{
    // Details first: they follow the editions.
    QueryTurma.setMasterSource(nullptr, {});
    QueryCoordenador.setMasterSource(nullptr, {});
}

QSqlDatabase TFormCursoEspecializacao::base() const
{
    return Conexao();
}

QDate TFormCursoEspecializacao::hoje() const
{
    return db::Clock::nowOn(base()).date();
}

QTabWidget* TFormCursoEspecializacao::PageControl() const
{
    return ui->PageControl1;
}

void TFormCursoEspecializacao::informa(const QString& texto) const
{
    ui::MessageService::instance().information(texto, QStringLiteral("Sistema Trelmo"));
}

void TFormCursoEspecializacao::avisa(const QString& texto) const
{
    ui::MessageService::instance().warning(texto, QStringLiteral("Sistema Trelmo"));
}

// Lists the coordinators of the edition on view and prepares their editing. The name comes from a
// view joined in the statement, the type label is calculated, and the writes go to
// COORDENADORPGEDICAO through an update object of their own.
void TFormCursoEspecializacao::montaCoordenador()
{
    db::QueryDataSet& q = QueryCoordenador;
    q.setCachedUpdates(true);
    q.setSql(QStringLiteral(
        "select CPGE.DataInicio, P.NomePessoa, CPGE.CodCurso, CPGE.EdicaoCurso, CPGE.CodPessoa, "
        "CPGE.TipoCoordenador, CPGE.DataFim, CPGE.UsuarioUltimaAtu, CPGE.DataUltimaAut "
        "from COORDENADORPGEDICAO CPGE join ADMINI.v_PESSOA P on (P.CodPessoa = CPGE.CodPessoa) "
        "where CPGE.CodCurso = :CodCurso and CPGE.EdicaoCurso = :EdicaoCurso "
        "order by CPGE.DataInicio DESC, TipoCoordenador"));
    q.addField(
        campo(QStringLiteral("DataInicio"), db::FieldType::Date, QStringLiteral("Início"), true));
    q.addField(campo(QStringLiteral("NomePessoa"), db::FieldType::String,
                     QStringLiteral("Coordenador"), true, 30));
    q.addField(campo(QStringLiteral("DataFim"), db::FieldType::Date));
    db::FieldDef tipo = campo(QStringLiteral("TipoCoordenadorExt"), db::FieldType::String,
                              QStringLiteral("Tipo"), true, 11);
    // This column is not in the select: calcFields fills it for each row from TipoCoordenador. The
    // size of 11 is exactly the length of "Coordenador", so a longer label would need a larger
    // size.
    tipo.kind = db::FieldKind::Calculated;
    tipo.size = 11;
    q.addField(tipo);
    // Code 1 shows "Coordenador", 2 shows "Substituto" and any other value leaves the cell blank.
    // A new type has to be added here and in the items of RadioTipoCoordenador.
    q.events().calcFields = [](db::DataSet& d) {
        const qlonglong t = d.field(QStringLiteral("TipoCoordenador")).asInteger();
        d.field(QStringLiteral("TipoCoordenadorExt"))
            .setValue(t == 1   ? QStringLiteral("Coordenador")
                      : t == 2 ? QStringLiteral("Substituto")
                               : QString());
    };
    // Since the select is a join, the target table and its columns are spelled out: four key
    // columns to find the row and four others to write. NomePessoa is left out because it comes
    // from the view.
    q.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(base()), QStringLiteral("COORDENADORPGEDICAO"),
        {kCodCurso, kEdicao, QStringLiteral("CodPessoa"), QStringLiteral("DataInicio")},
        {QStringLiteral("TipoCoordenador"), QStringLiteral("DataFim"),
         QStringLiteral("UsuarioUltimaAtu"), QStringLiteral("DataUltimaAut")}));
    q.setKeyFields(QStringLiteral("CodCurso;EdicaoCurso;CodPessoa;DataInicio"));
    // The current edition row supplies both parameters of the statement, so moving to another
    // edition brings up that edition's coordinators without further code.
    q.setMasterSource(&QueryCursoPGEdicao, {kCodCurso, kEdicao});
    // A new row starts as type 1 and is tied to the course and edition on view. Inclusao turns
    // back when edicaoEmVista is 0, so a row started there is not filed under a missing edition.
    q.events().newRecord = [this](db::DataSet& d) {
        d.field(QStringLiteral("TipoCoordenador")).setValue(1);
        d.field(kCodCurso).setValue(CodCurso());
        d.field(kEdicao).setValue(edicaoEmVista());
    };
    m_fonteCoordenador = new ui::DataSource(&q, this);
    m_fonteCoordenador->setObjectName(QStringLiteral("DataSourceCoordenador"));
}

// This query gets no update object here, because it serves to list: Inclusao and Exclusao hand the
// adding and removing of areas to m_registro and do not reach the ancestor.
void TFormCursoEspecializacao::montaArea()
{
    db::QueryDataSet& q = QueryAreaConhecimentoCurso;
    q.setSql(QStringLiteral("select AC.NomeAreaConhecimento, AA.CodCurso, AA.CodAreaConhecimento "
                            "from AREASAFINS AA join AREACONHECIMENTO AC on "
                            "(AC.CodAreaConhecimento = AA.CodAreaConhecimento) "
                            "where AA.CodCurso = :CodCurso order by AC.NomeAreaConhecimento"));
    q.addField(campo(QStringLiteral("NomeAreaConhecimento"), db::FieldType::String,
                     QStringLiteral("Área de Conhecimento"), true, 50));
    q.addField(campo(kCodCurso, db::FieldType::Integer));
    q.addField(campo(QStringLiteral("CodAreaConhecimento"), db::FieldType::String));
    m_fonteArea = new ui::DataSource(&q, this);
    m_fonteArea->setObjectName(QStringLiteral("DataSourceArea"));
}

void TFormCursoEspecializacao::ligaControles()
{
    // All five sources must exist by now, which is why the constructor calls this after the Monta
    // and monta steps. With automatic editing off, a record enters editing through the toolbar
    // actions, which also set the state of the form.
    for (ui::DataSource* fonte : {m_registro->FonteCurso(), m_registro->FonteEdicao(),
                                  m_fonteCoordenador, m_fonteArea, m_turmas->Fonte()})
        fonte->setAutoEdit(false);
    ui->RadioModalidade->setItems({{QStringLiteral("Presencial"), QStringLiteral("1")},
                                   {QStringLiteral("A Distância"), QStringLiteral("2")},
                                   {QStringLiteral("Semi-Presencial"), QStringLiteral("3")}},
                                  3);
    ui->RadioAmbito->setItems({{QStringLiteral("Interno"), QStringLiteral("I")},
                               {QStringLiteral("Interinstitucional"), QStringLiteral("U")}},
                              2);
    ui->RadioCredenciamento->setItems({{QStringLiteral("Temporário"), QStringLiteral("1")},
                                       {QStringLiteral("Permanente"), QStringLiteral("2")}},
                                      2);
    // The stored values have to agree with the codes in montaCoordenador, where 1 is the default
    // of a new row and calcFields turns 1 and 2 into the grid's labels.
    ui->RadioTipoCoordenador->setItems(
        {{QStringLiteral("Coordenador"), QStringLiteral("1")},
         {QStringLiteral("Coordenador Substituto"), QStringLiteral("2")}},
        2);
    // No member keeps these sources: the window owns them as their Qt parent and they are known by
    // object name, so they have to be created and named before bindControls runs below.
    const struct
    {
        db::QueryDataSet* lista;
        const char* nome;
    } listas[] = {
        {&QueryNivelCursoPG, "DataSourceNivelCursoPG"},
        {&QuerySituacaoCurso, "DataSourceSituacaoCurso"},
        {&QueryMantenedor, "DataSourceMantenedor"},
        {&QueryPeriodicidade, "DataSourcePeriodicidade"},
        {&QuerySituacaoEdicaoCursoPG, "DataSourceSituacaoEdicaoCursoPG"},
    };
    for (const auto& l : listas)
        (new ui::DataSource(l.lista, this))->setObjectName(QLatin1String(l.nome));
    ui::bindControls(*this);
    ui->DBGridEdicao->setDataSource(m_registro->FonteEdicao());
    ui->DBGridCoordenador->setDataSource(m_fonteCoordenador);
    ui->DBGridArea->setDataSource(m_fonteArea);
    ui->DBGridTurma->setDataSource(m_turmas->Fonte());

    m_registro->LigaControles();
}

int TFormCursoEspecializacao::abaAtual() const
{
    return ui->PageControl1->currentIndex();
}

// Goes from the details to the masters. Classes and coordinators follow the editions, so closing
// the editions first would leave open details reacting to a master that is gone. The lookup lists
// are not touched.
void TFormCursoEspecializacao::FechaCurso()
{
    for (db::DataSet* q :
         std::initializer_list<db::DataSet*>{&QueryTurma, &QueryCoordenador, &QueryCursoPGEdicao,
                                             &QueryAreaConhecimentoCurso, &QueryCurso})
        if (q->isActive())
            q->close();
}

void TFormCursoEspecializacao::AbreCurso()
{
    for (db::QueryDataSet* q : {&QueryPeriodicidade, &QueryMantenedor, &QuerySituacaoCurso,
                                &QueryNivelCursoPG, &QuerySituacaoEdicaoCursoPG, &QueryUF})
        if (!q->isActive())
            q->open();
    // Coordinators and classes are not in this list: the former take their parameters from the
    // edition row and the latter are opened by m_turmas. Both therefore come after the editions in
    // the calls below.
    for (db::QueryDataSet* q : {&QueryCurso, &QueryCursoPGEdicao, &QueryAreaConhecimentoCurso})
        q->setParam(kCodCurso, CodCurso());
    QueryCurso.open();
    QueryCursoPGEdicao.open();
    QueryCoordenador.open();
    QueryAreaConhecimentoCurso.open();
    m_turmas->Abre();
}

qlonglong TFormCursoEspecializacao::CodCurso() const
{
    return m_registro->CodCurso();
}

// The new code is set first because AbreCurso reads it back through CodCurso() for the parameters.
// The queries are closed without a question, so callers must have saved, cancelled or ruled out an
// edit beforehand.
void TFormCursoEspecializacao::CarregaCurso(qlonglong codCurso)
{
    m_registro->MudaCurso(codCurso);
    FechaCurso();
    AbreCurso();
    MostraParte();
}

// Needs the editions of the right course to be open, so it is called after CarregaCurso. Both key
// values are searched, and the details follow the row that is found.
void TFormCursoEspecializacao::LocalizaEdicao(qlonglong edicao)
{
    m_edicao = edicao;
    QueryCursoPGEdicao.locate(QStringLiteral("CodCurso;EdicaoCurso"), {CodCurso(), edicao});
}

// Gives 0 when the list is closed or empty, and Inclusao takes that as "no edition": a coordinator
// or a class cannot be started without one.
qlonglong TFormCursoEspecializacao::edicaoEmVista()
{
    if (!QueryCursoPGEdicao.isActive() || QueryCursoPGEdicao.isEmpty())
        return 0;
    return QueryCursoPGEdicao.field(kEdicao).asInteger();
}

// Does nothing while the active data set is being edited, since loading another course would close
// it under the user.
void TFormCursoEspecializacao::MostraEscolha(const TFormSelecaoCurso& selecao)
{
    if (emEdicao(DataSetAtivo()))
        return;
    TurmaSelecionada = selecao.TurmaEdicaoCurso;
    SelecionaPagina(ui->pg0102);
    CarregaCurso(selecao.CodCurso);
    show();
    // CarregaCurso has just reopened the editions, so the chosen one is located only now, and
    // MostraParte runs a second time to show the row that has become current.
    LocalizaEdicao(selecao.EdicaoCurso);
    MostraParte();
}

void TFormCursoEspecializacao::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    switch (abaAtual()) {
    case AbaCoordenador:
        // The start is part of the key: not changed once saved.
        ui->deInicioCoordenador->setEnabled(estado != EstadoForm::Edicao);
        break;
    case AbaArea:
        // Areas are only added or removed, so while browsing this tab names just the new, delete
        // and search buttons, the first two subject to the user's rights. It has to follow the
        // ancestor's call, whose general setting it replaces.
        if (navegando)
            Estado_dos_Botoes({.novo = frame::liga(direitos().novo),
                               .excluir = frame::liga(direitos().excluir),
                               .localizar = Botao::Liga});
        break;
    case AbaTurma:
        m_turmas->AlteraEstado(estado);
        break;
    default:
        break;
    }
}

void TFormCursoEspecializacao::FormActivate()
{
    TFormAncestral::FormActivate();
    Escreve_na_TitleBar(QStringLiteral(" - ") + windowTitle());
}

void TFormCursoEspecializacao::FormClose()
{
    // A new course whose first edition was never saved leaves nothing behind.
    m_registro->DesfazCursoPendente();
    TFormAncestral::FormClose();
}

void TFormCursoEspecializacao::Inclusao()
{
    // The area tab is served entirely by m_registro and returns. The other tabs make their
    // preparations and go on to the ancestor's insertion, unless the edition they depend on is
    // missing or PreparaInclusao refuses.
    switch (abaAtual()) {
    case AbaArea:
        m_registro->IncluiArea();
        return;
    case AbaEdicao:
        m_registro->PreparaNovaEdicao();
        break;
    case AbaCoordenador:
        if (edicaoEmVista() == 0)
            return;
        break;
    case AbaTurma:
        if (edicaoEmVista() == 0 || !m_turmas->PreparaInclusao())
            return;
        break;
    default:
        break;
    }
    TFormAncestral::Inclusao();
    // The person is chosen through this button, which is declared for use during insertion. The
    // focus is therefore moved after the ancestor has started the insertion, as a disabled widget
    // cannot take it.
    if (abaAtual() == AbaCoordenador)
        frame::FocaControle(this, ui->BotaoCoordenador);
}

void TFormCursoEspecializacao::Exclusao()
{
    ui::MessageService& msg = ui::MessageService::instance();
    switch (abaAtual()) {
    case AbaArea:
        m_registro->ExcluiArea();
        return;
    case AbaCurso:
        // An empty course ends the action before the question is asked, and any answer other than
        // Yes, such as closing the box, keeps the course.
        if (QueryCurso.isEmpty() ||
            msg.show(ui::MessageKind::Question,
                     QStringLiteral("Você perderá todos os dados cadastrados para esse curso! \n"
                                    "                           Deseja Continuar?"),
                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        break;
    case AbaEdicao: {
        if (QueryCursoPGEdicao.isEmpty())
            return;
        // The editions are counted in the database and not in the open list. With three editions
        // no question is asked here; with one the user is told that the whole course goes with it.
        const qlonglong edicoes =
            db::selectValue(base(),
                            QStringLiteral("select count(CodCurso) from CURSOPGEDICAO where "
                                           "CodCurso = :CodCurso"),
                            {{kCodCurso, CodCurso()}})
                .toLongLong();
        if (edicoes <= 1 &&
            msg.show(ui::MessageKind::Question,
                     QStringLiteral("         Você está excluindo a última edição do curso!\n"
                                    "Você perderá todos os dados cadastrados para esse curso. \n"
                                    "                              Deseja Continuar?"),
                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        break;
    }
    default:
        break;
    }
    TFormAncestral::Exclusao();
}

// Saving a new course only puts it aside: it is checked, prepared and handed to GuardaCursoNovo,
// and then the window moves on to insert its first edition. The course reaches the database when
// that edition is saved.
void TFormCursoEspecializacao::Salvamento()
{
    db::DataSet* ds = DataSetAtivo();
    const bool cursoNovo = ds == &QueryCurso && QueryCurso.state() == db::DataSetState::Insert;
    // A first edition saves through the ancestor, which writes the pending
    // course with it (BeforeDataSetAtivoApplyUpdates).
    if (!cursoNovo) {
        TFormAncestral::Salvamento();
        return;
    }
    // No result is tested here, so a failed check has to leave by an exception for the steps below
    // to be skipped. This and the next call stand in for the ancestor's save, which is not run on
    // this path.
    ConsisteAntesSalvamento();
    ProcedimentosAntesPostDatasetAtivo(true);
    m_registro->GuardaCursoNovo();
    // Comes before the change of page because tabs cannot be switched in edit mode.
    AlteraEstadoForm(EstadoForm::Navegando);
    // The open list still belongs to the previous code, so it is reopened for the new course
    // before an edition is inserted into it.
    QueryCursoPGEdicao.close();
    QueryCursoPGEdicao.setParam(kCodCurso, CodCurso());
    QueryCursoPGEdicao.open();
    // Inclusao decides by the current tab, so the edition tab must be in front for the next call
    // to start an edition and not another course.
    MostraPagina(ui->pg0057);
    Inclusao();
}

// Writes the pending course just before the edition's own updates, because the edition row refers
// to a course that is not stored yet. Other data sets and other values of tipo pass through
// unchanged.
void TFormCursoEspecializacao::BeforeDataSetAtivoApplyUpdates(QObject* /*sender*/, int tipo)
{
    if (tipo == 0 && DataSetAtivo() == &QueryCursoPGEdicao)
        m_registro->GravaCursoPendente();
}

void TFormCursoEspecializacao::Cancelamento()
{
    db::DataSet* ds = DataSetAtivo();
    if (!emEdicao(ds))
        return;
    // The question is asked only when something was changed; an untouched insertion or edit is
    // cancelled at once.
    if (ds->isModified() &&
        !ui::MessageService::instance().question(
            QStringLiteral("Os dados digitados serão perdidos. Confirma Cancelamento?"),
            QStringLiteral("Confirmação")))
        return;
    // Read before DesfazCursoPendente drops the pending course, since the decision to start over
    // is taken after that call.
    const bool desfazCurso = m_registro->CursoPendente();
    ds->cancel();
    m_registro->DesfazCursoPendente();
    AlteraEstadoForm(EstadoForm::Navegando);
    if (desfazCurso) {
        // The pending course is dropped: the window starts over, empty.
        SelecionaPagina(ui->pg0056);
        CarregaCurso(0);
    }
}

void TFormCursoEspecializacao::Localiza()
{
    if (emEdicao(DataSetAtivo()))
        return;
    TFormSelecaoCurso selecao(contexto(), this, 1, 1);
    const int resultado = ui::DialogRunner::instance().run(selecao);
    // Result 1 counts only if a course was really selected. Result 6 leads to a new course: the
    // window is emptied first, and the insertion starts only if the user has the right to it. Any
    // other result leaves the window as it was.
    if (resultado == 1 && selecao.Selecionou == 1) {
        MostraEscolha(selecao);
    } else if (resultado == 6) {
        SelecionaPagina(ui->pg0056);
        CarregaCurso(0);
        if (direitos().novo == 1)
            Inclusao();
        else
            ui::MessageService::instance().information(
                QStringLiteral("Usuário sem permissão para essa operação!"));
    }
}

// The selection runs before any window is created, so backing out of it leaves no empty window
// behind. After that, the choice is shown or a new course begun in the one window of this class,
// whether just created or already open.
void TFormCursoEspecializacao::ActionCursoEspecializacaoExecute(frame::TFormPrincipal& principal)
{
    TFormSelecaoCurso selecao(principal.contexto(), &principal, 1, 1);
    const int resultado = ui::DialogRunner::instance().run(selecao);
    if (resultado != 6 && (resultado != 1 || selecao.Selecionou != 1))
        return;
    TFormCursoEspecializacao* janela = nullptr;
    const bool existia = principal.CriaJanela(janela);
    // When CriaJanela reports that a window already existed, it is looked up among the MDI
    // subwindows by its type. If none is found, janela stays as CriaJanela left it and the check
    // below covers null.
    if (existia)
        for (QMdiSubWindow* sub : principal.mdiArea()->subWindowList())
            if (auto* j = qobject_cast<TFormCursoEspecializacao*>(sub->widget()))
                janela = j;
    if (!janela)
        return;
    if (resultado == 1) {
        janela->MostraEscolha(selecao);
        return;
    }
    if (emEdicao(janela->DataSetAtivo()))
        return;
    janela->SelecionaPagina(janela->ui->pg0056);
    janela->CarregaCurso(0);
    if (janela->direitos().novo == 1) {
        janela->Inclusao();
        return;
    }
    // Only a window opened by this action is closed again when the user may not insert; one that
    // was open before stays, now without a course.
    if (!existia)
        janela->close();
    ui::MessageService::instance().information(
        QStringLiteral("Usuário sem permissão para essa operação!"));
}

bool TFormCursoEspecializacao::PassouConsistenciaAntesSalvamento(QWidget*& controle,
                                                                 QString& mensagem)
{
    switch (abaAtual()) {
    case AbaCurso:
        return m_registro->ConsisteCurso(controle, mensagem);
    case AbaEdicao:
        return m_registro->ConsisteEdicao(controle, mensagem);
    case AbaCoordenador:
        return m_registro->ConsisteCoordenador(controle, mensagem);
    case AbaTurma:
        return m_turmas->Consiste(controle, mensagem);
    default:
        return true;
    }
}

bool TFormCursoEspecializacao::PassouConsistenciaAntesExclusao(QString& mensagem, bool& pergunta)
{
    pergunta = true;
    QString recusa;
    // On the course tab SemAlunos gets 0 in place of an edition number. On the edition tab it gets
    // the edition on view, and Exclusao has already turned back an empty list, whose 0 would look
    // like the course case.
    const bool permitida = abaAtual() == AbaCurso    ? m_turmas->SemAlunos(0, recusa)
                           : abaAtual() == AbaEdicao ? m_turmas->SemAlunos(edicaoEmVista(), recusa)
                           : abaAtual() == AbaTurma  ? m_turmas->ExclusaoPermitida(recusa)
                                                     : true;
    // A class with students is refused in a warning box of its own.
    if (!permitida)
        avisa(recusa);
    // The refusal has been shown by avisa, so the message goes back empty and only the result
    // tells the ancestor to stop.
    mensagem.clear();
    return permitida;
}

void TFormCursoEspecializacao::ProcedimentosAntesPostDatasetAtivo(bool inclusao)
{
    switch (abaAtual()) {
    case AbaCurso:
        m_registro->AntesPostCurso();
        break;
    case AbaEdicao:
        m_registro->AntesPostEdicao();
        break;
    case AbaTurma:
        m_turmas->AntesPost(inclusao);
        break;
    default:
        break;
    }
}

void TFormCursoEspecializacao::ProcedimentosAposSalvamento(bool /*eraInclusao*/)
{
    if (abaAtual() == AbaEdicao) {
        // A pending course was written with its first edition.
        m_registro->ConfirmaCursoPendente();
        // The number is read before CarregaCurso closes and reopens the editions, which loses the
        // current row; LocalizaEdicao then returns to the edition just saved.
        const qlonglong edicao = edicaoEmVista();
        CarregaCurso(CodCurso());
        LocalizaEdicao(edicao);
    } else if (abaAtual() == AbaTurma) {
        m_turmas->RefazAlunos();
        m_turmas->MostraTurma();
    }
}

void TFormCursoEspecializacao::ProcedimentosAposExclusao()
{
    if (abaAtual() == AbaCurso) {
        CarregaCurso(0);
    } else if (abaAtual() == AbaEdicao) {
        const bool restou = db::selectValue(base(),
                                            QStringLiteral("select count(*) from CURSOQORVA where "
                                                           "CodCurso = :CodCurso"),
                                            {{kCodCurso, CodCurso()}})
                                .toLongLong() > 0;
        CarregaCurso(restou ? CodCurso() : 0);
    } else if (abaAtual() == AbaTurma) {
        // Deleting a class leaves the course and edition as they are, so only the students and the
        // class on show are refreshed, as after saving one.
        m_turmas->RefazAlunos();
        m_turmas->MostraTurma();
    }
}

} // namespace cursos
