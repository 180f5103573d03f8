// Measures the course transcript on generated data: 200,000 persons, 50,000
// students of 30 programs, 20,400 classes (one teacher each), about 400,000
// class enrolments mirrored in the course history, 200,000 extra activities
// (the history's other rows), 20,000 equivalences and 100,000 registrations.
// 200 students with 40 to 120 activity rows get their transcript one after
// the other as the course-history editor's request makes it, to a PDF,
// against the same statements run bare plus the text painted onto a PDF.
// Prints the ratio, one transcript's own time and the statements' plans.
#include "alunos/aberturahistorico.h"
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/mederelatorio.h"
#include "bench/tamanho.h"
#include "platform/db/clock.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "relatorios/geral/relhistoricoaluno.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

// The step between two students is kPessoas / kAlunos: 4 at full size and 10 with the small sizes.
// It must stay at least 1, or all students would become the same person.
const int kPessoas = bench::tamanho(200000, 2000);
const int kProgramas = bench::tamanho(30, 4);
// Sets the number of classes, 30 programs x 20 activities x 34 half-years = 20,400, and also how
// many classes a student takes in one half-year before moving to the next.
constexpr int kAtividadesPorPrograma = 20;
const int kAlunos = bench::tamanho(50000, 200);
const int kMedidos = bench::tamanho(200, 3);
constexpr int kMatriculas = 8;
constexpr int kExtras = 4;
// Students whose extras are all equivalent.
const int kComEquivalencia = bench::tamanho(5000, 50);
// The teachers: persons from the last quarter on.
const int kPrimeiroDocente = kPessoas / 4 * 3 + 1;
// At full size the teachers are persons 150001 to 152000. The first teacher plus this count must
// not pass kPessoas, or classes would name persons that were not generated.
const int kDocentes = bench::tamanho(2000, 200);

using bench::parametros;

// The index counts half-years from zero: for 3, the year is 2010 + 1 and the order 2, so the code
// is 2011022. Adding to an index therefore steps over the turn of the year without special care.
int periodo(int indice) // 0: 2010/1, 1: 2010/2, ...
{
    return (2010 + indice / 2) * 1000 + (indice % 2 + 1) * 10 + 2;
}

// A hundred codes per program: atividade(2, 5) is 10205. k must stay below 100 to remain within
// its program.
int atividade(int programa, int k)
{
    return 10000 + programa * 100 + k;
}

// Student s (0..) is person 1 + 4s of program s % 30; the first 200 take 36
// to 116 classes, the others eight.
qlonglong pessoa(int s)
{
    return 1 + qlonglong(s) * (kPessoas / kAlunos);
}

// Spreads the measured students evenly over the lengths: with 200 of them, student 0 takes 36
// classes, student 100 takes 76 and student 199 takes 115. Multiplying before dividing matters, as
// s / kMedidos alone would be zero for each of them.
int matriculasDo(int s)
{
    return s < kMedidos ? 36 + s * 80 / kMedidos : kMatriculas;
}

