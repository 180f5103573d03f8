/*
 * Shows the prerequisite sets of one activity, each valid for a range of periods, and lets the
 * range of one set be moved. Abre comes first: it keeps the activity and reads its organ and
 * period type before carregaConjuntos fills m_conjuntos and the grid, which share one index.
 * Selecting a row leads to conjuntoMudou, which shows that set. altera copies the set into working
 * values, escolhe changes them within the limits left by the neighbouring sets, salva stores them,
 * and cancela drops them and reads everything again.
 */
#include "ensino/formhistprereq.h"

#include "components/localiza/pesquisa.h"
#include "ensino/camposperiodo.h"
#include "ensino/componentesprereq.h"
#include "ensino/frameatividade.h"
#include "ensino/registroprereq.h"
#include "platform/db/dberror.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ensino {

namespace {

// The button belongs to dono, which deletes it as its Qt parent. The caption is read as UTF-8 and
// the object name as Latin-1.
QPushButton* botaoHistorico(QWidget* dono, const char* nome, const char* texto)
{
    auto* b = new QPushButton(QString::fromUtf8(texto), dono);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

} // namespace

TFormHistPreReq::TFormHistPreReq(const frame::Contexto& contexto, QWidget* parent)
    : QDialog(parent), m_db(contexto.db)
{
    setObjectName(QStringLiteral("FormHistPreReq"));
    setWindowTitle(QStringLiteral("Histórico Pré Requisito"));
    auto* v = new QVBoxLayout(this);
    GridPreReq = new QTableWidget(0, 2, this);
    GridPreReq->setObjectName(QStringLiteral("GridPreReq"));
    GridPreReq->setHorizontalHeaderLabels(
        {QStringLiteral("Periodo Inicio"), QStringLiteral("Periodo Fim")});
    GridPreReq->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridPreReq->setSelectionMode(QAbstractItemView::SingleSelection);
    GridPreReq->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridPreReq->horizontalHeader()->setStretchLastSection(true);
    GridPreReq->setColumnWidth(0, 200);
    GridPreReq->verticalHeader()->hide();
    v->addWidget(GridPreReq);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Período Início:"),
                 CampoComBotao(this, EditPeriodoInicio, BtPeriodoInicio, "EditPeriodoInicio",
                               "BtPeriodoInicio"));
    form->addRow(QStringLiteral("Período Fim:"), CampoComBotao(this, EditPeriodoFim, BtPeriodoFim,
                                                               "EditPeriodoFim", "BtPeriodoFim"));
    v->addLayout(form);
    // The window reads a group's components as alternatives.
    m_componentes = new TComponentesPreReq(m_db, VarianteAtividade::Seminario(), false, this);
    v->addWidget(m_componentes, 1);
    auto* h = new QHBoxLayout;
    BtAltera = botaoHistorico(this, "BtAltera", "Altera");
    BtSalva = botaoHistorico(this, "BtSalva", "Salva");
    BtCancela = botaoHistorico(this, "BtCancela", "Cancela");
    BtFechar = botaoHistorico(this, "BtFechar", "Fechar");
    h->addWidget(BtAltera);
    h->addWidget(BtSalva);
    h->addWidget(BtCancela);
    h->addStretch();
    h->addWidget(BtFechar);
    v->addLayout(h);
    resize(640, 560);

    // Desde is an inclusive limit, while Apos and Antes are exclusive, so a period equal to a
    // neighbour's start or end is not offered. escolhe fills all four parameters before each
    // search.
    LocalizaPeriodo = PesquisaPeriodo(
        m_db, this, "LocalizaPeriodoHistPreReq",
        QStringLiteral("WHERE PL.SiglaPeriodo = :Sigla AND PL.CodPeriodoLetivo >= :Desde AND "
                       "PL.CodPeriodoLetivo > :Apos AND PL.CodPeriodoLetivo < :Antes"));

    // The signal carries four values and only the first, the new row, is taken. It also fires when
    // carregaConjuntos selects a row from code, which is how the boxes are filled after a load.
    connect(GridPreReq, &QTableWidget::currentCellChanged, this,
            [this](int linha) { ui::reportErrors([&] { conjuntoMudou(linha); }); });
    connect(BtAltera, &QPushButton::clicked, this, ui::reporting([this] { altera(); }));
    connect(BtSalva, &QPushButton::clicked, this, ui::reporting([this] { salva(); }));
    connect(BtCancela, &QPushButton::clicked, this, ui::reporting([this] { cancela(); }));
    connect(BtFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtPeriodoInicio, &QToolButton::clicked, this, ui::reporting([this] { escolhe(true); }));
    connect(BtPeriodoFim, &QToolButton::clicked, this, ui::reporting([this] { escolhe(false); }));
    estado(false);
}

TFormHistPreReq::~TFormHistPreReq() = default;

// An activity not found leaves organ 0 and an empty sigla. The LEFT JOIN still yields the organ
// when the start period has no row. Both members must be set before the sets are loaded, because
// conjuntoMudou passes m_orgao on.
void TFormHistPreReq::Abre(qlonglong atividade, int desde)
{
    m_atividade = atividade;
    m_desde = desde;
    const db::RowSet r = db::select(
        m_db,
        QStringLiteral("SELECT A.CodOrgao, PL.SiglaPeriodo FROM ATIVIDADEENSINO A LEFT JOIN "
                       "PERIODOLETIVO PL ON PL.CodPeriodoLetivo = A.PeriodoLetivoInicio WHERE "
                       "A.CodAtividadeEnsino = :A"),
        {{QStringLiteral("A"), atividade}});
    m_orgao = r.size() ? r.value(0, 0).toLongLong() : 0;
    m_sigla = r.size() ? r.value(0, 1).toString() : QString();
    carregaConjuntos();
}

