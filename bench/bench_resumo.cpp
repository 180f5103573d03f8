// Measures the yearly graduate summary on generated data: 60,000 admissions
// to the master's courses of 40 programs over eight years (2018 to 2025),
// 400,000 registrations, 6,000 special-student bonds and 300,000 class
// enrolments. Every "Alunos" list of 2024 for all organs (the cross-program
// ones for the first program) is made to a PDF against its statement run by
// a bare prepared query plus its text painted onto a PDF; "Total Geral" and
// the two cross-program counts against their statements run bare. It prints
// the ratios and the plans of the statements.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/mederelatorio.h"
#include "bench/medidas.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/gravacomandos.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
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

constexpr int kAdmissoes = 60000;
constexpr int kProgramas = 40;
constexpr int kEspeciais = 6000;
constexpr int kMatriculas = 300000;
constexpr int kAtividades = 400;
constexpr int kPrimeiroAno = 2018;
constexpr int kAnos = 8;
constexpr int kAno = 2024;
constexpr int kOrgao = 100;
constexpr int kRuns = 3;

QString dia(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

db::Params p(std::initializer_list<std::pair<const char*, QVariant>> valores)
{
    db::Params params;
    for (const auto& [nome, valor] : valores)
        params.insert(QString::fromLatin1(nome), valor);
    return params;
}

void gera(const QSqlDatabase& c)
{
    db::save(c, [&] {
        bench::geraUnidadesComMestrado(c, kProgramas);
        db::exec(c, QStringLiteral("UPDATE ADMINI.ORGAO SET NomeOrgao = 'Programa ' || "
                                   "CAST(CodOrgao AS VARCHAR(8)) WHERE CodOrgao >= 100"));
        db::exec(c, QStringLiteral(
                        "INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
                        "SitAluDecorrenteRegistro) VALUES (2, 'Abandono', 'DESLIGADO'), (8, "
                        "'Trancamento', 'AFASTADO'), (15, 'Defesa', NULL), (16, 'Homologação', "
                        "NULL), (21, 'Matrícula', NULL)"));
        QList<db::Params> admissoes, registros, vinculos, atividades, matriculas;
        // Admission n: person n + 1, a course of program n % 40, in year
        // 2018 + n % 8; six or seven registrations 120 days apart, the last a
        // defence (one in five), an abandonment (one in seven), one leave in
        // eleven; the rest enrolments.
        for (int n = 0; n < kAdmissoes; ++n) {
            const QDate ingresso(kPrimeiroAno + n % kAnos, 3, 1);
            admissoes << p({{"P", n + 1}, {"C", 1000 + n % kProgramas}, {"I", dia(ingresso)}});
            const int quantos = n % 3 == 0 ? 7 : 6;
            for (int r = 1; r <= quantos; ++r) {
                int tipo = 21;
                if (r == quantos && n % 5 == 0)
                    tipo = 15;
                else if (r == quantos && n % 7 == 0)
                    tipo = 2;
                else if (r == 3 && n % 11 == 0)
                    tipo = 8;
                else if (r == quantos && n % 5 == 1)
                    tipo = 16;
                registros << p(
                    {{"P", n + 1}, {"R", r}, {"T", tipo}, {"D", dia(ingresso.addDays(120 * r))}});
            }
        }
        for (int n = 0; n < kEspeciais; ++n) {
            const QDate inicio(kPrimeiroAno + n % kAnos, 8, 1);
            vinculos << p({{"P", n + 1},
                           {"O", kOrgao + n % kProgramas},
                           {"I", dia(inicio)},
                           {"F", n % 2 == 0 ? QVariant(QMetaType::fromType<QString>())
                                            : QVariant(dia(inicio.addYears(1)))}});
        }
        for (int a = 0; a < kAtividades; ++a)
            atividades << p({{"A", a + 1}, {"O", kOrgao + a % kProgramas}});
        // Five classes per admission over its first years' two periods each.
        QList<int> periodos;
        for (int ano = kPrimeiroAno; ano < kPrimeiroAno + kAnos + 2; ++ano)
            periodos << ano * 1000 + 12 << ano * 1000 + 22;
        bench::inserePeriodos(c, periodos);
        bench::insereTiposRelacao(c);
        for (int k = 0; k < kMatriculas; ++k) {
            const int n = k % kAdmissoes, j = k / kAdmissoes;
            const int ano = kPrimeiroAno + n % kAnos + j / 2;
            matriculas << p({{"P", n + 1},
                             {"L", ano * 1000 + (j % 2 == 0 ? 12 : 22)},
                             {"A", (n * 7 + j * 13) % kAtividades + 1},
                             {"R", 1 + j % 3}});
        }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodCurso, DataIngresso) VALUES"),
                             QStringLiteral("(:P, 1, :C, :I)"), admissoes);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
                                            "CodRegistroAluno, DataInicio) VALUES"),
                             QStringLiteral("(:P, 1, :R, :T, :D)"), registros);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, "
                                            "NrSeqAlunoDisciplinaPG, CodTipoVinculo, DataInicio, "
                                            "DataFim, CodOrgao) VALUES"),
                             QStringLiteral("(:P, 1, '1', :I, :F, :O)"), vinculos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                            "CodOrgao) VALUES"),
                             QStringLiteral("(:A, :O)"), atividades);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                            "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                                            "NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao) VALUES"),
                             QStringLiteral("(:P, :L, :A, 'A', 1, 1, :R)"), matriculas);
    });
    bench::geraPessoas(c, kAdmissoes);
    db::exec(c, QStringLiteral("ANALYZE"));
}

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
    QList<db::ComandoGravado> comandos;
    int linhas = 0;
    for (int run = 0; run < kRuns; ++run) {
        db::GravaComandos gravador;
        QElapsedTimer t;
        t.start();
        conta();
        tRelatorio << double(t.nsecsElapsed()) / 1e6;
        comandos = gravador.comandos();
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
