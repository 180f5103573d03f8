// Measures the lato-sensu and class reports on generated data: 200,000
// persons, 300 lato-sensu courses with 1,500 editions, 6,000 classes and
// 60,000 students (3,000 of course 3000), and 20,000 classes over eight
// periods with 300,000 enrolments, 60,000 of relation 1 (2,000 classes a
// period of program 100). Each report is made as its window makes it, laid
// out and written to PDF, against its statements run bare plus its text
// painted onto a PDF. Prints the ratios and the plans.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/mederelatorio.h"
#include "bench/medidas.h"
#include "bench/tamanho.h"
#include "frame/direitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "relatorios/geral/qrsemconceito.h"
#include "relatorios/geral/relalunoturma.h"
#include "relatorios/geral/relcursoslato.h"
#include "relatorios/geral/rellatosensu.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <cstdio>
#include <stdexcept>

namespace {

// Fills the database with lato-sensu courses and with ordinary classes and their enrolments, then
// times four reports over them through medeRelatorio. gera calls the two loaders inside one
// db::save, adds the persons and refreshes the statistics; runEngine then passes one factory per
// report. Each factory throws when its report finds no rows, so an empty result cannot pass for a
// fast one. The loaders share the link table and split the persons: geraLato takes 1 to
// kAlunosLato, geraTurmas the next kAlunosStricto, and kPessoas must cover both ranges.
const int kPessoas = bench::tamanho(200000, 2000);
constexpr int kProgramas = 20;
// Must be at least 2, since students outside course 3000 are spread with a modulo by kCursosLato -
// 1.
const int kCursosLato = bench::tamanho(300, 20);
constexpr int kEdicoes = 5;    // per course
constexpr int kTurmasLato = 4; // per edition
const int kAlunosLato = bench::tamanho(60000, 600);
const int kAlunosDoCurso = bench::tamanho(3000, 60); // of course 3000
const int kAtividades = bench::tamanho(2500, 50);
const int kDoPrograma = bench::tamanho(2000, 40); // the first activities, of program 100
const int kAlunosStricto = bench::tamanho(50000, 500);
constexpr int kPorTurma = 15;
const int kRuns = bench::corridas(3);
// Oldest first. The class report picks index 7, the latest period, so a shorter list would break
// it.
const QList<int> kPeriodos = {2022011, 2022021, 2023011, 2023021,
                              2024011, 2024021, 2025011, 2025021};

using bench::parametros;

// Builds all rows in memory, then inserts courses, editions, classes, students and departures in
// that order, so the rows referred to come first. Students get course, edition and class by
// arithmetic on their number, which must stay within what the loops above it create.
void geraLato(const QSqlDatabase& c)
{
    QList<db::Params> cursos, edicoes, turmas, alunos, saidas;
    for (int k = 0; k < kCursosLato; ++k) {
        // The number is padded to three digits so that names sort like the codes: k = 25 gives
        // "Curso Lato 025" in unit 105.
        cursos << parametros(
            {{"C", 3000 + k},
             {"N", QStringLiteral("Curso Lato %1").arg(k, 3, 10, QLatin1Char('0'))},
             {"U", 100 + k % kProgramas}});
        for (int e = 1; e <= kEdicoes; ++e) {
            // Edition 1 starts in 2020 and edition 5 in 2024. Its classes, lettered A to D, run
            // from 1 March of that year to 31 August of the next.
            const int ano = 2019 + e;
            edicoes << parametros({{"C", 3000 + k}, {"E", e}, {"A", ano}});
            for (int t = 0; t < kTurmasLato; ++t)
                turmas << parametros({{"C", 3000 + k},
                                      {"E", e},
                                      {"T", QString(QLatin1Char('A' + t))},
                                      {"I", QDateTime(QDate(ano, 3, 1), QTime(0, 0))},
                                      {"F", QDateTime(QDate(ano + 1, 8, 31), QTime(0, 0))}});
        }
    }
    for (int a = 1; a <= kAlunosLato; ++a) {
        // The first students all go to course 3000. The rest start at 3001, so they cannot add to
        // it: at full size student 3001 gets 3001 + 11 = 3012.
        const int curso = a <= kAlunosDoCurso ? 3000 : 3001 + a % (kCursosLato - 1);
        // Edition follows a % 5 and class letter a % 4. As 5 and 4 share no factor, all 20 pairs
        // occur. Student 7 lands in edition 3, class D, and enters on 1 March 2022, the day that
        // class starts.
        const int edicao = 1 + a % kEdicoes;
        // Every fourth student has no unit of origin, sent as a null that still carries the int
        // type. The class letter uses the same remainder, so these are exactly the students of the
        // A classes.
        alunos << parametros(
            {{"P", a},
             {"C", curso},
             {"I", QDate(2019 + edicao, 3, 1)},
             {"E", edicao},
             {"T", QString(QLatin1Char('A' + a % kTurmasLato))},
             {"O", a % 4 ? QVariant(100 + a % kProgramas) : QVariant(QMetaType::fromType<int>())}});
        // A third of the students leave on the day their class ends: student 9, in edition 5, on
        // 31 August 2025.
        if (a % 3 == 0)
            saidas << parametros({{"P", a}, {"S", QDate(2020 + edicao, 8, 31)}});
    }
    bench::insereEmLotes(c, QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES"),
                         QStringLiteral("(:C, :N)"), cursos);
    // Reads the same list as the insert before it, taking code and unit instead of code and name.
    // Level 5 is the one gera adds before calling this function.
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO CURSOPG (CodCurso, CodNivelCursoPG, "
                                        "CodOrgao) VALUES"),
                         QStringLiteral("(:C, 5, :U)"), cursos);
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO CURSOPGEDICAO (CodCurso, EdicaoCurso, "
                                        "AnoInicio) VALUES"),
                         QStringLiteral("(:C, :E, :A)"), edicoes);
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO TURMAPGEDICAO (CodCurso, EdicaoCurso, "
                                        "TurmaEdicaoCurso, SiglaTurmaEdicao, DataInicio, "
                                        "DataFim, NrInscritosSelecao) VALUES"),
                         QStringLiteral("(:C, :E, :T, :T, :I, :F, 40)"), turmas);
    // The link sequence is fixed at 1, and geraTurmas writes 1 into the same table too, so the two
    // must not share a person.
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                        "CodCurso, DataIngresso, EdicaoCurso, TurmaEdicaoCurso, "
                                        "CodOrgaoOrigem, IndicadorVinculoEmprego, "
                                        "IndicadorDocente) VALUES"),
                         QStringLiteral("(:P, 1, :C, :I, :E, :T, :O, 'S', 'N')"), alunos);
    // The departures below refer to code 30, so the type is written first.
    db::exec(c, QStringLiteral("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, "
                               "SitAluDecorrenteRegistro) VALUES (30, 'DESLIGADO')"));
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, "
                                        "NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
                                        "CodRegistroAluno, DataInicio) VALUES"),
                         QStringLiteral("(:P, 1, 1, 30, :S)"), saidas);
}

