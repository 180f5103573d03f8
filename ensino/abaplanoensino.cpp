/*
 * Edits the single teaching plan of an offering: a credit number and six long texts. Carrega
 * points the page at an offering and opens its plan, and the panel is available only if the
 * offering has a subtitle. Novo and Altera put both the dataset and the page into editing; Salva
 * posts the row to the update cache and sends it to the database, and Cancela drops it. Dataset
 * and page state have to move together, since the buttons and the write access follow them. A
 * double click on a text opens it in the long-text window.
 */
#include "ensino/abaplanoensino.h"

#include "frame/atividadeensinosumula.h"
#include "frame/formancestral.h"
#include "frame/releitura.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/messages.h"
#include "ui_abaplanoensino.h"

#include <QEvent>

namespace ensino {

namespace {

// The texts of a plan with the long-text window's title of each.
struct TextoPlano
{
    // Must equal the memo's object name in the form, since findChild looks it up and its result is
    // used without a null test.
    const char* controle;
    // Read as UTF-8 because of its accents, while the other two members go through QLatin1String
    // and must stay plain ASCII.
    const char* titulo;
    const char* campo;
};
// Drives the read-only switch, the double click, the empty-plan test and the long-text window. A
// further text also needs its column in the SELECT and in the update list of the constructor.
// NrCreditos is not a text and is handled apart.
constexpr TextoPlano kTextos[] = {
    {"edBibliografia", "Bibliografia", "Bibliografia"},
    {"edConteudo", "Conteúdo Programático", "ConteudoProgramatico"},
    {"edAvaliacao", "Avaliação", "Avaliacao"},
    {"edMetodo", "Método de Trabalho", "MetodoTrabalho"},
    {"edObjetivo", "Objetivos", "Objetivos"},
    {"edSumula", "Súmula", "Sumula"},
};

const QStringList kChave{QStringLiteral("CodAtividadeEnsino"), QStringLiteral("CodTurma"),
                         QStringLiteral("NrSeqTurma"), QStringLiteral("PeriodoLetivoValidade")};

// A failed save leaves the row as typed, still being edited.
void voltaAoDigitado(db::DataSet& ds, bool inclusao, const QVariantList& digitados)
{
    // The rejected change is dropped from the cache first and the row is then reopened in the mode
    // it had: a new row has to be appended again, an existing one is put back into edit. The
    // values return by position, so they must have been collected in field order, as Salva does.
    ds.cancelUpdates();
    if (inclusao)
        ds.append();
    else
        ds.edit();
    for (int i = 0; i < ds.fieldCount() && i < digitados.size(); ++i)
        ds.field(i).setValue(digitados.at(i));
}

} // namespace

TAbaPlanoEnsino::TAbaPlanoEnsino(const frame::Contexto& contexto, frame::TFormAncestral& janela,
                                 QWidget* parent)
    : TAbaTurma(parent), ui(std::make_unique<Ui::TAbaPlanoEnsino>()), QueryPlano(contexto.db),
      m_contexto(contexto), m_janela(janela)
{
    ui->setupUi(this);
    QueryPlano.setSql(QStringLiteral(
        "SELECT CodAtividadeEnsino, CodTurma, NrSeqTurma, PeriodoLetivoValidade, NrCreditos, "
        "Objetivos, Sumula, Bibliografia, ConteudoProgramatico, Avaliacao, MetodoTrabalho "
        "FROM PLANOENSINOTURMA WHERE CodAtividadeEnsino = :CodAtividadeEnsino AND CodTurma = "
        ":CodTurma AND NrSeqTurma = :NrSeqTurma AND PeriodoLetivoValidade = :Periodo"));
    // With cached updates, post and deleteRecord change only the local rows; the database is
    // written when saveUpdates runs, and cancelUpdates can still undo them.
    QueryPlano.setCachedUpdates(true);
    QueryPlano.setKeyFields(kChave.join(QLatin1Char(';')));
    QueryPlano.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(contexto.db), QStringLiteral("PLANOENSINOTURMA"), kChave,
        {QStringLiteral("NrCreditos"), QStringLiteral("Objetivos"), QStringLiteral("Sumula"),
         QStringLiteral("Bibliografia"), QStringLiteral("ConteudoProgramatico"),
         QStringLiteral("Avaliacao"), QStringLiteral("MetodoTrabalho")}));
    m_fonte = new ui::DataSource(&QueryPlano, this);
    m_fonte->setObjectName(QStringLiteral("DataSourcePlano"));
    // Editing has to start through Novo or Altera, which test the rights and fechado() first, and
    // not by typing in a bound control.
    m_fonte->setAutoEdit(false);
    ui::bindControls(*this);
    // Qt delivers the mouse events of a scrolling text widget to its viewport, so a filter on the
    // memo itself would miss the double click.
    for (const TextoPlano& t : kTextos)
        findChild<ui::DBMemo*>(QLatin1String(t.controle))->viewport()->installEventFilter(this);
    alteraEstado(EstadoForm::Navegando);
}

