/*
 * Fills a test database with knowledge areas, three programs, and credentialings whose dates sit
 * on both sides of the limits the professor reports filter by. Lookup rows go in first, then
 * people, and last the credentialings that join person, program, link type and scope through the
 * shared credencia helper. The codes are fixed, so it is meant to run once on a database without
 * them.
 */
#pragma once

// Credentialings of three programs (today 05/03/2024). Física (200, area
// Física under Ciências Exatas e da Terra): Prof. Alves permanent twice, in
// the scopes Disciplinas and Orientação Plena; Dra. Externa, external,
// collaborator; Prof. Brito visiting from 10/02/2006; Prof. Costa
// permanent, ended 10/05/2023. Química (300, under the same major area):
// Prof. Brito collaborator from 31/07/2006. Biologia (600, Biologia Geral
// under Ciências Biológicas): Prof. Dias permanent from 01/08/2006.

#include "platform/util/utf8.h"
#include "tests/relatorios_docentes/credenciados.h"

namespace professorestest {

inline void insereDados(const QSqlDatabase& db)
{
    using credenciadostest::credencia;
    using credenciadostest::dia;
    using util::u8;
    // A major area names itself as its CodGrandeArea and a level 2 area names its parent, so one
    // lookup through that column reaches the major area from either level: 10500000 leads to
    // 10000000.
    for (const auto& [codigo, nome, nivel, grande] :
         {std::tuple{"10000000", "Ciências Exatas e da Terra", "1", "10000000"},
          std::tuple{"10500000", "Física", "2", "10000000"},
          std::tuple{"10600000", "Química", "2", "10000000"},
          std::tuple{"20000000", "Ciências Biológicas", "1", "20000000"},
          std::tuple{"20100000", "Biologia Geral", "2", "20000000"}})
        db::exec(db,
                 QStringLiteral("INSERT INTO AREACONHECIMENTO (CodAreaConhecimento, "
                                "NomeAreaConhecimento, NivelHierarquico, CodGrandeArea) VALUES "
                                "(:C, :N, :H, :G)"),
                 {{QStringLiteral("C"), QLatin1String(codigo)},
                  {QStringLiteral("N"), u8(nome)},
                  {QStringLiteral("H"), QLatin1String(nivel)},
                  {QStringLiteral("G"), QLatin1String(grande)}});
    for (const auto& [orgao, nome, area] :
         {std::tuple{200, "Programa de Pós-Graduação em Física", "10500000"},
          std::tuple{300, "Programa de Pós-Graduação em Química", "10600000"},
          std::tuple{600, "Programa de Pós-Graduação em Biologia", "20100000"}}) {
        testsupport::insere(db, testsupport::Unidade{.codigo = orgao, .nome = u8(nome)});
        // The program code comes from the unit, 200 giving 2 and 600 giving 6. Units added here
        // need different hundreds, or two programs would share a code.
        testsupport::insere(db, testsupport::Programa{orgao / 100, orgao});
        // The area is set in a second step, found by unit, because the builder call above passes
        // just the program code and the unit.
        db::exec(db,
                 QStringLiteral("UPDATE PROGRAMAPG SET CodAreaConhecimento = :A WHERE CodOrgao = "
                                ":O"),
                 {{QStringLiteral("A"), QLatin1String(area)}, {QStringLiteral("O"), orgao}});
    }
    for (const auto& [codigo, nome] :
         {std::pair{1, "Permanente"}, std::pair{4, "Colaborador"}, std::pair{5, "Visitante"}})
        db::exec(db,
                 QStringLiteral("INSERT INTO TIPOVINCULOCREDENCIADO (CodTipoVinculoCredenciado, "
                                "DenominacaoVinculoCredenciado) VALUES (:C, :N)"),
                 {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
    for (const auto& [codigo, nome] :
         {std::pair{1, "Disciplinas"}, std::pair{2, "Orientação Plena"}})
        db::exec(db,
                 QStringLiteral("INSERT INTO ESCOPOCREDENCIAMENTO (CodEscopoCredenc, "
                                "DenominacaEscopoCredenc) VALUES (:C, :N)"),
                 {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
    for (const auto& [codigo, nome] : {std::pair{901, "Prof. Alves"}, std::pair{902, "Prof. Brito"},
                                       std::pair{903, "Prof. Costa"}, std::pair{904, "Prof. Dias"}})
        testsupport::insere(db, testsupport::Pessoa{codigo, u8(nome)});
    // The external professor lives in a table of her own, under code 1, and has no row among the
    // people inserted above.
    db::exec(db, QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, "
                                "NomePessoaExterna) VALUES (1, 'Dra. Externa')"));
    // Requests 11 and 12 are the same person, program and link type and differ in scope and start,
    // which separates counting people from counting credentialings.
    credencia(db, 11, 901, 0, 200, 1, 1, "", 0, dia(2020, 1, 1), dia(2030, 12, 31));
    credencia(db, 12, 901, 0, 200, 1, 2, "", 0, dia(2021, 1, 1), dia(2030, 12, 31));
    // Here the person code is 0 and the external code 1, the reverse of the other requests.
    credencia(db, 13, 0, 1, 200, 4, 1, "", 0, dia(2022, 1, 15), dia(2027, 1, 15));
    credencia(db, 14, 902, 0, 200, 5, 1, "", 0, dia(2006, 2, 10), dia(2030, 1, 1));
    // Ended before the tests' today, so this is the one credentialing that a report of active
    // professors leaves out.
    credencia(db, 15, 903, 0, 200, 1, 1, "", 0, dia(2019, 5, 10), dia(2023, 5, 10));
    credencia(db, 16, 902, 0, 300, 4, 1, "", 0, dia(2006, 7, 31), dia(2030, 1, 1));
    // Starts one day after request 16. A start range from 01/02/2006 to 31/07/2006 therefore takes
    // requests 14 and 16, the latter on its last day, and leaves this one out.
    credencia(db, 17, 904, 0, 600, 1, 1, "", 0, dia(2006, 8, 1), dia(2030, 1, 1));
}

} // namespace professorestest