// Gives each activity one class per period and each class kPorTurma enrolments, drawn in turn from
// the persons after the lato students. Links are inserted before the enrolments that use them.
void geraTurmas(const QSqlDatabase& c)
{
    QList<db::Params> atividades, turmas, vinculos, matriculas;
    for (int a = 1; a <= kAtividades; ++a) {
        // The first kDoPrograma activities belong to unit 100 and the others to units 101 to 119;
        // at full size activity 2001 goes to 107.
        atividades << parametros(
            {{"A", a},
             {"N", QStringLiteral("Atividade %1").arg(a, 4, 10, QLatin1Char('0'))},
             {"U", a <= kDoPrograma ? 100 : 101 + a % (kProgramas - 1)}});
        for (int p = 0; p < kPeriodos.size(); ++p) {
            turmas << parametros({{"A", a}, {"PL", kPeriodos[p]}});
            // Numbers the classes from 0 without gaps: activity 2 in the fourth period is 1 * 8 +
            // 3 = 11.
            const int turma = (a - 1) * int(kPeriodos.size()) + p;
            // Each class takes the next 15 persons: at full size class 11 covers slots 165 to 179,
            // persons 60166 to 60180. The modulo wraps to the first person after the last, and as
            // there are far more persons than places in a class, nobody is in one class twice.
            // Places 0, 5 and 10 get relation 1, so three in each class.
            for (int k = 0; k < kPorTurma; ++k)
                matriculas << parametros(
                    {{"P", kAlunosLato + 1 + (turma * kPorTurma + k) % kAlunosStricto},
                     {"PL", kPeriodos[p]},
                     {"A", a},
                     {"R", k % 5 == 0 ? 1 : 6}});
        }
    }
    // Covers the same range of persons the enrolments draw from, so each enrolment finds its link
    // 1.
    for (int s = 1; s <= kAlunosStricto; ++s)
        vinculos << parametros({{"P", kAlunosLato + s}, {"C", 1000 + s % kProgramas}});
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                        "NomeAtividadeEnsino, CodOrgao, CodNivelCurso) VALUES"),
                         QStringLiteral("(:A, :N, :U, 2)"), atividades);
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, "
                                        "CodTurma, NrSeqTurma, PeriodoLetivoValidade) VALUES"),
                         QStringLiteral("(:A, 'A', 1, :PL)"), turmas);
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                        "CodCurso) VALUES"),
                         QStringLiteral("(:P, 1, :C)"), vinculos);
    // Class 'A', class sequence 1 and link sequence 1 repeat the constants of the inserts above.
    // No grade is written for any enrolment.
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                        "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                                        "NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao) VALUES"),
                         QStringLiteral("(:P, :PL, :A, 'A', 1, 1, :R)"), matriculas);
}

