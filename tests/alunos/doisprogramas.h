#pragma once

// Two programs for the tests of students who move between them: unit 10
// (program 1, course 100 "Música") and unit 20 (program 2, course 200
// "Artes"), both under the university (unit 1), both master's courses; and
// the persons given, found by their names.

#include "tests/support/construtores.h"

#include <QSqlDatabase>
#include <initializer_list>
#include <utility>

namespace testsupport {

inline void insereDoisProgramas(const QSqlDatabase& db,
                                std::initializer_list<std::pair<int, const char*>> pessoas)
{
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    insere(db, Unidade{.codigo = 1, .nome = u("Universidade")});
    insere(db,
           Unidade{.codigo = 10, .nome = u("Unidade A"), .superior = 1, .nomeDeConsulta = true});
    insere(db, Unidade{.codigo = 20, .nome = u("Unidade B"), .superior = 1});
    insere(db, Programa{.codigo = 1, .orgao = 10});
    insere(db, Programa{.codigo = 2, .orgao = 20});
    db::exec(db, u("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                   "AmbitoNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', 'S')"));
    insere(db, Curso{.codigo = 100, .nome = u("Música"), .programa = 1, .nivel = 2, .orgao = 10});
    insere(db, Curso{.codigo = 200, .nome = u("Artes"), .programa = 2, .nivel = 2, .orgao = 20});
    for (const auto& [codigo, nome] : pessoas)
        insere(db, Pessoa{.codigo = codigo, .nome = u(nome)});
    db::exec(db, u("UPDATE ADMINI.PESSOA SET NomeConsulta = NomePessoa"));
}

} // namespace testsupport
