#pragma once

#include "components/localiza/localizabd.h"
#include "platform/db/sql.h"

namespace cursos {

// The academic-period search of the curriculum windows: "Periodo Letivo"
// (year/order), "Periodicidade" and the hidden code, latest first.
localiza::DefinicaoLocaliza DefinicaoLocalizaPeriodoLetivo();

// Runs the period search; on a choice gives its code and year/order text.
// The search's use ends in every case.
bool EscolhePeriodoLetivo(localiza::TLocalizaBDDialog& dialogo, qlonglong& codigo, QString& texto);

// The curriculum search: name, hidden code and course.
localiza::DefinicaoLocaliza DefinicaoLocalizaCurriculo();

} // namespace cursos
