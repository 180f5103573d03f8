// Measures what the filing of a credentialing request leans on, on 200,000
// generated persons, 20,000 collaboration periods and 40,000 requests of 60
// programs:
// - "Reimpressão Solicitação" from the main window's menu for a user of
//   three units (about 2,000 requests, every history row a line, loaded as
//   the search opens), from the action to its rows shown, against the same
//   statements replayed bare plus their rows once in a plain table;
// - the printout and the Chamber's formal opinion of one request written to
//   PDF, against its text lines painted straight onto a PDF (no goal).
// Prints the plans of the statements run and of the requests by unit.
#include "bench/benchjanelas.h"
#include "bench/geradorcredenciamento.h"
#include "bench/geradorpessoas.h"
#include "bench/medebusca.h"
#include "bench/pisopdf.h"
#include "credenciamento/janelas.h"
#include "credenciamento/qrcredenciamentodocente.h"
#include "credenciamento/relparecer.h"
#include "frame/direitos.h"
#include "frame/formprincipal.h"
#include "frame/sessao.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/report/exports.h"

#include <QAction>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kPeriodos = 20000;
constexpr int kRuns = 7;
// The restricted user's units: requests i with i % 60 < 3, about 2,000.
const QList<int> kOrgaosUsuario = {100, 101, 102};
// A teacher's request of unit 101, scope 4 with its level group, two
// history rows, approved.
constexpr int kPedidoImpresso = 2;

// One collaboration period each for the teachers of the requests (persons
// 4, 10, 16, ...), at the request's units in turn.
void geraPeriodos(const QSqlDatabase& c)
{
    QList<db::Params> periodos;
    periodos.reserve(kPeriodos);
    for (int i = 0; i < kPeriodos; ++i)
        periodos.append({{QStringLiteral("P"), 4 + 6 * i},
                         {QStringLiteral("I"), QDate(2000, 1, 1).addDays(i % 5000)},
                         {QStringLiteral("O"), 100 + i % bench::credenciamentos::kProgramas}});
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO COLABORADOR (CodPessoa, NrSeq, DataInicio, "
                                        "CodOrgao, CodTipoColaborador) VALUES"),
                         QStringLiteral("(:P, 1, :I, :O, 2)"), periodos);
}

// "Reimpressão Solicitação" of a user without every unit, rights pg0205 on
// kOrgaosUsuario; the main window works on its own connection, whose
// temporary rights table the search reads.
void medeReimpressao(const QSqlDatabase& c)
{
    db::ServerEntry entrada;
    if (!db::connectionEntry(c.connectionName(), &entrada))
        throw std::runtime_error("the bench's connection has no entry");
    {
        const QSqlDatabase principalDb =
            db::openConnection(entrada, QLatin1String(frame::kConexaoPrincipal));
        QList<frame::EscopoOrgao> escopos;
        for (int orgao : kOrgaosUsuario)
            escopos.append({orgao, QStringLiteral("E")});
        frame::criaTabelaDireitos(principalDb, escopos, {{QStringLiteral("pg0205")}});
        frame::TFormPrincipal principal(frame::PrincipalConfig{});
        principal.usuario.CodPessoa = QStringLiteral("1");
        principal.usuario.Nome = QStringLiteral("Ana");
        principal.usuario.EscopoTotal = false;
        credenciamento::RegistraJanelas(principal);
        QAction* acao = principal.acao(QStringLiteral("ActionReimpressaoSolicitacao"));
        acao->setEnabled(true);
        principal.show();
        bench::ocioso();
        const QString engine = db::engineName(db::Dialect::of(c).engine());
        std::printf(
            "%s: the user's %lld units hold %d requests\n", qPrintable(engine),
            static_cast<long long>(kOrgaosUsuario.size()),
            db::selectValue(principalDb,
                            QStringLiteral("SELECT COUNT(*) FROM SOLICITACAOCREDENCIAMENTO S "
                                           "WHERE EXISTS (SELECT 1 FROM DIREITOSORGAOPG D "
                                           "WHERE D.CodOrgao = S.CodOrgao)"))
                .toInt());
        bench::medeAteMostrar(principalDb, "reprint search of a restricted user", QString(), kRuns,
                              [acao] { acao->trigger(); });
    }
    db::closeConnection(QLatin1String(frame::kConexaoPrincipal));
}

