// Measures what the filing of a credentialing request leans on, on 200,000
// generated persons, 20,000 collaboration periods, 30,000 servants and 40,000
// requests of 60 programs:
// - the filing window's person search of a restricted user for a name
//   prefix (about 2,000 servants and collaborators), from the click on its
//   button to its rows shown, against the same statements replayed bare
//   plus their rows once in a plain table;
// - "Reimpressão Solicitação" from the main window's menu for a user of
//   three units (about 2,000 requests, every history row a line, loaded as
//   the search opens), from the action to its rows shown, against the same
//   statements replayed bare plus their rows once in a plain table;
// - the printout and the Chamber's formal opinion of one request written to
//   PDF, against its text lines painted straight onto a PDF (no goal).
// Prints the plans of the statements run, of the requests by unit, of the
// approved credentialings of a teacher in a program (the filing's check) and
// of the Chamber's president on a date.
#include "bench/benchjanelas.h"
#include "bench/geradorcredenciamento.h"
#include "bench/geradorpessoas.h"
#include "bench/medebusca.h"
#include "bench/pisopdf.h"
#include "bench/tamanho.h"
#include "credenciamento/formsolcredenciamentodocente.h"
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
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
#include <stdexcept>

namespace {

// Persons 4 + 6i and 2 + 6i: all inside the generated persons.
const int kPeriodos = bench::tamanho(20000, 400);
const int kServidores = bench::tamanho(30000, 450);
// A first name: one person in 24 bears it.
const QString kPrefixoPessoa = QStringLiteral("ANA");
const int kRuns = bench::corridas(7);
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

// A servant in office for persons 2, 8, 14, ... (never a collaborator).
void geraServidores(const QSqlDatabase& c)
{
    QList<db::Params> servidores;
    servidores.reserve(kServidores);
    for (int i = 0; i < kServidores; ++i)
        servidores.append({{QStringLiteral("M"), i + 1},
                           {QStringLiteral("P"), 2 + 6 * i},
                           {QStringLiteral("I"), QDate(1990, 1, 1).addDays(i % 7000)}});
    bench::insereEmLotes(
        c, QStringLiteral("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES"),
        QStringLiteral("(:M, :P)"), servidores);
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, "
                                        "NrVinculo, DataEfetivoExercicioQorva) VALUES"),
                         QStringLiteral("(:M, 1, :I)"), servidores);
}

// The main window of a user of kOrgaosUsuario with the rights of `aplicacao`,
// on a connection of its own whose temporary rights table the searches read.
struct PrincipalRestrito
{
    PrincipalRestrito(const QSqlDatabase& c, const QString& aplicacao)
    {
        db::ServerEntry entrada;
        if (!db::connectionEntry(c.connectionName(), &entrada))
            throw std::runtime_error("the bench's connection has no entry");
        db = db::openConnection(entrada, QLatin1String(frame::kConexaoPrincipal));
        QList<frame::EscopoOrgao> escopos;
        for (int orgao : kOrgaosUsuario)
            escopos.append({orgao, QStringLiteral("E")});
        frame::criaTabelaDireitos(db, escopos, {{aplicacao}});
        principal = std::make_unique<frame::TFormPrincipal>(frame::PrincipalConfig{});
        principal->usuario.CodPessoa = QStringLiteral("1");
        principal->usuario.Nome = QStringLiteral("Ana");
        principal->usuario.EscopoTotal = false;
        credenciamento::RegistraJanelas(*principal);
        principal->show();
        bench::ocioso();
    }
    ~PrincipalRestrito()
    {
        principal.reset();
        db = QSqlDatabase();
        db::closeConnection(QLatin1String(frame::kConexaoPrincipal));
    }
    QAction* acao(const char* nome)
    {
        QAction* a = principal->acao(QLatin1String(nome));
        a->setEnabled(true);
        return a;
    }

    QSqlDatabase db;
    std::unique_ptr<frame::TFormPrincipal> principal;
};

