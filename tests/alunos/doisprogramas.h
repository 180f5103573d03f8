#pragma once

// Two programs for the tests of students who move between them: unit 10
// (program 1, course 100 "Música") and unit 20 (program 2, course 200
// "Artes"), both under the university (unit 1), both master's courses; and
// the persons given, found by their names.

#include "platform/util/utf8.h"
#include "tests/support/construtores.h"

#include <QSqlDatabase>
#include <initializer_list>
#include <utility>

namespace testsupport {

inline void insereDoisProgramas(const QSqlDatabase& db,
                                std::initializer_list<std::pair<int, const char*>> pessoas)
{
    using util::u8;
    insere(db, Unidade{.codigo = 1, .nome = u8("Universidade")});
    insere(db,
           Unidade{.codigo = 10, .nome = u8("Unidade A"), .superior = 1, .nomeDeConsulta = true});
    insere(db, Unidade{.codigo = 20, .nome = u8("Unidade B"), .superior = 1});
    insere(db, Programa{.codigo = 1, .orgao = 10});
    insere(db, Programa{.codigo = 2, .orgao = 20});
    db::exec(db, u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                    "AmbitoNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', 'S')"));
    insere(db, Curso{.codigo = 100, .nome = u8("Música"), .programa = 1, .nivel = 2, .orgao = 10});
    insere(db, Curso{.codigo = 200, .nome = u8("Artes"), .programa = 2, .nivel = 2, .orgao = 20});
    for (const auto& [codigo, nome] : pessoas)
        insere(db, Pessoa{.codigo = codigo, .nome = u8(nome)});
    db::exec(db, u8("UPDATE ADMINI.PESSOA SET NomeConsulta = NomePessoa"));
}

} // namespace testsupport