TAbaPlanoEnsino::~TAbaPlanoEnsino() = default;

// Any unsaved change to the plan shown before is dropped without a question. Without an offering
// the labels are cleared, the query stays closed and the panel is hidden.
void TAbaPlanoEnsino::Carrega(const std::optional<ChaveOferecimento>& oferecimento)
{
    if (QueryPlano.updatesPending())
        QueryPlano.cancelUpdates();
    QueryPlano.close();
    m_oferecimento = oferecimento;
    m_temSubTitulo = false;
    ui->LabelPlanoSigla->clear();
    ui->LabelPlanoAtividade->clear();
    ui->LabelPlanoTurma->clear();
    if (oferecimento) {
        const ChaveTurma& t = oferecimento->Turma;
        const db::RowSet r = db::select(
            m_contexto.db,
            QStringLiteral("SELECT AE.SiglaAtividadeEnsino, AE.NomeAtividadeEnsino, H.SubTitulo "
                           "FROM HISTORICOTURMA H JOIN ATIVIDADEENSINO AE ON "
                           "AE.CodAtividadeEnsino = H.CodAtividadeEnsino WHERE "
                           "H.CodAtividadeEnsino = :A AND H.CodTurma = :T AND H.NrSeqTurma = :S "
                           "AND H.PeriodoLetivoValidade = :P"),
            {{QStringLiteral("A"), t.CodAtividadeEnsino},
             {QStringLiteral("T"), t.CodTurma},
             {QStringLiteral("S"), t.NrSeqTurma},
             {QStringLiteral("P"), oferecimento->PeriodoLetivoValidade}});
        if (!r.isEmpty()) {
            ui->LabelPlanoSigla->setText(r.text(0, QStringLiteral("SiglaAtividadeEnsino")));
            ui->LabelPlanoAtividade->setText(r.text(0, QStringLiteral("NomeAtividadeEnsino")));
            ui->LabelPlanoTurma->setText(QStringLiteral("Turma: ") + t.CodTurma);
            // A subtitle of blanks counts as missing. The flag also stays false when the offering
            // has no row, so the message below appears in that case too.
            m_temSubTitulo = !r.text(0, QStringLiteral("SubTitulo")).trimmed().isEmpty();
        }
        if (!m_temSubTitulo)
            ui::msg().information(
                QStringLiteral("Campo 'Sub Titulo' em Oferecimento precisa ser preenchido!"),
                kTituloTrelmo);
        QueryPlano.setParam(QStringLiteral("CodAtividadeEnsino"), t.CodAtividadeEnsino);
        QueryPlano.setParam(QStringLiteral("CodTurma"), t.CodTurma);
        QueryPlano.setParam(QStringLiteral("NrSeqTurma"), t.NrSeqTurma);
        QueryPlano.setParam(QStringLiteral("Periodo"), oferecimento->PeriodoLetivoValidade);
        // Opened even when the subtitle is missing; the buttons remain off then, because
        // AtualizaBotoes tests m_temSubTitulo as well.
        QueryPlano.open();
    }
    // Without a subtitle the plan stays out of reach.
    ui->PanelPlano->setEnabled(m_temSubTitulo);
    ui->PanelPlano->setVisible(m_temSubTitulo);
    // Comes last because the button update inside it reads both the subtitle flag and the reopened
    // query.
    alteraEstado(EstadoForm::Navegando);
}

