// Measures the ingress and leave reports and the foreign-student report on
// generated data: 200,000 persons (5% foreign), 20 units with their master's
// courses, 60,000 course links and 150,000 registrations. Unit 100 holds
// 3,000 links with 9,000 registrations; unit 101 holds 5,000 students. The
// full ingress report of unit 100 and the stricto-sensu report of every
// foreign student who left are made to PDF against their statements run bare
// plus their text painted onto a PDF; the ingress window's student pick of a
// user of unit 101, from the click to its rows shown, against its statement
// run bare plus the rows shown once in a plain table. Prints the ratios and
// the plans.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medebusca.h"
#include "bench/mederelatorio.h"
#include "bench/medidas.h"
#include "bench/tamanho.h"
#include "components/ordenacao/panelordenacao.h"
#include "frame/direitos.h"
#include "platform/db/clock.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/widgets.h"
#include "relatorios/alunos/formselrelalunoingressoafastamento.h"
#include "relatorios/alunos/relestrangeiros.h"
#include "relatorios/alunos/relingressoafastamento.h"

#include <QAbstractButton>
#include <QDate>
#include <QElapsedTimer>
#include <QRadioButton>
#include <cstdio>
#include <stdexcept>

namespace {

const int kPessoas = bench::tamanho(200000, 1500);
constexpr int kUnidades = 20;
const int kVinculos = bench::tamanho(60000, 1200);
const int kRegistros = bench::tamanho(150000, 3000);
// Unit 100, three registrations each.
const int kVinculosMedidos = bench::tamanho(3000, 60);
const int kAlunosDaUnidade = bench::tamanho(5000, 100); // unit 101
const int kRuns = bench::corridas(5);

// The course of a link: unit 100's first, then unit 101's, then the others.
int cursoDoVinculo(int k)
{
    if (k < kVinculosMedidos)
        return 1000;
    if (k < kVinculosMedidos + kAlunosDaUnidade)
        return 1001;
    return 1002 + k % (kUnidades - 2);
}

void gera(const QSqlDatabase& c)
{
    db::save(c, [&] {
        bench::geraUnidadesComMestrado(c, kUnidades);
        db::exec(c, QStringLiteral("UPDATE ADMINI.ORGAO SET NomeOrgao = 'Unidade ' || "
                                   "CAST(CodOrgao AS VARCHAR(8)) WHERE CodOrgao >= 100"));
        db::exec(c, QStringLiteral("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, "
                                   "NomeRegistroAluno, SitAluDecorrenteRegistro) VALUES (1, "
                                   "'Matrícula', 'ATIVO'), (2, 'Trancamento', 'AFASTADO'), (3, "
                                   "'Desligamento', 'DESLIGADO')"));
        QList<db::Params> vinculos, registros;
        const QDate inicio(2015, 3, 1);
        for (int k = 0; k < kVinculos; ++k)
            vinculos << db::Params{{QStringLiteral("P"), k + 1},
                                   {QStringLiteral("C"), cursoDoVinculo(k)},
                                   {QStringLiteral("I"), inicio.addDays(k % 3000)}};
        // Three registrations for each measured link, then about two and a
        // half for the others; every third link ends withdrawn.
        const auto registra = [&](int k, int seq, int total) {
            const int tipo = seq < total ? 1 + seq % 2 : (k % 3 == 0 ? 3 : 1);
            registros << db::Params{{QStringLiteral("P"), k + 1},
                                    {QStringLiteral("S"), seq},
                                    {QStringLiteral("T"), tipo},
                                    {QStringLiteral("D"), inicio.addDays(k % 3000 + 120 * seq)}};
        };
        for (int k = 0; k < kVinculosMedidos; ++k)
            for (int seq = 1; seq <= 3; ++seq)
                registra(k, seq, 3);
        const int resto = kRegistros - 3 * kVinculosMedidos;
        const int outros = kVinculos - kVinculosMedidos;
        for (int n = 0; n < resto; ++n) {
            const int k = kVinculosMedidos + n % outros;
            const int total = (resto / outros) + (n % outros < resto % outros ? 1 : 0);
            registra(k, 1 + n / outros, total);
        }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                                            "CodTipoAluno) VALUES"),
                             QStringLiteral("(:P, 1, :C, :I, 1)"), vinculos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
                                            "CodRegistroAluno, DataInicio) VALUES"),
                             QStringLiteral("(:P, 1, :S, :T, :D)"), registros);
    });
    bench::geraPessoas(c, kPessoas);
    db::exec(c, QStringLiteral("UPDATE ADMINI.PESSOA SET Nacionalidade = CASE WHEN CodPessoa % "
                               "20 = 0 THEN 'E' ELSE 'B' END"));
    db::exec(c, QStringLiteral("ANALYZE"));
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer carga;
    carga.start();
    gera(c);
    std::printf("%s: %d persons, %d course links, %d registrations generated in %.1f s\n",
                qPrintable(engine), kPessoas, kVinculos, kRegistros,
                double(carga.elapsed()) / 1000.0);
    auto caixas = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    frame::criaTabelaDireitos(c, {}, {});

    components::TPanelOrdenacao ingresso;
    ingresso.setListaClassificacao(relalunos::kClassificacaoIngressoAfastamento);
    bench::medeRelatorio(c, "full ingress report of a program", kRuns, [&] {
        auto rel = std::make_unique<relalunos::TQRAlunoAtivoInativoCompleto>(c);
        rel->CarregaLogotipoOrgao(-1);
        relalunos::OpcoesIngressoAfastamento o;
        o.situacao = relalunos::OpcoesIngressoAfastamento::Situacao::Todos;
        o.escopo = relalunos::OpcoesIngressoAfastamento::Escopo::Programa;
        o.orgao = 100;
        o.ordem = ingresso.ClausulaOrderBy();
        if (!rel->InicializaRelatorio(o))
            throw std::runtime_error("no links");
        return rel;
    });
    components::TPanelOrdenacao estrangeiros;
    estrangeiros.setListaClassificacao(relalunos::kClassificacaoEstrangeiros);
    bench::medeRelatorio(c, "foreign students who left, every unit", kRuns, [&] {
        relalunos::OpcoesEstrangeiros o;
        o.ativos = false;
        o.completo = true;
        o.escopo = relalunos::OpcoesEstrangeiros::Escopo::Todos;
        o.ordem = estrangeiros.ClausulaOrderBy();
        auto rel = std::make_unique<relalunos::TRelEstrangeiros>(c, o);
        rel->AbreQuery();
        if (rel->Query.isEmpty())
            throw std::runtime_error("no foreign student");
        return rel;
    });

    // A user of unit 101 picks one of its students.
    frame::Usuario restrito;
    restrito.CodPessoa = QStringLiteral("1");
    restrito.Permissoes = {{QStringLiteral("pg0137"), true, true, true}};
    db::exec(c, QStringLiteral("DROP TABLE DIREITOSORGAOPG"));
    frame::criaTabelaDireitos(c, {{101, QStringLiteral("E")}}, restrito.Permissoes);
    {
        relalunos::TFormSelRelAlunoIngressoAfastamento janela(
            frame::Contexto{&restrito, c, nullptr});
        janela.show();
        bench::ocioso();
        ui::requireChild<QRadioButton>(janela, QStringLiteral("RGTipoRelAlunoEspecifico"))->click();
        auto* botao = ui::requireChild<QAbstractButton>(janela, QStringLiteral("ComboEdit1Botao"));
        bench::medeAteMostrar(c, "student pick of a restricted user", QString(), kRuns,
                              [botao] { botao->click(); });
    }
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(caixas));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_ingressoafastamento", runEngine);
}
