/*
 * Fills a test database with units, programs, collaborator kinds, persons and, last, the
 * collaborator records that refer to them by number. The records mix open and ended periods, empty
 * and filled optional fields, and one person in two programs, so that filters and blank columns
 * have something to act on. Dates are fixed and only make sense against the fixed day given below.
 */
#pragma once

// Invited collaborators (today 05/03/2024) of Física (200) and Química
// (300), programs of type 11 under the Centro de Ciências (100); the Núcleo
// (400) is not of type 11. Kinds: 1 Professor Visitante, 2 Pesquisador
// Associado.
//   Ana Costa, Física, kind 1, from 10/01/2022, process, opinion, employer
//     and remarks;
//   Bruno Dias, Física, kind 2, 01/03/2020 to 28/02/2023, process only;
//   Carla Reis, Física, kind 2, 01/05/2021 to 31/12/2026, process only;
//   Davi Souza, Química, kind 2, 01/01/2019 to 31/12/2022, remarks;
//   Ana Costa, Química, kind 2, from 01/01/2023;
//   Bruno Dias, Núcleo, kind 1, from 01/06/2023.

#include "platform/db/sql.h"
#include "platform/util/utf8.h"
#include "tests/support/construtores.h"

#include <QSqlDatabase>

namespace colaboradorestest {

// Expects none of these codes in the database yet, since it inserts them with fixed numbers; a
// second call would repeat them.
inline void insereDados(const QSqlDatabase& db)
{
    using testsupport::insere;
    using util::u8;
    insere(db, testsupport::Unidade{.codigo = 100, .nome = u8("Centro de Ciências")});
    insere(db, testsupport::Unidade{
                   .codigo = 200, .nome = u8("Programa de Física"), .superior = 100, .tipo = 11});
    insere(db, testsupport::Unidade{
                   .codigo = 300, .nome = u8("Programa de Química"), .superior = 100, .tipo = 11});
    // Sits under the same centre as the two programs and differ from them by its type, 5, so a
    // filter on type 11 can be seen to leave it out.
    insere(db, testsupport::Unidade{
                   .codigo = 400, .nome = u8("Núcleo de Estudos"), .superior = 100, .tipo = 5});
    // Has no superior unit; it serves only as the employer (InstituicaoEmprego) of Ana Costa's
    // first record.
    insere(db, testsupport::Unidade{.codigo = 500, .nome = u8("Universidade do Sul")});
    // The program number is derived from the unit: 200 / 100 gives 2, 300 gives 3 and 400 gives 4.
    // Núcleo gets a program too, so only its type sets it apart.
    for (int orgao : {200, 300, 400})
        insere(db, testsupport::Programa{orgao / 100, orgao});
    for (const auto& [codigo, nome] :
         {std::pair{1, "Professor Visitante"}, std::pair{2, "Pesquisador Associado"}})
        db::exec(db,
                 QStringLiteral("INSERT INTO TIPOCOLABORADOR (CodTipoColaborador, "
                                "DenominacaoTipoColaborador) VALUES (:C, :N)"),
                 {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
    for (const auto& [codigo, nome] : {std::pair{801, "Ana Costa"}, std::pair{802, "Bruno Dias"},
                                       std::pair{803, "Carla Reis"}, std::pair{804, "Davi Souza"}})
        insere(db, testsupport::Pessoa{codigo, u8(nome)});
    // An invalid QVariant, bound as NULL wherever a record has no value.
    const QVariant nulo;
    const struct
    {
        // seq counts within a person: Ana Costa and Bruno Dias each have records 1 and 2, in
        // different units.
        int pessoa, seq;
        QDate inicio;
        // A variant and not a QDate, because a record without an end stores NULL here.
        QVariant fim;
        int orgao, tipo;
        QVariant processo, parecer, instituicao, comentario;
    } linhas[] = {
        {801, 1, QDate(2022, 1, 10), nulo, 200, 1, u8("23078.000123/22"), u8("Favorável"), 500,
         u8("Colabora nas disciplinas")},
        {802, 1, QDate(2020, 3, 1), QDate(2023, 2, 28), 200, 2, u8("23078.000456/20"), nulo, nulo,
         nulo},
        {803, 1, QDate(2021, 5, 1), QDate(2026, 12, 31), 200, 2, u8("23078.000789/21"), nulo, nulo,
         nulo},
        {804, 1, QDate(2019, 1, 1), QDate(2022, 12, 31), 300, 2, nulo, nulo, nulo, u8("Encerrado")},
        {801, 2, QDate(2023, 1, 1), nulo, 300, 2, nulo, nulo, nulo, nulo},
        {802, 2, QDate(2023, 6, 1), nulo, 400, 1, nulo, nulo, nulo, nulo}};
    // The rows are given in the order of the struct's fields, so a new field must be added in the
    // same place in each row and in the insert.
    for (const auto& l : linhas)
        db::exec(db,
                 QStringLiteral("INSERT INTO COLABORADOR (CodPessoa, NrSeq, DataInicio, DataFim, "
                                "CodOrgao, CodTipoColaborador, NrProcesso, Parecer, "
                                "InstituicaoEmprego, Comentario) VALUES (:P, :S, :I, :F, :O, :T, "
                                ":N, :R, :E, :C)"),
                 {{QStringLiteral("P"), l.pessoa},
                  {QStringLiteral("S"), l.seq},
                  {QStringLiteral("I"), l.inicio},
                  {QStringLiteral("F"), l.fim},
                  {QStringLiteral("O"), l.orgao},
                  {QStringLiteral("T"), l.tipo},
                  {QStringLiteral("N"), l.processo},
                  {QStringLiteral("R"), l.parecer},
                  {QStringLiteral("E"), l.instituicao},
                  {QStringLiteral("C"), l.comentario}});
}

} // namespace colaboradorestest
