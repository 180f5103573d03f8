#pragma once

#include <QString>

namespace frame {

// The program's built-in version: "003090", compared as 3090.
inline constexpr const char* kVersao = "003090";
inline constexpr int kVersaoNumero = 3090;
inline constexpr const char* kTituloAplicacao = "Sistema Trelmo";

// Names of the program's two connections: the login's connection to ADMINI and
// the main connection every dataset and transaction of the program uses.
inline constexpr const char* kConexaoAdmini = "dbAdmini";
inline constexpr const char* kConexaoPrincipal = "DatabasePG2";

// The name of the server chosen at the last OK of the login (production or test).
QString& ServidorAtual();

// "Versão 003.090": the version with a point before its fourth character.
QString versaoComPonto();

} // namespace frame
