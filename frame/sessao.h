#pragma once

#include <QString>

namespace frame {

// Names of the program's two connections: the login's connection to ADMINI and
// the main connection every dataset and transaction of the program uses.
inline constexpr const char* kConexaoAdmini = "dbAdmini";
inline constexpr const char* kConexaoPrincipal = "DatabasePG2";

// The name of the server chosen at the last OK of the login (production or test).
QString& ServidorAtual();

// A version as the security tables keep it, six digits without separator
// ("003090"): its number, or -1 for any other text.
int numeroDaVersao(const QString& texto);

// A six-digit version with a point before its fourth character, as the
// windows show it: "003.090". Without an argument, the running program's.
QString versaoComPonto(const QString& versao);
QString versaoComPonto();

} // namespace frame
