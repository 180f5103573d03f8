/*
 * Fills a test database with one fixed set of linked rows, from organisational units down to
 * attendance and payments. Rows are tied together only by literal codes, so a code changed in one
 * insert has to change in the later ones that repeat it. Parents go in before the rows that point
 * to them: units, graduate program, level and courses, then people with their enrolments, then the
 * scholarship tables.
 */
#pragma once

// The scene of the grant occupation window.

#include "platform/db/sql.h"
#include "platform/util/utf8.h"
#include "tests/support/construtores.h"

namespace bolsastest {

// Funding 1 is managed by the physics graduate program (unit 200): its
// program 10 makes a scholarship per occupation; 17 is the largest
// scholarship, occupied by ANA (601) with attendance until 30/06/2025.
// Funding 2 (the chemistry department, 300) has program 20 with four open
// scholarships: 7 (01/03/2025-28/02/2027, BRUNO until 31/08/2025, paid),
// 8 (01/01/2026-31/12/2026), 11 (HELENA from next month) and 12. Funding 3
// is another system's: EVA holds its scholarship 9, running.
inline void cenarioOcupacao(const QSqlDatabase& db)
{
    using testsupport::insere;
    using util::u8;
    // Each std::pair deduces to int and const char*, so names of different lengths fit in one
    // list.
    for (const auto& [codigo, nome] :
         {std::pair{200, "PPG em Física"}, std::pair{300, "Departamento de Química"},
          std::pair{400, "Biblioteca"}})
        insere(db, testsupport::Unidade{.codigo = codigo, .nome = u8(nome), .tipo = 11});
    // Only unit 200 gets a graduate program here; units 300 and 400 stay without one.
    insere(db, testsupport::Programa{.codigo = 1, .orgao = 200});
    db::exec(db,
             u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, TipoVinculoPessoa) "
                "VALUES (2, 'Mestrado Acadêmico', 6)"));
    insere(db, testsupport::Curso{.codigo = 30,
                                  .nome = u8("Mestrado em Física"),
                                  .programa = 1,
                                  .nivel = 2,
                                  .orgao = 200});
    // Unlike course 30, this one sets no programa, so it keeps the builder's default.
    insere(db, testsupport::Curso{
                   .codigo = 40, .nome = u8("Mestrado em Química"), .nivel = 2, .orgao = 300});
    const struct
    {
        int codigo;
        const char* nome;
        // Eleven digits do not fit a 32-bit int, whose maximum is 2147483647. Person 604 is bound
        // with the number 0, not NULL.
        qlonglong cpf;
        // The course places the student: 30 belongs to unit 200, 40 to unit 300.
        int curso;
    } pessoas[] = {
        {601, "ANA FISICA", 11111111111, 30},    {602, "BRUNO QUIMICO", 22222222222, 40},
        {603, "CARLA QUIMICA", 33333333333, 40}, {604, "DANIEL SEM CPF", 0, 30},
        {605, "EVA OUTRA", 55555555555, 30},     {606, "FABIO FISICO", 66666666666, 30},
        {607, "GABI QUIMICA", 77777777777, 40},  {608, "HELENA QUIMICA", 88888888888, 40}};
    for (const auto& p : pessoas) {
        // The single value N fills both name columns, so the two are identical for each person.
        db::exec(db,
                 u8("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, CPF) "
                    "VALUES (:C, :N, :N, :F)"),
                 {{u8("C"), p.codigo}, {u8("N"), u8(p.nome)}, {u8("F"), p.cpf}});
        // Everyone has enrolment number 1, which the occupations below repeat as NrSeqAlunoCursoPG
        // beside the person's code.
        db::exec(db,
                 u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                    "DataIngresso) VALUES (:C, 1, :K, '2024-03-01')"),
                 {{u8("C"), p.codigo}, {u8("K"), p.curso}});
    }
    // Run in array order, as attendance and payment rows repeat the scholarship and occupation
    // numbers of earlier ones. Occupation dates sit inside the scholarship's: number 7 runs to
    // 2027-02-28 but its occupation ends 2025-08-31, leaving it free from 2025-09-01. Scholarships
    // 8 and 12 have no occupation, and people 603, 604, 606 and 607 hold none. Only program 20 has
    // a value row.
    const char* sql[] = {
        "INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, NomeProgramaFomento, "
        "CodOrgaoFinanciador, CodOrgaoGestor, DataInicio) VALUES (1, 'Fomento PPG', 200, 200, "
        "'2020-01-01'), (2, 'Fomento Departamental', 300, 300, "
        "'2020-01-01'), (3, 'Fomento Biblioteca', 400, 400, "
        "'2020-01-01')",
        "INSERT INTO BOLSASNOVO.PROGRAMAFOMENTOSISTEMA (CodProgramaFomento, cd_sistema) VALUES "
        "(1, 'trelmosis'), (2, 'trelmosis'), (3, 'bibliosis')",
        "INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, NomeProgramaBolsa, "
        "CargaHorariaSemanal, IndicadorVoluntario, CodProgramaFomento, DataInicio) VALUES "
        "(10, 'Bolsa do PPG em Física', 20, 'N', 1, '2020-01-01'), "
        "(20, 'Bolsa Departamental', 12, 'N', 2, '2020-01-01'), "
        "(30, 'Bolsa da Biblioteca', 20, 'N', 3, '2020-01-01')",
        "INSERT INTO BOLSASNOVO.VALORBOLSA (CodValorBolsa, CodProgramaBolsa, ValorBolsa, "
        "DataInicio) VALUES (1, 20, 1500.00, '2020-01-01')",
        "INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, DataInicio, DataFim, "
        "CodOrgaoResponsavel) VALUES "
        "(7, 20, '2025-03-01', '2027-02-28', 300), "
        "(8, 20, '2026-01-01', '2026-12-31', 300), "
        "(9, 30, '2024-01-01', NULL, 400), "
        "(11, 20, '2025-01-01', NULL, 300), "
        "(12, 20, '2025-01-01', NULL, 300), "
        "(17, 10, '2025-01-01', NULL, 200)",
        "INSERT INTO BOLSASNOVO.MOTIVOFIMOCUPACAO (CodMotivoFimOcupacao, "
        "DenominacaoMotivoFimOcupacao) VALUES (1, 'Desligamento do curso'), (2, 'Conclusão')",
        "INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, NrSeqOcupacaoBolsa, "
        "CodPessoaBolsista, NrSeqAlunoCursoPG, CodOrgaoExercicio, DataInicio, DataFim, "
        "CargaHorariaSemanal) VALUES "
        "(7, 1, 602, 1, 300, '2025-03-01', '2025-08-31', 12), "
        "(9, 1, 605, 1, 400, '2024-01-01', NULL, 20), "
        "(11, 1, 608, 1, 300, '2025-08-01', NULL, 12), "
        "(17, 1, 601, 1, 200, '2025-01-01', NULL, 20)",
        "INSERT INTO BOLSASNOVO.FREQUENCIABOLSISTA (NrSeqBolsa, NrSeqOcupacaoBolsa, "
        "NrSeqFrequencia, DataInicio, DataFim) VALUES (17, 1, 1, '2025-06-01', "
        "'2025-06-30')",
        "INSERT INTO BOLSASNOVO.PAGAMENTOBOLSA (NrSeqBolsa, NrSeqOcupacaoBolsa, "
        "NrSeqPagamento, ValorPago) VALUES (7, 1, 1, 1500.00)",
    };
    // Several literals hold accented text, hence the u8 conversion before each statement runs.
    for (const char* s : sql)
        db::exec(db, u8(s));
}

} // namespace bolsastest
