// Measures the advising statistics on generated data: 50,000 student links,
// 150,000 advisings (three per link) and 20,000 credentialings of 5,000
// advisors in 40 programs:
// - "Consultar..." on "Orientações por Orientando" showing 10 items (50,000
//   groups read), from the click to the chart shown, against its statement
//   run by a bare prepared query plus a plain chart of the same points shown
//   and painted once;
// - the advisor picker as it opens, against its statement bare plus the same
//   rows in a plain table;
// - three statistics, one of two levels, to PDF, against their statements
//   bare plus the report's text painted onto a PDF.
// Prints the ratios and the plans of one program's count.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "bench/pisopdf.h"
#include "bench/seletor.h"
#include "bench/tamanho.h"
#include "components/localiza/localizabd.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/report/exports.h"
#include "platform/util/sqlutil.h"
#include "relatorios/docentes/camposorientacao.h"
#include "relatorios/docentes/formestatorientacao.h"
#include "relatorios/docentes/frametiposestat.h"
#include "relatorios/docentes/qrestatistica.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPieSeries>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using namespace reldocentes;

// Students are numbered from kOrientadores + 1, so this count is also the offset that keeps
// advisor and student codes apart.
const int kOrientadores = bench::tamanho(5000, 100);
const int kAlunos = bench::tamanho(50000, 1000);
// The third advising of a student gets a null type in gera, while the others take types 1 and 2,
// the only ones inserted. A fourth would ask for type 4, which has no row.
constexpr int kOrientacoesPorAluno = 3;
// A student's advisings take consecutive credentialings modulo this count, so it must stay at 3 or
// more for them to differ.
const int kPedidos = bench::tamanho(20000, 400);
constexpr int kProgramas = 40;
const int kRuns = bench::corridas(5);

// Builds the named parameters of one row. Names are given without the colon the SQL puts before
// them, and QVariant lets numbers, texts and typed nulls share one list.
db::Params p(std::initializer_list<std::pair<const char*, QVariant>> valores)
{
    db::Params params;
    for (const auto& [nome, valor] : valores)
        params.insert(QString::fromLatin1(nome), valor);
    return params;
}

// Persons 1 .. 5,000 advise; persons 5,001 .. 55,000 are the students, each
// with one link and three advisings by three credentialings.
void gera(const QSqlDatabase& c)
{
    db::save(c, [&] {
        // The rows below rely on the codes made here: programs from 100 and courses from 1000,
        // kProgramas of each (100 to 139 and 1000 to 1039).
        bench::geraUnidadesComMestrado(c, kProgramas);
        for (int e = 1; e <= 7; ++e)
            db::exec(c,
                     QStringLiteral("INSERT INTO ESCOPOCREDENCIAMENTO (CodEscopoCredenc, "
                                    "DenominacaEscopoCredenc) VALUES (:E, :N)"),
                     p({{"E", e}, {"N", QStringLiteral("Escopo %1").arg(e)}}));
        db::exec(c, QStringLiteral("INSERT INTO TIPOORIENTACAO (CodTipoOrientacao, "
                                   "DenominacaoOrientacao) VALUES (1, 'Orientação')"));
        db::exec(c, QStringLiteral("INSERT INTO TIPOORIENTACAO (CodTipoOrientacao, "
                                   "DenominacaoOrientacao) VALUES (2, 'Coorientação')"));
        // Names each program after its code, such as "Programa 100", so that no two programs share
        // a name when a statistic shows them.
        db::exec(c, QStringLiteral("UPDATE ADMINI.ORGAO SET NomeOrgao = 'Programa ' || "
                                   "CAST(CodOrgao AS VARCHAR(8)) WHERE CodOrgao >= 100"));
        // The rows are gathered first and inserted table by table below, parents before children:
        // an advising refers to both a student link and a credentialing.
        QList<db::Params> pedidos, historicos, vinculos, orientacoes;
        for (int r = 1; r <= kPedidos; ++r) {
            // Request 1 goes to person 2, program 101, scope 5; request 5,000 to person 1, program
            // 100, scope 4. As kProgramas is even, r % 2 follows the program's code, so all the
            // requests of one program share one scope. With 5,000 advisors, a multiple of 40, an
            // advisor's four requests also fall in one program.
            pedidos << p({{"S", r},
                          {"P", 1 + r % kOrientadores},
                          {"O", 100 + r % kProgramas},
                          {"E", 4 + r % 2}});
            historicos << p({{"S", r}});
        }
        for (int a = 0; a < kAlunos; ++a) {
            vinculos << p({{"P", kOrientadores + 1 + a}, {"C", 1000 + a % kProgramas}});
            // Student a = 0 takes credentialings 1, 2 and 3, and a = 1 takes 4, 5 and 6; a = 6,666
            // wraps round with 19,999, 20,000 and 1. At full size each credentialing thus gets 7
            // or 8 advisings. The missing type is a null of type int, so the parameter keeps its
            // type when it has no value.
            for (int j = 0; j < kOrientacoesPorAluno; ++j)
                orientacoes << p(
                    {{"P", kOrientadores + 1 + a},
                     {"S", 1 + (a * kOrientacoesPorAluno + j) % kPedidos},
                     {"T", j == 2 ? QVariant(QMetaType::fromType<int>()) : QVariant(j + 1)}});
        }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO "
                                            "(CodSolCredenciamento, CodPessoa, CodOrgao, "
                                            "EscopoCredenciamento) VALUES"),
                             QStringLiteral("(:S, :P, :O, :E)"), pedidos);
        // Each request has a single history row, starting in 2020, before the 2021 start that
        // every advising gets below.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO "
                                            "(CodSolCredenciamento, DataSolicitacao, "
                                            "SitCredenciamento, DataInicio) VALUES"),
                             QStringLiteral("(:S, '2020-01-01', 2, '2020-01-01')"), historicos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodCurso) VALUES"),
                             QStringLiteral("(:P, 1, :C)"), vinculos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ORIENTACAOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodSolCredenciamento, "
                                            "NrSeqOrientacao, DataInicio, CodTipoOrientacao) "
                                            "VALUES"),
                             QStringLiteral("(:P, 1, :S, 1, '2021-03-01', :T)"), orientacoes);
    });
    // The count must cover both ranges of codes used above: advisors first, then students, 55,000
    // in all at full size.
    bench::geraPessoas(c, kOrientadores + kAlunos);
    // Gives the planner statistics on the freshly loaded tables; without them the plans chosen,
    // and so the times, could differ from those of a settled database.
    db::exec(c, QStringLiteral("ANALYZE"));
}