// Lays `relatorio` out and writes it to PDF, `kRuns` times, against its text
// painted straight onto a PDF; prints the medians and their ratio.
void medePdf(const QSqlDatabase& c, const char* what,
             const std::function<std::unique_ptr<report::Report>()>& prepara)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QTemporaryDir pasta;
    QList<double> tRelatorio, tNua;
    int paginas = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        const std::unique_ptr<report::Report> relatorio = prepara();
        const report::Document doc = report::layOut(*relatorio);
        if (!report::exportPdf(doc, pasta.filePath(QStringLiteral("relatorio.pdf"))))
            throw std::runtime_error(std::string("no pdf written: ") + what);
        tRelatorio << double(t.nsecsElapsed()) / 1e6;
        paginas = doc.pageCount();
        tNua << bench::pintaTextos(doc, pasta.filePath(QStringLiteral("floor.pdf")));
    }
    std::printf("%s %s: %d pages, report and pdf %.2f ms, raw painting %.2f ms\n",
                qPrintable(engine), what, paginas, bench::median(tRelatorio), bench::median(tNua));
    std::printf("ratio %s %s to pdf: %.2f\n", qPrintable(engine), what,
                bench::median(tRelatorio) / bench::median(tNua));
}

// The printout at the request's latest history row, with its unit's logo,
// and the Chamber's formal opinion of the same request.
void medeImpressos(const QSqlDatabase& c)
{
    const db::RowSet ultima = db::select(
        c,
        QStringLiteral("SELECT S.CodOrgao, H.SitCredenciamento, H.DataSolicitacao FROM "
                       "SOLICITACAOCREDENCIAMENTO S JOIN HISTORICOSOLCREDENCIAMENTO H ON "
                       "H.CodSolCredenciamento = S.CodSolCredenciamento WHERE "
                       "S.CodSolCredenciamento = :S ORDER BY H.DataSolicitacao DESC"),
        {{QStringLiteral("S"), kPedidoImpresso}});
    if (ultima.isEmpty())
        throw std::runtime_error("the printed request has no history");
    const int orgao = int(ultima.integer(0, QStringLiteral("CodOrgao")));
    const int situacao = int(ultima.integer(0, QStringLiteral("SitCredenciamento")));
    const QDateTime data = ultima.dateTime(0, QStringLiteral("DataSolicitacao"));
    medePdf(c, "request printout", [&]() -> std::unique_ptr<report::Report> {
        auto rel = std::make_unique<credenciamento::TQRCredenciamentoDocente>(c);
        rel->CarregaLogotipoOrgao(orgao);
        rel->InicializaRelatorio(kPedidoImpresso, situacao, data, false);
        if (rel->Query1.isEmpty())
            throw std::runtime_error("the printout has no data");
        return rel;
    });
    medePdf(c, "formal opinion", [&]() -> std::unique_ptr<report::Report> {
        auto rel = std::make_unique<credenciamento::TRelParecer>(c);
        rel->CodSolParecer = kPedidoImpresso;
        rel->InicializaRelatorio();
        return rel;
    });
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer carga;
    carga.start();
    bench::geraPessoas(c, bench::credenciamentos::kPessoas);
    db::save(c, [&] {
        bench::credenciamentos::gera(c);
        geraPeriodos(c);
    });
    db::exec(c, QStringLiteral("ANALYZE"));
    const auto conta = [&](const char* sql) {
        return db::selectValue(c, QString::fromLatin1(sql)).toInt();
    };
    std::printf("%s: %d persons, %d collaboration periods, %d requests with %d history rows "
                "generated in %.1f s\n",
                qPrintable(engine), conta("SELECT COUNT(*) FROM ADMINI.PESSOA"),
                conta("SELECT COUNT(*) FROM COLABORADOR"),
                conta("SELECT COUNT(*) FROM SOLICITACAOCREDENCIAMENTO"),
                conta("SELECT COUNT(*) FROM HISTORICOSOLCREDENCIAMENTO"),
                double(carga.elapsed()) / 1000.0);
    std::printf("%s plan of the requests by unit:\n%s\n", qPrintable(engine),
                qPrintable(bench::plan(c, QStringLiteral("SELECT S.CodSolCredenciamento FROM "
                                                         "SOLICITACAOCREDENCIAMENTO S WHERE "
                                                         "S.CodOrgao = 101"))));
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    medeReimpressao(c);
    // The reports date their pages by the server's clock.
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    medeImpressos(c);
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_novasolicitacao", runEngine);
}
