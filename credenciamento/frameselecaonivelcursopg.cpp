/*
 * Lets the user split the course levels between two in-memory lists, the available and the chosen,
 * and saves the chosen ones as the levels of a group. IniciaListas supplies the connection and
 * starts with nothing chosen; CarregaGrupo then fills both lists for an existing group and keeps
 * the rows it read. Buttons, double clicks and arrow keys all end in MoveSelecionados, which
 * touches only the lists. The database changes only in GravaNiveis, which writes the difference
 * between the rows read and the chosen list. Consiste checks the choice and reports through its
 * return value and message, so the caller runs it before the save.
 */
#include "credenciamento/frameselecaonivelcursopg.h"

#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/teclagrade.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace credenciamento {

namespace {

const QString kCodNivel = QStringLiteral("CodNivelCursoPG");
const QString kNomeNivel = QStringLiteral("NomeNivelCursoPG");
const QString kCodGrupoDosNiveis = QStringLiteral("CodGrupoNivelCredenciado");
const QString kTabelaNiveisDoGrupo = QStringLiteral("GRUPONIVELCURSOPG");

// The field order is a contract: code at 0, name at 1. Carrega and CarregaGrupo build their rows
// in that order and MoveSelecionados copies by those positions, so a field added or moved here has
// to be followed there. The list is left open and empty, ready to take rows before any query has
// run.
void declaraLista(db::MemoryDataSet& lista, const QString& titulo)
{
    db::FieldDef codigo;
    codigo.name = kCodNivel;
    codigo.type = db::FieldType::Integer;
    codigo.visible = false;
    lista.addField(codigo);
    db::FieldDef nome;
    nome.name = kNomeNivel;
    nome.displayLabel = titulo;
    nome.size = 255;
    nome.displayWidth = 30;
    lista.addField(nome);
    lista.open();
}

// The tooltip is read as UTF-8 because it carries accents ("níveis"); the face text is plain
// ASCII, for which Latin-1 is enough. The parent widget owns the button.
QToolButton* botao(QWidget* pai, const char* nome, const char* texto, const char* dica)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(QLatin1String(texto));
    b->setToolTip(QString::fromUtf8(dica));
    return b;
}

} // namespace