// Returns a new value at each call, so runEngine can narrow its own copy's where without changing
// what the frames are given.
SQLBasicoEstat basico()
{
    return {SqlBasicoOrientacao(), WhereBasicoOrientacao(), FromBasicoOrientacao(), {}, {}};
}

// Fills a panel through its controls, as a user would. The fields must already be registered, and
// campo1 and campo2 must match the labels in the lists exactly: findText gives -1 for an unknown
// label, and setCurrentIndex(-1) then leaves nothing chosen without an error. With campo2 null,
// the second level is left as it is.
void define(TFrameTipoEstat* p, const char* campo1, const char* num, int ordem, int tipo,
            const char* campo2 = nullptr)
{
    p->EditCampo1->setCurrentIndex(p->EditCampo1->findText(QString::fromUtf8(campo1)));
    p->EditNum->setText(QLatin1String(num));
    p->EditOrdenacao->setCurrentIndex(ordem);
    p->EditTipo->setCurrentIndex(tipo);
    if (campo2) {
        p->CBUsarSegNivel->setChecked(true);
        p->EditCampo2->setCurrentIndex(p->EditCampo2->findText(QString::fromUtf8(campo2)));
    }
}

// Milliseconds to build, show and paint a plain pie of the points.
double mostraGrafico(const PontosEstat& pontos)
{
    QElapsedTimer t;
    t.start();
    {
        auto* serie = new QPieSeries();
        for (const auto& [rotulo, valor] : pontos)
            serie->append(rotulo, valor);
        // The chart takes ownership of the series and the view that of the chart, so all three go
        // away with the view at the end of the block.
        auto* grafico = new QChart();
        grafico->setAnimationOptions(QChart::NoAnimation);
        grafico->addSeries(serie);
        QChartView vista(grafico);
        vista.resize(509, 330);
        vista.show();
        // show() only requests the painting; the pending events must run for the chart to be drawn
        // while the clock is still going.
        QApplication::processEvents();
    }
    return double(t.nsecsElapsed()) / 1e6;
}

// Times the panel's own button and, in the same run, the floor, so that a disturbance of the
// machine tends to touch both lists alike.
void medeGrafico(const QSqlDatabase& c, const QString& engine)
{
    TFrameTiposEstat frame;
    RegistraCamposOrientacao(frame, true, c);
    frame.DefineBancoDeDados(c);
    frame.DefinePegaSQLBasico([](QObject*, int) { return basico(); });
    // Becomes null when the window is deleted at the end of each timing, so the check after the
    // next click can tell whether that click opened a window of its own.
    QPointer<QWidget> aberta;
    frame.DefineMostraJanela([&aberta](QWidget* w) {
        aberta = w;
        w->show();
    });
    define(frame.Painel(0), "Orientações por Orientando", "10", 0, 0);
    frame.show();
    bench::ocioso();
    const DefinicaoEstat d = frame.Definicao(0);
    // Rebuilds the chart's statement from the same fields and definition, for the bare read. The
    // order by num, largest first, makes the first ten rows the points to show.
    const QString sql = util::AdicionaCriterioSQL(
        MontaSQLEstatistica(frame.CamposEstatistica(), d, basico().completo(), 1, true),
        QStringLiteral("num DESC"), util::tcAnd, util::tcOrderBy);
    QList<double> janela, piso;
    int linhas = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        frame.Painel(0)->BBVer->click();
        QApplication::processEvents();
        janela << double(t.nsecsElapsed()) / 1e6;
        if (!aberta)
            throw std::runtime_error("the chart did not open");
        // The window is deleted and its pending events are run outside the clock, so that neither
        // weighs on the bare read that follows.
        delete aberta.data();
        bench::ocioso();
        bench::Linhas lidas;
        const double nua = bench::floorRead(c, sql, &linhas, &lidas);
        // The same points: the first ten, then the rest summed.
        PontosEstat pontos;
        double outros = 0;
        // Column 0 holds the count and column 2 the label. From 50,000 rows this makes eleven
        // points, the last one summing 49,990 rows.
        for (qsizetype i = 0; i < lidas.valores.size(); ++i) {
            const double num = lidas.valores[i].value(0).toDouble();
            if (i < 10)
                pontos.append({lidas.valores[i].value(2).toString(), num});
            else
                outros += num;
        }
        pontos.append({QStringLiteral("Outros"), outros});
        piso << nua + mostraGrafico(pontos);
    }
    std::printf("%s chart: %d groups read\n", qPrintable(engine), linhas);
    bench::imprimeRazao(engine, "chart of advisees vs floor", janela, piso);
}

