#pragma once

// The writes of an activity's prerequisite sets (PREREQPG), their groups
// (GRUPOPREREQPG) and components (COMPONENTEGRUPOPREREQPG). Each function is
// one save (db::save) and leaves nothing written when it throws. A set or
// component a window read is written again or removed only while it holds
// what was read: another desk's change or removal since is refused with
// db::DbError NoRowAffected.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace db {
class QueryDataSet;
}

namespace ensino {

// A set as a window read it: its start (0 none), its end (0 open) and its
// row as read (every column as stored, for the save to compare; none for no
// set).
struct ConjuntoPreReq
{
    int inicio = 0;
    int fim = 0;
    std::shared_ptr<db::QueryDataSet> lido;
};

// The activity's set that starts at inicio; none read (inicio 0) when there
// is no such set.
ConjuntoPreReq LeConjunto(const QSqlDatabase& database, qlonglong atividade, int inicio);

struct ComponentePreReq
{
    int grupo = 0;
    int componente = 0;      // number within its group; 0 not yet written
    qlonglong atividade = 0; // the required activity
    QString nome;
    QString sigla;
    // The rows read and this component's among them (1-based; 0 not read),
    // every column as stored, for a save to compare.
    std::shared_ptr<db::QueryDataSet> lidos;
    int linha = 0;
};

// The set's components by group, then number.
QList<ComponentePreReq> LeComponentes(const QSqlDatabase& database, qlonglong atividade,
                                      int inicio);
// Rewrites the set's groups and components, read as `lidos`, from the list:
// a group row for each group used, components numbered from 1 within each
// group in the list's order.
void GravaComponentes(const QSqlDatabase& database, qlonglong atividade, int inicio,
                      const QList<ComponentePreReq>& lidos,
                      const QList<ComponentePreReq>& componentes);
// Deletes one component as read, and its group when nothing is left in it.
void ExcluiComponente(const QSqlDatabase& database, qlonglong atividade, int inicio,
                      const ComponentePreReq& lido);
// A new set from inicio (fim 0 open): the latest set, as read (`ultimo`,
// none when inicio is 0), is closed at the period before inicio, which must
// be registered.
void NovoConjunto(const QSqlDatabase& database, qlonglong atividade, const ConjuntoPreReq& ultimo,
                  int inicio, int fim);
// Deletes the set read with its groups and components.
void ExcluiConjunto(const QSqlDatabase& database, qlonglong atividade,
                    const ConjuntoPreReq& conjunto);
// Moves the set read to new periods, its groups and components with it.
void MoveConjunto(const QSqlDatabase& database, qlonglong atividade, const ConjuntoPreReq& lido,
                  int inicio, int fim);

// The set as text: the components of a group joined by `interno`, the groups
// in parentheses joined by `externo` (a single group bare); a group number
// without components gives empty parentheses.
QString ExpressaoPreReq(const QSqlDatabase& database, qlonglong atividade, int inicio,
                        bool comSigla, const QString& interno, const QString& externo);

} // namespace ensino
