/*
 * Edits a class of a teaching activity and its offerings, with further pages for timetable,
 * teachers, resources, teaching plan and speakers. QueryTurma is the master and QueryOferecimento
 * its detail, tied by the three key fields of the class. SelecionaAtividade has to run before
 * SelecionaTurma, which opens both queries and shows the first page. The ancestor form drives
 * inserting, changing, saving and deleting on the current page, and the overrides here add the
 * rules: closed offerings, enrolments lost by a cancellation and duplicate codes. After a save the
 * rows are read again and the credit and enrolment notices renewed.
 */
#include "ensino/formturma.h"

#include "components/localiza/pesquisa.h"
#include "ensino/abadocentes.h"
#include "ensino/abahorarios.h"
#include "ensino/abapalestrantes.h"
#include "ensino/abaplanoensino.h"
#include "ensino/abarecursos.h"
#include "ensino/abaturma.h"
#include "ensino/camposperiodo.h"
#include "ensino/registroturma.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/messages.h"
#include "ui_formturma.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace ensino {

namespace {

// Labels go through fromUtf8 because they carry accents, as in "Período Letivo"; the field names
// are plain ASCII, so Latin-1 is enough for them.
db::FieldDef colunaTurma(const char* nome, const char* rotulo, int largura, bool visivel = true)
{
    db::FieldDef f;
    f.name = QLatin1String(nome);
    f.displayLabel = QString::fromUtf8(rotulo);
    f.displayWidth = largura;
    f.visible = visivel;
    return f;
}

db::FieldDef inteiro(db::FieldDef f)
{
    f.type = db::FieldType::Integer;
    return f;
}

} // namespace