// Units, levels, periods and relation types go in ahead of the loaders, whose rows use their
// codes.
void gera(const QSqlDatabase& c)
{
    db::save(c, [&] {
        bench::geraUnidadesComMestrado(c, kProgramas);
        // Has no WHERE, so it must run before level 5 is inserted; afterwards it would rename that
        // level to 'Mestrado' as well.
        db::exec(c, QStringLiteral("UPDATE NIVELCURSOPG SET NomeNivelCursoPG = 'Mestrado', "
                                   "SiglaNivelCursoPG = 'ME'"));
        db::exec(c, QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                                   "AmbitoNivelCursoPG) VALUES (5, 'Aperfeiçoamento', 'L')"));
        db::exec(c, QStringLiteral("UPDATE ADMINI.ORGAO SET NomeOrgao = 'Programa ' || "
                                   "CAST(CodOrgao AS VARCHAR(8)) WHERE CodOrgao >= 100"));
        bench::inserePeriodos(c, kPeriodos);
        bench::insereTiposRelacao(c);
        geraLato(c);
        geraTurmas(c);
    });
    bench::geraPessoas(c, kPessoas);
    // Comes last so that the statistics include the persons too.
    db::exec(c, QStringLiteral("ANALYZE"));
}

// Loads the data, swaps in the message service and the database clock, creates the rights table,
// runs the four measurements and puts both services back.
void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    gera(c);
    // Classes and enrolments are worked out, not counted: 2500 * 8 = 20,000 classes and, times 15,
    // 300,000 enrolments at full size.
    std::printf("%s: %d persons, %d lato courses, %d lato students, %d classes, %d enrolments "
                "generated in %.1f s\n",
                qPrintable(engine), kPessoas, kCursosLato, kAlunosLato,
                kAtividades * int(kPeriodos.size()),
                kAtividades * int(kPeriodos.size()) * kPorTurma, double(load.elapsed()) / 1000.0);
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    frame::criaTabelaDireitos(c, {}, {});

    // At full size the program's 2,000 classes in the latest period hold 30,000 enrolments.
    bench::medeRelatorio(c, "students of program 100's period of 2,000 classes", kRuns, [&] {
        auto rel = std::make_unique<relgeral::TRelAlunoTurma>(c);
        rel->PreparaRelAlunoTurma(0, kPeriodos[7], 0, 100, QString());
        if (rel->QueryAlunos.isEmpty())
            throw std::runtime_error("no classes");
        return rel;
    });
    // With three relation-1 places in each of 20,000 classes, this report has 60,000 enrolments to
    // draw on at full size.
    bench::medeRelatorio(c, "classes without grade of every program and period", kRuns, [&] {
        auto rel = std::make_unique<relgeral::TQRDisciplinaAlunoSemConceito>(c);
        rel->CarregaLogotipoOrgao(0);
        relgeral::OpcoesSemConceito o;
        o.escopo = relgeral::OpcoesSemConceito::Escopo::Todos;
        if (!rel->MontaRelatorio(o))
            throw std::runtime_error("no relation-1 rows");
        return rel;
    });
    // Course 3000 is the one geraLato fills with the first kAlunosDoCurso students, across all its
    // editions and classes.
    bench::medeRelatorio(c, "all students of a 3,000-student lato course", kRuns, [&] {
        auto rel = std::make_unique<relgeral::TRelLSAlunos>(c, relgeral::TipoLato::Todos,
                                                            relgeral::GrupoLato::Curso);
        if (!rel->AbreRel({3000, 0, QString()}))
            throw std::runtime_error("no lato students");
        return rel;
    });
    bench::medeRelatorio(c, "lato courses of every unit", kRuns, [&] {
        auto rel = std::make_unique<relgeral::TRelatorioCursosLato>(c);
        rel->CarregaLogotipoOrgao(-1);
        if (!rel->MontaRelatorio({}))
            throw std::runtime_error("no lato classes");
        return rel;
    });
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_latoturmas", runEngine);
}
