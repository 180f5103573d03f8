// Measures the credentialing request windows on 200,000 persons and 40,000
// credentialing requests of 60 programs with their history rows, for a user
// who sees every unit: the lists of the renewal, decredentialing and
// alteration windows from their action in the main window to the rows shown;
// the status search by the name part SILVA and by a year of request dates,
// and the opinion list without dates, from the click to the rows shown; each
// against the same statements replayed bare plus their rows once in a plain
// table. The opinion listing of 2,000 requests goes to PDF against its
// statements bare plus its text painted. Prints the plans of the statements
// run. No turns or reviewers' statements are generated: the lists read them
// by outer joins and the listing prints each request's line without them.
#include "bench/benchjanelas.h"
#include "bench/geradorcredenciamento.h"
#include "bench/geradorpessoas.h"
#include "bench/medebusca.h"
#include "bench/mederelatorio.h"
#include "bench/principalcredenciamento.h"
#include "bench/tamanho.h"
#include "credenciamento/formimprimediligencia.h"
#include "credenciamento/pesquisasolicitacao.h"
#include "credenciamento/qrlistagem.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>
#include <stdexcept>

namespace {

const int kPersons = bench::credenciamentos::kPessoas;
const int kRuns = bench::corridas(7);
const int kVigentes = bench::tamanho(8000, 240); // requests 1 .. 8,000 end in 2035 when granted
// Requests of the opinion listing.
const int kListados = bench::tamanho(2000, 100);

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

// Times `busca` up to its rows shown, against the statements bare plus the
// rows in a plain table.
void medeBusca(const QSqlDatabase& c, const char* what, db::DataSet& linhas,
               const std::function<void()>& busca)
{
    bench::MedidaBusca m;
    for (int run = 0; run < kRuns; ++run) {
        QList<db::RecordedStatement> comandos;
        double ms = 0;
        {
            db::StatementRecorder gravador;
            QElapsedTimer t;
            t.start();
            busca();
            ms = double(t.nsecsElapsed()) / 1e6 + bench::pinturaPendente();
            comandos = gravador.statements();
        }
        m.soma(c, ms, comandos, linhas.recordCount(), what);
    }
    m.imprime(c, what);
}

void medeBuscasEListas(const QSqlDatabase& c)
{
    frame::Usuario total;
    total.CodPessoa = QStringLiteral("1");
    total.Gerencia = true;
    total.EscopoTotal = true;
    const frame::Contexto contexto{&total, c, nullptr};
    {
        credenciamento::TFormLocalizaSolicitacao janela(contexto);
        janela.resize(900, 600);
        janela.show();
        bench::ocioso();
        ui::requireChild<QLineEdit>(janela, QStringLiteral("EditProfessor"))
            ->setText(QStringLiteral("silva"));
        medeBusca(c, "status search by the name part SILVA", janela.QueryPrincipal,
                  [&janela] { janela.BuscaPorNome(); });
        ui::requireChild<QLineEdit>(janela, QStringLiteral("EditDataInicio"))
            ->setText(QStringLiteral("01/01/2005"));
        ui::requireChild<QLineEdit>(janela, QStringLiteral("EditDataFim"))
            ->setText(QStringLiteral("31/12/2005"));
        medeBusca(c, "status search of a year of requests", janela.QueryPrincipal,
                  [&janela] { janela.BuscaPorData(); });
    }
    QList<qlonglong> codigos;
    {
        credenciamento::TFormImprimeDiligencia janela(contexto);
        janela.resize(900, 600);
        janela.show();
        bench::ocioso();
        medeBusca(c, "opinion list without dates", janela.Query1,
                  [&janela] { janela.AbreQuery(); });
        db::DataSet& q = janela.Query1;
        for (q.first(); !q.eof() && codigos.size() < kListados; q.next())
            codigos << q.field(QStringLiteral("CodSolCredenciamento")).asInteger();
    }
    if (codigos.size() < kListados)
        throw std::runtime_error("too few requests to list");
    bench::medeRelatorio(c, "opinion listing of 2,000 requests", bench::corridas(3), [&] {
        auto rel = std::make_unique<credenciamento::TQRListagem>(c);
        rel->InicializaRelatorio(false, codigos);
        return rel;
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
    medeBuscasEListas(c);
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_solicitacoes", runEngine);
}
