// Measures the yearly graduate summary on generated data: 60,000 admissions
// to the master's courses of 40 programs over eight years (2018 to 2025),
// 400,000 registrations, 6,000 special-student bonds and 300,000 class
// enrolments. Every "Alunos" list of 2024 for all organs (the cross-program
// ones for the first program) is made to a PDF against its statement run by
// a bare prepared query plus its text painted onto a PDF; "Total Geral" and
// the two cross-program counts against their statements run bare. It prints
// the ratios and the plans of the statements.
#include "bench/benchjanelas.h"
#include "bench/dadosresumo.h"
#include "bench/geradorpessoas.h"
#include "bench/mederelatorio.h"
#include "bench/medidas.h"
#include "bench/tamanho.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/report/exports.h"
#include "platform/report/report.h"
#include "relatorios/geral/relatoriototalgeral.h"
#include "relatorios/geral/relgeralalunos.h"
#include "relatorios/geral/reltotalgeraloutroprog.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

using namespace relgeral;

using bench::gera;
using bench::kAdmissoes;
using bench::kAno;
using bench::kEspeciais;
using bench::kMatriculas;
using bench::kOrgao;
using bench::kProgramas;
const int kRuns = bench::corridas(3);

OpcoesResumo opcoes(Escopo escopo, Categoria categoria)
{
    OpcoesResumo o;
    o.escopo = escopo;
    o.categoria = categoria;
    o.ano = kAno;
    o.orgao = kOrgao;
    o.nomeOrgao = QStringLiteral("Programa 100");
    return o;
}

// A list made as the window makes it, to PDF.
void medeLista(const QSqlDatabase& c, const OpcoesResumo& o)
{
    const QByteArray oque = (QStringLiteral("list ") + NomeCategoria(o.categoria)).toUtf8();
    bench::medeRelatorio(c, oque.constData(), kRuns, [&] {
        auto rel = std::make_unique<TRelGeralAlunos>(c);
        rel->CarregaLogotipoOrgao(0);
        rel->InicializaRelatorio(o);
        rel->Opcoes(true, true, true, true);
        return std::unique_ptr<report::Report>(std::move(rel));
    });
}

// Counts run as the window runs them, against their statements run bare.
void medeContagem(const QSqlDatabase& c, const char* oque, const std::function<void()>& conta)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QList<double> tRelatorio, tNua;
    QList<db::RecordedStatement> comandos;
    int linhas = 0;
    for (int run = 0; run < kRuns; ++run) {
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        conta();
        tRelatorio << double(t.nsecsElapsed()) / 1e6;
        comandos = gravador.statements();
        tNua << bench::floorReplay(c, comandos, &linhas);
    }
    std::printf("%s %s: %d rows read\n", qPrintable(engine), oque, linhas);
    bench::imprimeRazao(engine, oque, tRelatorio, tNua);
    bench::imprimePlanos(engine, c, comandos);
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    gera(c);
    std::printf("%s: %d admissions of %d programs, %d special bonds, %d class enrolments "
                "generated in %.1f s\n",
                qPrintable(engine), kAdmissoes, kProgramas, kEspeciais, kMatriculas,
                double(load.elapsed()) / 1000.0);
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));

    for (const Categoria categoria :
         {Categoria::Ingressantes, Categoria::Matriculados, Categoria::Titulados,
          Categoria::Evasoes, Categoria::Especiais, Categoria::Homologados})
        medeLista(c, opcoes(Escopo::Geral, categoria));
    for (const Categoria categoria : {Categoria::OutroPrograma, Categoria::DestePrograma})
        medeLista(c, opcoes(Escopo::Orgao, categoria));
    medeContagem(c, "Total Geral", [&] {
        TRelatorioTotalGeral rel(c);
        rel.InicializaRelatorio(opcoes(Escopo::Geral, Categoria::TotalGeral));
        rel.Opcoes(false, true, true, true, true);
        rel.AbreQuerys();
    });
    medeContagem(c, "cross-program counts", [&] {
        TRelTotalGeralOutroProg rel(c);
        rel.InicializaRelatorio(opcoes(Escopo::Orgao, Categoria::OutroPrograma));
        rel.Opcoes(false, true, true, true, true);
        rel.InicializaRelatorioOrgao();
    });
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_resumo", runEngine);
}
