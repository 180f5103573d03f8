// Measures the advising reports and the advisor pick on generated data: 50,000 student links in
// 40 programs (3,000 in the measured program, unit 100), 150,000 advisings,
// 20,000 credentialings of 5,000 advisors and 15,000 defences. The
// all-programs totals, the measured program's time to degree and its
// advising listing are each made as their window makes them, laid out and
// written to PDF, against the same statements run by a bare prepared query
// plus their text painted straight onto a PDF; it prints the ratios and the
// plans of the statements.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/mederelatorio.h"
#include "bench/seletor.h"
#include "bench/tamanho.h"
#include "frame/direitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/report/exports.h"
#include "platform/report/report.h"
#include "relatorios/docentes/formorientacoes.h"
#include "relatorios/docentes/qrorientacoes.h"
#include "relatorios/docentes/qrtempomedioorientador.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

// Persons 1 to kVinculos are the students, with one course link each; the advisors are the
// kOrientadores persons that follow.
const int kVinculos = bench::tamanho(50000, 500);
constexpr int kProgramas = 40;
const int kAlunosMedidos = bench::tamanho(3000, 30);
const int kOrientadores = bench::tamanho(5000, 50);
// Four for each advisor, the same number in each program.
const int kCredenciamentos = bench::tamanho(20000, 200);
// The division has to be exact: 20,000 / 40 = 500, or 200 / 40 = 5. With a remainder, the last
// credentialings would fall to a unit past the fortieth.
const int kPorPrograma = kCredenciamentos / kProgramas;
constexpr int kUnidadeMedida = 100;
const int kRuns = bench::corridas(5);

// The day's first instant as the program writes a date-time.
QString dia(const QDate& d)
{
    return db::Dialect::formatDateTime(QDateTime(d, QTime(0, 0)));
}

// The measured program's students first, then the others spread evenly.
int programaDoAluno(int p)
{
    // 1 + p % 39 gives 1 to 39 and never 0, so the measured program keeps exactly its
    // kAlunosMedidos students. Student 3001 goes to program 38.
    return p <= kAlunosMedidos ? 0 : 1 + p % (kProgramas - 1);
}

// Advisings refer to credentialings by a computed number, not by a query, so the numbering of both
// has to change together.
void gera(const QSqlDatabase& c)
{
    const auto p = [](std::initializer_list<std::pair<const char*, QVariant>> valores) {
        db::Params params;
        for (const auto& [nome, valor] : valores)
            params.insert(QString::fromLatin1(nome), valor);
        return params;
    };
    db::save(c, [&] {
        bench::geraUnidadesComMestrado(c, kProgramas);
        // The defences below fall 20 to 22 months after entry, under this limit.
        db::exec(c, QStringLiteral("UPDATE NIVELCURSOPG SET NrMesesMaximo = 24"));
        db::exec(c, QStringLiteral("UPDATE ADMINI.ORGAO SET NomeOrgao = 'Unidade ' || "
                                   "CAST(CodOrgao AS VARCHAR(8)) WHERE CodOrgao >= 100"));
        db::exec(c, QStringLiteral("INSERT INTO TIPOORIENTACAO (CodTipoOrientacao, "
                                   "DenominacaoOrientacao) VALUES (1, 'Orientador')"));
        db::exec(c, QStringLiteral("INSERT INTO TIPOORIENTACAO (CodTipoOrientacao, "
                                   "DenominacaoOrientacao) VALUES (2, 'Co-Orientador')"));
        // Code 15 is repeated in the insert of the defences further down.
        db::exec(c, QStringLiteral("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, "
                                   "NomeRegistroAluno) VALUES (15, 'Defesa')"));
        // With 5,000 advisors, k = 0, 5000, 10000 and 15000 are the same person, in programs 0,
        // 10, 20 and 30.
        QList<db::Params> credenciamentos, vinculos, orientacoes, defesas;
        // Credentialing k belongs to program k / kPorPrograma; each advisor
        // holds four, in different programs.
        for (int k = 0; k < kCredenciamentos; ++k)
            credenciamentos << p({{"S", k + 1},
                                  {"P", kVinculos + 1 + k % kOrientadores},
                                  {"O", kUnidadeMedida + k / kPorPrograma}});
        const QDate base(2018, 1, 1);
        for (int a = 1; a <= kVinculos; ++a) {
            const int programa = programaDoAluno(a);
            // Entries spread over 1,500 days from the base date, so the last ones fall in February
            // 2022.
            const QDate ingresso = base.addDays(a % 1500);
            vinculos << p({{"P", a}, {"C", 1000 + programa}, {"I", ingresso}});
            // Three advisings per link, starting at entry and one and two months later. The second
            // is of type 2, a co-advisor, and only the third has an end, a year after its start;
            // the other two stay open.
            for (int j = 0; j < 3; ++j) {
                const QDate inicio = ingresso.addMonths(j);
                // Program q owns the credentialings q * 500 + 1 to q * 500 + 500, and the formula
                // stays in the range of the student's program. Student 1 takes 4, 5 and 6 in
                // program 0. The three are consecutive modulo kPorPrograma, hence distinct as long
                // as it is at least 3.
                orientacoes << p({{"P", a},
                                  {"S", programa * kPorPrograma + (a * 3 + j) % kPorPrograma + 1},
                                  {"N", j + 1},
                                  {"I", dia(inicio)},
                                  {"F", j == 2 ? QVariant(dia(inicio.addMonths(12)))
                                               : QVariant(QMetaType::fromType<QString>())},
                                  {"T", j == 1 ? QVariant(2) : QVariant(1)}});
            }
            // Numbers ending in 0, 1 or 2 have a defence, three in ten or 15,000. Student 12
            // defends 22 months after entry with NrMeses 6, as 12 is a multiple of 3; student 11
            // defends after 21 months with a null there.
            if (a % 10 < 3)
                defesas << p(
                    {{"P", a},
                     {"D", ingresso.addMonths(20 + a % 10)},
                     {"M", a % 3 == 0 ? QVariant(6) : QVariant(QMetaType::fromType<int>())}});
        }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO "
                                            "(CodSolCredenciamento, CodPessoa, CodOrgao) VALUES"),
                             QStringLiteral("(:S, :P, :O)"), credenciamentos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodCurso, DataIngresso) VALUES"),
                             QStringLiteral("(:P, 1, :C, :I)"), vinculos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ORIENTACAOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodSolCredenciamento, "
                                            "NrSeqOrientacao, DataInicio, DataFim, "
                                            "CodTipoOrientacao) VALUES"),
                             QStringLiteral("(:P, 1, :S, :N, :I, :F, :T)"), orientacoes);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
                                            "CodRegistroAluno, DataInicio, NrMeses) VALUES"),
                             QStringLiteral("(:P, 1, 1, 15, :D, :M)"), defesas);
    });
    // The count has to include the advisors, whose person numbers start right after the last
    // student.
    bench::geraPessoas(c, kVinculos + kOrientadores);
    db::exec(c, QStringLiteral("ANALYZE"));
}

