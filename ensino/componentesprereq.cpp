/*
 * Edits the components of one prerequisite set in a list and carries their saves and deletions to
 * the database. Carrega reads the set into m_lista and keeps a second copy in m_lidos; the buttons
 * then work on m_lista or on m_novo, the component being added, and Salva hands the read list and
 * the new one to GravaComponentes. A successful write ends in Carrega again, so the widget goes
 * back to what is stored. Failures leave Salva and Deleta as exceptions, caught by the
 * ui::reporting wrapper around the click handlers, and a failed save therefore also stops a Novo
 * that called it.
 */
#include "ensino/componentesprereq.h"

#include "components/localiza/pesquisa.h"
#include "ensino/frameatividade.h"
#include "frame/salvamento.h"
#include "frame/verificaerro.h"
#include "platform/db/dberror.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/validationerror.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ensino {

namespace {

using localiza::Campo;

QPushButton* botao(QWidget* dono, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

} // namespace

void SalvaPreReq(const QSqlDatabase& base, const std::function<void()>& passo,
                 const std::function<void()>& mostra)
{
    const QString falhou = QStringLiteral("Não foi possível realizar salvamento!");
    frame::SalvaComoFeito(
        [&] {
            try {
                passo();
            } catch (const util::ValidationError& e) {
                ui::msg().warning(e.message());
                ui::msg().warning(falhou);
                // Once the messages are shown the failure goes on as db::Abort. It must still be
                // thrown: Novo calls Salva first and would otherwise start a new component over
                // one that was not stored.
                throw db::Abort();
            } catch (const db::DbError& e) {
                // std::current_exception() only has a value while a handler is active, so the test
                // has to stay inside this catch. The bare throw passes on the same exception
                // object, kind included.
                if (e.kind() == db::DbError::Kind::NoRowAffected ||
                    frame::DesfechoDesconhecido(std::current_exception()))
                    throw;
                ui::msg().warning(falhou + QLatin1Char('\n') + frame::RedacaoDoErro(e).text);
                throw db::Abort();
            }
            // Kept outside the try on purpose: by now the step has succeeded, and an error while
            // reading the list again must not be worded as a failed save.
            mostra();
        },
        mostra, frame::kJanelaNaoAtualizada, db::engineOf(base));
}

TFormVisualizaExpressao::TFormVisualizaExpressao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormVisualizaExpressao"));
    setWindowTitle(QStringLiteral("Visualiza Grupo"));
    auto* v = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    v->addWidget(Memo);
    QPushButton* ok = botao(this, "BtOk", QStringLiteral("Ok"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(ok, 0, Qt::AlignRight);
    resize(500, 200);
}

void TFormVisualizaExpressao::AdicionaLinha(const QString& linha)
{
    Memo->appendPlainText(linha);
}

QString TFormVisualizaExpressao::texto() const
{
    return Memo->toPlainText();
}

TComponentesPreReq::TComponentesPreReq(const QSqlDatabase& database,
                                       const VarianteAtividade& variante, bool deletaNaBase,
                                       QWidget* parent)
    : QWidget(parent), m_db(database), m_variante(variante), m_deletaNaBase(deletaNaBase)
{
    // The prerequisite window edits a list saved whole; the discipline frame
    // only adds and deletes; the seminar and topic frames also change the
    // current component's activity in place.
    if (!m_deletaNaBase)
        m_regra = {};
    else if (m_variante.disciplina)
        m_regra = {.deletaSemLinhas = true, .visualizaSemLinhas = true};
    else
        m_regra = {.deletaSemLinhas = true,
                   .trocaNaLinha = true,
                   .gradeAoIncluir = true,
                   .visualizaSemLinhas = true};
    setObjectName(QStringLiteral("ComponentesPreReq"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    GridComponentes = new QTableWidget(0, 3, this);
    GridComponentes->setObjectName(QStringLiteral("GridComponentes"));
    GridComponentes->setHorizontalHeaderLabels(
        {m_variante.rotuloGrupo, QStringLiteral("Atividade"), QStringLiteral("Sigla")});
    GridComponentes->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridComponentes->setSelectionMode(QAbstractItemView::SingleSelection);
    GridComponentes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridComponentes->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    GridComponentes->verticalHeader()->hide();
    v->addWidget(GridComponentes, 1);
    auto* g = new QGridLayout;
    LabelGrupo = new QLabel(m_variante.rotuloGrupo, this);
    LabelGrupo->setObjectName(QStringLiteral("LabelGrupo"));
    edGrupo = new QLineEdit(this);
    edGrupo->setObjectName(QStringLiteral("edGrupo"));
    // The validator and the length limit typing to at most two digits, yet an empty field or a
    // lone "0" can still stand here as unfinished input. Salva turns both into group 1.
    edGrupo->setValidator(new QIntValidator(1, 99, edGrupo));
    edGrupo->setMaxLength(2);
    edAtividadePreReq = new QLineEdit(this);
    edAtividadePreReq->setObjectName(QStringLiteral("edAtividadePreReq"));
    // The name comes from the picker or from the current row, not from typing. Salva relies on
    // this: an empty text here means that no activity has been chosen.
    edAtividadePreReq->setReadOnly(true);
    BtAtividadePreReq = new QToolButton(this);
    BtAtividadePreReq->setObjectName(QStringLiteral("BtAtividadePreReq"));
    BtAtividadePreReq->setText(QStringLiteral("..."));
    g->addWidget(LabelGrupo, 0, 0);
    g->addWidget(edGrupo, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Atividade:"), this), 0, 2);
    g->addWidget(edAtividadePreReq, 0, 3);
    g->addWidget(BtAtividadePreReq, 0, 4);
    g->setColumnStretch(3, 1);
    v->addLayout(g);
    auto* h = new QHBoxLayout;
    BtNovo = botao(this, "BtNovoComponente", QStringLiteral("Novo"));
    BtSalva = botao(this, "BtSalvaComponente", QStringLiteral("Salva"));
    BtDeleta = botao(this, "BtDeletaComponente", QStringLiteral("Deleta"));
    BtCancela = botao(this, "BtCancelaComponente", QStringLiteral("Cancelar"));
    BtAjuda = botao(this, "BtAjuda", QStringLiteral("Ajuda"));
    BtVisualizaNome = botao(this, "BtVisualizaNome", m_variante.rotuloNome);
    BtVisualizaSigla = botao(this, "BtVisualizaSigla", m_variante.rotuloSigla);
    for (QPushButton* b :
         {BtNovo, BtSalva, BtDeleta, BtCancela, BtAjuda, BtVisualizaNome, BtVisualizaSigla})
        h->addWidget(b);
    v->addLayout(h);

    // The search offers the activities of unit :O, less those already stored as components of the
    // set :A, :I. The three parameters have no value yet; escolheAtividade fills them before each
    // search, since Carrega may have changed the set in between. CodAtividadeEnsino is not marked
    // visible but is needed, as the choice is stored by that code.
    LocalizaAtividade = localiza::CriaPesquisa(
        m_db, this, "LocalizaAtividadePreReq", "Selecione Atividade de Ensino",
        {QStringLiteral("SELECT A.CodAtividadeEnsino, A.NomeAtividadeEnsino, "
                        "A.SiglaAtividadeEnsino, TP.DenominacaoTipoPeriodo FROM ATIVIDADEENSINO A"),
         QStringLiteral(
             "LEFT JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = A.PeriodoLetivoInicio"),
         QStringLiteral("LEFT JOIN TIPOPERIODO TP ON TP.CodTipoPeriodo = PL.CodTipoPeriodo"),
         QStringLiteral("WHERE A.CodOrgao = :O AND A.CodAtividadeEnsino NOT IN (SELECT "
                        "C.CodAtivPreReq FROM COMPONENTEGRUPOPREREQPG C WHERE "
                        "C.CodAtividadeEnsino = :A AND C.PeriodoLetivoInicio = :I)"),
         QStringLiteral("ORDER BY A.NomeAtividadeEnsino")},
        {Campo("NomeAtividadeEnsino", "Nome")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("A.NomeAtividadeEnsino")
             .visivel()
             .consulta(),
         Campo("SiglaAtividadeEnsino", "Código")
             .tipo("VARCHAR(8)")
             .largura(60)
             .sql("A.SiglaAtividadeEnsino")
             .visivel(),
         Campo("DenominacaoTipoPeriodo", "Tipo")
             .tipo("VARCHAR(81)")
             .largura(120)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("CodAtividadeEnsino").tipo("INTEGER").largura(10).sql("A.CodAtividadeEnsino")});

    // Handlers that can throw go through ui::reporting, because an exception must not escape into
    // Qt's signal delivery.
    connect(BtNovo, &QPushButton::clicked, this, ui::reporting([this] { Novo(); }));
    connect(BtSalva, &QPushButton::clicked, this, ui::reporting([this] { Salva(); }));
    connect(BtDeleta, &QPushButton::clicked, this, ui::reporting([this] { Deleta(); }));
    connect(BtCancela, &QPushButton::clicked, this, ui::reporting([this] { Cancela(); }));
    connect(BtAtividadePreReq, &QToolButton::clicked, this,
            ui::reporting([this] { escolheAtividade(); }));
    connect(BtAjuda, &QPushButton::clicked, this,
            [this] { ui::msg().information(m_variante.ajuda); });
    connect(BtVisualizaNome, &QPushButton::clicked, this,
            ui::reporting([this] { Visualiza(false); }));
    connect(BtVisualizaSigla, &QPushButton::clicked, this,
            ui::reporting([this] { Visualiza(true); }));
    // The signal's first argument is the new current row; the lambda takes that one and lets the
    // others go.
    connect(GridComponentes, &QTableWidget::currentCellChanged, this,
            [this](int linha) { linhaMudou(linha); });
    estadoBotoes();
}

TComponentesPreReq::~TComponentesPreReq() = default;

// Each call starts from a clean state, so anything being added or replaced and not yet written is
// dropped. Cancela and the readings after a save or a deletion depend on that.
void TComponentesPreReq::Carrega(qlonglong atividade, int inicio, qlonglong orgao)
{
    m_atividade = atividade;
    m_inicio = inicio;
    m_orgao = orgao;
    // Cleared before mostraLista, because linhaMudou returns at once while a component is being
    // added and the edits would keep the old text.
    m_inserindo = false;
    m_trocada = false;
    // With inicio 0 there is no set, and the list is emptied without reading the database.
    m_lista = inicio ? LeComponentes(m_db, atividade, inicio) : QList<ComponentePreReq>{};
    // This copy stays as read while m_lista changes under the person's hands; GravaComponentes
    // receives it next to the new list.
    m_lidos = m_lista;
    mostraLista();
}

// Rebuilds the grid from m_lista, row r showing element r. The other methods use the grid's
// current row as an index into m_lista, so the two must keep the same order and size.
void TComponentesPreReq::mostraLista()
{
    GridComponentes->clearContents();
    GridComponentes->setRowCount(int(m_lista.size()));
    for (int r = 0; r < m_lista.size(); ++r) {
        const ComponentePreReq& c = m_lista[r];
        GridComponentes->setItem(r, 0, new QTableWidgetItem(QString::number(c.grupo)));
        GridComponentes->setItem(r, 1, new QTableWidgetItem(c.nome));
        GridComponentes->setItem(r, 2, new QTableWidgetItem(c.sigla));
    }
    if (!m_lista.isEmpty())
        GridComponentes->setCurrentCell(0, 0);
    // Called directly as well, because setCurrentCell emits nothing when cell 0,0 is already the
    // current one, and an empty list may leave no row to signal. Without it the edits could go on
    // showing a component that is gone.
    linhaMudou(m_lista.isEmpty() ? -1 : 0);
    estadoBotoes();
}

void TComponentesPreReq::linhaMudou(int linha)
{
    // While a component is being added the edits belong to m_novo. In places where the grid stays
    // enabled, moving through it must not overwrite them.
    if (m_inserindo)
        return;
    // The row can be -1, or lie outside m_lista while the grid is being refilled; in both cases
    // the edits are emptied.
    const bool tem = linha >= 0 && linha < m_lista.size();
    ui::mostraGuardado(edGrupo, tem ? QString::number(m_lista[linha].grupo) : QString());
    edAtividadePreReq->setText(tem ? m_lista[linha].nome : QString());
}

void TComponentesPreReq::Habilita(bool habilitado)
{
    m_habilitado = habilitado;
    estadoBotoes();
}

// Derives the enabled state of the controls from m_habilitado, m_inicio, m_inserindo, m_lista and
// m_regra, so it has to run after one of them changes. For example, in the discipline frame,
// browsing, troca is false and m_deletaNaBase true: Salva and Cancelar are off until Novo sets
// m_inserindo. In the prerequisite window Salva is already on while browsing, since removals wait
// there to be written.
void TComponentesPreReq::estadoBotoes()
{
    const bool conjunto = m_habilitado && m_inicio != 0;
    const bool livre = conjunto && !m_inserindo;
    const bool linhas = !m_lista.isEmpty();
    const bool troca = m_inserindo || m_regra.trocaNaLinha;
    BtNovo->setEnabled(livre);
    BtDeleta->setEnabled(livre && (linhas || m_regra.deletaSemLinhas));
    BtSalva->setEnabled(conjunto && (troca || !m_deletaNaBase));
    BtCancela->setEnabled(conjunto && troca);
    edGrupo->setEnabled(conjunto && m_inserindo);
    // Browsing, the picker needs a component to change.
    BtAtividadePreReq->setEnabled(conjunto && (m_inserindo || (troca && linhas)));
    GridComponentes->setEnabled(!m_inserindo || m_regra.gradeAoIncluir);
    const bool visualiza = m_habilitado && (linhas || (m_regra.visualizaSemLinhas && m_inicio));
    BtVisualizaNome->setEnabled(visualiza);
    BtVisualizaSigla->setEnabled(visualiza);
}

void TComponentesPreReq::Novo()
{
    if (m_inicio == 0)
        return;
    // Pending work is written before a new component begins. If Salva fails it throws and nothing
    // below runs; if it succeeds, Carrega has cleared both flags.
    if (m_inserindo || m_trocada)
        Salva();
    // Read after the save, whose reload puts the selection back on the first row.
    const int linha = GridComponentes->currentRow();
    m_novo = ComponentePreReq{};
    // The new component proposes the current row's group: with a row of group 3 selected it starts
    // at 3, and with an empty list at 1.
    m_novo.grupo = linha >= 0 && linha < m_lista.size() ? m_lista[linha].grupo : 1;
    m_inserindo = true;
    ui::mostraGuardado(edGrupo, QString::number(m_novo.grupo));
    edAtividadePreReq->clear();
    estadoBotoes();
}

void TComponentesPreReq::escolheAtividade()
{
    localiza::ParametrosPesquisa(*LocalizaAtividade, {{QStringLiteral("O"), m_orgao},
                                                      {QStringLiteral("A"), m_atividade},
                                                      {QStringLiteral("I"), m_inicio}});
    const int linha = GridComponentes->currentRow();
    // Browsing, the choice replaces the current component's activity.
    ComponentePreReq* alvo = &m_novo;
    // Only browsing needs a valid row; with none there is nothing to replace. While adding, the
    // target stays m_novo whatever row is selected.
    if (!m_inserindo) {
        if (linha < 0 || linha >= m_lista.size())
            return;
        alvo = &m_lista[linha];
    }
    LocalizaAtividade->Escolhe([&](db::DataSet& q) {
        alvo->atividade = q.field(QStringLiteral("CodAtividadeEnsino")).asInteger();
        alvo->nome = q.field(QStringLiteral("NomeAtividadeEnsino")).asString();
        alvo->sigla = q.field(QStringLiteral("SiglaAtividadeEnsino")).asString();
        edAtividadePreReq->setText(alvo->nome);
        if (!m_inserindo) {
            m_trocada = true;
            // The two cells are changed in place. Going through mostraLista would move the
            // selection to the first row.
            GridComponentes->item(linha, 1)->setText(alvo->nome);
            GridComponentes->item(linha, 2)->setText(alvo->sigla);
        }
    });
}

void TComponentesPreReq::Salva()
{
    if (edAtividadePreReq->text().isEmpty()) {
        ui::msg().warning(QStringLiteral("Selecione uma disciplina!"));
        throw db::Abort();
    }
    // The new component goes into a copy. If the save fails, m_lista is unchanged and a second try
    // does not append the component twice.
    QList<ComponentePreReq> lista = m_lista;
    if (m_inserindo) {
        // An empty or zero group reads as 0 and is raised to 1; "12" stays 12.
        m_novo.grupo = qMax(1, edGrupo->text().toInt());
        lista.append(m_novo);
    }
    // The step takes the whole list, so replaced activities and rows removed earlier are written
    // together with the new component.
    SalvaPreReq(
        m_db, [&] { GravaComponentes(m_db, m_atividade, m_inicio, m_lidos, lista); },
        [this] { Carrega(m_atividade, m_inicio, m_orgao); });
}

void TComponentesPreReq::Deleta()
{
    const int linha = GridComponentes->currentRow();
    if (m_lista.isEmpty() || linha < 0) {
        ui::msg().information(QStringLiteral("Não há itens para exclusão!"));
        throw db::Abort();
    }
    if (!m_deletaNaBase) {
        // Written at the next "Salva".
        m_lista.removeAt(linha);
        mostraLista();
        // Must follow mostraLista, whose estadoBotoes may just have enabled them. The expression
        // is asked for by the set's key and not from m_lista, so it would not know of a removal
        // that is still unwritten.
        BtVisualizaNome->setEnabled(false);
        BtVisualizaSigla->setEnabled(false);
        return;
    }
    if (ui::msg().show(ui::MessageKind::Question, QStringLiteral("Confirmar exclusão?"),
                       QMessageBox::Yes | QMessageBox::No, {}, QMessageBox::No) != QMessageBox::Yes)
        return;
    // The component as its row was read, whatever was chosen over it since;
    // deleted, the list is read where the connection is back.
    const auto mostra = [this] { Carrega(m_atividade, m_inicio, m_orgao); };
    frame::ExcluiComoFeito(
        [&] {
            // The index is used before mostra() runs, because the reload replaces m_lista and the
            // same row could then be another component, or none.
            ExcluiComponente(m_db, m_atividade, m_inicio, m_lista[linha]);
            mostra();
        },
        mostra, db::engineOf(m_db));
}

void TComponentesPreReq::Cancela()
{
    // The frames write every change at once: what is not written goes.
    if (m_deletaNaBase) {
        Carrega(m_atividade, m_inicio, m_orgao);
        return;
    }
    // Rows already taken out by Deleta stay out; what is dropped here is the component being
    // added, and the grid is shown again from m_lista.
    m_inserindo = false;
    mostraLista();
}

void TComponentesPreReq::Visualiza(bool comSigla)
{
    TFormVisualizaExpressao janela(this);
    // Built from the stored set through its key; unsaved changes in m_lista are not passed along.
    janela.AdicionaLinha(ExpressaoPreReq(m_db, m_atividade, m_inicio, comSigla,
                                         m_variante.conectivoInterno, m_variante.conectivoExterno));
    ui::DialogRunner::instance().run(janela);
}

} // namespace ensino
