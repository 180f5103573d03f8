#pragma once

#include "platform/db/rowset.h"

#include <QDialog>
#include <QList>
#include <QSqlDatabase>
#include <memory>

namespace db {
class QueryDataSet;
}
namespace ui {
class DataSource;
}
namespace Ui {
class TFormEscolheGrupo;
}

namespace frame {

// The user's choice among several groups: "Escolha de Perfil".
class TFormEscolheGrupo : public QDialog
{
    Q_OBJECT

public:
    // Lists the person's active groups of this system; grupo is the login's
    // GrupoEscolhido, changed only by a choice.
    TFormEscolheGrupo(const QSqlDatabase& database, qlonglong codPessoa, int* grupo,
                      QWidget* parent = nullptr);
    ~TFormEscolheGrupo() override;

public slots:
    void BitBtn1Click();
    void DBGrid1DblClick();

private:
    void copiaGrupo();

    std::unique_ptr<Ui::TFormEscolheGrupo> ui;
    std::unique_ptr<db::QueryDataSet> m_query1;
    ui::DataSource* m_dataSource1;
    int* m_grupo;
};

// The condition on PP.cd_grupo (perfil_pessoa PP) that keeps the groups holding
// an application of this system; binds :Sistema.
QString gruposDoSistema();
// The value of :Sistema.
QString codigoSistema();

// The person's active groups of this system, by description when ordered is
// true, else by code.
db::RowSet gruposAtivos(const QSqlDatabase& database, qlonglong codPessoa, bool ordered);
// The person's active groups among the given ones, by code.
db::RowSet gruposAtivosEntre(const QSqlDatabase& database, qlonglong codPessoa,
                             const QList<int>& grupos);

} // namespace frame
