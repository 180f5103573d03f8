#pragma once

// The pick lists the student report windows share: programs, stricto-sensu
// courses and students, kept to the units of the user's rights unless he
// sees every unit (the window binds :Aplicacao).

#include "components/localiza/localizabd.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace relalunos {

// NomeOrgao and CodOrgao of the programs' units.
std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaProgramas(const QSqlDatabase& database,
                                                               QObject* dono, bool escopoTotal,
                                                               const char* tituloColuna);
// NomeCurso, NomeNivelCursoPG, CodCurso and CodOrgao of the courses
// (CURSOPG C), with a further condition.
std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaCursos(const QSqlDatabase& database,
                                                            QObject* dono, bool escopoTotal,
                                                            const QString& condicao = {});
// The students of stricto-sensu courses (ALUNOPG A, ADMINI.v_PESSOA P,
// CURSOPG C, CURSOQORVA CU, NIVELCURSOPG NCPG) with the further joins and
// condition: name, identity, admission, course and level, CodPessoa,
// CodCurso and CodOrgao. Listed once the user searches.
std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaAlunos(const QSqlDatabase& database,
                                                            QObject* dono, bool escopoTotal,
                                                            const QString& juncoes,
                                                            const QString& condicao);

// PeriodoLetivo ("year/order"), DenominacaoTipoPeriodo and
// CodPeriodoLetivo of the periods (PERIODOLETIVO PL, TIPOPERIODO TP) the
// further joins and condition leave, newest first.
std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaPeriodos(const QSqlDatabase& database,
                                                              QObject* dono, const QString& juncoes,
                                                              const QString& condicao);

} // namespace relalunos
