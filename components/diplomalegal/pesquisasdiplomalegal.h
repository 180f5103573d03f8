#pragma once

#include "components/localiza/localizabd.h"

#include <QStringList>

namespace diplomalegal {

// The Chamber's issuing unit and the kind of its opinions.
inline constexpr qlonglong kCamara = 1340;
inline constexpr qlonglong kTipoParecer = 14;

// The search dialogs of the instrument window.
localiza::DefinicaoLocaliza DefinicaoLocalizaOrgaoEmissor();
localiza::DefinicaoLocaliza DefinicaoLocalizaDiploma();
localiza::DefinicaoLocaliza DefinicaoLocalizaMascara(bool carregarAoAbrir);

// The instruments of a kind: all of them, or with system 5 those issued by
// the committees of the scope organ's program and those the scope organ
// issued itself; the chamber's users see only the chamber's.
QStringList SQLPesquisaDiploma(qlonglong tipo, qlonglong TipoSistemaQorva, qlonglong CodOrgaoEscopo,
                               qlonglong Default_OrgaoEmissor);
// The issuing organs offered for a kind: the organs of type 9 for the
// chamber's opinions, else the programs' committees.
QStringList SQLPesquisaOrgao(qlonglong tipo);

} // namespace diplomalegal
