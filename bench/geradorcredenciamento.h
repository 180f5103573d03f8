#pragma once

// The credentialing data the credentialing benchmarks share, on persons
// 1..kPessoas already generated (bench/geradorpessoas.h): 60 programs with a
// master's and a doctorate, 300,000 course links, and 40,000 requests with
// their history rows.
#include "bench/tamanho.h"

#include <QSqlDatabase>

namespace bench::credenciamentos {

inline const int kPessoas = bench::tamanho(200000, 3000);
inline const int kPedidos = bench::tamanho(40000, 1200);
constexpr int kProgramas = 60; // units 100 .. 159, request i of unit 100 + i % 60

// The courses, course links, credentialing codes, external persons and
// requests, inside the caller's transaction.
void gera(const QSqlDatabase& c);

} // namespace bench::credenciamentos
