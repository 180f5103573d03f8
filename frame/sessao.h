#pragma once

#include <QString>

namespace frame {

// Names of the program's two connections: the login's connection to ADMINI and
// the main connection every dataset and transaction of the program uses.
inline constexpr const char* kConexaoAdmini = "dbAdmini";
inline constexpr const char* kConexaoPrincipal = "DatabasePG2";

// The name of the server chosen at the last OK of the login (production or test).
QString& ServidorAtual();

// The version with a point before its fourth character, as the login shows it.
QString versaoComPonto();

} // namespace frame