// The order of the steps matters. The controls come first, then the queries with their data
// sources, then the pages with their own rows, and only then the list of parts, which holds
// pointers to all of these.
TFormTurma::TFormTurma(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormTurma>()),
      QueryTurma(Conexao()), QueryOferecimento(Conexao())
{
    setObjectName(QStringLiteral("FormTurma"));
    setWindowTitle(QStringLiteral("Turma"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);

    // These two calls create the data sources that the loop just below and the offerings grid
    // further down use.
    montaTurma();
    montaOferecimento();
    for (ui::DataSource* fonte : {m_fonteTurma, m_fonteOferecimento})
        fonte->setAutoEdit(false);
    const QList<ui::DBRadioGroup::Item> simNao{{QStringLiteral("Sim"), QStringLiteral("S")},
                                               {QStringLiteral("Não"), QStringLiteral("N")}};
    for (ui::DBRadioGroup* r : {ui->RadioOferOutrosProgs, ui->RadioPeriodoEspecial, ui->RadioEAD,
                                ui->RadioCancelamento, ui->RadioFechamento})
        r->setItems(simNao, 2);
    ui::bindControls(*this);
    ui->GridOferecimento->setDataSource(m_fonteOferecimento);
    ui->DBEditVagasOcupadas->setEnabled(false);
    montaAbasDoOferecimento();

    // One dialog serves both period buttons. Sigla and Desde are bound again before each use, with
    // the activity's values for the creation period and the offering's for the offering period.
    LocalizaPeriodoLetivo = PesquisaPeriodo(
        Conexao(), this, "LocalizaPeriodoLetivo",
        QStringLiteral("WHERE PL.SiglaPeriodo = :Sigla AND PL.CodPeriodoLetivo >= :Desde"));

    connect(ui->BtPeriodoLetivo, &QToolButton::clicked, this,
            ui::reporting([this] { escolhePeriodoCriacao(); }));
    connect(ui->BtPeriodoOferecimento, &QToolButton::clicked, this,
            ui::reporting([this] { escolhePeriodoOferecimento(); }));
    connect(ui->UpDownCima, &QToolButton::clicked, this, ui::reporting([this] { mudaSemanas(1); }));
    connect(ui->UpDownBaixo, &QToolButton::clicked, this,
            ui::reporting([this] { mudaSemanas(-1); }));

    m_abaRecursos = new TAbaRecursos(Conexao(), ui->pg0085);
    // The resources and plan pages reach the window through these callbacks: one asks whether the
    // offering is closed, the other passes the page's state on so that the toolbar follows it.
    m_abaRecursos->OferecimentoFechado = [this] { return oferecimentoFechado(); };
    m_abaRecursos->MudouEstado = [this](EstadoForm e) { AlteraEstadoForm(e); };
    ui->LayoutRecursos->insertWidget(0, m_abaRecursos, 1);
    m_abaPlano = new TAbaPlanoEnsino(contexto, *this, ui->pg0202);
    m_abaPlano->OferecimentoFechado = [this] { return oferecimentoFechado(); };
    m_abaPlano->MudouEstado = [this](EstadoForm e) { AlteraEstadoForm(e); };
    ui->LayoutPlano->insertWidget(0, m_abaPlano, 1);

    // The toolbar's rights are the class's on every page; each page shows
    // by its own code.
    const QString direitos = QStringLiteral("pg0081");
    SetIDENTIFICACAO(direitos);
    // Two kinds of parts are declared. The first two edit a row of QueryTurma or QueryOferecimento
    // and list the controls to enable in each state. The other five have no data set here: they
    // name a page in propria that keeps its own rows and is loaded each time it is shown, so it
    // follows the class and offering selected at that moment.
    std::vector<frame::ParteRegistro> partes{
        {.pagina = ui->pg0081,
         .dataSet = &QueryTurma,
         .codigo = direitos,
         .codigoVisivel = direitos,
         .emEdicao = {ui->PanelTurma, ui->EditNrSemanas, ui->BtPeriodoLetivo},
         .emInclusao = {ui->DBEdit2}},
        {.pagina = ui->pg0082,
         .dataSet = &QueryOferecimento,
         .codigo = direitos,
         .codigoVisivel = QStringLiteral("pg0082"),
         .emEdicao = {ui->DBEditSubTitulo, ui->DBEditVagasOferecidas, ui->DBEditObservacao,
                      ui->RadioOferOutrosProgs, ui->RadioPeriodoEspecial, ui->RadioEAD,
                      ui->RadioCancelamento, ui->RadioFechamento},
         .emInclusao = {ui->BtPeriodoOferecimento},
         .navegando = {ui->GridOferecimento},
         .aoMostrar = [this] { mostraOferecimento(); }},
        {.pagina = ui->pg0083,
         .codigo = direitos,
         .codigoVisivel = QStringLiteral("pg0083"),
         .aoMostrar =
             [this] {
                 m_abaHorarios->Carrega(oferecimentoAba());
                 ControleCreditos();
             },
         .propria = m_abaHorarios},
        {.pagina = ui->pg0084,
         .codigo = direitos,
         .codigoVisivel = QStringLiteral("pg0084"),
         .aoMostrar = [this] { m_abaDocentes->Carrega(oferecimentoAba()); },
         .propria = m_abaDocentes},
        {.pagina = ui->pg0085,
         .codigo = direitos,
         .codigoVisivel = QStringLiteral("pg0085"),
         .aoMostrar = [this] { m_abaRecursos->Carrega(turmaAtual()); },
         .propria = m_abaRecursos},
        {.pagina = ui->pg0202,
         .codigo = direitos,
         .codigoVisivel = QStringLiteral("pg0202"),
         .aoMostrar = [this] { m_abaPlano->Carrega(oferecimentoAtual()); },
         .propria = m_abaPlano},
        {.pagina = ui->pg0230,
         .codigo = direitos,
         .codigoVisivel = QStringLiteral("pg0230"),
         .aoMostrar = [this] { m_abaPalestrantes->Carrega(oferecimentoAba()); },
         .propria = m_abaPalestrantes},
    };
    ui->PageControlTurma->setCurrentIndex(AbaTurma);
    DeclaraAbas(ui->PageControlTurma, std::move(partes),
                QStringLiteral("Você não pode trocar de aba em modo de Edição!"));
    LocalizaHabilitado = true;
    SetDataSetAtivo(&QueryTurma);
    FormCreate();
}

TFormTurma::~TFormTurma()
{
    // Cuts the detail from its master while both still exist. The queries are members, destroyed
    // after this body, and the link must not outlive either of them.
    QueryOferecimento.setMasterSource(nullptr, {});
}

QTabWidget* TFormTurma::PageControlTurma() const
{
    return ui->PageControlTurma;
}

int TFormTurma::abaAtual() const
{
    return ui->PageControlTurma->currentIndex();
}

void TFormTurma::montaTurma()
{
    db::QueryDataSet& q = QueryTurma;
    q.setSql(SqlTurma());
    // Edits stay in memory until the save, which writes them through the update object or, where
    // one is set, the updateRecord event.
    q.setCachedUpdates(true);
    q.setUpdateObject(AtualizacaoTurma(db::Dialect::of(Conexao())));
    q.setKeyFields(QStringLiteral("CodAtividadeEnsino;CodTurma;NrSeqTurma"));
    q.addKeyGenerator(GeradorNrSeqTurma());
    db::FieldDef codigo = colunaTurma("CodTurma", "Turma", 2);
    codigo.size = 2;
    // Codes are kept in upper case, without blanks.
    codigo.events.onSetText = [](const db::Field& f, const QString& texto) {
        // Typing " b " stores "B". consisteTurma relies on this when it compares the code with the
        // stored ones, since that comparison distinguishes upper from lower case.
        f.setValue(texto.trimmed().toUpper());
    };
    q.addField(codigo);
    // The creation period's box is filled by code from two fields, so it has to be refreshed both
    // when the query opens and when the row changes.
    q.events().afterOpen = [this](db::DataSet&) { mostraPeriodoCriacao(); };
    q.events().afterScroll = [this](db::DataSet&) { mostraPeriodoCriacao(); };
    // The class's didactic resources go with it, in the delete's transaction:
    // a later class of the same code would show them otherwise.
    q.events().updateRecord = [](db::DataSet& d, db::UpdateKind tipo) {
        // The class's own row is written first, so an exception there leaves the resources
        // untouched. The resources are then found by oldValue, the key as it was read. Applied
        // reports that the row has been dealt with here.
        d.applyUpdateObject(tipo);
        if (tipo == db::UpdateKind::Delete) {
            // Written without the check: details of a compared delete: the
            // class's resources, which go with the class whose delete just
            // above compared it as read.
            db::exec(
                d.database(),
                QStringLiteral("DELETE FROM RECURSOTURMA WHERE CodAtividadeEnsino = :A AND "
                               "CodTurma = :T AND NrSeqTurma = :S"),
                {{QStringLiteral("A"), d.field(QStringLiteral("CodAtividadeEnsino")).oldValue()},
                 {QStringLiteral("T"), d.field(QStringLiteral("CodTurma")).oldValue()},
                 {QStringLiteral("S"), d.field(QStringLiteral("NrSeqTurma")).oldValue()}});
        }
        return db::UpdateAction::Applied;
    };
    m_fonteTurma = new ui::DataSource(&q, this);
    m_fonteTurma->setObjectName(QStringLiteral("DataSourceTurma"));
}

void TFormTurma::montaOferecimento()
{
    db::QueryDataSet& q = QueryOferecimento;
    q.setSql(SqlOferecimentos());
    q.setCachedUpdates(true);
    q.setUpdateObject(AtualizacaoOferecimento(db::Dialect::of(Conexao())));
    // The first three fields are the class's key; the period of validity tells the offerings of
    // one class apart.
    q.setKeyFields(QStringLiteral("CodAtividadeEnsino;CodTurma;NrSeqTurma;PeriodoLetivoValidade"));
    for (const db::FieldDef& f : {colunaTurma("PeriodoLetivoOferecimento", "Período Letivo", 18),
                                  colunaTurma("NrVagasOferecidas", "Vagas Oferecidas", 20),
                                  inteiro(colunaTurma("NrVagasOcupadas", "Vagas Ocupadas", 20)),
                                  colunaTurma("VagasSuplementares", "Vagas Suplementares", 24)})
        q.addField(f);
    // The list follows the class: these fields of the master's current row select the offerings to
    // read.
    q.setMasterSource(&QueryTurma, {QStringLiteral("CodAtividadeEnsino"),
                                    QStringLiteral("CodTurma"), QStringLiteral("NrSeqTurma")});
    // The key copied from the master ties the new offering to the class being shown. The period is
    // left empty, and consisteOferecimento refuses the save until one is chosen.
    q.events().newRecord = [this](db::DataSet& d) {
        for (const char* c : {"CodAtividadeEnsino", "CodTurma", "NrSeqTurma"})
            d.field(QLatin1String(c)).setValue(QueryTurma.field(QLatin1String(c)).value());
        d.field(QStringLiteral("IndicadorCancelamento")).setValue(QStringLiteral("N"));
        d.field(QStringLiteral("IndicadorOferOutrosProgs")).setValue(QStringLiteral("N"));
    };
    // The grid shows the period and the vacancies only.
    for (const char* c :
         {"CodAtividadeEnsino", "CodTurma", "NrSeqTurma", "PeriodoLetivoValidade",
          "IndicadorCancelamento", "IndicadorOferOutrosProgs", "IndicadorPeriodoEspecial",
          "IndicadorFechamentoTurma", "IndicadorEAD", "SubTitulo", "Observacao",
          "TipoAmpliacaoBarganha", "ChaveCertificacaoConceitos", "DataHoraFechamentoConceitos",
          "CodPessoaFechamentoConceitos", "AnoPeriodo", "OrdemPeriodo", "SiglaPeriodo"})
        q.addField(colunaTurma(c, "", 0, false));
    q.events().afterOpen = [this](db::DataSet&) { guardaPeriodoReferencia(); };
    // The offering chosen in the list, by a click, a key or the selection
    // tree, shows its own notices.
    q.events().afterScroll = [this](db::DataSet& d) {
        // An offering being inserted is not stored yet, so there is nothing to check for it. On
        // the other pages the notices are not refreshed by a scroll; the offering page does that
        // itself when it is shown.
        if (d.state() != db::DataSetState::Insert && abaAtual() == AbaOferecimento)
            mostraOferecimento();
    };
    q.events().updateRecord = [this](db::DataSet& d, db::UpdateKind tipo) {
        // The enrolments go before the offering's update, inside the same save. Three things must
        // hold: the row is a change, the person has confirmed, and the row is marked as cancelled.
        // Without the last test, the confirmation would reach any other changed offering in the
        // same save.
        if (tipo == db::UpdateKind::Modify && m_excluiMatriculas &&
            d.field(QStringLiteral("IndicadorCancelamento")).asString() == QLatin1String("S"))
            excluiMatriculasCanceladas(d);
        d.applyUpdateObject(tipo);
        return db::UpdateAction::Applied;
    };
    m_fonteOferecimento = new ui::DataSource(&q, this);
    m_fonteOferecimento->setObjectName(QStringLiteral("DataSourceOferecimento"));
}

// Swaps the placeholder spacers of three pages for the real ones. Each spacer is taken out of its
// layout before it is deleted, because removeItem does not delete the item and a layout left
// holding it would point to freed memory.
void TFormTurma::montaAbasDoOferecimento()
{
    m_abaHorarios = new TAbaHorarios(Conexao(), ui->pg0083);
    // Saved slots can change the credits the timetable adds up to, so the comparison is made again
    // after each save there.
    m_abaHorarios->AposGravar = [this] { ControleCreditos(); };
    ui->LayoutHorarios->removeItem(ui->EspacoHorarios);
    delete ui->EspacoHorarios;
    ui->LayoutHorarios->addWidget(m_abaHorarios, 1);
    m_abaDocentes = new TAbaDocentes(Conexao(), ui->pg0084);
    ui->LayoutDocentes->removeItem(ui->EspacoDocentes);
    delete ui->EspacoDocentes;
    ui->LayoutDocentes->addWidget(m_abaDocentes, 1);
    m_abaPalestrantes = new TAbaPalestrantes(Conexao(), ui->pg0230);
    ui->LayoutPalestrante->removeItem(ui->EspacoPalestrante);
    delete ui->EspacoPalestrante;
    ui->LayoutPalestrante->addWidget(m_abaPalestrantes, 1);
}

// Describes the current class and offering to the timetable, teachers and speakers pages, in
// stages. Without a class the result stays empty and Existe is false. With a class but no stored
// offering it carries the class's key and weeks. Only a stored offering, not one being inserted,
// adds the period, the credits and the heading.
OferecimentoAba TFormTurma::oferecimentoAba()
{
    OferecimentoAba o;
    const bool turma = QueryTurma.isActive() && !QueryTurma.isEmpty();
    o.Existe = turma && QueryOferecimento.isActive() && !QueryOferecimento.isEmpty() &&
               QueryOferecimento.state() != db::DataSetState::Insert;
    if (!turma)
        return o;
    o.Chave.Turma = {m_atividade, QueryTurma.field(QStringLiteral("CodTurma")).asString(),
                     QueryTurma.field(QStringLiteral("NrSeqTurma")).asInteger()};
    o.NrSemanas = int(QueryTurma.field(QStringLiteral("NrSemanas")).asInteger());
    if (!o.Existe)
        return o;
    o.Chave.PeriodoLetivoValidade =
        QueryOferecimento.field(QStringLiteral("PeriodoLetivoValidade")).asInteger();
    o.Creditos = CreditosDoOferecimento(Conexao(), o.Chave);
    // Gives a heading such as "Cálculo - Turma A - 2020/1 - MAT01". simplified also reduces runs
    // of blanks inside the period's text to one, which trimmed would leave.
    o.Cabecalho =
        QStringList{QueryTurma.field(QStringLiteral("NomeAtividadeEnsino")).asString().trimmed(),
                    QStringLiteral("Turma ") + o.Chave.Turma.CodTurma,
                    QueryOferecimento.field(QStringLiteral("PeriodoLetivoOferecimento"))
                        .asString()
                        .simplified(),
                    QueryTurma.field(QStringLiteral("SiglaAtividadeEnsino")).asString().trimmed()}
            .join(QStringLiteral(" - "));
    return o;
}

// Sets the activity that all later steps use and leaves both queries closed; nothing is read until
// SelecionaTurma or a new class opens them.
void TFormTurma::SelecionaAtividade(qlonglong codAtividade)
{
    m_atividade = codAtividade;
    // The offerings are read once, after their class.
    QueryOferecimento.close();
    QueryTurma.close();
    QueryTurma.setParam(QStringLiteral("CodAtividadeEnsino"), codAtividade);
}

// Loads the class and then opens the offering page when AbaAbertura asks for it, and the class
// page in every other case.
void TFormTurma::SelecionaTurma(const QString& codTurma)
{
    reabreTurma(codTurma);
    // The offering tab checks the credits as it shows.
    if (AbaAbertura != AbaOferecimento)
        ControleCreditos();
    MostraPagina(AbaAbertura == AbaOferecimento ? ui->pg0082 : ui->pg0081);
}

// Reads the class and its offerings afresh. The detail is closed before the master so that it does
// not follow the master's changes, the parameters are set while the query is closed, and the
// master opens first because the detail takes its key from it. Salvamento uses this too, to show
// what was stored.
void TFormTurma::reabreTurma(const QString& codTurma)
{
    m_turma = codTurma;
    QueryOferecimento.close();
    QueryTurma.close();
    QueryTurma.setParam(QStringLiteral("CodAtividadeEnsino"), m_atividade);
    QueryTurma.setParam(QStringLiteral("CodTurma"), codTurma);
    QueryTurma.open();
    QueryOferecimento.open();
    ui->UpDown->setProperty("posicao", QueryTurma.field(QStringLiteral("NrSemanas")).asInteger());
}

// When the period is not among the offerings the list goes to its first row, so a row is still
// current if there is one.
void TFormTurma::PosicionaOferecimento(qlonglong periodo)
{
    if (!QueryOferecimento.locate(QStringLiteral("PeriodoLetivoValidade"), periodo))
        QueryOferecimento.first();
}

// A period "2020/1" of type "Semestre" shows as "2020/1 - Semestre". If the type is missing the
// period stands alone, and if the period is missing the box is blank, so no loose dash appears.
void TFormTurma::mostraPeriodoCriacao()
{
    const QString tipo = QueryTurma.field(QStringLiteral("DenominacaoTipoPeriodo")).asString();
    const QString periodo = QueryTurma.field(QStringLiteral("PeriodoLetivo")).asString();
    ui->EditPeriodoLetivo->setText(
        tipo.isEmpty() || periodo.isEmpty() ? periodo : periodo + QStringLiteral(" - ") + tipo);
}

// Runs from afterOpen, while the first row is current; read later, after a scroll, it could take
// the letter of another offering. A class with no offering yet lends its own letter.
// escolhePeriodoOferecimento uses the result to filter the periods.
void TFormTurma::guardaPeriodoReferencia()
{
    // The newest offering heads the list.
    m_siglaReferencia = QueryOferecimento.isEmpty()
                            ? QueryTurma.field(QStringLiteral("SiglaPeriodo")).asString()
                            : QueryOferecimento.field(QStringLiteral("SiglaPeriodo")).asString();
}

// Asks the database and not the row in memory, so a closing saved elsewhere since the list was
// read counts as well. It is false when there is no stored offering. When true it has already told
// the person, so callers just stop without a message of their own.
bool TFormTurma::oferecimentoFechado()
{
    if (!QueryOferecimento.isActive() || QueryOferecimento.isEmpty() ||
        QueryOferecimento.state() == db::DataSetState::Insert)
        return false;
    const QVariant fechada = db::selectValue(
        Conexao(),
        QStringLiteral("SELECT IndicadorFechamentoTurma FROM HISTORICOTURMA "
                       "WHERE CodAtividadeEnsino = :A AND CodTurma = :T AND "
                       "NrSeqTurma = :S AND PeriodoLetivoValidade = :P"),
        {{QStringLiteral("A"),
          QueryOferecimento.field(QStringLiteral("CodAtividadeEnsino")).value()},
         {QStringLiteral("T"), QueryOferecimento.field(QStringLiteral("CodTurma")).value()},
         {QStringLiteral("S"), QueryOferecimento.field(QStringLiteral("NrSeqTurma")).value()},
         {QStringLiteral("P"),
          QueryOferecimento.field(QStringLiteral("PeriodoLetivoValidade")).value()}});
    if (fechada.toString() != QLatin1String("S"))
        return false;
    ui::msg().information(QStringLiteral("Turma Fechada! Para poder alterar deve abrí-la!"),
                          kTituloTrelmo);
    return true;
}

// Sorts the request by page. Pages past the offering need rows of their own and an open offering.
// On the first two, a row already being edited refuses another insert. A closed offering bars a
// new class but not a new offering, since closing one period must not prevent the next.
void TFormTurma::Inclusao()
{
    // The plan and resources pages guard the closed offering themselves.
    if (dynamic_cast<TAbaTurma*>(AbaPropria())) {
        TFormAncestral::Inclusao();
        return;
    }
    const int aba = abaAtual();
    if (aba > AbaOferecimento) {
        if (AbaPropria() && !oferecimentoFechado())
            TFormAncestral::Inclusao();
        return;
    }
    if (emEdicao(DataSetAtivo()))
        return;
    if (aba != AbaOferecimento && oferecimentoFechado())
        return;
    if (aba == AbaTurma)
        novaTurma();
    else
        novoOferecimento();
}

void TFormTurma::novaTurma()
{
    // The next code after the activity's greatest while the current class
    // runs; an ended class proposes its own code again.
    QString proposta = QStringLiteral("A");
    // The current code must be read before the insert begins, because afterwards the current row
    // is the new, empty one.
    const QString atual = QueryTurma.isActive() && !QueryTurma.isEmpty()
                              ? QueryTurma.field(QStringLiteral("CodTurma")).asString()
                              : QString();
    if (!atual.isEmpty() && QueryTurma.field(QStringLiteral("PeriodoLetivoFim")).isNull()) {
        // The greatest code is sought in the whole activity, not just in the class shown: with A,
        // B and C stored and A on the screen, the proposal is D. Only the first character counts,
        // so the proposal has a single letter.
        const QString maior = db::selectValue(Conexao(),
                                              QStringLiteral("SELECT MAX(CodTurma) FROM TURMA "
                                                             "WHERE CodAtividadeEnsino = :A"),
                                              {{QStringLiteral("A"), m_atividade}})
                                  .toString();
        if (!maior.isEmpty())
            proposta = QString(QChar(maior.at(0).unicode() + 1));
    } else if (!atual.isEmpty()) {
        proposta = atual;
    }
    const db::RowSet atividade = db::select(
        Conexao(),
        QStringLiteral("SELECT NomeAtividadeEnsino, SiglaAtividadeEnsino FROM ATIVIDADEENSINO "
                       "WHERE CodAtividadeEnsino = :A"),
        {{QStringLiteral("A"), m_atividade}});
    // With no class selected yet the query is closed, and it has to be open to take a new row.
    if (!QueryTurma.isActive())
        QueryTurma.open();
    TFormAncestral::Inclusao();
    // The values are set after Inclusao because they belong in the row it has just started; set
    // earlier they would go into the class shown before.
    QueryTurma.field(QStringLiteral("CodAtividadeEnsino")).setValue(m_atividade);
    if (atividade.size()) {
        QueryTurma.field(QStringLiteral("NomeAtividadeEnsino")).setValue(atividade.value(0, 0));
        QueryTurma.field(QStringLiteral("SiglaAtividadeEnsino")).setValue(atividade.value(0, 1));
    }
    QueryTurma.field(QStringLiteral("CodTurma")).setValue(proposta);
    ValoresNovaTurma(QueryTurma);
    // This box is filled by code, so it is emptied by hand to keep the previous class's period
    // from showing for the new one.
    ui->EditPeriodoLetivo->clear();
}

void TFormTurma::novoOferecimento()
{
    // A new offering copies its key from the class, so without a current class there is nothing to
    // attach it to.
    if (!QueryTurma.isActive() || QueryTurma.isEmpty())
        return;
    TFormAncestral::Inclusao();
    ui->RxDBComboEditPeriodoLetivo->setFocus();
}

// A closed offering stops changes on the class page and on the pages with their own rows, but not
// on the offering page, because that is where it is opened again. Pages past the offering that
// have no rows of their own ignore the request.
void TFormTurma::Alteracao()
{
    // The plan and resources pages guard the closed offering themselves.
    if (dynamic_cast<TAbaTurma*>(AbaPropria())) {
        TFormAncestral::Alteracao();
        return;
    }
    const int aba = abaAtual();
    if (aba > AbaOferecimento && !AbaPropria())
        return;
    if (aba != AbaOferecimento && oferecimentoFechado())
        return;
    TFormAncestral::Alteracao();
}

void TFormTurma::AlteraEstadoForm(EstadoForm estado)
{
    // The ancestor sets the general state first, and the rest of the method corrects it for the
    // current page; in the other order the corrections would be overwritten. For a closed offering
    // being edited, RadioFechamento is left out of the controls turned off, and so it stays usable
    // for opening the offering.
    TFormAncestral::AlteraEstadoForm(estado);
    const int aba = abaAtual();
    // The record navigator walks the offerings only.
    if (aba == AbaHorario)
        m_abaHorarios->MostraNavegador();
    else if (contexto().barra && aba != AbaOferecimento)
        contexto().barra->HabilitaNavegador(false);
    if (aba == AbaTurma) {
        // The code is typed only in a new class; otherwise it reads as a label.
        ui->DBEdit2->setFrame(estado == EstadoForm::Inclusao);
        ui->DBEdit2->setReadOnly(estado != EstadoForm::Inclusao);
        // An ended class keeps its creation period.
        ui->BtPeriodoLetivo->setEnabled(
            estado == EstadoForm::Inclusao ||
            (estado == EstadoForm::Edicao &&
             QueryTurma.field(QStringLiteral("PeriodoLetivoFim")).isNull()));
    } else if (aba == AbaOferecimento && estado == EstadoForm::Edicao &&
               QueryOferecimento.field(QStringLiteral("IndicadorFechamentoTurma")).asString() ==
                   QLatin1String("S")) {
        // A closed offering may only be opened again.
        for (QWidget* w :
             QList<QWidget*>{ui->DBEditSubTitulo, ui->DBEditVagasOferecidas, ui->DBEditObservacao,
                             ui->RadioOferOutrosProgs, ui->RadioPeriodoEspecial, ui->RadioEAD,
                             ui->RadioCancelamento})
            w->setEnabled(false);
    } else if (aba > AbaOferecimento) {
        // A page that keeps its own rows sets the buttons by its own state.
        if (frame::TAbaRegistro* propria = AbaPropria())
            propria->AtualizaBotoes();
        else
            Estado_dos_Botoes(BotoesBarra{.localizar = Botao::Liga});
    }
}

// Only the class and offering pages are checked here; the others pass. On a refusal, controle
// names the field to return to and mensagem gives the reason, though either may be left unset.
bool TFormTurma::PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem)
{
    switch (abaAtual()) {
    case AbaTurma:
        return consisteTurma(controle, mensagem);
    case AbaOferecimento:
        return consisteOferecimento(controle, mensagem);
    default:
        return true;
    }
}