void TAbaPlanoEnsino::alteraEstado(EstadoForm estado)
{
    defineEstado(estado);
    const bool escrita = estado != EstadoForm::Navegando;
    ui->DBEdit3->setEnabled(escrita);
    // The memos are made read-only rather than disabled: a disabled widget gets no mouse events,
    // and the double click must also work while browsing.
    for (const TextoPlano& t : kTextos)
        findChild<ui::DBMemo*>(QLatin1String(t.controle))->setReadOnly(!escrita);
    AtualizaBotoes();
}

void TAbaPlanoEnsino::AtualizaBotoes() const
{
    // With a subtitle, an open empty query allows New alone, and an open query with its row allows
    // the other actions alone. A closed query allows neither, which is why isActive is tested
    // again for New.
    const bool temPlano = QueryPlano.isActive() && !QueryPlano.isEmpty();
    // One plan per offering: New only while it has none.
    mostraBotoes(m_temSubTitulo && QueryPlano.isActive() && !temPlano, m_temSubTitulo && temPlano,
                 frame::Botao::Liga);
}

bool TAbaPlanoEnsino::Novo()
{
    if (m_estado != EstadoForm::Navegando || !m_temSubTitulo || !QueryPlano.isActive() ||
        !QueryPlano.isEmpty() || !m_direitos.novo)
        return false;
    if (fechado())
        return false;
    QueryPlano.append();
    // The optional can be read here: the tests above require an active query, and Carrega opens it
    // only when there is an offering.
    const ChaveOferecimento& o = *m_oferecimento;
    // The four key columns come from the offering, as the page has no input for them.
    QueryPlano.field(QStringLiteral("PeriodoLetivoValidade")).setValue(o.PeriodoLetivoValidade);
    QueryPlano.field(QStringLiteral("CodAtividadeEnsino")).setValue(o.Turma.CodAtividadeEnsino);
    QueryPlano.field(QStringLiteral("CodTurma")).setValue(o.Turma.CodTurma);
    QueryPlano.field(QStringLiteral("NrSeqTurma")).setValue(o.Turma.NrSeqTurma);
    const QVariant creditos =
        db::selectValue(m_contexto.db,
                        QStringLiteral("SELECT NrCreditosVigente FROM ATIVIDADEENSINO WHERE "
                                       "CodAtividadeEnsino = :A"),
                        {{QStringLiteral("A"), o.Turma.CodAtividadeEnsino}});
    // The activity's current credits are only a starting value; if there are none, the field stays
    // null. Once filled in, they make planoVazio answer false, so a new plan can be saved with no
    // text at all.
    if (creditos.isValid() && !creditos.isNull())
        QueryPlano.field(QStringLiteral("NrCreditos")).setValue(creditos);
    alteraEstado(EstadoForm::Inclusao);
    ui->DBEdit3->setFocus();
    return true;
}

bool TAbaPlanoEnsino::Altera()
{
    if (m_estado != EstadoForm::Navegando || !QueryPlano.isActive() || QueryPlano.isEmpty() ||
        !m_direitos.alterar)
        return false;
    if (fechado())
        return false;
    QueryPlano.edit();
    alteraEstado(EstadoForm::Edicao);
    ui->DBEdit3->setFocus();
    return true;
}

// Credits count as filled whenever they are not null, so 0 is enough to save, while texts made
// only of blanks count as empty.
bool TAbaPlanoEnsino::planoVazio()
{
    if (!QueryPlano.field(QStringLiteral("NrCreditos")).isNull())
        return false;
    for (const TextoPlano& t : kTextos)
        if (!QueryPlano.field(QLatin1String(t.campo)).asString().trimmed().isEmpty())
            return false;
    return true;
}

