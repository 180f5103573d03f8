/*
 * Keeps the named groups of credentialing levels: lists the groups, shows the levels of the
 * current one and lets a person add, rename or delete a group. QueryGrupos is the edited dataset,
 * with cached updates; QueryNiveis only follows it as a detail, and the levels of a group being
 * written are chosen in the picker m_selecao. A save passes PassouConsistenciaAntesSalvamento,
 * takes a new key in beforePost, writes the group's row and then hands its code to the picker.
 * Reabre reads the groups again and returns to browsing after a save or an attempted delete.
 */
#include "credenciamento/formgruponivelcredenciado.h"

#include "credenciamento/frameselecaonivelcursopg.h"
#include "frame/controles.h"
#include "frame/dados.h"
#include "frame/verificaerro.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/binding.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/messages.h"
#include "platform/ui/titulodajanela.h"

#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <algorithm>

namespace credenciamento {

namespace {

const QString kTabela = QStringLiteral("GRUPONIVELCREDENCIADO");
const QString kCodGrupoNivel = QStringLiteral("CodGrupoNivelCredenciado");
const QString kNomeGrupoNivel = QStringLiteral("DenominacaoGrupoNivelCredencia");

// Carries a field's label and visibility into its definition. A hidden field is still read by the
// code and by the master-detail link; names take the String default, while the integer key states
// its type.
db::FieldDef campoRotulado(const QString& nome, const QString& rotulo, bool visivel,
                           db::FieldType tipo = db::FieldType::String)
{
    db::FieldDef f;
    f.name = nome;
    f.displayLabel = rotulo;
    f.visible = visivel;
    f.type = tipo;
    return f;
}

} // namespace

// The order matters: queries and their link first, then the sources, then the widgets. FormCreate
// runs last because AlteraEstadoForm reaches m_nome, m_selecao and both grids, which are unset
// pointers until this body creates them.
TFormGrupoNivelCredenciado::TFormGrupoNivelCredenciado(const frame::Contexto& contexto,
                                                       QWidget* parent)
    : TFormAncestral(contexto, parent), QueryGrupos(Conexao()), QueryNiveis(Conexao())
{
    setObjectName(QStringLiteral("FormGrupoNivelCredenciado"));
    setWindowTitle(QStringLiteral("Grupo de Níveis de Credenciamento"));
    // The sources are members as well as children: members are destroyed before the QObject base
    // deletes its children, and each leaves the parent's list as it goes, so none is deleted
    // twice.
    DSGrupos.setParent(this);
    DSGrupos.setObjectName(QStringLiteral("DSGrupos"));
    DSNiveis.setParent(this);
    DSNiveis.setObjectName(QStringLiteral("DSNiveis"));

    QueryGrupos.setSql(QStringLiteral("SELECT CodGrupoNivelCredenciado, "
                                      "DenominacaoGrupoNivelCredencia FROM GRUPONIVELCREDENCIADO "
                                      "ORDER BY DenominacaoGrupoNivelCredencia"));
    QueryGrupos.addField(
        campoRotulado(kCodGrupoNivel, kCodGrupoNivel, false, db::FieldType::Integer));
    db::FieldDef nome =
        campoRotulado(kNomeGrupoNivel, QStringLiteral("Grupo de Nível de Credenciamento"), true);
    nome.caption = QStringLiteral("Nome do Grupo");
    nome.size = 72;
    QueryGrupos.addField(nome);
    QueryGrupos.setKeyFields(kCodGrupoNivel);
    // Changes wait in memory until applyUpdates, which is what lets Exclusao take back a refused
    // delete with cancelUpdates.
    QueryGrupos.setCachedUpdates(true);
    // A change writes the name; a delete takes the group's levels with it (a
    // request naming the group refuses both). Each compares the group's row
    // as read.
    const db::Dialect dialeto = db::Dialect::of(Conexao());
    QueryGrupos.setUpdateObject(
        db::UpdateSql::forTable(dialeto, kTabela, {kCodGrupoNivel}, {kNomeGrupoNivel})
            .writes(db::UpdateKind::Modify, {kNomeGrupoNivel})
            .before(db::UpdateKind::Delete,
                    {QStringLiteral("DELETE FROM GRUPONIVELCURSOPG WHERE ") +
                     db::keyAsRead(dialeto,
                                   {{kCodGrupoNivel, kCodGrupoNivel, db::FieldType::Integer}})}));
    // The key is read inside the save, just before the row is written.
    QueryGrupos.events().beforePost = [this](db::DataSet& q) {
        // Only a new row takes a key: with 12 as the highest code it gets 13, while a renamed
        // group keeps its own.
        if (q.state() == db::DataSetState::Insert)
            q.field(kCodGrupoNivel)
                .setValue(frame::MaxCodigo(Conexao(), kCodGrupoNivel, kTabela) + 1);
    };
    QueryNiveis.setSql(
        QStringLiteral("SELECT N.NomeNivelCursoPG, G.CodGrupoNivelCredenciado FROM NIVELCURSOPG N "
                       "JOIN GRUPONIVELCURSOPG G ON G.CodNivelCursoPG = N.CodNivelCursoPG "
                       "WHERE G.CodGrupoNivelCredenciado = :CodGrupoNivelCredenciado ORDER BY "
                       "N.NomeNivelCursoPG"));
    QueryNiveis.addField(campoRotulado(QStringLiteral("NomeNivelCursoPG"),
                                       QStringLiteral("Nível de Credenciamento"), true));
    QueryNiveis.addField(
        campoRotulado(kCodGrupoNivel, kCodGrupoNivel, false, db::FieldType::Integer));
    // The link field has the same name as the query's parameter, so moving to another group puts
    // that group's code in :CodGrupoNivelCredenciado and lists its levels.
    QueryNiveis.setMasterSource(&QueryGrupos, {kCodGrupoNivel});
    DSGrupos.setDataSet(&QueryGrupos);
    DSNiveis.setDataSet(&QueryNiveis);
    DSNiveis.setAutoEdit(false);

    auto* layout = new QVBoxLayout(this);
    auto* rotulo = new QLabel(QStringLiteral("&Nome do Grupo:"), this);
    rotulo->setObjectName(QStringLiteral("LabelNome"));
    layout->addWidget(rotulo);
    m_nome = new ui::DBEdit(this);
    m_nome->setObjectName(QStringLiteral("DBEditNome"));
    // The text is the object name given to DSGrupos above, and the two must stay equal. Both
    // properties are set before bindControls runs.
    m_nome->setProperty("dataSource", QStringLiteral("DSGrupos"));
    m_nome->setProperty("dataField", kNomeGrupoNivel);
    rotulo->setBuddy(m_nome);
    layout->addWidget(m_nome);
    m_gradeNiveis = new ui::DBGrid(this);
    m_gradeNiveis->setObjectName(QStringLiteral("DBGridNiveis"));
    m_gradeNiveis->setDataSource(&DSNiveis);
    m_gradeNiveis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gradeNiveis->setMinimumRows(3);
    layout->addWidget(m_gradeNiveis);
    m_selecao = new TFrameSelecaoNivelCursoPG(this);
    layout->addWidget(m_selecao, 1);
    m_gradeGrupos = new ui::DBGrid(this);
    m_gradeGrupos->setObjectName(QStringLiteral("DBGridGrupos"));
    m_gradeGrupos->setDataSource(&DSGrupos);
    m_gradeGrupos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gradeGrupos->setMinimumRows(6);
    layout->addWidget(m_gradeGrupos, 1);
    // Headings start at their column's left edge, as in the reference tables:
    // centred over a name's wide column they would be cut at the grid's edge.
    for (ui::DBGrid* grade : {m_gradeNiveis, m_gradeGrupos})
        grade->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui::bindControls(*this);
    FormCreate();
}

TFormGrupoNivelCredenciado::~TFormGrupoNivelCredenciado() = default;

// QueryGrupos opens first because QueryNiveis takes its parameter from the current group.
void TFormGrupoNivelCredenciado::FormCreate()
{
    QueryGrupos.open();
    QueryNiveis.open();
    SetDataSetAtivo(&QueryGrupos);
    SetIDENTIFICACAO(QStringLiteral("pg0066"));
    AlteraEstadoForm(EstadoForm::Navegando);
}

// Widens the window once. The flag is set only after the cast finds a subwindow, so a showing
// outside one leaves the widening for later, and later showings keep the width the person chose.
void TFormGrupoNivelCredenciado::showEvent(QShowEvent* event)
{
    TFormAncestral::showEvent(event);
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || m_dimensionada)
        return;
    m_dimensionada = true;
    // Its fields alone would open the window narrower than its title: the
    // window opens as wide as its title bar needs to draw it whole, as far
    // as the main window's area goes.
    const QMdiArea* area = sub->mdiArea();
    // The limit is what remains of the area from the window's left edge: an area 1000 wide with
    // the window at x 200 allows 800. Without an area the present width is the limit. Only a
    // larger result resizes, so the window never shrinks here.
    const int largura = ui::LarguraParaOTituloInteiro(
        *sub, area ? area->viewport()->width() - sub->x() : sub->width());
    if (largura > sub->width())
        sub->resize(largura, sub->height());
}