// Demands the number of weeks and the creation period and, for a new class, a code not yet used in
// the activity. The first rule broken ends the check.
bool TFormTurma::consisteTurma(QWidget*& controle, QString& mensagem)
{
    if (ui->EditNrSemanas->text().trimmed().isEmpty()) {
        controle = ui->EditNrSemanas;
        mensagem = QStringLiteral("É necessário preencher o campo Número de Semanas.");
        return false;
    }
    if (QueryTurma.field(QStringLiteral("PeriodoLetivoInicio")).isNull()) {
        controle = ui->EditPeriodoLetivo;
        mensagem = QStringLiteral("Período Letivo de Criação deve ser preenchido.");
        return false;
    }
    // Tested for a new class only: a class being changed would find its own code among the stored
    // ones and be refused.
    if (QueryTurma.state() == db::DataSetState::Insert) {
        const QString codigo = QueryTurma.field(QStringLiteral("CodTurma")).asString().trimmed();
        const db::RowSet codigos =
            db::select(Conexao(),
                       QStringLiteral("SELECT DISTINCT CodTurma FROM TURMA WHERE "
                                      "CodAtividadeEnsino = :A ORDER BY CodTurma"),
                       {{QStringLiteral("A"), m_atividade}});
        // Both sides are trimmed, so blanks that pad a stored code do not hide a match.
        for (int i = 0; i < codigos.size(); ++i)
            if (codigos.value(i, 0).toString().trimmed() == codigo) {
                controle = ui->DBEdit2;
                mensagem = QStringLiteral("Turma já existe.");
                return false;
            }
    }
    return true;
}

