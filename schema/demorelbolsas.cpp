// Demonstration rows for the scholarship reports: the foundation agency
// financing a second funding program managed by the graduate program
// with a logo; its scholarships in two units, one with two running
// occupations, one ended; holders of two more countries and one without.
#include "platform/db/sql.h"
#include "platform/util/product.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>

namespace schema {

using demo::dt;
using demo::u8;

// Chooses the students first, since every scholarship and occupation below is tied to one of them
// by position in that result. The inserts then go from the funding program down to its scholarship
// program, the scholarships and their occupations, so each row finds its parent in place. Codes 45
// and 46 and scholarships 48 to 50 are fixed and must be free.
void insertDemoRelatoriosBolsas(const QSqlDatabase& c)
{
    // Active stricto-sensu students of the two units, after the ones the
    // other scholarships took.
    const db::RowSet alunos = db::select(
        c,
        QStringLiteral("SELECT A.CodPessoa, A.NrSeqAlunoCursoPG, A.CodOrgaoEnsino FROM ALUNOPG A "
                       "JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = A.CodNivelCursoPG "
                       "WHERE A.DataSaida IS NULL AND N.AmbitoNivelCursoPG = 'S' AND "
                       "A.CodOrgaoEnsino IN (:M, 201) AND NOT EXISTS (SELECT 1 FROM "
                       "BOLSASNOVO.OCUPACAOBOLSA OB WHERE OB.CodPessoaBolsista = A.CodPessoa) "
                       "ORDER BY A.CodPessoa DESC"),
        {{QStringLiteral("M"), kDemoLogoProgram}});
    // The tables below use positions 0 to 3 of the result, so four rows are the minimum. The check
    // stands before the first insert, so too few students leave the tables unchanged.
    if (alunos.size() < 4)
        return;
    // The foundation agency is the one the scholarship data already has (9101).
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, "
                            "NomeProgramaFomento, CodOrgaoFinanciador, CodOrgaoGestor, "
                            "DataInicio) VALUES (45, :N, 9101, :G, :D)"),
             {{QStringLiteral("N"), u8("Bolsas FAPQ de Pós-Graduação")},
              {QStringLiteral("G"), kDemoLogoProgram},
              {QStringLiteral("D"), dt(QDate(2021, 1, 1))}});
    // Ties the new funding program to this system through the product's own code, so a change of
    // util::kSystemCode carries over here.
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTOSISTEMA (CodProgramaFomento, "
                            "cd_sistema) VALUES (45, :S)"),
             {{QStringLiteral("S"), u8(util::kSystemCode)}});
    // Program 46 hangs on funding program 45 inserted above. Its maximum of 24 months agrees with
    // the scholarships below: 1 March 2024 to 28 February 2026 is exactly two years.
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, "
                            "NomeProgramaBolsa, SiglaProgramaBolsa, NrMesesDuracaoMaxima, "
                            "DataInicio, IndicadorGeraPagamento, IndicadorVoluntario, "
                            "CodFinalidadeBolsa, CodModalidadeBolsa, CodProgramaFomento) VALUES "
                            "(46, :N, 'BFM', 24, :D, 'S', 'N', 2, 2, 45)"),
             {{QStringLiteral("N"), u8("Bolsa FAPQ de Mestrado")},
              {QStringLiteral("D"), dt(QDate(2021, 1, 1))}});
    const struct
    {
        // The occupations refer to this number, so the two tables must be changed together.
        int numero;
        QDate inicio, fim;
        int aluno; // the unit is the student's
    } bolsas[] = {{48, {2024, 3, 1}, {2026, 2, 28}, 0},
                  {49, {2023, 8, 1}, {2025, 7, 31}, 2},
                  {50, {2022, 3, 1}, {2024, 2, 29}, 3}};
    // The responsible unit is read from the student's row, not fixed, because the query covers two
    // units and does not say which one a given position belongs to.
    for (const auto& b : bolsas)
        db::exec(
            c,
            QStringLiteral("INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, "
                           "DataInicio, DataFim, CodOrgaoResponsavel) VALUES (:B, 46, :I, "
                           ":F, :O)"),
            {{QStringLiteral("B"), b.numero},
             {QStringLiteral("I"), dt(b.inicio)},
             {QStringLiteral("F"), dt(b.fim)},
             {QStringLiteral("O"), alunos.integer(b.aluno, QStringLiteral("CodOrgaoEnsino"))}});
    // 48 has two running occupations; 50's has ended.
    const struct
    {
        // The sequence counts within a scholarship, so 48 has 1 and 2 while 49 and 50 have only 1.
        // The last number is a position in alunos, not a person's code.
        int bolsa, seq, aluno;
        // An empty end date stands for an occupation that is still running.
        QDate inicio, fim;
    } ocupacoes[] = {{48, 1, 0, {2024, 3, 1}, {}},
                     {48, 2, 1, {2025, 3, 1}, {}},
                     {49, 1, 2, {2023, 8, 1}, {}},
                     {50, 1, 3, {2022, 3, 1}, {2024, 2, 29}}};
    // Person, course link and unit are read from the same row of alunos, which keeps the three
    // consistent. The unit of exercise is therefore the holder's own: the second occupation of 48
    // uses the unit of student 1, while the scholarship took that of student 0. The start date
    // also serves as the time of last update.
    for (const auto& o : ocupacoes)
        db::exec(
            c,
            QStringLiteral("INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, "
                           "NrSeqOcupacaoBolsa, CodPessoaBolsista, NrSeqAlunoCursoPG, "
                           "CodOrgaoExercicio, DataInicio, DataFim, CargaHorariaSemanal, "
                           "UsuarioUltimaAtualizacao, DataHoraUltimaAtualizacao) VALUES (:B, "
                           ":S, :P, :A, :O, :I, :F, 40, :U, :I)"),
            {{QStringLiteral("B"), o.bolsa},
             {QStringLiteral("S"), o.seq},
             {QStringLiteral("P"), alunos.integer(o.aluno, QStringLiteral("CodPessoa"))},
             {QStringLiteral("A"), alunos.integer(o.aluno, QStringLiteral("NrSeqAlunoCursoPG"))},
             {QStringLiteral("O"), alunos.integer(o.aluno, QStringLiteral("CodOrgaoEnsino"))},
             {QStringLiteral("I"), dt(o.inicio)},
             {QStringLiteral("F"), dt(o.fim)},
             {QStringLiteral("U"), kDemoAdminCode}});
    // Holders from Argentina and Portugal; one without a country.
    for (const auto& [aluno, pais] : {std::pair{0, 2}, std::pair{2, 6}})
        db::exec(c,
                 QStringLiteral("UPDATE ADMINI.PESSOA SET CodPaisOrigem = :C WHERE CodPessoa = :P"),
                 {{QStringLiteral("C"), pais},
                  {QStringLiteral("P"), alunos.integer(aluno, QStringLiteral("CodPessoa"))}});
    // Student 1, the second holder of 48, gets an explicit NULL because the person may already
    // have a country from other data. Student 3 is not touched and keeps whatever is recorded.
    db::exec(c,
             QStringLiteral("UPDATE ADMINI.PESSOA SET CodPaisOrigem = NULL WHERE CodPessoa = :P"),
             {{QStringLiteral("P"), alunos.integer(1, QStringLiteral("CodPessoa"))}});
}

} // namespace schema