// Gives the three reports the same number of runs; the advisor pick passes kRuns itself.
void mede(const QSqlDatabase& c, const char* oque,
          const std::function<std::unique_ptr<report::Report>()>& faz)
{
    bench::medeRelatorio(c, oque, kRuns, faz);
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    gera(c);
    // The factor 3 repeats the number of advisings per link in gera.
    std::printf("%s: %d links, %d advisings, %d credentialings generated in %.1f s\n",
                qPrintable(engine), kVinculos, 3 * kVinculos, kCredenciamentos,
                double(load.elapsed()) / 1000.0);
    // setInstance hands back the previous object, which is held until the end of the function and
    // then put back.
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    frame::criaTabelaDireitos(c, {}, {});

    // The advisor pick of a full-scope user, every row listed.
    localiza::DefinicaoLocaliza orientadores = reldocentes::DefinicaoListaOrientadores(false);
    // The flag is set on this local definition and has to be in place before the definition is
    // measured.
    orientadores.Opcoes.setFlag(localiza::olCarregarAoAbrir, true);
    bench::medeSeletor(c, orientadores, {}, kRuns, "advisors", "advisor list", "advisor pick");
    mede(c, "all-programs totals", [&] {
        auto rel = std::make_unique<reldocentes::TQRTotalOrientacoes>(c);
        rel->InicializaRelatorioTotal({});
        return rel;
    });
    // Covers the 3,000 links of unit 100. The logo is loaded before the report is initialised, as
    // part of the measured request.
    mede(c, "time to degree of a program", [&] {
        auto rel = std::make_unique<reldocentes::TQRTempoMedioOrientador>(c);
        rel->CarregaLogotipoOrgao(kUnidadeMedida);
        reldocentes::OpcoesTempoMedio o;
        o.orgao = kUnidadeMedida;
        o.alunos = reldocentes::OpcoesTempoMedio::Alunos::Todos;
        // The same name that gera gives to unit 100.
        o.texto = QStringLiteral("Unidade 100");
        if (!rel->Inicializa(o))
            throw std::runtime_error("no students");
        return rel;
    });
    mede(c, "advising listing of a program", [&] {
        auto rel = std::make_unique<reldocentes::TFormRelatorioOrientacoes>(c);
        rel->CarregaLogotipoOrgao(kUnidadeMedida);
        // Only the unit is set; the other options keep their defaults. A false result means there
        // is nothing to lay out and ends the run.
        if (!rel->InicializaRelatorioPrograma({.orgao = kUnidadeMedida}))
            throw std::runtime_error("no advisors");
        return rel;
    });
    // Put back only after the last report, since the measurements above run with the database
    // clock.
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

// runEngine receives an open connection and fills it with data itself, so it expects tables
// without these rows.
int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_relorientacao", runEngine);
}
