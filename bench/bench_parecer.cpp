// Measures the lists of the Chamber's opinion and of the programs' answers
// on 40,000 credentialing requests of 60 programs with 100,000 history rows,
// 30,000 diligence turns and 20,000 reviewers' statements: 2,500 requests
// awaiting the Chamber, 1,500 in diligence awaiting their program and 1,500
// answered. Each list is timed from the main window's action to its rows
// shown, for a user who sees every unit, against the same statements
// replayed bare plus their rows once in a plain table. Prints the plans of
// the statements run.
#include "bench/benchjanelas.h"
#include "bench/geradorcredenciamento.h"
#include "bench/geradorpessoas.h"
#include "bench/medebusca.h"
#include "bench/principalcredenciamento.h"
#include "credenciamento/janelas.h"
#include "frame/formprincipal.h"
#include "frame/sessao.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"

#include <QAction>
#include <QDateTime>
#include <QElapsedTimer>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kPersons = bench::credenciamentos::kPessoas;
constexpr int kRuns = 7;
constexpr int kAguardando = 2500;   // requests 1 .. 2,500: state 1
constexpr int kComPrograma = 1500;  // then in diligence, the Chamber spoke last
constexpr int kRespondidas = 1500;  // then in diligence, the program answered
constexpr int kSoDoisTurnos = 8250; // then approved after a turn each side
constexpr int kManifestos = 20000;

// The states, turns and statements of the lists, on the generated requests.
void geraParecer(const QSqlDatabase& c)
{
    for (int s = 1; s <= 14; ++s)
        db::exec(c,
                 QStringLiteral("INSERT INTO SITUACAOCREDENCIAMENTO (SitCredenciamento, "
                                "DenominacaoSitCredenciamento) VALUES (:S, :N)"),
                 {{QStringLiteral("S"), s},
                  {QStringLiteral("N"), QStringLiteral("Situação %1").arg(s)}});
    // Only a request's latest row is pending; older rows were decided.
    db::exec(c, QStringLiteral("UPDATE HISTORICOSOLCREDENCIAMENTO SET SitCredenciamento = 2 "
                               "WHERE SitCredenciamento IN (1, 3, 5, 7, 10)"));
    const auto situacao = [&c](int de, int ate, int s) {
        db::exec(c,
                 QStringLiteral("UPDATE HISTORICOSOLCREDENCIAMENTO SET SitCredenciamento = :T "
                                "WHERE CodSolCredenciamento BETWEEN :A AND :B AND "
                                "DataSolicitacao = (SELECT MAX(H.DataSolicitacao) FROM "
                                "HISTORICOSOLCREDENCIAMENTO H WHERE H.CodSolCredenciamento = "
                                "HISTORICOSOLCREDENCIAMENTO.CodSolCredenciamento)"),
                 {{QStringLiteral("T"), s}, {QStringLiteral("A"), de}, {QStringLiteral("B"), ate}});
    };
    situacao(1, kAguardando, 1);
    situacao(kAguardando + 1, kAguardando + kComPrograma + kRespondidas, 7);

    QList<db::Params> turnos;
    const auto turnosDe = [&turnos](int pedido, int quantos) {
        const int programa = 100 + (pedido - 1) % bench::credenciamentos::kProgramas;
        for (int n = 1; n <= quantos; ++n)
            turnos.append(
                {{QStringLiteral("S"), pedido},
                 {QStringLiteral("N"), n},
                 {QStringLiteral("O"), n % 2 ? 1340 : programa},
                 {QStringLiteral("Q"), QDateTime(QDate(2020, 1, 1).addDays(n), QTime(10, 0))},
                 {QStringLiteral("T"), QStringLiteral("Texto do turno %1").arg(n)}});
    };
    int pedido = kAguardando;
    for (int i = 0; i < kComPrograma; ++i)
        turnosDe(++pedido, 5);
    for (int i = 0; i < kRespondidas; ++i)
        turnosDe(++pedido, 4);
    for (int i = 0; i < kSoDoisTurnos; ++i)
        turnosDe(++pedido, 2);
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO DILIGENCIACREDENCIAMENTO "
                                        "(CodSolCredenciamento, NrSeqDiligenciaCredenciamento, "
                                        "CodOrgaoDiligencia, DataHoraUltimaAtu, Parecer) VALUES"),
                         QStringLiteral("(:S, :N, :O, :Q, :T)"), turnos);

    // One statement on each of the first requests: the newest closed and
    // untied on every other one.
    QList<db::Params> manifestos;
    for (int i = 1; i <= kManifestos; ++i)
        manifestos.append(
            {{QStringLiteral("S"), i},
             {QStringLiteral("P"), 1 + (i * 7) % kPersons},
             {QStringLiteral("Q"), QDateTime(QDate(2021, 1, 1).addDays(i % 900), QTime(9, 0))},
             {QStringLiteral("F"), i % 2 ? QStringLiteral("S") : QStringLiteral("N")}});
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO MANIFESTOPARECERISTACREDENC "
                                        "(CodSolCredenciamento, CodPessoaParecerista, "
                                        "DataHoraUltimaAtu, UsuarioUltimaAtu, "
                                        "IndicadorParecerFechado, ManifestoParecerista) VALUES"),
                         QStringLiteral("(:S, :P, :Q, :P, :F, 'Favorável.')"), manifestos);
}

// Each list from its action in the main window.
void medeListas(const QSqlDatabase& c)
{
    bench::comPrincipalDoCredenciamento(c, [](frame::TFormPrincipal& principal,
                                              const QSqlDatabase& principalDb) {
        principal.resize(1280, 1000);
        const struct
        {
            const char* acao;
            const char* what;
        } listas[] = {{"ActionParecerSolicitacaoDocente", "pg0088 requests awaiting the Chamber"},
                      {"ActionParecerDiligencia", "pg0219 diligences the programs answered"},
                      {"ActionRespostaDiligencia", "pg0218 diligences awaiting the program"}};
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
        geraParecer(c);
    });
    db::exec(c, QStringLiteral("ANALYZE"));
    const auto conta = [&](const char* sql) {
        return db::selectValue(c, QString::fromLatin1(sql)).toInt();
    };
    std::printf("%s: %d requests with %d history rows, %d turns, %d statements generated in "
                "%.1f s\n",
                qPrintable(engine), conta("SELECT COUNT(*) FROM SOLICITACAOCREDENCIAMENTO"),
                conta("SELECT COUNT(*) FROM HISTORICOSOLCREDENCIAMENTO"),
                conta("SELECT COUNT(*) FROM DILIGENCIACREDENCIAMENTO"),
                conta("SELECT COUNT(*) FROM MANIFESTOPARECERISTACREDENC"),
                double(carga.elapsed()) / 1000.0);
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    medeListas(c);
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_parecer", runEngine);
}