// Coming back to the window must not present an edit in progress as browsing, so the form's state
// is taken from the dataset's own.
void TFormGrupoNivelCredenciado::FormActivate()
{
    SetDataSetAtivo(&QueryGrupos);
    Escreve_na_TitleBar(QStringLiteral(" - ") + windowTitle());
    AlteraEstadoForm(QueryGrupos.state() == db::DataSetState::Insert ? EstadoForm::Inclusao
                     : QueryGrupos.state() == db::DataSetState::Edit ? EstadoForm::Edicao
                                                                     : EstadoForm::Navegando);
}

// While a group is written the name opens, the picker shows and both grids are disabled, so the
// current group can't be changed from them in the middle of the edit.
void TFormGrupoNivelCredenciado::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    m_nome->setReadOnly(navegando);
    m_selecao->setVisible(!navegando);
    m_gradeNiveis->setEnabled(navegando);
    m_gradeGrupos->setEnabled(navegando);
}

// Ignored during an edit, so the picker's lists are not started over and the choices already made
// are kept.
void TFormGrupoNivelCredenciado::Inclusao()
{
    if (emEdicao(&QueryGrupos))
        return;
    TFormAncestral::Inclusao();
    m_selecao->IniciaListas(Conexao());
    frame::FocaControle(this, m_nome);
}