// Checks the period, the end of the activity and the vacancies, and asks about the enrolments
// last, so the person is asked only when nothing else stops the save.
bool TFormTurma::consisteOferecimento(QWidget*& controle, QString& mensagem)
{
    db::DataSet& o = QueryOferecimento;
    const bool inclusao = o.state() == db::DataSetState::Insert;
    if (o.field(QStringLiteral("PeriodoLetivoValidade")).isNull()) {
        controle = ui->RxDBComboEditPeriodoLetivo;
        mensagem = QStringLiteral("É necessário preencher o campo Período Letivo Oferecimento.");
        return false;
    }
    const qlonglong periodo = o.field(QStringLiteral("PeriodoLetivoValidade")).asInteger();
    if (inclusao) {
        const QVariant fim = db::selectValue(Conexao(),
                                             QStringLiteral("SELECT PeriodoLetivoFim FROM "
                                                            "ATIVIDADEENSINO WHERE "
                                                            "CodAtividadeEnsino = :A"),
                                             {{QStringLiteral("A"), m_atividade}});
        // A new offering may fall in the activity's last period but not after it: an end of 20
        // accepts period 20 and refuses 21. An activity with no end accepts any period. Existing
        // offerings are not tested, so they can still be changed after the activity has ended.
        if (!fim.isNull() && fim.toLongLong() < periodo) {
            mensagem = QStringLiteral("Atividade de Ensino fechada!\r\nRetire o Período Letivo "
                                      "Fim de Atividade de Ensino!");
            return false;
        }
    }
    if (o.field(QStringLiteral("NrVagasOferecidas")).isNull()) {
        controle = ui->DBEditVagasOferecidas;
        ui->DBEditVagasOferecidas->setFocus();
        mensagem = QStringLiteral("É necessário informar o número de vagas oferecidas.");
        return false;
    }
    // Cancelling deletes the enrolments: asked here, before the save starts.
    m_excluiMatriculas = false;
    // The question comes up for a stored offering marked as cancelled. If no enrolment of the
    // listed types is found, the save goes on without asking and the flag stays false.
    if (!inclusao &&
        o.field(QStringLiteral("IndicadorCancelamento")).asString() == QLatin1String("S")) {
        const int matriculados =
            db::selectValue(Conexao(),
                            QStringLiteral("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG "
                                           "WHERE CodAtividadeEnsino = :A AND CodTurma = :T AND "
                                           "PeriodoLetivoValidade = :P AND NrSeqTurma = :S AND "
                                           "TipoRelacao IN (1, 2, 3, 6)"),
                            {{QStringLiteral("A"), m_atividade},
                             {QStringLiteral("T"), o.field(QStringLiteral("CodTurma")).value()},
                             {QStringLiteral("P"), periodo},
                             {QStringLiteral("S"), o.field(QStringLiteral("NrSeqTurma")).value()}})
                .toInt();
        if (matriculados > 0) {
            // A refusal returns false with no message, since the person has just answered and
            // needs no further explanation.
            if (!ui::msg().question(
                    QStringLiteral("Turma com aluno matriculado. Cancelando a turma será EXCLUÍDA "
                                   "a matricula dos alunos vinculados.\nE esta operação não "
                                   "poderá ser desfeita.\n\nDeseja continuar?"),
                    QStringLiteral("Confirmação")))
                return false;
            // This is the sole place that allows the deletion. The updateRecord event acts on it
            // during the save, and Salvamento withdraws it afterwards.
            m_excluiMatriculas = true;
        }
    }
    return true;
}

