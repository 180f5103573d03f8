#pragma once

// The advising fields the statistics frame groups on, and the base
// statement they extend.

#include <QSqlDatabase>
#include <QString>

namespace reldocentes {

class TFrameTiposEstat;

inline constexpr const char* kAplicacaoEstatOrientacao = "pg0097";

// Registers the five advising fields. Without full scope each field keeps
// to the credentialings of the units the user manages for the window's code
// (or "gerencia").
void RegistraCamposOrientacao(TFrameTiposEstat& frame, bool escopoTotal,
                              const QSqlDatabase& database);

// The advisings counted, joined to their credentialing (C).
QString SqlBasicoOrientacao();
QString FromBasicoOrientacao();
QString WhereBasicoOrientacao();

} // namespace reldocentes