bool TAbaPlanoEnsino::Salva()
{
    if (m_estado == EstadoForm::Navegando)
        return false;
    // Brings the contents of the controls into the record first, since planoVazio and the copy
    // below read the fields and not the controls.
    if (!m_fonte->updateRecord())
        return false;
    if (planoVazio()) {
        ui::msg().information(QStringLiteral("Não há o que ser salvo!\r\nPreencha um dos campos!"),
                              kTituloTrelmo);
        return false;
    }
    // Mode and values are taken before post, which ends the insert or edit; the catch block needs
    // both to rebuild the row.
    const bool inclusao = QueryPlano.state() == db::DataSetState::Insert;
    QVariantList digitados;
    for (int i = 0; i < QueryPlano.fieldCount(); ++i)
        digitados << QueryPlano.field(i).value();
    try {
        QueryPlano.post();
        db::saveUpdates(m_contexto.db, {&QueryPlano});
    } catch (...) {
        // The error goes on to the caller, and because alteraEstado is not reached, the page is
        // still in editing, matching the restored row.
        voltaAoDigitado(QueryPlano, inclusao, digitados);
        throw;
    }
    alteraEstado(EstadoForm::Navegando);
    return true;
}

void TAbaPlanoEnsino::Cancela()
{
    if (m_estado == EstadoForm::Navegando)
        return;
    // Ends the open insert or edit; whatever is still in the cache is then dropped separately.
    QueryPlano.cancel();
    if (QueryPlano.updatesPending())
        QueryPlano.cancelUpdates();
    alteraEstado(EstadoForm::Navegando);
}

void TAbaPlanoEnsino::Rele()
{
    // No parameter is set again, so the reopened query relies on those left by Carrega and reads
    // the same offering.
    frame::ReleNaLinha(QueryPlano, [this] {
        QueryPlano.close();
        QueryPlano.open();
    });
}

bool TAbaPlanoEnsino::Exclui()
{
    if (m_estado != EstadoForm::Navegando || !QueryPlano.isActive() || QueryPlano.isEmpty() ||
        !m_direitos.excluir)
        return false;
    if (fechado())
        return false;
    if (!ui::msg().question(QStringLiteral("Confirma Exclusão?"), QStringLiteral("Confirmação")))
        return false;
    // Removes the row from the local cache only. If the database refuses the delete, cancelUpdates
    // brings the row back before the error is passed on.
    QueryPlano.deleteRecord();
    try {
        db::saveUpdates(m_contexto.db, {&QueryPlano});
    } catch (...) {
        QueryPlano.cancelUpdates();
        throw;
    }
    // The page was browsing all along, so only the buttons need refreshing: the query is now empty
    // and New becomes possible again.
    AtualizaBotoes();
    return true;
}

bool TAbaPlanoEnsino::eventFilter(QObject* objeto, QEvent* evento)
{
    // The filter sits on the viewport, so the memo is its parent. Returning true ends the event
    // here, and the memo does not handle the double click itself. Errors are reported on the spot
    // because exceptions must not pass through Qt's event delivery.
    if (evento->type() == QEvent::MouseButtonDblClick)
        if (auto* texto = qobject_cast<ui::DBMemo*>(objeto->parent())) {
            ui::reportErrors([&] { abreTexto(texto); });
            return true;
        }
    return TAbaTurma::eventFilter(objeto, evento);
}

void TAbaPlanoEnsino::abreTexto(ui::DBMemo* texto)
{
    if (!QueryPlano.isActive())
        return;
    // The table links the memo to its title and column; a memo with a name not listed there opens
    // nothing. The window can be edited only while the page is, so browsing gives a read-only
    // view.
    for (const TextoPlano& t : kTextos) {
        if (texto->objectName() != QLatin1String(t.controle))
            continue;
        frame::TFAtividadeEnsinoSumula::Abre(
            m_contexto, &m_janela, nullptr,
            {.memo = texto,
             .titulo = QString::fromUtf8(t.titulo),
             .dataSet = &QueryPlano,
             .campo = QLatin1String(t.campo),
             .modo = m_estado == EstadoForm::Navegando ? frame::TFAtividadeEnsinoSumula::SoLeitura
                                                       : frame::TFAtividadeEnsinoSumula::Editavel});
        return;
    }
}

} // namespace ensino
