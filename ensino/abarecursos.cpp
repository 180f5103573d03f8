/*
 * Lists and edits a class's rows of RECURSOTURMA through a query with cached updates. Novo and
 * Altera open a row for writing, the bound controls fill its fields, and Salva posts it and sends
 * the cache to the database. releLista is where the list gets opened; it drops unsaved work first,
 * so both a save and a refusal end on stored data. alteraEstado keeps the controls in step with
 * the state of the edit. mudouData corrects the dates as they change, and consiste checks the row
 * once more before it is posted.
 */
#include "ensino/abarecursos.h"

#include "ensino/comum.h"
#include "frame/releitura.h"
#include "frame/verificaerro.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/messages.h"
#include "ui_abarecursos.h"

namespace ensino {

namespace {

// Said whichever of the two dates was changed, as long as the end is filled and the start is not.
const QString kInicioSemFim =
    QStringLiteral("A data de início deve ser definida pois há uma data de fim.");

} // namespace

TAbaRecursos::TAbaRecursos(const QSqlDatabase& database, QWidget* parent)
    : TAbaTurma(parent), ui(std::make_unique<Ui::TAbaRecursos>()), QueryGridRecursosTurma(database),
      QueryTipoRecurso(database), m_db(database)
{
    ui->setupUi(this);
    QueryTipoRecurso.setSql(QStringLiteral("SELECT TipoRecurso, DenominacaoTipoRecurso FROM "
                                           "TIPORECURSO ORDER BY DenominacaoTipoRecurso"));
    auto* tipos = new ui::DataSource(&QueryTipoRecurso, this);
    tipos->setObjectName(QStringLiteral("DataSourceTipoRecurso"));

    db::QueryDataSet& q = QueryGridRecursosTurma;
    // The LEFT JOIN keeps a resource whose type has no row in TIPORECURSO; it is listed without a
    // name.
    q.setSql(QStringLiteral(
        "SELECT R.DataInicio, T.DenominacaoTipoRecurso, R.QuantidadeTurma, R.DataFim, "
        "R.TipoRecurso, R.CodAtividadeEnsino, R.CodTurma, R.NrSeqTurma FROM RECURSOTURMA R "
        "LEFT JOIN TIPORECURSO T ON T.TipoRecurso = R.TipoRecurso WHERE R.CodAtividadeEnsino = "
        ":CodAtividadeEnsino AND R.CodTurma = :CodTurma AND R.NrSeqTurma = :NrSeqTurma "
        "ORDER BY R.DataInicio, T.DenominacaoTipoRecurso"));
    // A post or a delete stays in memory until db::saveUpdates sends it, which is why Salva and
    // Exclui each take two steps.
    q.setCachedUpdates(true);
    // The start date is part of the key, so a class can have the same type twice with different
    // starts, but not twice with the same one.
    const QStringList chave{QStringLiteral("DataInicio"), QStringLiteral("TipoRecurso"),
                            QStringLiteral("CodTurma"), QStringLiteral("NrSeqTurma"),
                            QStringLiteral("CodAtividadeEnsino")};
    q.setKeyFields(chave.join(QLatin1Char(';')));
    q.setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(database), QStringLiteral("RECURSOTURMA"), chave,
                                {QStringLiteral("DataFim"), QStringLiteral("QuantidadeTurma")}));
    db::FieldDef inicio = coluna("DataInicio", "Data de Início", 14, db::FieldType::Date);
    // The handlers must be set before the loop below, because the braced list copies inicio and
    // fim.
    inicio.events.onChange = [this](const db::Field&) { mudouData(true); };
    db::FieldDef fim = coluna("DataFim", "Fim", 14, db::FieldType::Date, false);
    fim.events.onChange = [this](const db::Field&) { mudouData(false); };
    for (const db::FieldDef& f :
         {inicio, coluna("DenominacaoTipoRecurso", "Recurso", 40, db::FieldType::String),
          coluna("QuantidadeTurma", "Quantidade", 12, db::FieldType::Integer), fim})
        q.addField(f);
    // These have no title but are needed by name: consiste reads TipoRecurso and beforePost fills
    // the other three.
    for (const char* c : {"TipoRecurso", "CodTurma", "CodAtividadeEnsino", "NrSeqTurma"})
        q.addField(coluna(c, "", 0, db::FieldType::Unknown, false));
    // The class's key goes into a new row just before it is posted.
    q.events().beforePost = [this](db::DataSet& d) {
        // An edited row already carries its class key from the SELECT, so only an insertion is
        // filled.
        if (d.state() != db::DataSetState::Insert || !m_turma)
            return;
        d.field(QStringLiteral("CodAtividadeEnsino")).setValue(m_turma->CodAtividadeEnsino);
        d.field(QStringLiteral("CodTurma")).setValue(m_turma->CodTurma);
        d.field(QStringLiteral("NrSeqTurma")).setValue(m_turma->NrSeqTurma);
    };
    m_fonte = new ui::DataSource(&q, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceRecursos"));
    // Without automatic editing, a row is opened for writing by Novo or Altera, which first check
    // the rights and fechado.
    m_fonte->setAutoEdit(false);
    ui::bindControls(*this);
    ui->GridRecursos->setDataSource(m_fonte);
    alteraEstado(EstadoForm::Navegando);
}