// Removes the course history first and then the enrolments. Both statements use the full key of
// the offering with its period, so the class's enrolments in other periods stay.
void TFormTurma::excluiMatriculasCanceladas(db::DataSet& oferecimento)
{
    const db::Params chave{
        {QStringLiteral("A"), oferecimento.field(QStringLiteral("CodAtividadeEnsino")).value()},
        {QStringLiteral("T"), oferecimento.field(QStringLiteral("CodTurma")).value()},
        {QStringLiteral("P"), oferecimento.field(QStringLiteral("PeriodoLetivoValidade")).value()},
        {QStringLiteral("S"), oferecimento.field(QStringLiteral("NrSeqTurma")).value()}};
    const QString onde = QStringLiteral(" WHERE CodAtividadeEnsino = :A AND CodTurma = :T AND "
                                        "PeriodoLetivoValidade = :P AND NrSeqTurma = :S");
    // Written without the check: a rule's effect inside the save: the
    // enrolments' course history of the offering being cancelled, removed as
    // the person confirmed, with the offering's update compared as read.
    db::exec(Conexao(), QStringLiteral("DELETE FROM HISTORICOCURSOALUNOPG") + onde, chave);
    // Written without the check: a rule's effect inside the save: the
    // enrolments of the offering being cancelled, removed as the person
    // confirmed, with the offering's update compared as read.
    db::exec(Conexao(), QStringLiteral("DELETE FROM HISTORICOMATRICULATURMAPG") + onde, chave);
}