// The picker's lists are started first and only then loaded for the current group's code.
void TFormGrupoNivelCredenciado::Alteracao()
{
    TFormAncestral::Alteracao();
    m_selecao->IniciaListas(Conexao());
    m_selecao->CarregaGrupo(QueryGrupos.field(kCodGrupoNivel).asInteger());
    frame::FocaControle(this, m_nome);
}

// Runs before the post, so a new group has no code yet and stands as 0 in both the name search and
// the picker's check. An existing group is left out of the search by its own code: group 5 keeping
// its name is compared only with groups other than 5. On refusal, mensagem holds the reason.
bool TFormGrupoNivelCredenciado::PassouConsistenciaAntesSalvamento(QWidget*& controle,
                                                                   QString& mensagem)
{
    const QString nome = QueryGrupos.field(kNomeGrupoNivel).asString();
    const qlonglong proprio = QueryGrupos.state() == db::DataSetState::Insert
                                  ? 0
                                  : QueryGrupos.field(kCodGrupoNivel).asInteger();
    const QVariant outro = db::selectValue(
        Conexao(),
        QStringLiteral("SELECT CodGrupoNivelCredenciado FROM GRUPONIVELCREDENCIADO WHERE "
                       "DenominacaoGrupoNivelCredencia = :N AND CodGrupoNivelCredenciado <> :C"),
        {{QStringLiteral("N"), nome}, {QStringLiteral("C"), proprio}});
    if (outro.isValid()) {
        controle = m_nome;
        mensagem = QStringLiteral("Já existe um grupo com esse nome");
        return false;
    }
    // A name made only of spaces counts as empty.
    if (nome.trimmed().isEmpty()) {
        controle = m_nome;
        mensagem = QStringLiteral("Insira Nome do Grupo");
        return false;
    }
    // The levels are checked last; a refusal here fills the message but leaves controle as it
    // came.
    return m_selecao->Consiste(proprio, mensagem);
}

// The levels go after the group's row because they are stored under its code, which a new group
// receives only in beforePost.
void TFormGrupoNivelCredenciado::AfterDataSetAtivoApplyUpdates(QObject*, int tipo)
{
    if (tipo == 0)
        m_selecao->GravaNiveis(QueryGrupos.field(kCodGrupoNivel).asInteger());
}

// The saved group is found again by code, since a new name may have moved it in the alphabetical
// list.
void TFormGrupoNivelCredenciado::ProcedimentosAposSalvamento(bool)
{
    Reabre(QueryGrupos.field(kCodGrupoNivel).value());
}

// An invalid or null code skips the search and leaves the query where opening put it.
void TFormGrupoNivelCredenciado::Reabre(const QVariant& codigo)
{
    QueryGrupos.close();
    QueryGrupos.open();
    if (codigo.isValid() && !codigo.isNull())
        QueryGrupos.locate(kCodGrupoNivel, codigo);
    AlteraEstadoForm(EstadoForm::Navegando);
}

// Deletes the current group after a question whose default is No; does nothing without a row or
// during an edit. The row leaves the cache first, applyUpdates then deletes the levels and the
// group, and commitUpdates drops the pending change only once that has succeeded. A failure
// cancels the pending delete instead.
void TFormGrupoNivelCredenciado::Exclusao()
{
    if (!QueryGrupos.isActive() || QueryGrupos.isEmpty() || emEdicao(&QueryGrupos))
        return;
    if (ui::msg().show(ui::MessageKind::Question, QStringLiteral("Confirma Exclusão?"),
                       QMessageBox::Yes | QMessageBox::No, {}, QMessageBox::No) != QMessageBox::Yes)
        return;
    bool excluiu = false;
    bool outraMesa = false;
    QString motivo;
    // A refused delete leaves the chosen group current.
    const QVariant escolhido = QueryGrupos.field(kCodGrupoNivel).value();
    try {
        QueryGrupos.deleteRecord();
        frame::SalvaPeloAto(Conexao(), db::UpdateKind::Delete,
                            [this] { QueryGrupos.applyUpdates(); });
        QueryGrupos.commitUpdates();
        excluiu = true;
    } catch (const db::DbError& e) {
        QueryGrupos.cancelUpdates();
        // Another desk's change is told as such, after the refusal.
        outraMesa = e.kind() == db::DbError::Kind::NoRowAffected;
        motivo = e.text();
    } catch (const std::exception&) {
        QueryGrupos.cancelUpdates();
    }
    // After a delete there is no code to return to; after a refusal the former group is sought.
    // The list is read again before the warnings, so they appear over its stored state.
    Reabre(excluiu ? QVariant() : escolhido);
    if (!excluiu)
        ui::msg().warning(QStringLiteral("Não foi possivel realizar a exclusão!"));
    if (outraMesa)
        ui::msg().warning(motivo);
}

} // namespace credenciamento