TAbaRecursos::~TAbaRecursos() = default;

void TAbaRecursos::Carrega(const std::optional<ChaveTurma>& turma)
{
    m_turma = turma;
    // The types are read on the first call and stay open; later calls reuse that list.
    if (!QueryTipoRecurso.isActive())
        QueryTipoRecurso.open();
    // Cleared first, so that no class, or an activity that isn't found, leaves no text from the
    // previous one.
    ui->LabelRecursoSigla->clear();
    ui->LabelRecursoAtividade->clear();
    ui->LabelRecursoTurma->clear();
    if (turma) {
        const db::RowSet r =
            db::select(m_db,
                       QStringLiteral("SELECT SiglaAtividadeEnsino, NomeAtividadeEnsino FROM "
                                      "ATIVIDADEENSINO WHERE CodAtividadeEnsino = :A"),
                       {{QStringLiteral("A"), turma->CodAtividadeEnsino}});
        if (!r.isEmpty()) {
            ui->LabelRecursoSigla->setText(r.text(0, QStringLiteral("SiglaAtividadeEnsino")));
            ui->LabelRecursoAtividade->setText(r.text(0, QStringLiteral("NomeAtividadeEnsino")));
        }
        ui->LabelRecursoTurma->setText(QStringLiteral("Turma: ") + turma->CodTurma);
    }
    releLista();
    alteraEstado(EstadoForm::Navegando);
}

// The order matters: the row being written is cancelled, then posted rows still waiting in the
// cache, and only then is the query closed and given the new key. Without a class it stays closed,
// which is why the other methods test isActive before they use the list.
void TAbaRecursos::releLista()
{
    db::QueryDataSet& q = QueryGridRecursosTurma;
    if (q.state() != db::DataSetState::Browse)
        q.cancel();
    if (q.updatesPending())
        q.cancelUpdates();
    q.close();
    if (!m_turma)
        return;
    q.setParam(QStringLiteral("CodAtividadeEnsino"), m_turma->CodAtividadeEnsino);
    q.setParam(QStringLiteral("CodTurma"), m_turma->CodTurma);
    q.setParam(QStringLiteral("NrSeqTurma"), m_turma->NrSeqTurma);
    q.open();
}

