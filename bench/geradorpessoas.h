#pragma once

#include <QSqlDatabase>

namespace bench {

// Fills ADMINI.PESSOA with `count` generated persons (fixed seed: the same
// names every run) and analyses the table. With documents, each person also
// gets a CPF, a registration number, a birth date and a mother's name.
void geraPessoas(const QSqlDatabase& c, int count, bool documentos = false);

} // namespace bench
