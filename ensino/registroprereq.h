#pragma once

// The writes of an activity's prerequisite sets (PREREQPG), their groups
// (GRUPOPREREQPG) and components (COMPONENTEGRUPOPREREQPG). Each function is
// one save (db::save) and leaves nothing written when it throws.

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace ensino {

struct ComponentePreReq
{
    int grupo = 0;
    int componente = 0;      // number within its group; 0 not yet written
    qlonglong atividade = 0; // the required activity
    QString nome;
    QString sigla;
};

// The set's components by group, then number.
QList<ComponentePreReq> LeComponentes(const QSqlDatabase& database, qlonglong atividade,
                                      int inicio);
// Rewrites the set's groups and components from the list: a group row for
// each group used, components numbered from 1 within each group in the
// list's order.
void GravaComponentes(const QSqlDatabase& database, qlonglong atividade, int inicio,
                      const QList<ComponentePreReq>& componentes);
// Deletes one component, and its group when nothing is left in it.
void ExcluiComponente(const QSqlDatabase& database, qlonglong atividade, int inicio, int grupo,
                      int componente);
// A new set from inicio (fim 0 open): the latest set is closed at the period
// before inicio, which must be registered.
void NovoConjunto(const QSqlDatabase& database, qlonglong atividade, int inicio, int fim);
// Deletes the set with its groups and components.
void ExcluiConjunto(const QSqlDatabase& database, qlonglong atividade, int inicio);
// Moves the set to new periods, its groups and components with it.
void MoveConjunto(const QSqlDatabase& database, qlonglong atividade, int inicioAnterior, int inicio,
                  int fim);

// The set as text: the components of a group joined by `interno`, the groups
// in parentheses joined by `externo` (a single group bare); a group number
// without components gives empty parentheses.
QString ExpressaoPreReq(const QSqlDatabase& database, qlonglong atividade, int inicio,
                        bool comSigla, const QString& interno, const QString& externo);

} // namespace ensino