void TFormHistPreReq::carregaConjuntos()
{
    const db::RowSet r = db::select(
        m_db,
        QStringLiteral("SELECT PeriodoLetivoInicio FROM PREREQPG WHERE CodAtividadeEnsino = :A "
                       "ORDER BY PeriodoLetivoInicio"),
        {{QStringLiteral("A"), m_atividade}});
    m_conjuntos.clear();
    // A set that LeConjunto does not mark as lido is left out, so grid rows follow m_conjuntos and
    // not the rows of the query.
    for (int i = 0; i < r.size(); ++i)
        if (ConjuntoPreReq c = LeConjunto(m_db, m_atividade, r.value(i, 0).toInt()); c.lido)
            m_conjuntos.append(std::move(c));
    GridPreReq->clearContents();
    GridPreReq->setRowCount(int(m_conjuntos.size()));
    for (int i = 0; i < m_conjuntos.size(); ++i) {
        const ConjuntoPreReq& c = m_conjuntos[i];
        GridPreReq->setItem(i, 0, new QTableWidgetItem(TextoPeriodo(m_db, c.inicio)));
        GridPreReq->setItem(i, 1, new QTableWidgetItem(TextoPeriodo(m_db, c.fim)));
    }
    m_linha = -1;
    // Selecting the last set, the one with the latest start, reaches conjuntoMudou through the
    // grid's signal. An empty grid has no row to select, so it is called directly to refresh the
    // boxes and components.
    if (!m_conjuntos.isEmpty())
        GridPreReq->setCurrentCell(int(m_conjuntos.size()) - 1, 0);
    else
        conjuntoMudou(-1);
}

void TFormHistPreReq::conjuntoMudou(int linha)
{
    // A row outside the list becomes -1, and a default-constructed set is then shown in place of
    // the one displayed before.
    m_linha = linha >= 0 && linha < m_conjuntos.size() ? linha : -1;
    const ConjuntoPreReq c = m_linha >= 0 ? m_conjuntos[m_linha] : ConjuntoPreReq{};
    EditPeriodoInicio->setText(TextoPeriodo(m_db, c.inicio));
    EditPeriodoFim->setText(TextoPeriodo(m_db, c.fim));
    m_componentes->Carrega(m_atividade, c.inicio, m_orgao);
}

// The grid is locked while editing because escolhe takes the neighbours from m_linha, which must
// stay on the set being moved. Cancela and Fechar are left enabled in both states.
void TFormHistPreReq::estado(bool editando)
{
    m_componentes->Habilita(!editando);
    GridPreReq->setEnabled(!editando);
    BtPeriodoInicio->setEnabled(editando);
    BtPeriodoFim->setEnabled(editando);
    BtSalva->setEnabled(editando);
    BtAltera->setEnabled(!editando);
}

void TFormHistPreReq::altera()
{
    if (m_linha < 0)
        return;
    // The set as read is kept whole in m_lido, since MoveConjunto receives it together with the
    // new range. A nonzero m_inicioAnterior is what tells salva that an edit is open.
    m_lido = m_conjuntos[m_linha];
    m_inicioAnterior = m_inicio = m_lido.inicio;
    m_fim = m_lido.fim;
    estado(true);
}

// With sets 10 to 20, 30 to 40 and 50 to 60, take the middle one. For its start, apos is 20 and
// antes drops from 50 to the set's own end, 40, so codes 21 to 39 qualify. For its end, apos rises
// from 20 to its own start, 30, and antes stays 50, so 31 to 49 qualify.
void TFormHistPreReq::escolhe(bool inicio)
{
    // Between the neighbouring sets: after the greatest end of those that
    // start before, before the smallest start of those that start after.
    int apos = 0;
    // Acts as no upper limit when no later set lowers it.
    int antes = 9999999;
    for (int i = 0; i < m_conjuntos.size(); ++i) {
        if (i < m_linha)
            apos = qMax(apos, m_conjuntos[i].fim);
        if (i > m_linha)
            antes = qMin(antes, m_conjuntos[i].inicio);
    }
    // An end of 0 means no end has been set, so it must not limit the start.
    if (inicio && m_fim)
        antes = qMin(antes, m_fim);
    if (!inicio)
        apos = qMax(apos, m_inicio);
    localiza::ParametrosPesquisa(*LocalizaPeriodo, {{QStringLiteral("Sigla"), m_sigla},
                                                    {QStringLiteral("Desde"), m_desde},
                                                    {QStringLiteral("Apos"), apos},
                                                    {QStringLiteral("Antes"), antes}});
    // The choice changes only the working value and its box; the database is untouched until
    // salva. A later search for the other end already uses the new value.
    LocalizaPeriodo->Escolhe([&](db::DataSet& q) {
        const int codigo = int(q.field(QStringLiteral("CodPeriodoLetivo")).asInteger());
        (inicio ? m_inicio : m_fim) = codigo;
        (inicio ? EditPeriodoInicio : EditPeriodoFim)->setText(TextoPeriodo(m_db, codigo));
    });
}

void TFormHistPreReq::salva()
{
    // Zero means no edit is open, so there is no set read by altera to move.
    if (m_inicioAnterior == 0)
        return;
    // Refused or failed, the move typed stays for another try; stored, the
    // sets are read again, also when that failed after the commit.
    SalvaPreReq(
        m_db, [&] { MoveConjunto(m_db, m_atividade, m_lido, m_inicio, m_fim); },
        [this] { cancela(); });
}

// Serves both the Cancela button and the end of a successful save. Reloading puts the stored
// periods back in the boxes, and the next altera sets the working values afresh.
void TFormHistPreReq::cancela()
{
    m_inicioAnterior = 0;
    estado(false);
    carregaConjuntos();
}

} // namespace ensino
