/*
 * Shows a tree of units and hands back the program or course class picked in it. The constructor
 * turns the scope into SQL conditions, then MontaArvore reads the root units; expande loads the
 * level below an item when it opens, first units, then courses. Each choosable item carries an
 * index into m_nodos, where its record lies, so the tree and that list are emptied and filled
 * together. Confirming or double-clicking ends in btConfirmaClick, which copies the record into
 * the public result fields before it closes the dialog.
 */
#include "cursos/formselecaocurso.h"

#include "frame/clausuladireitos.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_formselecaocurso.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace cursos {

// One flag shared by every picker: a constructor with scope 0, 1 or 2 sets it, and
// carregaUnidades, escolhivel and showEvent read it later, at the time of each load, choice or
// showing.
bool TFormSelecaoCurso::SoProgramas = false;

namespace {

constexpr int kCodigoRole = Qt::UserRole;   // the unit's code
// Counted from 1 so that an item without this role, which reads as 0, means "no record".
constexpr int kNodoRole = Qt::UserRole + 1; // 1 + index of the node's record
// Set once expande has taken the item on, so a unit found empty is not queried again at every
// opening.
constexpr int kCarregadoRole = Qt::UserRole + 2;

// Depth by counting parents: a root gives 0, a unit under it 1, a course under that unit 2.
// expande and escolhivel decide by this number.
int nivel(const QTreeWidgetItem* item)
{
    int n = 0;
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        ++n;
    return n;
}

// Takes the expansion arrow away from a leaf, or from a unit that was given one before its
// children were known and turned out to have none.
void semFilhos(QTreeWidgetItem* item)
{
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

} // namespace

TFormSelecaoCurso::TFormSelecaoCurso(const frame::Contexto& contexto, QWidget* owner, int escopo,
                                     int botoes)
    : QDialog(owner), ui(std::make_unique<Ui::TFormSelecaoCurso>()), m_db(contexto.db),
      m_escopo(escopo)
{
    // The configuration comes first: the tree's roots are read with it.
    switch (escopo) {
    case 0:
        m_condicaoTipoOrgao = QStringLiteral("(OU.TipoOrgao = 11)");
        CondicaoAplicacao = {QStringLiteral("pg0027")};
        m_condicaoAmbitoNivel = QStringLiteral("NC.AmbitoNivelCursoPG = 'S'");
        SoProgramas = true;
        break;
    case 1:
        m_condicaoTipoOrgao = QStringLiteral("(OU.TipoOrgao = 8) OR (OU.IndicadorOrgaoEnsino = "
                                             "'S' AND OU.DataExtincaoOrgao IS NULL)");
        CondicaoAplicacao = {QStringLiteral("pg0056")};
        m_condicaoAmbitoNivel = QStringLiteral("NC.AmbitoNivelCursoPG = 'L'");
        SoProgramas = false;
        break;
    case 2:
        m_condicaoTipoOrgao =
            QStringLiteral("(OU.TipoOrgao = 11) OR (OU.TipoOrgao = 8) OR "
                           "(OU.IndicadorOrgaoEnsino = 'S' AND OU.DataExtincaoOrgao IS NULL)");
        CondicaoAplicacao = {QStringLiteral("pg0027"), QStringLiteral("pg0056")};
        m_condicaoAmbitoNivel =
            QStringLiteral("(NC.AmbitoNivelCursoPG = 'S' OR NC.AmbitoNivelCursoPG = 'L')");
        SoProgramas = false;
        break;
    default:
        break;
    }
    // Needed before MontaArvore below, which reads it both for the rights condition and to choose
    // between lazy and full loading.
    if (contexto.usuario)
        m_escopoTotal = contexto.usuario->EscopoTotal;

    ui->setupUi(this);
    setObjectName(QStringLiteral("FormSelecaoCurso"));
    // The load runs a query, and an exception must not leave a Qt slot, so reportErrors wraps it.
    connect(ui->TreeViewCurso, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { ui::reportErrors([&] { expande(item); }); });
    connect(ui->TreeViewCurso, &QTreeWidget::itemDoubleClicked, this,
            [this] { TreeViewCursoDblClick(); });
    connect(ui->btConfirma, &QPushButton::clicked, this, &TFormSelecaoCurso::btConfirmaClick);
    // Escape and the window's close box give QDialog's own 0, so a caller can meet 0 as well as 2
    // when nothing was chosen.
    connect(ui->btCancela, &QPushButton::clicked, this, [this] { done(2); });
    connect(ui->btNovo, &QPushButton::clicked, this, [this] { done(6); });
    // One button is enough: toggled comes both when RadioNome gains the check and when it loses
    // it. The new order takes effect because the courses are read again. Connected after setupUi,
    // so the form's initial check does not build the tree a first time.
    connect(ui->RadioNome, &QRadioButton::toggled, this,
            [this] { ui::reportErrors([this] { MontaArvore(); }); });
    MontaArvore();

    const bool mostra = botoes != 0;
    ui->btNovo->setVisible(mostra);
    ui->btConfirma->setVisible(mostra);
    ui->btCancela->setVisible(mostra);
}

TFormSelecaoCurso::~TFormSelecaoCurso()
{
    ui::detachChildren(*this);
}

void TFormSelecaoCurso::showEvent(QShowEvent* event)
{
    // The title follows SoProgramas as it stands when the window shows, not as it stood at
    // construction.
    QDialog::showEvent(event);
    if (SoProgramas)
        setWindowTitle(QStringLiteral("Selecione o Programa"));
}

// Adds one parameter per application code to the caller's params and returns text that starts with
// " AND ", ready to follow another condition. Two codes give :Aplicacao0 and :Aplicacao1. With
// total scope it returns nothing and leaves params alone. The list is read at each call, so codes
// replaced after construction reach the roots only at the next MontaArvore.
QString TFormSelecaoCurso::condicaoDireitos(db::Params& params) const
{
    if (m_escopoTotal)
        return {};
    QStringList nomes;
    for (int i = 0; i < CondicaoAplicacao.size(); ++i) {
        const QString nome = QStringLiteral("Aplicacao%1").arg(i);
        nomes << QLatin1Char(':') + nome;
        params.insert(nome, CondicaoAplicacao.at(i));
    }
    return QStringLiteral(" AND ") +
           frame::existeDireitoNoOrgao(QStringLiteral("O.CodOrgao"), nomes);
}

void TFormSelecaoCurso::MontaArvore()
{
    QTreeWidget* tree = ui->TreeViewCurso;
    // The items' indexes point into m_nodos, so both are cleared together; pointers got earlier
    // from Nodo are invalid from here on.
    tree->clear();
    m_nodos.clear();
    db::Params params;
    const QString direitos = condicaoDireitos(params);
    // The roots are the superiors of other units, and DISTINCT makes one root of a superior with
    // several units below it. The rights are tested on the lower unit O, so a restricted user gets
    // a root when at least one unit directly below it passes. The scope's unit types are not
    // tested here, so a root may open to nothing.
    const db::RowSet rs = db::select(
        m_db,
        QStringLiteral("SELECT DISTINCT O.CodOrgaoHierarquicamSuperior, OS.NomeOrgao "
                       "FROM ADMINI.ORGAO O, ADMINI.ORGAOQORVA OU, ADMINI.ORGAO OS "
                       "WHERE O.CodOrgaoHierarquicamSuperior = OU.CodOrgao AND OU.TipoOrgao IN "
                       "(4, 35)%1 AND O.CodOrgao <> 1 AND OS.CodOrgao = "
                       "O.CodOrgaoHierarquicamSuperior ORDER BY OS.NomeOrgao")
            .arg(direitos),
        params);
    for (int r = 0; r < rs.size(); ++r) {
        auto* item = new QTreeWidgetItem(tree, {rs.text(r, QStringLiteral("NomeOrgao"))});
        item->setData(0, kCodigoRole,
                      rs.integer(r, QStringLiteral("CodOrgaoHierarquicamSuperior")));
        // The arrow shows before any child exists; without it the user could not open the item and
        // so trigger its load.
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    // A restricted user sees few units: the whole tree at once.
    if (!m_escopoTotal)
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            expandeTudo(tree->topLevelItem(i));
}

// Loads an item, then its children, depth first. The recursion ends at items to which expande adds
// nothing.
void TFormSelecaoCurso::expandeTudo(QTreeWidgetItem* item)
{
    item->setExpanded(true);
    expande(item); // a signal of an item already expanded does not come again
    for (int i = 0; i < item->childCount(); ++i)
        expandeTudo(item->child(i));
}

void TFormSelecaoCurso::expande(QTreeWidgetItem* item)
{
    // Makes repeated calls harmless: expandeTudo calls directly after setExpanded, whose signal
    // may already have loaded the same item.
    if (!item || item->data(0, kCarregadoRole).toBool() || item->childCount() > 0)
        return;
    const int n = nivel(item);
    // Courses at depth 2 and programs at depth 1 are leaves; a program is told from an ordinary
    // unit at the same depth by its record.
    if (n > 1 || Nodo(item))
        return;
    item->setData(0, kCarregadoRole, true);
    if (n == 0)
        carregaUnidades(item);
    else
        carregaCursos(item);
    if (item->childCount() == 0)
        semFilhos(item);
}

void TFormSelecaoCurso::carregaUnidades(QTreeWidgetItem* item)
{
    db::Params params{{QStringLiteral("Superior"), item->data(0, kCodigoRole)}};
    // Superior is already in params; this call adds the rights codes beside it.
    const QString direitos = condicaoDireitos(params);
    // Unit 1 is the university: never a sub-unit, even where it is its own parent.
    const db::RowSet rs = db::select(
        m_db,
        QStringLiteral("SELECT DISTINCT O.NomeOrgao, O.CodOrgao FROM ADMINI.ORGAO O, "
                       "ADMINI.ORGAOQORVA OU WHERE OU.CodOrgao = O.CodOrgao AND (%1)%2 AND "
                       "O.CodOrgaoHierarquicamSuperior = :Superior AND O.CodOrgao <> 1 "
                       "ORDER BY O.NomeOrgao")
            .arg(m_condicaoTipoOrgao, direitos),
        params);
    for (int r = 0; r < rs.size(); ++r) {
        auto* filho = new QTreeWidgetItem(item, {rs.text(r, QStringLiteral("NomeOrgao"))});
        const qlonglong codigo = rs.integer(r, QStringLiteral("CodOrgao"));
        filho->setData(0, kCodigoRole, codigo);
        if (SoProgramas) {
            // Only the code and the text are filled for a program; the course, level, edition and
            // class fields keep their defaults.
            TEstruturaNodo nodo;
            nodo.CodCurso = codigo;
            nodo.TextoNodo = filho->text(0);
            m_nodos.push_back(nodo);
            // The size after the push is the record's index plus 1: the first record gets 1 and
            // Nodo reads it back at position 0.
            filho->setData(0, kNodoRole, qlonglong(m_nodos.size()));
            semFilhos(filho);
        } else {
            filho->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
    }
}

void TFormSelecaoCurso::carregaCursos(QTreeWidgetItem* item)
{
    const QString ordem = ui->RadioAno->isChecked()
                              ? QStringLiteral("CPGE.AnoInicio, CF.NomeCurso")
                              : QStringLiteral("CF.NomeCurso, CPGE.AnoInicio");
    // One row, and so one node, for each class: a course with two editions of two classes each
    // gives four. The left joins keep a course without editions, or an edition without classes, as
    // a single row. The trailing sort keys keep a course's editions and classes together when
    // names and years tie.
    const db::RowSet rs = db::select(
        m_db,
        QStringLiteral("SELECT C.CodCurso, CPGE.EdicaoCurso, TPG.SiglaTurmaEdicao, CPGE.AnoInicio, "
                       "CF.NomeCurso, C.CodNivelCursoPG, NC.NomeNivelCursoPG, TPG.TurmaEdicaoCurso "
                       "FROM CURSOPG C JOIN CURSOQORVA CF ON (CF.CodCurso = C.CodCurso) "
                       "LEFT JOIN CURSOPGEDICAO CPGE ON (CPGE.CodCurso = C.CodCurso) "
                       "JOIN NIVELCURSOPG NC ON (NC.CodNivelCursoPG = C.CodNivelCursoPG) "
                       "LEFT JOIN TURMAPGEDICAO TPG ON (TPG.CodCurso = CPGE.CodCurso AND "
                       "TPG.EdicaoCurso = CPGE.EdicaoCurso) "
                       "WHERE (C.CodOrgao = :Orgao) AND %1 "
                       "ORDER BY %2, C.CodCurso, CPGE.EdicaoCurso, TPG.SiglaTurmaEdicao")
            .arg(m_condicaoAmbitoNivel, ordem),
        {{QStringLiteral("Orgao"), item->data(0, kCodigoRole)}});
    for (int r = 0; r < rs.size(); ++r) {
        TEstruturaNodo nodo;
        nodo.CodCurso = rs.integer(r, QStringLiteral("CodCurso"));
        nodo.NomeCurso = rs.text(r, QStringLiteral("NomeCurso")).trimmed();
        nodo.CodNivelCursoPG = rs.integer(r, QStringLiteral("CodNivelCursoPG"));
        nodo.NomeNivelCursoPG = rs.text(r, QStringLiteral("NomeNivelCursoPG")).trimmed();
        nodo.EdicaoCurso = rs.integer(r, QStringLiteral("EdicaoCurso"));
        nodo.TurmaEdicaoCurso = rs.text(r, QStringLiteral("TurmaEdicaoCurso")).trimmed();
        nodo.SiglaTurmaEdicao = rs.text(r, QStringLiteral("SiglaTurmaEdicao")).trimmed();
        nodo.AnoInicio = rs.text(r, QStringLiteral("AnoInicio")).trimmed();
        nodo.TextoNodo =
            nodo.NomeCurso + QStringLiteral(" (") + nodo.NomeNivelCursoPG + QLatin1Char(')');
        // An edition adds its year and class, as in "Nome (Nivel) Ano: 2020 Turma: A"; a course
        // without one shows just "Nome (Nivel)".
        if (nodo.EdicaoCurso != 0)
            nodo.TextoNodo += QStringLiteral(" Ano: ") + nodo.AnoInicio +
                              QStringLiteral(" Turma: ") + nodo.SiglaTurmaEdicao;
        m_nodos.push_back(nodo);
        auto* filho = new QTreeWidgetItem(item, {nodo.TextoNodo});
        filho->setData(0, kCodigoRole, nodo.CodCurso);
        filho->setData(0, kNodoRole, qlonglong(m_nodos.size()));
        semFilhos(filho);
    }
}

// Turns the stored number back into a record: with three records, 1 to 3 give positions 0 to 2,
// and 0 or 4 gives null. The deque keeps the pointer valid while later loads append records, until
// MontaArvore clears it.
const TEstruturaNodo* TFormSelecaoCurso::Nodo(const QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    const qlonglong i = item->data(0, kNodoRole).toLongLong();
    return i >= 1 && i <= qlonglong(m_nodos.size()) ? &m_nodos[size_t(i - 1)] : nullptr;
}

bool TFormSelecaoCurso::escolhivel(const QTreeWidgetItem* item) const
{
    if (!item || !Nodo(item))
        return false;
    const int n = nivel(item);
    // Courses sit at depth 2; depth 1 counts only when the units themselves are the programs.
    return n == 2 || (n == 1 && SoProgramas);
}

void TFormSelecaoCurso::TreeViewCursoDblClick()
{
    // Goes through the same check as the button, so a double-click on a root or plain unit only
    // does what the tree itself does with it.
    btConfirmaClick();
}

void TFormSelecaoCurso::btConfirmaClick()
{
    // A unit that is not choosable leaves the picker open.
    QTreeWidgetItem* item = ui->TreeViewCurso->currentItem();
    if (!escolhivel(item))
        return;
    // escolhivel has already made sure that there is a record, so the pointer is not null here.
    const TEstruturaNodo& n = *Nodo(item);
    CodCurso = n.CodCurso;
    NomeCurso = n.NomeCurso;
    CodNivelCursoPG = n.CodNivelCursoPG;
    NomeNivelCursoPG = n.NomeNivelCursoPG;
    EdicaoCurso = n.EdicaoCurso;
    TurmaEdicaoCurso = n.TurmaEdicaoCurso;
    SiglaTurmaEdicao = n.SiglaTurmaEdicao;
    AnoInicio = n.AnoInicio;
    // Set together with the other results, before done returns control to the caller; the other
    // ways out leave it unchanged.
    Selecionou = 1;
    done(1);
}

} // namespace cursos
