#pragma once

// The searches of the grade windows: a program, an academic period and a
// class of the program's stricto sensu activities.

#include "components/localiza/camposconsulta.h"
#include "components/localiza/localizabd.h"

#include <QSqlDatabase>
#include <memory>

namespace ensino {

// The programs (NomeOrgao, CodPrograma, SiglaOrgao, CodOrgao, NomeConsulta)
// by name; joined with the rights table unless escopoTotal, the application's
// code bound as :Aplicacao.
QStringList SqlProgramasConceitos(bool escopoTotal);

// The programs; a user without full scope sees only those the rights table
// gives under the application (or "gerencia").
std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaProgramaConceitos(const QSqlDatabase& database,
                                                                       QObject* dono,
                                                                       bool escopoTotal,
                                                                       const QString& aplicacao);

// The classes of the program (:CodOrgao) offered in the period (:Periodo),
// with the version's name and code valid then; restricted by the rights
// table (the code bound as :Aplicacao) unless aplicacao is empty; by code or
// by name.
std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaTurmaConceitos(const QSqlDatabase& database,
                                                                    QObject* dono,
                                                                    const QString& aplicacao,
                                                                    bool porSigla);

// The periods in which the program's (:CodOrgao) stricto sensu activities
// have classes, newest first.
std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaPeriodoTurmas(const QSqlDatabase& database,
                                                                   QObject* dono);

// The period's text ("2024/1") as a select item named PeriodoLetivo of the
// periods PL, and the search column that shows and finds it.
QString ColunaPeriodoLetivo();
localiza::Campo CampoPeriodoLetivo();

} // namespace ensino
