/*
 * Computes every row from its index, so the data has fixed proportions that can be checked by
 * hand. Rows are first gathered in lists and then written in batches inside one db::save call,
 * with units, courses and code tables ahead of the rows that refer to them. Persons and the final
 * ANALYZE come after that block.
 */
#pragma once

// The yearly summary's generated data, shared by its benches: 60,000
// admissions to the master's courses of 40 programs over eight years (2018
// to 2025), 400,000 registrations, 6,000 special-student bonds and 300,000
// class enrolments.
#include "bench/geradorpessoas.h"
#include "bench/tamanho.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"

#include <QDate>

namespace bench {

inline const int kAdmissoes = tamanho(60000, 1200);
inline constexpr int kProgramas = 40;
inline const int kEspeciais = tamanho(6000, 200);
// Five class enrolments per admission.
inline const int kMatriculas = 5 * kAdmissoes;
inline constexpr int kAtividades = 400;
inline constexpr int kPrimeiroAno = 2018;
inline constexpr int kAnos = 8;
inline constexpr int kAno = 2024;
// The first unit code that geraUnidadesComMestrado gives, so the programs are units 100 to 139 and
// unit 100 + x owns course 1000 + x.
inline constexpr int kOrgao = 100;

// Year-first, zero-padded text sorts in date order even where the dates are compared as strings.
inline QString dia(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

inline db::Params p(std::initializer_list<std::pair<const char*, QVariant>> valores)
{
    db::Params params;
    for (const auto& [nome, valor] : valores)
        params.insert(QString::fromLatin1(nome), valor);
    return params;
}

inline void gera(const QSqlDatabase& c)
{
    db::save(c, [&] {
        geraUnidadesComMestrado(c, kProgramas);
        // The units are created with one shared name, so this gives each program its own, such as
        // 'Programa 103'. Unit 1 lies below the limit and keeps its name.
        db::exec(c, QStringLiteral("UPDATE ADMINI.ORGAO SET NomeOrgao = 'Programa ' || "
                                   "CAST(CodOrgao AS VARCHAR(8)) WHERE CodOrgao >= 100"));
        // These are the five codes that `tipo` takes in the loop below, so a new value there needs
        // its row here.
        db::exec(c, QStringLiteral(
                        "INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
                        "SitAluDecorrenteRegistro) VALUES (2, 'Abandono', 'DESLIGADO'), (8, "
                        "'Trancamento', 'AFASTADO'), (15, 'Defesa', NULL), (16, 'Homologação', "
                        "NULL), (21, 'Matrícula', NULL)"));
        QList<db::Params> admissoes, registros, vinculos, atividades, matriculas;
        // Admission n: person n + 1, a course of program n % 40, in year
        // 2018 + n % 8; six or seven registrations 120 days apart, the last a
        // defence (one in five), an abandonment (one in seven), one leave in
        // eleven; the rest enrolments.
        for (int n = 0; n < kAdmissoes; ++n) {
            const QDate ingresso(kPrimeiroAno + n % kAnos, 3, 1);
            admissoes << p({{"P", n + 1}, {"C", 1000 + n % kProgramas}, {"I", dia(ingresso)}});
            const int quantos = n % 3 == 0 ? 7 : 6;
            for (int r = 1; r <= quantos; ++r) {
                // The order of the tests settles the overlaps. An n divisible by both 5 and 7,
                // such as 35, ends in 15, and n = 21 ends in 2 although 21 % 5 is 1. Leave sits at
                // registration 3, which is never the last. For n = 0 there are seven
                // registrations: the third is type 8 and the seventh is type 15, dated 840 days
                // after 2018-03-01, on 2020-06-18.
                int tipo = 21;
                if (r == quantos && n % 5 == 0)
                    tipo = 15;
                else if (r == quantos && n % 7 == 0)
                    tipo = 2;
                else if (r == 3 && n % 11 == 0)
                    tipo = 8;
                else if (r == quantos && n % 5 == 1)
                    tipo = 16;
                registros << p(
                    {{"P", n + 1}, {"R", r}, {"T", tipo}, {"D", dia(ingresso.addDays(120 * r))}});
            }
        }
        for (int n = 0; n < kEspeciais; ++n) {
            const QDate inicio(kPrimeiroAno + n % kAnos, 8, 1);
            // Even n leaves the bond open with a null typed as a string, the type the end dates
            // have; odd n ends it after one year. As the year also follows n, the open bonds all
            // begin in even years.
            vinculos << p({{"P", n + 1},
                           {"O", kOrgao + n % kProgramas},
                           {"I", dia(inicio)},
                           {"F", n % 2 == 0 ? QVariant(QMetaType::fromType<QString>())
                                            : QVariant(dia(inicio.addYears(1)))}});
        }
        for (int a = 0; a < kAtividades; ++a)
            atividades << p({{"A", a + 1}, {"O", kOrgao + a % kProgramas}});
        // Five classes per admission over its first years' two periods each.
        QList<int> periodos;
        // The fifth enrolment falls two years after admission, so an admission of 2025 reaches
        // 2027. The two extra years give those enrolments their periods.
        for (int ano = kPrimeiroAno; ano < kPrimeiroAno + kAnos + 2; ++ano)
            periodos << ano * 1000 + 12 << ano * 1000 + 22;
        inserePeriodos(c, periodos);
        insereTiposRelacao(c);
        for (int k = 0; k < kMatriculas; ++k) {
            // n walks through the admissions and j, from 0 to 4, counts the rounds. With 60,000
            // admissions, k = 60000 gives n = 0 and j = 1: period 2018022, activity 14, relation
            // 2. The step of 13 per round keeps a person's five activities different.
            const int n = k % kAdmissoes, j = k / kAdmissoes;
            const int ano = kPrimeiroAno + n % kAnos + j / 2;
            matriculas << p({{"P", n + 1},
                             {"L", ano * 1000 + (j % 2 == 0 ? 12 : 22)},
                             {"A", (n * 7 + j * 13) % kAtividades + 1},
                             {"R", 1 + j % 3}});
        }
        insereEmLotes(c,
                      QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, "
                                     "NrSeqAlunoCursoPG, CodCurso, DataIngresso) VALUES"),
                      QStringLiteral("(:P, 1, :C, :I)"), admissoes);
        insereEmLotes(c,
                      QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, "
                                     "NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
                                     "CodRegistroAluno, DataInicio) VALUES"),
                      QStringLiteral("(:P, 1, :R, :T, :D)"), registros);
        insereEmLotes(c,
                      QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, "
                                     "NrSeqAlunoDisciplinaPG, CodTipoVinculo, DataInicio, "
                                     "DataFim, CodOrgao) VALUES"),
                      QStringLiteral("(:P, 1, '1', :I, :F, :O)"), vinculos);
        insereEmLotes(c,
                      QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                     "CodOrgao) VALUES"),
                      QStringLiteral("(:A, :O)"), atividades);
        insereEmLotes(c,
                      QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                     "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                                     "NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao) VALUES"),
                      QStringLiteral("(:P, :L, :A, 'A', 1, 1, :R)"), matriculas);
    });
    // One person per admission, with codes 1 to kAdmissoes, matching the P = n + 1 used above.
    geraPessoas(c, kAdmissoes);
    // Runs last so that the planner's statistics cover the full tables.
    db::exec(c, QStringLiteral("ANALYZE"));
}

} // namespace bench