TFrameSelecaoNivelCursoPG::TFrameSelecaoNivelCursoPG(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrameSelecaoNivelCursoPG"));
    declaraLista(MDDisponiveis, QStringLiteral("Nome Nível"));
    declaraLista(MDSelecionados, QStringLiteral("Níveis Selecionados"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Builds one titled list and returns its grid. The data source's name comes from the grid's by
    // skipping the six characters of "DBGrid": "DBGridDisponiveis" gives "DSDisponiveis". A grid
    // name without that prefix would be cut in the wrong place.
    const auto coluna = [this, layout](const QString& rotulo, const char* nome,
                                       db::MemoryDataSet& lista) {
        auto* caixa = new QVBoxLayout;
        caixa->addWidget(new QLabel(rotulo, this));
        auto* fonte = new ui::DataSource(&lista, this);
        fonte->setObjectName(QLatin1String("DS") + QLatin1String(nome + 6));
        fonte->setAutoEdit(false);
        auto* grade = new ui::DBGrid(this);
        grade->setObjectName(QLatin1String(nome));
        grade->setDataSource(fonte);
        grade->setMultiSelect(true);
        grade->setMinimumRows(5);
        caixa->addWidget(grade);
        layout->addLayout(caixa, 1);
        return grade;
    };
    m_gradeDisponiveis = coluna(QStringLiteral("Disponíveis"), "DBGridDisponiveis", MDDisponiveis);
    auto* setas = new QVBoxLayout;
    setas->addStretch();
    m_vai = botao(this, "BBVai", ">", "Seleciona os níveis marcados");
    m_vaiTudo = botao(this, "BBVaiTudo", ">>", "Seleciona todos os níveis");
    m_volta = botao(this, "BBVolta", "<", "Retira os níveis marcados");
    m_voltaTudo = botao(this, "BBVoltaTudo", "<<", "Retira todos os níveis");
    for (QToolButton* b : {m_vai, m_vaiTudo, m_volta, m_voltaTudo})
        setas->addWidget(b);
    setas->addStretch();
    layout->addLayout(setas);
    // Built after the arrows because the horizontal layout places its items in the order they are
    // added, which keeps the arrows between the two lists.
    m_gradeSelecionados =
        coluna(QStringLiteral("Selecionado(s):"), "DBGridSelecionados", MDSelecionados);

    ui::onClick(m_vai, this, &TFrameSelecaoNivelCursoPG::BBVaiClick);
    ui::onClick(m_vaiTudo, this, &TFrameSelecaoNivelCursoPG::BBVaiTudoClick);
    ui::onClick(m_volta, this, &TFrameSelecaoNivelCursoPG::BBVoltaClick);
    ui::onClick(m_voltaTudo, this, &TFrameSelecaoNivelCursoPG::BBVoltaTudoClick);
    connect(m_gradeDisponiveis, &QAbstractItemView::doubleClicked, this,
            ui::reporting([this] { BBVaiClick(); }));
    connect(m_gradeSelecionados, &QAbstractItemView::doubleClicked, this,
            ui::reporting([this] { BBVoltaClick(); }));
    // A key moves the current row, as the button would.
    ui::onKey(m_gradeDisponiveis, Qt::Key_Right, [this] {
        // Marks the current row first, since MoveSelecionados falls back to it only when nothing
        // is marked. Rows already marked move along with it. An empty list has no row to mark, and
        // the click below then does nothing.
        if (!MDDisponiveis.isEmpty())
            MDDisponiveis.setSelected(true);
        BBVaiClick();
    });
    ui::onKey(m_gradeSelecionados, Qt::Key_Left, [this] {
        if (!MDSelecionados.isEmpty())
            MDSelecionados.setSelected(true);
        BBVoltaClick();
    });
    // Needs the four buttons already created. Both lists are still empty here, so all of them
    // start disabled.
    AtualizaBotoes();
}

TFrameSelecaoNivelCursoPG::~TFrameSelecaoNivelCursoPG() = default;

// Replaces the whole list with the result of a query that must select the code first and the name
// second. Marks are dropped because they belonged to the rows replaced.
void TFrameSelecaoNivelCursoPG::Carrega(db::MemoryDataSet& lista, const QString& sql,
                                        const db::Params& params)
{
    const db::RowSet r = db::select(m_db, sql, params);
    std::vector<QVariantList> linhas;
    for (const QVariantList& linha : r.rows())
        linhas.push_back({linha.value(0).toLongLong(), linha.value(1)});
    lista.setRows(std::move(linhas));
    lista.clearSelection();
    lista.first();
}

void TFrameSelecaoNivelCursoPG::IniciaListas(const QSqlDatabase& database)
{
    m_db = database;
    m_codGrupo = 0;
    // With no rows read, GravaNiveis has nothing to compare or delete and inserts every chosen
    // level.
    m_lidos.reset();
    MDSelecionados.emptyDataSet();
    Carrega(MDDisponiveis,
            QStringLiteral("SELECT CodNivelCursoPG, NomeNivelCursoPG FROM NIVELCURSOPG "
                           "ORDER BY NomeNivelCursoPG"));
    AtualizaBotoes();
}

void TFrameSelecaoNivelCursoPG::CarregaGrupo(qlonglong codGrupo)
{
    m_codGrupo = codGrupo;
    // The chosen list is the group's levels as read, kept for the save to
    // compare.
    m_lidos = std::make_unique<db::QueryDataSet>(
        m_db, QStringLiteral("SELECT G.CodGrupoNivelCredenciado, G.CodNivelCursoPG, "
                             "N.NomeNivelCursoPG FROM GRUPONIVELCURSOPG G JOIN NIVELCURSOPG N ON "
                             "N.CodNivelCursoPG = G.CodNivelCursoPG WHERE "
                             "G.CodGrupoNivelCredenciado = :G ORDER BY N.NomeNivelCursoPG"));
    // No editable columns are given: a row of this table is just its pair of keys, so a level
    // enters or leaves the group by an insert or a delete.
    m_lidos->setUpdateObject(db::UpdateSql::forTable(db::Dialect::of(m_db), kTabelaNiveisDoGrupo,
                                                     {kCodGrupoDosNiveis, kCodNivel}, {}));
    m_lidos->setParam(QStringLiteral("G"), codGrupo);
    m_lidos->open();
    std::vector<QVariantList> escolhidos;
    for (m_lidos->first(); !m_lidos->eof(); m_lidos->next())
        escolhidos.push_back(
            {m_lidos->field(kCodNivel).asInteger(), m_lidos->field(kNomeNivel).value()});
    MDSelecionados.setRows(std::move(escolhidos));
    MDSelecionados.clearSelection();
    MDSelecionados.first();
    // The exact complement of the query above: a level already in the group is left out here, so
    // it does not show in both lists.
    Carrega(MDDisponiveis,
            QStringLiteral("SELECT N.CodNivelCursoPG, N.NomeNivelCursoPG FROM NIVELCURSOPG N "
                           "WHERE NOT EXISTS (SELECT 1 FROM GRUPONIVELCURSOPG G WHERE "
                           "G.CodGrupoNivelCredenciado = :G AND G.CodNivelCursoPG = "
                           "N.CodNivelCursoPG) ORDER BY N.NomeNivelCursoPG"),
            {{QStringLiteral("G"), codGrupo}});
    AtualizaBotoes();
}

// Reads by position, so the list's current row stays where the user left it.
QList<qlonglong> TFrameSelecaoNivelCursoPG::NiveisSelecionados()
{
    QList<qlonglong> niveis;
    const int coluna = MDSelecionados.fieldIndex(kCodNivel);
    for (int r = 0; r < MDSelecionados.recordCount(); ++r)
        niveis.append(MDSelecionados.valueAt(r, coluna).toLongLong());
    return niveis;
}

bool TFrameSelecaoNivelCursoPG::Consiste(qlonglong codGrupo, QString& mensagem)
{
    const QList<qlonglong> niveis = NiveisSelecionados();
    // Checked before the query is built, as an empty choice would also leave its IN list without
    // any item, which is not valid SQL.
    if (niveis.isEmpty()) {
        mensagem = QStringLiteral("Selecione Nível de Credenciamento");
        return false;
    }
    // Another group holds the same set when it has as many levels as chosen
    // and every chosen one among them. The group being saved is left out:
    // saved with its own levels it stays valid.
    db::Params p{{QStringLiteral("Proprio"), codGrupo}, {QStringLiteral("N"), niveis.size()}};
    QStringList marcas;
    // One named parameter per level: two levels give ":L0, :L1" in the text, with the codes
    // themselves bound.
    for (int i = 0; i < niveis.size(); ++i) {
        const QString nome = QStringLiteral("L%1").arg(i);
        marcas << QLatin1Char(':') + nome;
        p.insert(nome, niveis[i]);
    }
    // With levels 2 and 5 chosen, N is 2. A group of 2 and 5 counts 2 and sums 2, so it matches;
    // one of 2, 5 and 7 counts 3, and one of 2 and 7 sums only 1, so neither does.
    const db::RowSet outros =
        db::select(m_db,
                   QStringLiteral("SELECT G.CodGrupoNivelCredenciado FROM GRUPONIVELCURSOPG G "
                                  "WHERE G.CodGrupoNivelCredenciado <> :Proprio "
                                  "GROUP BY G.CodGrupoNivelCredenciado HAVING COUNT(*) = :N AND "
                                  "SUM(CASE WHEN G.CodNivelCursoPG IN (%1) THEN 1 ELSE 0 END) = :N")
                       .arg(marcas.join(QStringLiteral(", "))),
                   p);
    if (outros.size() > 0) {
        mensagem = QStringLiteral("Esse conjunto já pertence à outro grupo.");
        return false;
    }
    return true;
}

// Writes only what changed. If 1, 2 and 3 were read and 2, 3 and 4 are chosen, 1 is deleted, 4 is
// inserted, and the rows of 2 and 3 are left alone. When the group is not the one CarregaGrupo
// read, every chosen level is inserted.
void TFrameSelecaoNivelCursoPG::GravaNiveis(qlonglong codGrupo)
{
    const QList<qlonglong> escolhidos = NiveisSelecionados();
    QList<qlonglong> lidos;
    if (m_lidos && m_codGrupo == codGrupo) {
        // The levels read are held as read, and none was added since: a
        // level another desk removed is not brought back, one it added is
        // not dropped.
        m_lidos->requireRowsAsRead();
        // The check above covers only rows already read, so an added one shows up just in the
        // count: 3 read and 4 counted throws here, before any delete.
        const QString contagem = QStringLiteral(
            "SELECT COUNT(*) FROM GRUPONIVELCURSOPG WHERE CodGrupoNivelCredenciado = :G");
        if (db::selectValue(m_db, contagem, {{QStringLiteral("G"), codGrupo}}).toLongLong() !=
            m_lidos->recordCount())
            throw db::rowChangedByAnotherUser(db::UpdateKind::Modify, 0, contagem);
        for (m_lidos->first(); !m_lidos->eof(); m_lidos->next()) {
            const qlonglong nivel = m_lidos->field(kCodNivel).asInteger();
            // Recorded before the test below, so that levels that stay are known to the insert
            // step and are not inserted a second time.
            lidos.append(nivel);
            if (escolhidos.contains(nivel))
                continue;
            const db::RowAsRead lida =
                m_lidos->rowAsRead(kTabelaNiveisDoGrupo, {kCodGrupoDosNiveis, kCodNivel});
            db::execOneRow(m_db,
                           QStringLiteral("DELETE FROM GRUPONIVELCURSOPG WHERE ") + lida.asRead,
                           lida.params);
        }
    }
    QList<db::Params> linhas;
    for (qlonglong nivel : escolhidos)
        if (!lidos.contains(nivel))
            linhas.append({{QStringLiteral("G"), codGrupo}, {QStringLiteral("N"), nivel}});
    // A save that adds no level sends no insert at all.
    if (!linhas.isEmpty())
        db::execMany(m_db,
                     QStringLiteral("INSERT INTO GRUPONIVELCURSOPG (CodGrupoNivelCredenciado, "
                                    "CodNivelCursoPG) VALUES (:G, :N)"),
                     linhas);
    m_codGrupo = codGrupo;
    AtualizaBotoes();
}

// Both buttons of a direction follow the same test: the single arrow needs no marked row, because
// the current one moves when none is marked.
void TFrameSelecaoNivelCursoPG::AtualizaBotoes()
{
    const bool disponiveis = MDDisponiveis.isActive() && !MDDisponiveis.isEmpty();
    const bool selecionados = MDSelecionados.isActive() && !MDSelecionados.isEmpty();
    m_vai->setEnabled(disponiveis);
    m_vaiTudo->setEnabled(disponiveis);
    m_volta->setEnabled(selecionados);
    m_voltaTudo->setEnabled(selecionados);
}

// Moves the marked rows, or the current one when none is marked, from one list to the other.
// Nothing is written to the database, and the rows are not sorted again on arrival.
void TFrameSelecaoNivelCursoPG::MoveSelecionados(db::MemoryDataSet& de, db::MemoryDataSet& para)
{
    if (de.isEmpty())
        return;
    QList<int> linhas;
    for (int r = 0; r < de.recordCount(); ++r)
        if (de.isSelectedAt(r))
            linhas.append(r);
    // recNo counts from 1 and the row positions from 0: record 3 is position 2.
    if (linhas.isEmpty())
        linhas.append(de.recNo() - 1);
    // The values are copied out before either list changes, while the positions collected above
    // still point at the right rows.
    QList<QVariantList> movidas;
    for (int r : linhas)
        movidas.append({de.valueAt(r, 0), de.valueAt(r, 1)});
    for (const QVariantList& v : movidas)
        para.appendRecord(v);
    // From the last one back, so that the positions still hold.
    for (auto it = linhas.crbegin(); it != linhas.crend(); ++it) {
        // With positions 1 and 3 marked, record 4 goes first and then record 2. Going forward,
        // deleting position 1 would shift the other marked row to position 2, and the wrong one
        // would be deleted next.
        de.setRecNo(*it + 1);
        de.deleteRecord();
    }
    // Nothing stays marked: a click then picks only the row clicked.
    de.clearSelection();
    para.clearSelection();
    AtualizaBotoes();
}

void TFrameSelecaoNivelCursoPG::BBVaiClick()
{
    MoveSelecionados(MDDisponiveis, MDSelecionados);
}

// Marks every row and uses the common move; with an empty list the loop does not run and the move
// returns at once.
void TFrameSelecaoNivelCursoPG::BBVaiTudoClick()
{
    for (int r = 0; r < MDDisponiveis.recordCount(); ++r)
        MDDisponiveis.setSelectedAt(r, true);
    MoveSelecionados(MDDisponiveis, MDSelecionados);
}

void TFrameSelecaoNivelCursoPG::BBVoltaClick()
{
    MoveSelecionados(MDSelecionados, MDDisponiveis);
}

// Leaves the chosen list empty, a state Consiste refuses until a level is chosen again.
void TFrameSelecaoNivelCursoPG::BBVoltaTudoClick()
{
    for (int r = 0; r < MDSelecionados.recordCount(); ++r)
        MDSelecionados.setSelectedAt(r, true);
    MoveSelecionados(MDSelecionados, MDDisponiveis);
}

} // namespace credenciamento
