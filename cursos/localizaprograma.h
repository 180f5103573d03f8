#pragma once

#include "components/localiza/localizabd.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace cursos {

// The program chosen in the program search.
struct ProgramaEscolhido
{
    qlonglong CodPrograma = 0;
    qlonglong CodOrgao = 0;
    QString SiglaOrgao;
    QString NomeOrgao;
    // "Novo" was pressed: no program was chosen.
    bool Novo = false;
};

// The program window's search: only the units whose programs the user
// manages, unless every unit is the user's.
localiza::DefinicaoLocaliza DefinicaoLocalizaPrograma(bool escopoTotal);

// The program search of the registry actions ("Selecione Programa"): the
// programs with their unit's acronym and name, by name.
localiza::DefinicaoLocaliza DefinicaoLocalizaProgramaPG();

// Runs the program search for an application code: a user who does not see
// every unit is offered only the programs of the units where the code (or
// "gerencia") is among his rights, all of them loaded when the window opens.
// With comNovo the dialog offers "Novo". Empty when the search is cancelled.
std::optional<ProgramaEscolhido> LocalizaProgramaPG(const QSqlDatabase& database,
                                                    const QString& aplicacao, bool escopoTotal,
                                                    bool comNovo = false);

} // namespace cursos
