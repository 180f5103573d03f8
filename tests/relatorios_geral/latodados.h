#pragma once

// The lato-sensu courses the lato report tests share: Regência Coral (300)
// of the music school (10), Tradução Literária (310) of the letters faculty
// (30), both of level 5, and the registration kind 30 that ends a course.

#include "platform/util/utf8.h"
#include "tests/support/construtores.h"

namespace latotest {

inline void insereCursos(const QSqlDatabase& db)
{
    using testsupport::insere;
    using util::u8;
    insere(db, testsupport::Unidade{
                   .codigo = 10, .nome = u8("Escola de Música"), .sigla = QStringLiteral("EMU")});
    insere(db, testsupport::Unidade{.codigo = 30,
                                    .nome = u8("Faculdade de Letras"),
                                    .sigla = QStringLiteral("FLE")});
    db::exec(db, u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                    "AmbitoNivelCursoPG) VALUES (5, 'Aperfeiçoamento', 'L')"));
    db::exec(db, u8("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
                    "SitAluDecorrenteRegistro) VALUES (30, 'Término da Turma', 'DESLIGADO')"));
    insere(db, testsupport::Curso{
                   .codigo = 300, .nome = u8("Regência Coral"), .nivel = 5, .orgao = 10});
    insere(db, testsupport::Curso{
                   .codigo = 310, .nome = u8("Tradução Literária"), .nivel = 5, .orgao = 30});
}

} // namespace latotest