void TAbaRecursos::alteraEstado(EstadoForm estado)
{
    defineEstado(estado);
    const bool escrita = estado != EstadoForm::Navegando;
    ui->GroupRecurso->setEnabled(escrita);
    ui->GroupDatasRecursos->setEnabled(escrita);
    // The type and the start are the row's key: typed only in a new row.
    const bool chave = estado == EstadoForm::Inclusao;
    ui->ComboTipoRecurso->setEnabled(chave);
    ui->EditDataInicioRecursos->setReadOnly(!chave);
    // The grid is off during an edit so that the person can't move to another row halfway.
    ui->GridRecursos->setEnabled(!escrita);
    // Focus goes to the first field that can be typed in: the start in a new row, the quantity in
    // an existing one, whose start is read-only.
    if (estado == EstadoForm::Inclusao)
        ui->EditDataInicioRecursos->setFocus();
    else if (estado == EstadoForm::Edicao)
        ui->QuantidadeTurma->setFocus();
    AtualizaBotoes();
}

void TAbaRecursos::AtualizaBotoes() const
{
    mostraBotoes(m_turma.has_value(),
                 QueryGridRecursosTurma.isActive() && !QueryGridRecursosTurma.isEmpty(),
                 frame::Botao::Liga);
}

bool TAbaRecursos::Novo()
{
    if (m_estado != EstadoForm::Navegando || !m_turma || !m_direitos.novo ||
        !QueryGridRecursosTurma.isActive())
        return false;
    if (fechado())
        return false;
    // Taken before append, which moves the query off the row the person was on.
    m_linhaAntes.emplace(QueryGridRecursosTurma);
    QueryGridRecursosTurma.append();
    alteraEstado(EstadoForm::Inclusao);
    return true;
}

bool TAbaRecursos::Altera()
{
    if (m_estado != EstadoForm::Navegando || !m_direitos.alterar ||
        !QueryGridRecursosTurma.isActive() || QueryGridRecursosTurma.isEmpty())
        return false;
    if (fechado())
        return false;
    m_linhaAntes.emplace(QueryGridRecursosTurma);
    QueryGridRecursosTurma.edit();
    alteraEstado(EstadoForm::Edicao);
    return true;
}

// Runs when either date changes and repairs the one just typed. With an end of 5 May, typing a
// start of 10 May sets the start back to 5 May; with a start of 10 May, typing an end of 5 May
// moves the end to 10 May. A missing start takes the end's date in both cases. An empty end is
// accepted with any start, and equal dates pass.
void TAbaRecursos::mudouData(bool inicio)
{
    db::DataSet& q = QueryGridRecursosTurma;
    if (m_corrigindo || q.state() == db::DataSetState::Browse)
        return;
    const db::Field campoInicio = q.field(QStringLiteral("DataInicio"));
    const db::Field campoFim = q.field(QStringLiteral("DataFim"));
    QString aviso;
    // The setValue calls below fire onChange again; the flag makes that inner call return at once.
    m_corrigindo = true;
    if (inicio) {
        if (!campoFim.isNull() && campoInicio.isNull()) {
            campoInicio.setValue(campoFim.value());
            aviso = kInicioSemFim;
        } else if (!campoFim.isNull() && campoInicio.asDate() > campoFim.asDate()) {
            campoInicio.setValue(campoFim.value());
            aviso = QStringLiteral("A data de início não deve ser mais recente que a data de fim.");
        }
    } else if (!campoFim.isNull()) {
        if (campoInicio.isNull()) {
            campoInicio.setValue(campoFim.value());
            aviso = kInicioSemFim;
        } else if (campoInicio.asDate() > campoFim.asDate()) {
            campoFim.setValue(campoInicio.value());
            aviso = QStringLiteral("A data de fim deve ser mais recente que a data de início.");
        }
    }
    m_corrigindo = false;
    // The notice waits until the fields are corrected and the flag is down, so the person reads it
    // with the final dates in place.
    if (!aviso.isEmpty())
        ui::msg().information(aviso, kTituloTrelmo);
}