// Builds all rows in memory first and then writes them in batches, table by table, with the rows
// referred to ahead of those that name them. The person codes, course codes and numbering chosen
// here are computed again by historico, so both must follow the same formulas.
void gera(const QSqlDatabase& c)
{
    bench::geraPessoas(c, kPessoas, true);
    db::save(c, [&] {
        bench::geraUnidadesComMestrado(c, kProgramas);
        QList<int> periodos;
        // Covers 2010/1 to 2026/2. Admissions use indexes 0 to 23 and the longest measured student
        // needs five more half-years, so every enrolment finds its class.
        for (int i = 0; i < 34; ++i)
            periodos << periodo(i);
        bench::inserePeriodos(c, periodos);
        bench::insereTiposRelacao(c);
        // Only these two registration types are used by the rows generated below.
        db::exec(c, QStringLiteral("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, "
                                   "NomeRegistroAluno, SitAluDecorrenteRegistro) VALUES (3, "
                                   "'Trancamento', 'AFASTADO'), (21, 'Matrícula', 'ATIVO')"));
        QList<db::Params> atividades, turmas, docentes;
        for (int u = 0; u < kProgramas; ++u)
            for (int k = 0; k < kAtividadesPorPrograma; ++k) {
                const int a = atividade(u, k);
                atividades << parametros(
                    {{"A", a}, {"S", QStringLiteral("AT%1").arg(a)}, {"O", 100 + u}});
                for (const int per : periodos) {
                    turmas << parametros({{"A", a}, {"P", per}});
                    // The sum of activity and half-year picks the teacher, which spreads the
                    // classes over many of them. Activity 10000 in 2010012 gives 2020012 % 2000 =
                    // 12, hence person 150013.
                    docentes << parametros(
                        {{"A", a}, {"P", per}, {"D", kPrimeiroDocente + (a + per) % kDocentes}});
                }
            }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                            "NomeAtividadeEnsino, SiglaAtividadeEnsino, "
                                            "NrCreditosVigente, CodOrgao) VALUES"),
                             QStringLiteral("(:A, 'Seminário de pesquisa', :S, 4, :O)"),
                             atividades);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, "
                                            "CodTurma, NrSeqTurma, PeriodoLetivoValidade) VALUES"),
                             QStringLiteral("(:A, 'A', 1, :P)"), turmas);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, "
                                            "CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                            "PeriodoLetivoValidade, DataInicio) VALUES"),
                             QStringLiteral("(:D, 1, :A, 'A', 1, :P, '2010-01-01')"), docentes);
        // The history rows are kept in two lists because their inserts fill different columns: one
        // names a class, the other an extra activity.
        QList<db::Params> vinculos, matriculas, historico, extras, historicoExtras, equivalencias,
            registros;
        static const char* const kConceitos[] = {"A", "B", "C", "D"};
        for (int s = 0; s < kAlunos; ++s) {
            const qlonglong p = pessoa(s);
            // Neighbouring students go to different programs, and the admission moves on once all
            // programs have had one. With 30 programs, student 65 is in program 5 and starts at
            // index 2, which is 2011/1. After 24 half-years the admissions begin again at 2010/1.
            const int u = s % kProgramas;
            const int inicio = (s / kProgramas) % 24; // the admission half-year
            // An odd index is a second half-year and starts in August, an even one in March: index
            // 3 becomes 1 August 2011, in step with periodo(3).
            vinculos << parametros({{"P", p},
                                    {"C", 1000 + u},
                                    {"I", QDate(2010 + inicio / 2, inicio % 2 ? 8 : 3, 1)}});
            // One counter numbers both kinds of history row of a student: with eight classes they
            // take 1 to 8 and the extras 9 to 12, so no number occurs twice.
            int seq = 0;
            for (int k = 0; k < matriculasDo(s); ++k) {
                // Twenty classes fill a half-year and the next twenty repeat the same activities
                // one half-year later: k = 25 is activity 5 in the second half-year. Relation type
                // and grade rotate with s + k, so a transcript shows a mixture of them.
                const db::Params linha =
                    parametros({{"P", p},
                                {"A", atividade(u, k % kAtividadesPorPrograma)},
                                {"Per", periodo(inicio + k / kAtividadesPorPrograma)},
                                {"R", 1 + (s + k) % 3},
                                {"Co", QLatin1String(kConceitos[(s + k) % 4])},
                                {"H", ++seq}});
                matriculas << linha;
                historico << linha;
            }
            for (int e = 0; e < kExtras; ++e) {
                // The extras belong to the unit of the next program, wrapping from the last one to
                // the first, so they come from outside the student's own unit.
                const db::Params extra = parametros({{"P", p},
                                                     {"E", e + 1},
                                                     {"Per", periodo(inicio)},
                                                     {"H", ++seq},
                                                     {"O", 100 + (u + 1) % kProgramas}});
                extras << extra;
                historicoExtras << extra;
                // Only the first students get equivalences, and these include all the measured
                // ones. The number Q is unique over the whole table: student 2 with e = 1 gets 2 x
                // 4 + 1 + 1 = 10. H uses seq after its increment, so it points at the history row
                // of this same extra.
                if (s < kComEquivalencia)
                    equivalencias << parametros({{"Q", s * kExtras + e + 1},
                                                 {"P", p},
                                                 {"H", seq},
                                                 {"A", atividade(u, e)},
                                                 {"Per", periodo(inicio)}});
            }
            registros << parametros({{"P", p},
                                     {"N", 1},
                                     {"R", 21},
                                     {"D", QDate(2010 + inicio / 2, inicio % 2 ? 8 : 3, 1)}});
            // The second registration comes two years after the first. Every fifth student,
            // starting with student 0, gets type 3 and the others type 21 again, so transcripts
            // with either situation are measured.
            registros << parametros({{"P", p},
                                     {"N", 2},
                                     {"R", s % 5 ? 21 : 3},
                                     {"D", QDate(2012 + inicio / 2, inicio % 2 ? 8 : 3, 1)}});
        }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                                            "CodTipoAluno) VALUES"),
                             QStringLiteral("(:P, 1, :C, :I, 1)"), vinculos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodAtividadeEnsino, "
                                            "PeriodoLetivoValidade, CodTurma, NrSeqTurma, "
                                            "TipoRelacao, Conceito, Frequencia) VALUES"),
                             QStringLiteral("(:P, 1, :A, :Per, 'A', 1, :R, :Co, 90)"), matriculas);
        // The mirrored rows take class 'A' and sequence 1 as constants, matching the enrolments
        // written just before.
        bench::insereEmLotes(
            c,
            QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                           "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
                           "PeriodoLetivoValidade, CodAtividadeEnsino, "
                           "CodTurma, NrSeqTurma, NrSeqAlunoCursoPGOrigem) VALUES"),
            QStringLiteral("(:P, 1, :H, :Per, :A, 'A', 1, 1)"), historico);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOATIVIDADEEXTRA (CodPessoa, "
                                            "CodAtividadeExtra, NomeAtividadeExtra, "
                                            "CodOrgaoInstituicao, Conceito, NrCreditos, "
                                            "CargaHoraria, IndicadorHistorico, "
                                            "PeriodoLetivoValidade, NomeDocente) VALUES"),
                             QStringLiteral("(:P, :E, 'Curso de verão', :O, 'A', 2, 30, 'S', "
                                            ":Per, 'Professor visitante')"),
                             extras);
        // Written after the extra activities it names. The class columns are left out and stay
        // unset, which sets these rows apart from the mirrored ones.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
                                            "CodAtividadeExtra) VALUES"),
                             QStringLiteral("(:P, 1, :H, :E)"), historicoExtras);
        // Comes after both history inserts because each equivalence refers to a history row by its
        // number.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO EQUIVALENCIAATIVIDADEENSINOPG "
                                            "(NrSeqEquivalenciaAtivEnsinoPG, CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
                                            "CodAtividadeEnsino, PeriodoLetivoValidade) VALUES"),
                             QStringLiteral("(:Q, :P, 1, :H, :A, :Per)"), equivalencias);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
                                            "CodRegistroAluno, DataInicio) VALUES"),
                             QStringLiteral("(:P, 1, :N, :R, :D)"), registros);
    });
    // Run after the load so that the planner works with the real row counts in the measurements
    // that follow.
    db::exec(c, QStringLiteral("ANALYZE"));
}

