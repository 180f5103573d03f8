// Measures the yearly counts per organ and the program sheet on the yearly
// summary's generated data, its 40 programs in 8 great areas, with 400
// research lines and 6,000 projects: the counts by level sections and by
// great area for "Total Geral" with every level, and "Matriculados" by
// level, laid out to PDF against their statements run bare (goal 1.5x);
// the program sheet of every program against its statements bare and its
// text painted (goal 3x). It prints the ratios and the plans.
#include "bench/benchjanelas.h"
#include "bench/dadosresumo.h"
#include "bench/mederelatorio.h"
#include "bench/tamanho.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "relatorios/geral/relgeralpornivel.h"
#include "relatorios/geral/relgeraltotais.h"
#include "relatorios/geral/relprograma.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

using namespace relgeral;

constexpr int kGrandesAreas = 8;
const int kLinhas = bench::tamanho(400, 80);
const int kProjetos = bench::tamanho(6000, 240);
const int kRuns = bench::corridas(3);

// Adds to the summary's data what the counts by great area and the program sheet read. The
// programs must already be in PROGRAMAPG, because they are only updated here.
void geraAreasLinhasProjetos(const QSqlDatabase& c)
{
    db::save(c, [&] {
        QList<db::Params> areas, tipos, linhas, projetos;
        // Each great area gives two rows: for g = 3, G3 at level G naming itself as its great
        // area, and A3 at level A naming G3. Programs point to the A rows and reach their great
        // area through them.
        for (int g = 0; g < kGrandesAreas; ++g) {
            const QString grande = QStringLiteral("G%1").arg(g);
            areas << bench::p({{"C", grande},
                               {"N", QStringLiteral("Grande Área %1").arg(g)},
                               {"L", QStringLiteral("G")},
                               {"G", grande}});
            areas << bench::p({{"C", QStringLiteral("A%1").arg(g)},
                               {"N", QStringLiteral("Área %1").arg(g)},
                               {"L", QStringLiteral("A")},
                               {"G", grande}});
        }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO AREACONHECIMENTO (CodAreaConhecimento, "
                                            "NomeAreaConhecimento, NivelHierarquico, "
                                            "CodGrandeArea) VALUES"),
                             QStringLiteral("(:C, :N, :L, :G)"), areas);
        // Programs are dealt to the areas in turn: with 8 areas, the program at u = 10 gets A2,
        // and 40 programs make 5 for each area.
        for (int u = 0; u < bench::kProgramas; ++u)
            tipos << bench::p(
                {{"O", bench::kOrgao + u}, {"A", QStringLiteral("A%1").arg(u % kGrandesAreas)}});
        // This statement uses only :O of each row; the area in :A waits for the UPDATE below,
        // which goes over the same list.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ADMINI.ORGAOQORVA (CodOrgao, TipoOrgao, "
                                            "StatusOrgao) VALUES"),
                             QStringLiteral("(:O, 11, 'A')"), tipos);
        for (const db::Params& t : tipos)
            db::exec(c,
                     QStringLiteral("UPDATE PROGRAMAPG SET CodAreaConhecimento = :A WHERE "
                                    "CodPrograma = :O"),
                     t);
        // Line codes start at 1 and the lines go round the programs, so 400 lines over 40 programs
        // give 10 to each.
        for (int l = 0; l < kLinhas; ++l)
            linhas << bench::p({{"L", l + 1}, {"P", bench::kOrgao + l % bench::kProgramas}});
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO LINHAPESQUISA (CodLinha, "
                                            "NomeLinhaPesquisa, SitLinhaPesquisa, "
                                            "IndicadorVinculoLinha, CodPrograma, DataInicio) "
                                            "VALUES"),
                             QStringLiteral("(:L, 'Linha de pesquisa', 1, 'S', :P, '2015-03-01')"),
                             linhas);
        for (int k = 0; k < kProjetos; ++k)
            projetos << bench::p({{"K", k + 1}, {"L", k % kLinhas + 1}, {"S", k % 2}});
        // The area is the fixed 'A0', which the first turn of the area loop created.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO PROJETOPESQUISA (CodProjeto, "
                                            "TituloProjeto, CodLinha, SitProjetoPesquisa, "
                                            "DataInicio, CodAreaConhecimento) VALUES"),
                             QStringLiteral("(:K, 'Projeto de pesquisa', :L, :S, '2016-03-01', "
                                            "'A0')"),
                             projetos);
    });
    // Refreshes the planner's statistics once the rows are in, so that the timings and the printed
    // plans rest on the tables as filled.
    db::exec(c, QStringLiteral("ANALYZE"));
}

OpcoesResumo opcoes(Categoria categoria)
{
    OpcoesResumo o;
    o.escopo = Escopo::Geral;
    o.categoria = categoria;
    o.ano = bench::kAno;
    o.especializacao = true;
    return o;
}

// Measures one count report of class R. medeRelatorio gets a function that builds the report,
// ready with its logo and options, instead of a finished one. R must be constructible from the
// connection, derive from report::Report and have the two methods called here.
template <class R> void medeContagem(const QSqlDatabase& c, const char* oque, Categoria categoria)
{
    bench::medeRelatorio(c, oque, kRuns, [&] {
        auto rel = std::make_unique<R>(c);
        rel->CarregaLogotipoOrgao(0);
        rel->InicializaRelatorio(opcoes(categoria));
        // The lambda's return type is deduced, so the conversion to the base pointer is spelled
        // out; otherwise it would return a pointer to R.
        return std::unique_ptr<report::Report>(std::move(rel));
    });
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    // The order matters: geraAreasLinhasProjetos updates program rows, and an UPDATE run before
    // they exist would change nothing and raise no error.
    bench::gera(c);
    geraAreasLinhasProjetos(c);
    std::printf("%s: %d admissions of %d programs in %d great areas, %d lines, %d projects "
                "generated in %.1f s\n",
                qPrintable(engine), bench::kAdmissoes, bench::kProgramas, kGrandesAreas, kLinhas,
                kProjetos, double(load.elapsed()) / 1000.0);
    // The message service and the clock are process-wide, so the previous instances are kept and
    // put back after the measurements. The clock put in their place is tied to this engine's
    // connection by name and must not stay set for the next engine.
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    medeContagem<TRelGeralTotais>(c, "per organ, Total Geral", Categoria::TotalGeral);
    medeContagem<TRelGeralTotaisGrandeArea>(c, "by great area, Total Geral", Categoria::TotalGeral);
    medeContagem<TRelGeralPorNivel>(c, "by level, Matriculados", Categoria::Matriculados);
    bench::medeRelatorio(c, "program sheet, Todos", kRuns, [&] {
        auto rel = std::make_unique<TRelPrograma>(c);
        OpcoesPrograma o;
        o.todos = true;
        rel->PreparaRelPrograma(0, o);
        return std::unique_ptr<report::Report>(std::move(rel));
    });
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_totaisorgao", runEngine);
}
