#pragma once

#include <QSqlDatabase>

namespace bench {

// Fills ADMINI.PESSOA with `count` generated persons (fixed seed: the same
// names every run) and analyses the table. With documents, each person also
// gets a CPF, a registration number, a birth date and a mother's name.
void geraPessoas(const QSqlDatabase& c, int count, bool documentos = false);

// The university (unit 1), the master's level 1 and the regular student kind,
// and units 100.. under it, each with its program and a master's course
// 1000.., inside the caller's transaction.
void geraUnidadesComMestrado(const QSqlDatabase& c, int unidades);

} // namespace bench