// The transcript as the editor's request makes it (no logo: unit 0).
std::unique_ptr<report::Report> historico(const QSqlDatabase& c, int s)
{
    auto rel = std::make_unique<relgeral::TRelHistoricoAluno>(c);
    rel->CarregaLogotipoOrgao(0);
    // The course is worked out by the same remainder as in gera, and the link number is 1 because
    // each student has just one. The report comes back prepared but not laid out, which is left to
    // the caller.
    rel->PreparaHistorico(
        pessoa(s), 1000 + s % kProgramas, 1,
        {.ImprimeCurriculo = true, .ImprimeSituacao = true, .ImprimeProjeto = false});
    return rel;
}

// Loads the data, times one transcript by itself and then the series. The clock is replaced first
// and put back last, because its instance is shared with the next engine's run.
void runEngine(const QSqlDatabase& c)
{
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    QElapsedTimer t;
    t.start();
    gera(c);
    std::printf("generated in %.1f s\n", double(t.elapsed()) / 1000);

    // The editor makes its observation table before it asks for a transcript.
    db::exec(c, QStringLiteral("CREATE TEMP TABLE ") + alunos::kTabelaHistorico +
                    QStringLiteral(" (Obs VARCHAR(1))"));
    {
        // Takes the last measured student, the one with the most rows: 115 classes and 4 extras at
        // full size. The time covers preparing the report and laying out its pages, without
        // writing a PDF. The block releases the report before the series begins.
        QElapsedTimer um;
        um.start();
        auto rel = historico(c, kMedidos - 1);
        const report::Document doc = report::layOut(*rel);
        std::printf("one transcript (%d pages): %.1f ms\n", doc.pageCount(),
                    double(um.nsecsElapsed()) / 1e6);
    }
    // The counter lives outside the lambda and is captured by reference, so each call makes the
    // next student's transcript. The remainder brings it back to student 0 should more than
    // kMedidos be asked for.
    int s = 0;
    bench::medeRelatorio(c, "200 transcripts one after the other", kMedidos,
                         [&] { return historico(c, s++ % kMedidos); });
    db::Clock::setInstance(std::move(relogio));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_historicocurso", runEngine);
}