// Saves through the ancestor, then reads the written rows again and renews the notices. Pages past
// the offering keep their own rows and take only the ancestor's part.
void TFormTurma::Salvamento()
{
    const int aba = abaAtual();
    if (aba > AbaOferecimento) {
        if (AbaPropria())
            TFormAncestral::Salvamento();
        return;
    }
    // Noted before the save, because afterwards the data set is no longer being edited and it
    // could not be told whether there was anything to write.
    const bool salvando = emEdicao(DataSetAtivo());
    try {
        TFormAncestral::Salvamento();
    } catch (...) {
        // The permission to delete enrolments must not survive a failed save, or it would count
        // for the next one unasked. The notices are refreshed and the exception goes on to the
        // caller.
        m_excluiMatriculas = false;
        TestaVagasOcupadas();
        ControleCreditos();
        throw;
    }
    m_excluiMatriculas = false;
    if (salvando) {
        if (aba == AbaTurma) {
            // Reading the class again by its code also reloads its offerings, and brings in what
            // was stored rather than what was typed.
            reabreTurma(QueryTurma.field(QStringLiteral("CodTurma")).asString());
        } else {
            // The period is copied before the close, which takes the current row away; locate then
            // returns to the same offering in the list just read.
            const QVariant periodo =
                QueryOferecimento.field(QStringLiteral("PeriodoLetivoValidade")).value();
            QueryOferecimento.close();
            QueryOferecimento.open();
            QueryOferecimento.locate(QStringLiteral("PeriodoLetivoValidade"), periodo);
        }
        // The queries opened again are only browsing, so the form and its toolbar are brought to
        // the same state.
        AlteraEstadoForm(EstadoForm::Navegando);
    }
    TestaVagasOcupadas();
    ControleCreditos();
}

// Unlike a change, a deletion is stopped by a closed offering on the offering page as well: it
// must be opened before it can be deleted.
void TFormTurma::Exclusao()
{
    // The plan and resources pages guard the closed offering themselves.
    if (dynamic_cast<TAbaTurma*>(AbaPropria())) {
        TFormAncestral::Exclusao();
        return;
    }
    const int aba = abaAtual();
    if (oferecimentoFechado())
        return;
    if (aba > AbaOferecimento) {
        if (AbaPropria())
            TFormAncestral::Exclusao();
        return;
    }
    TFormAncestral::Exclusao();
    MostraParte();
}

// Counts rows of the whole class, in all its periods, as no period is given. A table name cannot
// be bound as a parameter, so it is joined into the text, while the key values are bound.
bool TFormTurma::existeNaTurma(const QString& tabela)
{
    // The table is one of the window's own names, never a person's text.
    return db::selectValue(
               Conexao(),
               QStringLiteral("SELECT COUNT(*) FROM ") + tabela +
                   QStringLiteral(" WHERE CodAtividadeEnsino = :A AND CodTurma = :T AND "
                                  "NrSeqTurma = :S"),
               {{QStringLiteral("A"), m_atividade},
                {QStringLiteral("T"), QueryTurma.field(QStringLiteral("CodTurma")).value()},
                {QStringLiteral("S"), QueryTurma.field(QStringLiteral("NrSeqTurma")).value()}})
               .toInt() > 0;
}

// An offering has its own rules. A class may be deleted only when it has no offering left in any
// period, so the offerings have to go first, one by one.
bool TFormTurma::PassouConsistenciaAntesExclusao(QString& mensagem, bool& /*pergunta*/)
{
    if (abaAtual() == AbaOferecimento)
        return podeExcluirOferecimento(mensagem);
    const bool temOferecimento = existeNaTurma(QStringLiteral("HISTORICOTURMA"));
    if (temOferecimento) {
        mensagem = QStringLiteral(
            "Esta turma possui oferecimento! Para continuar é necessário excluir oferecimento!");
        return false;
    }
    return true;
}

