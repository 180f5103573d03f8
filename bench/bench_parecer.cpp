// Measures the lists of the Chamber's opinion and of the programs' answers
// on 40,000 credentialing requests of 60 programs with 100,000 history rows,
// 30,000 diligence turns and 20,000 reviewers' statements: 2,500 requests
// awaiting the Chamber, 1,500 in diligence awaiting their program and 1,500
// answered. Each list is timed from the main window's action to its rows
// shown, for a user who sees every unit, against the same statements
// replayed bare plus their rows once in a plain table. Prints the plans of
// the statements run. Without a goal: an alteration approved with its origin
// ended, against its statements bare in one transaction.
#include "bench/benchjanelas.h"
#include "bench/geradorcredenciamento.h"
#include "bench/geradorpessoas.h"
#include "bench/medebusca.h"
#include "bench/principalcredenciamento.h"
#include "bench/tamanho.h"
#include "credenciamento/formparecersolicitacaodocente.h"
#include "credenciamento/janelas.h"
#include "frame/formprincipal.h"
#include "frame/sessao.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>
#include <stdexcept>

namespace {

const int kPersons = bench::credenciamentos::kPessoas;
const int kRuns = bench::corridas(7);
const int kAguardando = bench::tamanho(2500, 100);   // requests 1 .. 2,500: state 1
const int kComPrograma = bench::tamanho(1500, 40);   // then in diligence, the Chamber spoke last
const int kRespondidas = bench::tamanho(1500, 40);   // then in diligence, the program answered
const int kSoDoisTurnos = bench::tamanho(8250, 200); // then approved after a turn each side
const int kManifestos = bench::tamanho(20000, 500);
// An approved request past the lists' ones, the altered request's origin; at
// either size the same remainders of 20, 10, 4 and 60 as the generator deals.
const int kOrigem = bench::tamanho(30000, 900);
// The number of the approving opinion.
const QString kNumeroParecer = QStringLiteral("00001/2024");

// The states, turns and statements of the lists, on the generated requests.
void geraParecer(const QSqlDatabase& c)
{
    db::exec(c, QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) SELECT 1340, "
                               "'Câmara de Pós-Graduação' WHERE NOT EXISTS (SELECT 1 FROM "
                               "ADMINI.ORGAO WHERE CodOrgao = 1340)"));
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

// Answers the dialogs of an approval: the search picks the request (or, after
// the save, is cancelled), the question before the save is answered "Sim".
class Aprovacao : public ui::DialogRunner
{
public:
    int run(QDialog& d) override
    {
        auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        if (!grade)
            return QDialog::Accepted;
        if (!escolhe)
            return QDialog::Rejected;
        d.show();
        QApplication::processEvents();
        db::DataSet& linhas = *grade->dataSource()->dataSet();
        if (!linhas.locate(QStringLiteral("CodSolCredenciamento"), pedido))
            throw std::runtime_error("the alteration is not listed");
        // Taken as a click on its row would take it.
        const QModelIndex linha = grade->model()->index(linhas.recNo() - 1, 0);
        grade->setCurrentIndex(linha);
        Q_EMIT grade->clicked(linha);
        QApplication::processEvents();
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("btOk"));
        ok->click();
        return d.result();
    }
    bool escolhe = true;
    int pedido = 0;
};

// The alteration's approval and its origin's end undone, for the next run.
void desfazAprovacao(const QSqlDatabase& c, int pedido, int origem)
{
    // The instrument registered under the opinion's number as typed.
    db::exec(c,
             QStringLiteral("DELETE FROM ADMINI.DIPLOMALEGAL WHERE TipoDiplomaLegal = 14 AND "
                            "IdentificacaoDocumento = :N"),
             {{QStringLiteral("N"), kNumeroParecer}});
    db::exec(c,
             QStringLiteral("UPDATE HISTORICOSOLCREDENCIAMENTO SET SitCredenciamento = 10, "
                            "DiplomaLegalCamaraPG = NULL WHERE CodSolCredenciamento = :S"),
             {{QStringLiteral("S"), pedido}});
    db::exec(c,
             QStringLiteral("UPDATE HISTORICOSOLCREDENCIAMENTO SET DataFim = DataFimAnterior, "
                            "DataFimAnterior = NULL WHERE CodSolCredenciamento = :O AND "
                            "DataFimAnterior IS NOT NULL"),
             {{QStringLiteral("O"), origem}});
}