// The filing window of a restricted user, a new request of unit 101: the
// person search with a first name typed as a prefix.
void medePessoaSolicitacao(const QSqlDatabase& c)
{
    PrincipalRestrito p(c, QStringLiteral("pg0070"));
    p.acao("ActionSolCredenciamentoDocente")->trigger();
    bench::ocioso();
    QMdiSubWindow* sub = p.principal->mdiArea()->activeSubWindow();
    auto* janela =
        sub ? qobject_cast<credenciamento::TFormSolCredenciamentoDocente*>(sub->widget()) : nullptr;
    if (!janela)
        throw std::runtime_error("the filing window did not open");
    janela->Inclusao();
    // The program as its search would give it.
    janela->QuerySolicitacao.field(QStringLiteral("CodOrgao")).setValue(101);
    janela->QuerySolicitacao.field(QStringLiteral("NomeOrgao")).setValue(QStringLiteral("101"));
    auto* botao = janela->findChild<QToolButton*>(QStringLiteral("BotaoNome"));
    if (!botao)
        throw std::runtime_error("the filing window has no person search");
    bench::medeAteMostrar(p.db, "filing person search of a name prefix", kPrefixoPessoa, kRuns,
                          [botao] { botao->click(); });
    janela->Cancelamento();
}

// "Reimpressão Solicitação" of a user without every unit, rights pg0205 on
// kOrgaosUsuario; the main window works on its own connection, whose
// temporary rights table the search reads.
void medeReimpressao(const QSqlDatabase& c)
{
    PrincipalRestrito p(c, QStringLiteral("pg0205"));
    QAction* acao = p.acao("ActionReimpressaoSolicitacao");
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    std::printf(
        "%s: the user's %lld units hold %d requests\n", qPrintable(engine),
        static_cast<long long>(kOrgaosUsuario.size()),
        db::selectValue(p.db, QStringLiteral("SELECT COUNT(*) FROM SOLICITACAOCREDENCIAMENTO S "
                                             "WHERE EXISTS (SELECT 1 FROM DIREITOSORGAOPG D "
                                             "WHERE D.CodOrgao = S.CodOrgao)"))
            .toInt());
    bench::medeAteMostrar(p.db, "reprint search of a restricted user", QString(), kRuns,
                          [acao] { acao->trigger(); });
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
        geraServidores(c);
    });
    db::exec(c, QStringLiteral("ANALYZE"));
    const auto conta = [&](const char* sql) {
        return db::selectValue(c, QString::fromLatin1(sql)).toInt();
    };
    std::printf(
        "%s: %d persons, %d collaboration periods, %d servants, %d requests with %d "
        "history rows generated in %.1f s\n",
        qPrintable(engine), conta("SELECT COUNT(*) FROM ADMINI.PESSOA"),
        conta("SELECT COUNT(*) FROM COLABORADOR"), conta("SELECT COUNT(*) FROM ADMINI.SERVIDOR"),
        conta("SELECT COUNT(*) FROM SOLICITACAOCREDENCIAMENTO"),
        conta("SELECT COUNT(*) FROM HISTORICOSOLCREDENCIAMENTO"), double(carga.elapsed()) / 1000.0);
    std::printf("%s plan of the requests by unit:\n%s\n", qPrintable(engine),
                qPrintable(bench::plan(c, QStringLiteral("SELECT S.CodSolCredenciamento FROM "
                                                         "SOLICITACAOCREDENCIAMENTO S WHERE "
                                                         "S.CodOrgao = 101"))));
    std::printf("%s plan of a teacher's approved credentialings in a program:\n%s\n",
                qPrintable(engine),
                qPrintable(bench::plan(
                    c, QStringLiteral("SELECT S.CodSolCredenciamento FROM "
                                      "SOLICITACAOCREDENCIAMENTO S JOIN HISTORICOSOLCREDENCIAMENTO "
                                      "H ON H.CodSolCredenciamento = S.CodSolCredenciamento AND "
                                      "H.SitCredenciamento IN (2, 6) AND (('2012-06-15' <= "
                                      "H.DataInicio AND '2016-06-14' >= H.DataInicio) OR "
                                      "(H.DataInicio <= '2012-06-15' AND H.DataFim >= "
                                      "'2012-06-15')) WHERE S.CodOrgao = 101 AND S.CodPessoa = 4 "
                                      "AND S.EscopoCredenciamento <> 7"))));
    std::printf("%s plan of the Chamber's president on a date:\n%s\n", qPrintable(engine),
                qPrintable(bench::plan(
                    c, QStringLiteral("SELECT MC.CodPessoa FROM MEMBROCOMISSAO MC WHERE "
                                      "MC.CodComissao = 118 AND MC.CodTipoAtuacao = 5 AND "
                                      "MC.DataInicio <= '2009-11-10' AND MC.DataFim >= "
                                      "'2009-11-10' ORDER BY MC.DataInicio DESC LIMIT 1"))));
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    // A new request and the reports are dated by the server's clock.
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    medePessoaSolicitacao(c);
    medeReimpressao(c);
    medeImpressos(c);
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_novasolicitacao", runEngine);
}