// Looks for rows that depend on the offering and reports the first kind found: timetable,
// teachers, enrolments, then internet requests. An offering with both slots and teachers is
// refused for the slots, and once they are gone the next try names the teachers.
bool TFormTurma::podeExcluirOferecimento(QString& mensagem)
{
    db::DataSet& o = QueryOferecimento;
    const db::Params chave{
        {QStringLiteral("Atividade"), o.field(QStringLiteral("CodAtividadeEnsino")).value()},
        {QStringLiteral("Turma"), o.field(QStringLiteral("CodTurma")).value()},
        {QStringLiteral("Seq"), o.field(QStringLiteral("NrSeqTurma")).value()},
        {QStringLiteral("Periodo"), o.field(QStringLiteral("PeriodoLetivoValidade")).value()}};
    const QString doOferecimento =
        QStringLiteral(" WHERE CodAtividadeEnsino = :Atividade AND CodTurma = :Turma AND "
                       "NrSeqTurma = :Seq AND PeriodoLetivoValidade = :Periodo");
    // The one set of four key values serves all of these queries, so their conditions must keep to
    // the same parameter names.
    const auto existe = [&](const QString& sql) {
        return db::selectValue(Conexao(), QStringLiteral("SELECT COUNT(*) FROM ") + sql, chave)
                   .toInt() > 0;
    };
    if (existe(QStringLiteral("HORARIOTURMA H WHERE H.CodAtividadeEnsino = :Atividade AND "
                              "H.CodTurma = :Turma AND H.NrSeqTurma = :Seq AND ") +
               CondicaoHorarioDoPeriodo()))
        mensagem = QStringLiteral("Esta turma possui registro em Horários! Para continuar é "
                                  "necessário excluir Horários!");
    else if (existe(QStringLiteral("DOCENTETURMA") + doOferecimento))
        mensagem = QStringLiteral("Esta turma possui registro em Atividade Professor! Para "
                                  "continuar é necessário excluir Atividade Professor!");
    else if (existe(QStringLiteral("HISTORICOMATRICULATURMAPG") + doOferecimento))
        mensagem =
            QStringLiteral("Exclusão não é possível pois esta turma possui alunos vinculados!");
    else if (existe(QStringLiteral("TURMAPEDIDOINTERNETPG") + doOferecimento)) {
        // This case shows its own warning and returns with mensagem untouched, unlike the earlier
        // ones, which leave the text to the caller.
        ui::msg().warning(
            QStringLiteral("Exclusão não é possível pois ja foram efetuados pedidos de "
                           "matrícula pela internet!\r\n"),
            kTituloTrelmo);
        return false;
    } else
        return true;
    return false;
}

void TFormTurma::Localiza()
{
    // The selection tree lives outside this window and is reached through a callback; where none
    // was set, the request does nothing.
    if (MostraArvore)
        MostraArvore();
}

void TFormTurma::FormClose()
{
    TFormAncestral::FormClose();
    // The detail is closed before the master, as in reabreTurma, so that it is not left open on a
    // master without rows.
    QueryOferecimento.close();
    QueryTurma.close();
    if (FechaArvore)
        FechaArvore();
}

void TFormTurma::FormActivate()
{
    TFormAncestral::FormActivate();
    // Back from another window: the toolbar shows this window's state again;
    // the page stays the one the person left.
    const int aba = abaAtual();
    const frame::TAbaRegistro* propria = AbaPropria();
    // Works the state out again instead of remembering it. A page with its own rows answers for
    // itself; other pages past the offering, or a data set not being edited, are browsing; what
    // remains is an insert or a change. DataSetAtivo()->state() is reached only after emEdicao has
    // answered true.
    AlteraEstadoForm(propria                                               ? propria->Estado()
                     : aba > AbaOferecimento || !emEdicao(DataSetAtivo())  ? EstadoForm::Navegando
                     : DataSetAtivo()->state() == db::DataSetState::Insert ? EstadoForm::Inclusao
                                                                           : EstadoForm::Edicao);
    Escreve_na_TitleBar(QStringLiteral(" - ") + windowTitle());
}

// Offers the periods with the activity's letter, from its first one on, and copies the chosen one
// into the class being edited.
void TFormTurma::escolhePeriodoCriacao()
{
    if (!emEdicao(&QueryTurma))
        return;
    // The search starts where the activity's oldest version starts: versions from 12 and 15 give
    // 12. Without versions MIN is null, and COALESCE falls back to the start of the activity
    // itself.
    const QVariant primeiro =
        db::selectValue(Conexao(),
                        QStringLiteral("SELECT COALESCE((SELECT MIN(DT.PeriodoLetivoInicio) FROM "
                                       "DISCIPLINATEMPORAL DT WHERE DT.CodAtividadeEnsino = :A), "
                                       "AE.PeriodoLetivoInicio) FROM ATIVIDADEENSINO AE "
                                       "WHERE AE.CodAtividadeEnsino = :A"),
                        {{QStringLiteral("A"), m_atividade}});
    const QVariant sigla = db::selectValue(
        Conexao(),
        QStringLiteral("SELECT P.SiglaPeriodo FROM ATIVIDADEENSINO AE JOIN PERIODOLETIVO P ON "
                       "P.CodPeriodoLetivo = AE.PeriodoLetivoInicio "
                       "WHERE AE.CodAtividadeEnsino = :A"),
        {{QStringLiteral("A"), m_atividade}});
    localiza::ParametrosPesquisa(*LocalizaPeriodoLetivo, {{QStringLiteral("Sigla"), sigla},
                                                          {QStringLiteral("Desde"), primeiro}});
    LocalizaPeriodoLetivo->Escolhe([this](db::DataSet& p) {
        const QVariant codigo = p.field(QStringLiteral("CodPeriodoLetivo")).value();
        const db::RowSet r = db::select(
            Conexao(),
            QStringLiteral("SELECT P.NrSemanas, P.SiglaPeriodo, CAST(P.AnoPeriodo AS VARCHAR(4)) "
                           "|| '/' || CAST(P.OrdemPeriodo AS VARCHAR(4)) AS PeriodoLetivo, "
                           "TP.DenominacaoTipoPeriodo FROM PERIODOLETIVO P LEFT JOIN TIPOPERIODO "
                           "TP ON TP.CodTipoPeriodo = P.CodTipoPeriodo "
                           "WHERE P.CodPeriodoLetivo = :P"),
            {{QStringLiteral("P"), codigo}});
        // The period is stored as the start of the class and also in CodPeriodoLetivo, which
        // ControleCreditos reads when the class has no offering.
        QueryTurma.field(QStringLiteral("PeriodoLetivoInicio")).setValue(codigo);
        QueryTurma.field(QStringLiteral("CodPeriodoLetivo")).setValue(codigo);
        // The descriptive fields come from a query, as the new period's text is not in the row
        // yet. The number of weeks is replaced by the period's own, so a number typed earlier is
        // lost.
        if (r.size()) {
            QueryTurma.field(QStringLiteral("PeriodoLetivo"))
                .setValue(r.value(0, QStringLiteral("PeriodoLetivo")));
            QueryTurma.field(QStringLiteral("SiglaPeriodo"))
                .setValue(r.value(0, QStringLiteral("SiglaPeriodo")));
            QueryTurma.field(QStringLiteral("DenominacaoTipoPeriodo"))
                .setValue(r.value(0, QStringLiteral("DenominacaoTipoPeriodo")));
            QueryTurma.field(QStringLiteral("NrSemanas"))
                .setValue(r.value(0, QStringLiteral("NrSemanas")));
            ui->UpDown->setProperty("posicao", r.value(0, QStringLiteral("NrSemanas")));
        }
        // Setting fields neither opens the query nor moves to another row, so the box's text has
        // to be refreshed here.
        mostraPeriodoCriacao();
    });
}