// An alteration approved from its window, "Salvar" to the commit, against
// the same statements bare in one transaction. Few rows: no goal.
void medeAprovacao(const QSqlDatabase& c)
{
    const int kPedido = kAguardando;
    db::exec(c,
             QStringLiteral("UPDATE SOLICITACAOCREDENCIAMENTO SET SolCredenciamentoOrigem = :O "
                            "WHERE CodSolCredenciamento = :S"),
             {{QStringLiteral("O"), kOrigem}, {QStringLiteral("S"), kPedido}});
    desfazAprovacao(c, kPedido, kOrigem);
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    bench::comPrincipalDoCredenciamento(c, [&](frame::TFormPrincipal& principal,
                                               const QSqlDatabase&) {
        principal.resize(1280, 1000);
        principal.acao(QStringLiteral("ActionParecerSolicitacaoDocente"))->setEnabled(true);
        // "Now" is the main connection's, as in the program.
        auto relogio = db::Clock::setInstance(
            std::make_unique<db::DatabaseClock>(QLatin1String(frame::kConexaoPrincipal)));
        auto respostas = std::make_unique<Aprovacao>();
        Aprovacao& r = *respostas;
        r.pedido = kPedido;
        auto anterior = ui::DialogRunner::setInstance(std::move(respostas));
        QList<double> janela, nua;
        QList<db::RecordedStatement> comandos;
        for (int run = 0; run < kRuns; ++run) {
            r.escolhe = true;
            principal.acao(QStringLiteral("ActionParecerSolicitacaoDocente"))->trigger();
            bench::ocioso();
            auto* parecer = principal.findChild<credenciamento::TFormParecerSolicitacaoDocente*>();
            if (!parecer)
                throw std::runtime_error("the opinion window did not open");
            principal.acao(QStringLiteral("ActionAlterar"))->trigger();
            parecer->findChild<QPushButton*>(QStringLiteral("BtnAprovado"))->click();
            parecer->QueryHistorico.field(QStringLiteral("NumeroParecer")).setValue(kNumeroParecer);
            parecer->QueryHistorico.field(QStringLiteral("DataParecer"))
                .setValue(QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
            parecer->findChild<QRadioButton*>(QStringLiteral("RadioImprimirNaoAprovado"))
                ->setChecked(true);
            r.escolhe = false;
            double ms = 0;
            {
                db::StatementRecorder gravador;
                QElapsedTimer t;
                gravador.onCommit([&] {
                    ms = double(t.nsecsElapsed()) / 1e6;
                    comandos = gravador.statements();
                });
                t.start();
                principal.acao(QStringLiteral("ActionSalvar"))->trigger();
            }
            bench::ocioso();
            if (ms == 0)
                throw std::runtime_error("the approval was not saved");
            janela << ms;
            desfazAprovacao(c, kPedido, kOrigem);
            nua << bench::floorReplayNaTransacao(c, comandos);
            desfazAprovacao(c, kPedido, kOrigem);
        }
        ui::DialogRunner::setInstance(std::move(anterior));
        db::Clock::setInstance(std::move(relogio));
        std::printf("%s approval of an alteration: %lld statements\n", qPrintable(engine),
                    static_cast<long long>(comandos.size()));
        bench::imprimeRazao(engine, "approval of an alteration ending its origin (no goal)", janela,
                            nua);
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
    medeAprovacao(c);
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_parecer", runEngine);
}
