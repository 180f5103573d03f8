// Measures the lists of the renewal and decredentialing windows on 200,000
// persons and 40,000 credentialing requests of 60 programs: each window timed
// from its action in the main window to the rows of its search shown, for a
// user who sees every unit, against the same statements replayed bare plus
// their rows once in a plain table. Prints the plans of the statements run.
#include "bench/benchjanelas.h"
#include "bench/geradorcredenciamento.h"
#include "bench/geradorpessoas.h"
#include "bench/medebusca.h"
#include "bench/principalcredenciamento.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"

#include <QAction>
#include <QDateTime>
#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int kPersons = bench::credenciamentos::kPessoas;
constexpr int kRuns = 7;
constexpr int kVigentes = 8000; // requests 1 .. 8,000 end in 2035 when granted

// Credentialings granted on the first requests run until 2035: in force.
void geraVigentes(const QSqlDatabase& c)
{
    db::exec(c,
             QStringLiteral("UPDATE HISTORICOSOLCREDENCIAMENTO SET DataFim = :F WHERE "
                            "CodSolCredenciamento <= :N AND SitCredenciamento IN (2, 6) AND "
                            "DataInicio IS NOT NULL"),
             {{QStringLiteral("F"), QDateTime(QDate(2035, 12, 31), QTime(0, 0))},
              {QStringLiteral("N"), kVigentes}});
}

void medeListas(const QSqlDatabase& c)
{
    bench::comPrincipalDoCredenciamento(
        c, [](frame::TFormPrincipal& principal, const QSqlDatabase& principalDb) {
            principal.resize(1280, 1000);
            const struct
            {
                const char* acao;
                const char* what;
            } listas[] = {
                {"ActionSolRecredenciamentoDocente", "pg0087 credentialings to renew"},
                {"ActionSolDescredenciamento", "pg0255 credentialings to end"},
                {"ActionAlteraCredencAprovado", "pg0229 credentialings to alter"},
            };
            for (const auto& l : listas) {
                QAction* acao = principal.acao(QLatin1String(l.acao));
                acao->setEnabled(true);
                bench::ocioso();
                bench::medeAteMostrar(principalDb, l.what, QString(), kRuns,
                                      [acao] { acao->trigger(); });
                bench::ocioso();
            }
        });
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer carga;
    carga.start();
    bench::geraPessoas(c, kPersons);
    db::save(c, [&] {
        bench::credenciamentos::gera(c);
        geraVigentes(c);
    });
    db::exec(c, QStringLiteral("ANALYZE"));
    std::printf(
        "%s: %d requests with %d history rows generated in %.1f s\n", qPrintable(engine),
        db::selectValue(c, QStringLiteral("SELECT COUNT(*) FROM SOLICITACAOCREDENCIAMENTO"))
            .toInt(),
        db::selectValue(c, QStringLiteral("SELECT COUNT(*) FROM HISTORICOSOLCREDENCIAMENTO"))
            .toInt(),
        double(carga.elapsed()) / 1000.0);
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    // "Today" is the database server's, as in the program.
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    medeListas(c);
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_solicitacoes", runEngine);
}
