/*
 * Lists a person's active groups for this system and lets the user pick one when there are
 * several. The query functions and the dialog share one base SELECT and one parameter set, so they
 * agree on which groups count; they differ in order and, in one case, in an extra filter. The
 * dialog opens its query while being built, shows it in a grid, and copies the current row's code
 * to the caller's integer on OK or a double click. That integer must outlive the dialog.
 */
#include "frame/formescolhegrupo.h"

#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/product.h"
#include "ui_formescolhegrupo.h"

#include <QHeaderView>
#include <QPushButton>

namespace frame {

namespace {

// The person's active groups that hold an application of this system.
const QString kGruposBase =
    QStringLiteral("SELECT G.cd_grupo, G.ds_grupo FROM ADMINI.perfil_pessoa PP "
                   "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = PP.CodPessoa "
                   "JOIN ADMINI.grupo G ON G.cd_grupo = PP.cd_grupo "
                   "WHERE PP.CodPessoa = :CodPessoa AND G.in_ativo = 'S' AND ") +
    gruposDoSistema();

db::Params parametros(qlonglong codPessoa)
{
    // The base SELECT takes both names: CodPessoa in its own WHERE, Sistema through the condition
    // of gruposDoSistema that ends it.
    return {{QStringLiteral("CodPessoa"), codPessoa}, {QStringLiteral("Sistema"), codigoSistema()}};
}

} // namespace

QString gruposDoSistema()
{
    return QStringLiteral(
        "PP.cd_grupo IN (SELECT cd_grupo FROM ADMINI.grupo_aplicacao WHERE cd_sistema = :Sistema)");
}

QString codigoSistema()
{
    return QLatin1String(util::kSystemCode);
}

db::RowSet gruposAtivos(const QSqlDatabase& database, qlonglong codPessoa, bool ordered)
{
    return db::select(database,
                      kGruposBase + (ordered ? QStringLiteral(" ORDER BY G.ds_grupo")
                                             : QStringLiteral(" ORDER BY G.cd_grupo")),
                      parametros(codPessoa));
}

db::RowSet gruposAtivosEntre(const QSqlDatabase& database, qlonglong codPessoa,
                             const QList<int>& grupos)
{
    // One bound name is made per group, so two groups give "AND PP.cd_grupo IN (:Grupo0, :Grupo1)"
    // and the codes travel as values, not as SQL text.
    db::Params p = parametros(codPessoa);
    QStringList marcas;
    for (int i = 0; i < grupos.size(); ++i) {
        const QString nome = QStringLiteral("Grupo%1").arg(i);
        marcas.append(QLatin1Char(':') + nome);
        p.insert(nome, grupos[i]);
    }
    // An empty list would give "IN ()", which is not valid SQL; the false condition returns no
    // rows instead.
    const QString entre =
        marcas.isEmpty()
            ? QStringLiteral(" AND 1 = 0")
            : QStringLiteral(" AND PP.cd_grupo IN (%1)").arg(marcas.join(QStringLiteral(", ")));
    return db::select(database, kGruposBase + entre + QStringLiteral(" ORDER BY G.cd_grupo"), p);
}

TFormEscolheGrupo::TFormEscolheGrupo(const QSqlDatabase& database, qlonglong codPessoa, int* grupo,
                                     QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormEscolheGrupo>()), m_grupo(grupo)
{
    ui->setupUi(this);
    ui->DBGrid1->horizontalHeader()->setStretchLastSection(true);
    ui->DBGrid1->verticalHeader()->hide();

    // The person's groups, by description.
    m_query1 = std::make_unique<db::QueryDataSet>(
        database, kGruposBase + QStringLiteral(" ORDER BY G.ds_grupo"));
    const db::Params p = parametros(codPessoa);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        m_query1->setParam(it.key(), it.value());
    m_query1->open();
    // The code column is hidden but stays in the query, because copiaGrupo reads it from the
    // current row.
    m_query1->field(QStringLiteral("cd_grupo")).setVisible(false);
    m_query1->field(QStringLiteral("ds_grupo")).setDisplayLabel(QStringLiteral("Grupos"));
    m_dataSource1 = new ui::DataSource(m_query1.get(), this);
    m_dataSource1->setObjectName(QStringLiteral("DataSource1"));
    ui->DBGrid1->setDataSource(m_dataSource1);

    ui::onClick(ui->BitBtn1, this, &TFormEscolheGrupo::BitBtn1Click);
    connect(ui->DBGrid1, &QTableView::doubleClicked, this,
            ui::reporting([this] { DBGrid1DblClick(); }));
}

TFormEscolheGrupo::~TFormEscolheGrupo()
{
    // Done before the members go: the query is freed ahead of the QDialog base, which only then
    // would delete its child objects, among them the data source that points at the query.
    ui::detachChildren(*this);
}

void TFormEscolheGrupo::copiaGrupo()
{
    // With no row there is nothing to copy, so the caller's value stays as it was even though the
    // dialog is accepted.
    if (m_query1->isActive() && m_query1->recordCount() > 0)
        *m_grupo = int(m_query1->field(QStringLiteral("cd_grupo")).asInteger());
}

void TFormEscolheGrupo::BitBtn1Click()
{
    copiaGrupo();
    accept();
}

void TFormEscolheGrupo::DBGrid1DblClick()
{
    copiaGrupo();
    accept();
}

} // namespace frame