void medeRelatorio(const QSqlDatabase& c, const QString& engine)
{
    TFrameTiposEstat frame;
    RegistraCamposOrientacao(frame, true, c);
    frame.DefineBancoDeDados(c);
    frame.DefinePegaSQLBasico([](QObject*, int) { return basico(); });
    // A new frame already has one panel; the two added here make room for the definitions 0, 1 and
    // 2 below.
    frame.AdicionaEstatistica();
    frame.AdicionaEstatistica();
    define(frame.Painel(0), "Orientações por Programa", "10", 0, 1);
    define(frame.Painel(1), "Orientações por Escopo de Credenciamento", "0", 0, 1,
           "Orientações por Tipo");
    define(frame.Painel(2), "Orientações por Tipo", "0", 1, 0);
    QTemporaryDir pasta;
    QList<double> tRelatorio, tNua;
    int paginas = 0, linhas = 0;
    for (int run = 0; run < kRuns; ++run) {
        // A new recorder in each run holds the statements of that run's report alone, so the floor
        // replays them once and not those of earlier runs too.
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        TQREstatistica rel(c);
        rel.DefineTituloRelatorio(QStringLiteral("Estatística de Orientação"));
        rel.CarregaEstatisticas(frame);
        const report::Document doc = report::layOut(rel);
        report::exportPdf(doc, pasta.filePath(QStringLiteral("relatorio.pdf")));
        tRelatorio << double(t.nsecsElapsed()) / 1e6;
        paginas = doc.pageCount();
        // The floor paints the texts of the very document just exported, to a second file, so both
        // sides write the same words.
        tNua << bench::floorReplay(c, gravador.statements(), &linhas) +
                    bench::pintaTextos(doc, pasta.filePath(QStringLiteral("floor.pdf")));
    }
    std::printf("%s report: %d rows read, %d pages\n", qPrintable(engine), linhas, paginas);
    bench::imprimeRazao(engine, "report of three statistics vs floor", tRelatorio, tNua);
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    gera(c);
    std::printf("%s: %d advisors, %d student links, %d advisings, %d credentialings in %d "
                "programs generated in %.1f s\n",
                qPrintable(engine), kOrientadores, kAlunos, kAlunos * kOrientacoesPorAluno,
                kPedidos, kProgramas, double(load.elapsed()) / 1000.0);
    // Nobody is there to answer a message box, and one left open would stall the run, so the
    // service is replaced while the windows are driven.
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    // The clock is bound to this engine's connection by name, so it is set anew for each engine
    // and the former one is kept to be put back.
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    medeGrafico(c, engine);
    bench::medeSeletor(c, DefinicaoOrientadores(), {}, kRuns, "advisors", "advisor list",
                       "advisor picker");
    medeRelatorio(c, engine);
    // One program's advisings counted by advisee.
    TFrameTiposEstat frame;
    // This frame only composes the SQL: it is not shown and gets neither the basic SQL nor a
    // window hook, since the basic parts are passed directly below.
    RegistraCamposOrientacao(frame, true, c);
    define(frame.Painel(0), "Orientações por Orientando", "10", 0, 0);
    SQLBasicoEstat b = basico();
    // Relies on basico() giving a where that is not empty, to which AND can be joined. At full
    // size program 100 has 500 of the 20,000 credentialings and 3,750 of the 150,000 advisings, so
    // the plan shows how a selective condition is served.
    b.where += QStringLiteral(" AND C.CodOrgao = 100");
    std::printf(
        "plan %s one program's count by advisee:\n%s\n", qPrintable(engine),
        qPrintable(bench::plan(c, MontaSQLEstatistica(frame.CamposEstatistica(), frame.Definicao(0),
                                                      b.completo(), 1, true))));
    // Put back before returning, as the clock installed above depends on a connection that belongs
    // to this engine's run.
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    // gera only inserts and updates, so the tables must exist in the database by the time
    // runEngine is called.
    return bench::runWindowsOnEngines(argc, argv, "bench_estatistica", runEngine);
}