void TFormTurma::escolhePeriodoOferecimento()
{
    // The period is part of the offering's key, so it can be chosen only while the offering is
    // being inserted.
    if (QueryOferecimento.state() != db::DataSetState::Insert)
        return;
    // A code may belong to several classes with different NrSeqTurma; the ordering puts the lowest
    // sequence first, so the periods are offered from that class's creation on.
    const QVariant criacao =
        db::selectValue(Conexao(),
                        QStringLiteral("SELECT T.PeriodoLetivoInicio FROM TURMA T WHERE "
                                       "T.CodAtividadeEnsino = :A AND T.CodTurma = :T "
                                       "ORDER BY T.NrSeqTurma"),
                        {{QStringLiteral("A"), m_atividade}, {QStringLiteral("T"), m_turma}});
    localiza::ParametrosPesquisa(
        *LocalizaPeriodoLetivo,
        {{QStringLiteral("Sigla"), m_siglaReferencia}, {QStringLiteral("Desde"), criacao}});
    LocalizaPeriodoLetivo->Escolhe([this](db::DataSet& p) {
        QueryOferecimento.field(QStringLiteral("PeriodoLetivoValidade"))
            .setValue(p.field(QStringLiteral("CodPeriodoLetivo")).value());
        // Year 2020 and order 1 give "2020/1". The field is filled by hand so that the grid shows
        // the period before the offering is saved and read again.
        QueryOferecimento.field(QStringLiteral("PeriodoLetivoOferecimento"))
            .setValue(p.field(QStringLiteral("AnoPeriodo")).asString() + QLatin1Char('/') +
                      p.field(QStringLiteral("OrdemPeriodo")).asString());
    });
}

// Moves the number of weeks one step and keeps it between 1 and 52 at the ends: a step up from 52
// stays at 52 and a step down from 1 stays at 1. A blank box counts as 0, so a step up from it
// gives 1.
void TFormTurma::mudaSemanas(int passo)
{
    if (!emEdicao(&QueryTurma))
        return;
    int valor = ui->EditNrSemanas->text().trimmed().toInt();
    if (passo > 0 && valor < 52)
        ++valor;
    else if (passo < 0 && valor > 1)
        --valor;
    QueryTurma.field(QStringLiteral("NrSemanas")).setValue(valor);
    ui->UpDown->setProperty("posicao", valor);
}

// Shows the notice about linked students when the current offering has no number of occupied
// vacancies. During an insert the label stays as it was, and without a class it is hidden.
void TFormTurma::TestaVagasOcupadas()
{
    if (QueryOferecimento.state() == db::DataSetState::Insert)
        return;
    if (QueryOferecimento.isActive() && !QueryOferecimento.isEmpty() &&
        !QueryOferecimento.field(QStringLiteral("NrVagasOcupadas")).isNull()) {
        ui->LabelAlunosVinculados->setVisible(false);
        return;
    }
    if (!QueryTurma.isActive() || QueryTurma.isEmpty()) {
        ui->LabelAlunosVinculados->setVisible(false);
        return;
    }
    // The count covers the class in all periods, so the label may appear for an offering because
    // of enrolments in another one.
    const bool vinculados = existeNaTurma(QStringLiteral("HISTORICOMATRICULATURMAPG"));
    ui->LabelAlunosVinculados->setVisible(vinculados);
}

void TFormTurma::mostraOferecimento()
{
    TestaVagasOcupadas();
    ControleCreditos();
}

// Compares the credits due with those the timetable adds up to, and shows a warning when they
// differ. It reads both from the database, so it should be called after a save, not before.
void TFormTurma::ControleCreditos()
{
    if (!QueryTurma.isActive() || QueryTurma.isEmpty())
        return;
    const bool temOferecimento = QueryOferecimento.isActive() && !QueryOferecimento.isEmpty() &&
                                 QueryOferecimento.state() != db::DataSetState::Insert;
    ChaveOferecimento chave;
    chave.Turma = {m_atividade, QueryTurma.field(QStringLiteral("CodTurma")).asString(),
                   QueryTurma.field(QStringLiteral("NrSeqTurma")).asInteger()};
    // Without a stored offering the class's creation period is used, so the credits can still be
    // shown for a class never offered.
    chave.PeriodoLetivoValidade =
        temOferecimento
            ? QueryOferecimento.field(QStringLiteral("PeriodoLetivoValidade")).asInteger()
            : QueryTurma.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
    const int creditos = CreditosDoOferecimento(Conexao(), chave);
    // The timetable is the offering's: none without one.
    const double doHorario = temOferecimento ? CreditosDoHorario(Conexao(), chave) : 0.0;
    // No warning appears while the timetable is empty: with 4 credits, a timetable of 3.0 shows
    // it, and 4.0 or 0.0 does not. Both values are compared as doubles so that a fraction such as
    // 3.5 is not cut off.
    ui->LabelAvisoCreditos->setVisible(doHorario != 0.0 && doHorario != double(creditos));
    for (QLabel* l : {ui->LabelCreditos, ui->LabelCreditosHorario, ui->LabelCreditosDocente})
        l->setText(QString::number(creditos));
}

// A class still being inserted gives no key, because rows attached to it would refer to a class
// not yet stored. The resources page is loaded with this result.
std::optional<ChaveTurma> TFormTurma::turmaAtual()
{
    if (!QueryTurma.isActive() || QueryTurma.isEmpty() ||
        QueryTurma.state() == db::DataSetState::Insert)
        return std::nullopt;
    return ChaveTurma{m_atividade, QueryTurma.field(QStringLiteral("CodTurma")).asString(),
                      QueryTurma.field(QStringLiteral("NrSeqTurma")).asInteger()};
}

// Needs a stored class as well as a stored offering, so it builds on turmaAtual and adds the
// period. The plan page is loaded with this result.
std::optional<ChaveOferecimento> TFormTurma::oferecimentoAtual()
{
    const std::optional<ChaveTurma> turma = turmaAtual();
    if (!turma || !QueryOferecimento.isActive() || QueryOferecimento.isEmpty() ||
        QueryOferecimento.state() == db::DataSetState::Insert)
        return std::nullopt;
    return ChaveOferecimento{
        *turma, QueryOferecimento.field(QStringLiteral("PeriodoLetivoValidade")).asInteger()};
}

} // namespace ensino
