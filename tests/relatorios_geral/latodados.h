#pragma once

// The lato-sensu courses the lato report tests share: Regência Coral (300)
// of the music school (10), Tradução Literária (310) of the letters faculty
// (30), both of level 5, and the registration kind 30 that ends a course.

#include "tests/support/construtores.h"

namespace latotest {

inline void insereCursos(const QSqlDatabase& db)
{
    using testsupport::insere;
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    insere(db, testsupport::Unidade{
                   .codigo = 10, .nome = u("Escola de Música"), .sigla = QStringLiteral("EMU")});
    insere(db, testsupport::Unidade{
                   .codigo = 30, .nome = u("Faculdade de Letras"), .sigla = QStringLiteral("FLE")});
    db::exec(db, u("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                   "AmbitoNivelCursoPG) VALUES (5, 'Aperfeiçoamento', 'L')"));
    db::exec(db, u("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
                   "SitAluDecorrenteRegistro) VALUES (30, 'Término da Turma', 'DESLIGADO')"));
    insere(db,
           testsupport::Curso{.codigo = 300, .nome = u("Regência Coral"), .nivel = 5, .orgao = 10});
    insere(db, testsupport::Curso{
                   .codigo = 310, .nome = u("Tradução Literária"), .nivel = 5, .orgao = 30});
}

} // namespace latotest