// Covers what mudouData lets through, such as an empty type or both dates empty. Equal start and
// end are accepted.
bool TAbaRecursos::consiste()
{
    db::DataSet& q = QueryGridRecursosTurma;
    if (q.field(QStringLiteral("TipoRecurso")).asString().isEmpty()) {
        ui::msg().information(QStringLiteral("É necessário preencher o campo Tipo de Recurso."),
                              kTituloTrelmo);
        ui->ComboTipoRecurso->setFocus();
        return false;
    }
    if (q.field(QStringLiteral("DataInicio")).isNull()) {
        ui::msg().information(QStringLiteral("É necessário informar a Data de Início."),
                              kTituloTrelmo);
        ui->EditDataInicioRecursos->setFocus();
        return false;
    }
    const db::Field fim = q.field(QStringLiteral("DataFim"));
    if (!fim.isNull() && fim.asDate() < q.field(QStringLiteral("DataInicio")).asDate()) {
        ui::msg().plain(QStringLiteral("Data Início dever ser menor do que Data Fim! Verifique."));
        return false;
    }
    return true;
}

bool TAbaRecursos::Salva()
{
    if (m_estado == EstadoForm::Navegando)
        return false;
    // updateRecord comes first so that consiste sees what is still in the controls. A false here
    // posts nothing and leaves the person in the edit.
    if (!m_fonte->updateRecord() || !consiste())
        return false;
    bool salvou = true;
    const db::UpdateKind ato =
        m_estado == EstadoForm::Inclusao ? db::UpdateKind::Insert : db::UpdateKind::Modify;
    // Empty until post has succeeded, since only then does the row have its full key: beforePost
    // fills the class part.
    std::optional<frame::LinhaEscolhida> salva;
    try {
        QueryGridRecursosTurma.post();
        // The row as posted: its key is where the list comes back to.
        salva.emplace(QueryGridRecursosTurma);
        db::saveUpdates(m_db, {&QueryGridRecursosTurma});
    } catch (const std::exception& e) {
        // Refused by the database (a repeated type and start) or by another
        // desk's change (worded by what the person did): said in the
        // program's words, and, unlike a record window, the tab leaves the
        // edit at once, the list showing what is stored, on the row the
        // person was on before.
        if (const auto* d = dynamic_cast<const db::DbError*>(&e))
            frame::VerificaErro(frame::RecusaPeloAto(*d, ato));
        else
            frame::VerificaErro(e);
        salvou = false;
    }
    // Needed after a refusal too: the refused row is still in the cache and would go out again
    // with the next save.
    releLista();
    // When salvou is true salva has a value, as it is filled before saveUpdates. Volta has to
    // follow releLista, which reopened the list.
    if (salvou)
        salva->Volta();
    else if (m_linhaAntes)
        frame::ReleAposRecusaDita([this] { m_linhaAntes->Volta(); });
    m_linhaAntes.reset();
    alteraEstado(EstadoForm::Navegando);
    return salvou;
}

void TAbaRecursos::Cancela()
{
    if (m_estado == EstadoForm::Navegando)
        return;
    // The row was never posted, so cancelling it is enough and the list isn't reread.
    QueryGridRecursosTurma.cancel();
    m_linhaAntes.reset();
    alteraEstado(EstadoForm::Navegando);
}

void TAbaRecursos::Rele()
{
    frame::ReleNaLinha(QueryGridRecursosTurma, [this] { releLista(); });
}

bool TAbaRecursos::Exclui()
{
    db::QueryDataSet& q = QueryGridRecursosTurma;
    if (m_estado != EstadoForm::Navegando || !m_direitos.excluir || !q.isActive())
        return false;
    if (fechado())
        return false;
    // An empty list returns before the question is asked.
    if (q.isEmpty() ||
        !ui::msg().question(QStringLiteral("Confirma Exclusão?"), QStringLiteral("Confirmação")))
        return false;
    bool excluiu = true;
    try {
        q.deleteRecord();
        db::saveUpdates(m_db, {&q});
    } catch (const std::exception&) {
        ui::msg().information(QStringLiteral("Não foi possível completar Exclusão!"),
                              kTituloTrelmo);
        excluiu = false;
    }
    // After a failure this discards the pending deletion, so the row is listed again if it is
    // still stored.
    releLista();
    alteraEstado(EstadoForm::Navegando);
    return excluiu;
}

} // namespace ensino
