// Measures the proficiency, cross-program and sandwich reports on generated
// data: 200,000 persons, 50,000 students of 20 programs (5,000 of program
// 100, all of master's courses), six periods of 8,000 test registrations,
// 100,000 results in the course histories, 200,000 class enrolments (30,000
// in another program's activities, 3,000 of them in program 100's) and
// 5,000 post-doctoral and sandwich bonds with advisors and activities. Each
// report is made as its window makes it, laid out and written to PDF,
// against its statements run bare plus its text painted onto a PDF; the
// other-program student pick is timed from the click to its rows shown
// against its statements plus the rows in a plain table. Prints the ratios
// and the plans.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medebusca.h"
#include "bench/mederelatorio.h"
#include "bench/medidas.h"
#include "bench/tamanho.h"
#include "frame/direitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "relatorios/alunos/formoutroprograma.h"
#include "relatorios/alunos/qroutroprograma.h"
#include "relatorios/alunos/qrposdoutorado.h"
#include "relatorios/alunos/qrproficiencia.h"

#include <QAbstractButton>
#include <QDate>
#include <QElapsedTimer>
#include <cstdio>
#include <stdexcept>

namespace {

using bench::parametros;

// The sizes must keep the person ranges apart: students from 1, bonds from kAntesDosVinculos + 1
// and advisors from kAntesDosPedidos + 1. With the first figures these are 1 to 50,000, 60,001 to
// 65,000 and 100,001 to 100,200, within the 200,000 persons; with the second figures they are 1 to
// 500, 601 to 650 and 1,001 to 1,020, within 2,000.
const int kPessoas = bench::tamanho(200000, 2000);
constexpr int kProgramas = 20;
const int kAlunos = bench::tamanho(50000, 500);
const int kAlunosDoPrograma = bench::tamanho(5000, 50); // of program 100
const int kInscricoes = bench::tamanho(8000, 80);       // per period
const int kCruzados = bench::tamanho(30000, 300);       // students with a class of another program
// Must not exceed kCruzados, since gera() gives a foreign class only to the crossing students and
// picks program 100 for the first kDeFora of them.
const int kDeFora = bench::tamanho(3000, 30);           // of them in program 100's classes
// Post-doctoral and sandwich bonds, persons kAntesDosVinculos + 1.., after
// the students; advisors' requests, persons kAntesDosPedidos + 1.., after them.
const int kVinculos = bench::tamanho(5000, 50);
const int kAntesDosVinculos = bench::tamanho(60000, 600);
// The second advisor of a bond is taken 11 requests further on, modulo this count, so 11 must not
// be a multiple of it; otherwise both advisors would be the same request.
const int kPedidos = bench::tamanho(200, 20);
const int kAntesDosPedidos = bench::tamanho(100000, 1000);
constexpr int kAtividades = 20; // per program
const int kRuns = bench::corridas(5);
const QList<int> kPeriodos = {2024012, 2024022, 2025012, 2025022, 2026012, 2026022};

// Program 100 has the first 5,000 students, the others share the rest.
int unidade(int aluno)
{
    // Student 5,001 falls in 101 + 5,001 % 19 = 105. The remainder runs from 0 to 18, so these
    // students spread over units 101 to 119 and never come back to 100.
    return aluno <= kAlunosDoPrograma ? 100 : 101 + aluno % (kProgramas - 1);
}

// The activity k of the unit.
int atividade(int orgao, int k)
{
    // The numbers do not clash as long as k stays below kAtividades: unit 100 owns 1 to 20, unit
    // 101 owns 21 to 40, and unit 119 ends at 400.
    return (orgao - 100) * kAtividades + k + 1;
}

// Builds the rows as parameter lists in memory and inserts them table by table within one save,
// rows that others refer to going first; the persons follow after it. The fixed numbers in the SQL
// texts (sequence 1, class 'A', period 2026022) tie the tables together, so a change in one insert
// must be made in the others too.
void gera(const QSqlDatabase& c)
{
    db::save(c, [&] {
        bench::geraUnidadesComMestrado(c, kProgramas);
        db::exec(c, QStringLiteral("UPDATE ADMINI.ORGAO SET NomeOrgao = 'Programa ' || "
                                   "CAST(CodOrgao AS VARCHAR(8)) WHERE CodOrgao >= 100"));
        bench::inserePeriodos(c, kPeriodos);
        bench::insereTiposRelacao(c);
        db::exec(c, QStringLiteral("INSERT INTO IDIOMA (CodIdioma, NomeIdioma) VALUES (1, "
                                   "'Inglês')"));
        db::exec(c, QStringLiteral("INSERT INTO IDIOMA (CodIdioma, NomeIdioma) VALUES (2, "
                                   "'Francês')"));
        QList<db::Params> vinculos, provas, historicos, matriculas, atividades, turmas;
        for (int u = 0; u < kProgramas; ++u)
            for (int k = 0; k < kAtividades; ++k) {
                atividades << parametros({{"A", atividade(100 + u, k)},
                                          {"N", QStringLiteral("Atividade %1").arg(k)},
                                          {"O", 100 + u}});
                // The class exists in the last period only. The enrolments further down use the
                // same period, with class 'A' and sequence 1, so that they find it.
                turmas << parametros({{"A", atividade(100 + u, k)}, {"PL", kPeriodos[5]}});
            }
        for (int a = 1; a <= kAlunos; ++a) {
            const int u = unidade(a);
            vinculos << parametros(
                {{"P", a}, {"C", 1000 + u - 100}, {"I", QDate(2022, 3, 1).addDays(a % 600)}});
            // Two results each: passed, failed, waived or absent; every
            // fifth student failed both.
            for (int idioma = 1; idioma <= 2; ++idioma) {
                // 0 is a pass, 1 a failure, 2 a waiver and 3 an absence. Apart from the fifth
                // students, two neighbouring remainders always include a 0 or a 2: student 3 gets
                // 4 % 4 = 0 and 5 % 4 = 1, a pass and a failure; student 1 gets 2 and 3, a waiver
                // and an absence. So just the fifth students, 1,000 of program 100's 5,000, have
                // neither a pass nor a waiver.
                const int tipo = a % 5 == 0 ? 1 : (a + idioma) % 4;
                provas << parametros(
                    {{"P", a},
                     {"I", idioma},
                     {"D", QDate(2024, 5, 10).addDays(a % 300)},
                     {"Pr", tipo == 0 ? QStringLiteral("S") : QStringLiteral("N")},
                     {"Pa", tipo == 3 ? QStringLiteral("N") : QStringLiteral("S")},
                     {"L", tipo == 2 ? QStringLiteral("S") : QStringLiteral("N")}});
                historicos << parametros({{"P", a}, {"H", idioma}, {"I", idioma}});
            }
            // Three classes of the student's program, a fourth of another's.
            const int outra = a > kAlunosDoPrograma && a <= kAlunosDoPrograma + kDeFora
                                  ? 100
                                  : 101 + (a + 7) % (kProgramas - 1);
            // Past the first kDeFora, the other program is the student's own shifted by 7 among
            // the 19, so it can never be the same one: student 8,001 belongs to 101 + 2 = 103 and
            // crosses to 101 + 8,008 % 19 = 110.
            for (int k = 0; k < 4; ++k) {
                const bool cruzada =
                    k == 3 && a > kAlunosDoPrograma && a <= kAlunosDoPrograma + kCruzados;
                // The four values of k give four different activities. Student 5,001 of program
                // 105 takes 102, 103 and 104 there and, for k = 3, activity 5 of program 100. The
                // second class has a blank grade, the others an A.
                matriculas << parametros(
                    {{"P", a},
                     {"A", atividade(cruzada ? outra : u, (a + k) % kAtividades)},
                     {"PL", kPeriodos[5]},
                     {"C", k == 1 ? QStringLiteral(" ") : QStringLiteral("A")}});
            }
        }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodCurso, DataIngresso) VALUES"),
                             QStringLiteral("(:P, 1, :C, :I)"), vinculos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO PROFICIENCIAIDIOMAPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodIdioma, NrSeqProficienciaPG, "
                                            "DataProva, Proficiente, IndicadorPresenca, "
                                            "IndicadorLiberacao) VALUES"),
                             QStringLiteral("(:P, 1, :I, 1, :D, :Pr, :Pa, :L)"), provas);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, CodIdioma, "
                                            "NrSeqProficienciaPG) VALUES"),
                             QStringLiteral("(:P, 1, :H, :I, 1)"), historicos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                            "NomeAtividadeEnsino, NrCreditosVigente, CodOrgao) "
                                            "VALUES"),
                             QStringLiteral("(:A, :N, 4, :O)"), atividades);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, "
                                            "CodTurma, NrSeqTurma, PeriodoLetivoValidade, "
                                            "SubTitulo) VALUES"),
                             QStringLiteral("(:A, 'A', 1, :PL, 'Seminário')"), turmas);
        // Class 'A' with sequence 1 is the one inserted into HISTORICOTURMA just before; the two
        // 1s after it are the course link's sequence and the relation type.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                            "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                                            "NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao, "
                                            "Conceito, Frequencia) VALUES"),
                             QStringLiteral("(:P, :PL, :A, 'A', 1, 1, 1, :C, 90)"), matriculas);

        // Six periods of registrations, a quarter exempt, a third of the
        // others unpaid.
        QList<db::Params> inscricoes, idiomas, guias, taxas;
        for (int k = 0; k < kPeriodos.size(); ++k)
            for (int i = 0; i < kInscricoes; ++i) {
                const int numero = i + 1;
                // i * 6 stays below kAlunos (47,994 at most), so no student registers twice in a
                // period. The last period starts at student 40,001 and wraps: i = 1,667 gives
                // 50,002 % 50,000 + 1 = 3. That puts 833 registrations, i = 1,667 to 2,499, on
                // program 100's students, the ones the first report looks for.
                const int aluno = (k * kInscricoes + i * 6) % kAlunos + 1;
                const bool isento = i % 4 == 0;
                // Numbered across the periods, so slips never clash: the first number of the
                // second period is 8,001. Exempt registrations leave theirs unused.
                const int guia = k * kInscricoes + numero;
                inscricoes << parametros(
                    {{"Pe", kPeriodos[k]},
                     {"N", numero},
                     {"P", aluno},
                     {"I", isento ? QStringLiteral("S") : QStringLiteral("N")},
                     {"G", isento ? QVariant(QMetaType::fromType<int>()) : QVariant(guia)}});
                idiomas << parametros({{"Pe", kPeriodos[k]}, {"N", numero}, {"I", 1 + i % 2}});
                // Slips exist for paying registrations alone, and those with i divisible by 3 get
                // a null payment date: i = 3 is unpaid, i = 1 is paid, and i = 0 is exempt and has
                // no slip.
                if (!isento)
                    guias << parametros({{"G", guia},
                                         {"D", i % 3 ? QVariant(QDate(2026, 2, 1))
                                                     : QVariant(QMetaType::fromType<QDate>())}});
            }
        // Fees of 40, 80, 120 and 160 for payer types 1 to 4, inserted for 2026022 alone, the
        // period the registrations report asks for.
        for (int t = 1; t <= 4; ++t)
            taxas << parametros({{"T", t}, {"V", 40 * t}});
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO INSCRICAOPROFICIENCIAIDIOMAPG "
                                            "(PeriodoLetivoValidade, NrSeqInscricao, CodPessoa, "
                                            "NrSeqAlunoCursoPG, IsentoPagamento, "
                                            "NrSeqGuiaPagamento) VALUES"),
                             QStringLiteral("(:Pe, :N, :P, 1, :I, :G)"), inscricoes);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO IDIOMAINSCRICAOPROFICIENCIAPG "
                                            "(PeriodoLetivoValidade, NrSeqInscricao, CodIdioma) "
                                            "VALUES"),
                             QStringLiteral("(:Pe, :N, :I)"), idiomas);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ADMINI.GUIAEMITIDAFUNDACAO (NrSeqGuia, "
                                            "DataPagamento) VALUES"),
                             QStringLiteral("(:G, :D)"), guias);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ADMINI.VENCIMENTOPAGAMENTO "
                                            "(TipoFinalidadeGuiaPagamento, PeriodoLetivoValidade, "
                                            "TipoPessoaPagador, ValorPagamento) VALUES"),
                             QStringLiteral("(1, 2026022, :T, :V)"), taxas);

        // Post-doctoral and sandwich bonds, one or two advisors each; the
        // sandwich ones with two activities.
        QList<db::Params> pedidos, bonds, orientacoes, atividadesBond;
        for (int r = 1; r <= kPedidos; ++r)
            pedidos << parametros({{"S", r}, {"P", kAntesDosPedidos + r}});
        for (int v = 0; v < kVinculos; ++v) {
            const int pessoa = kAntesDosVinculos + 1 + v;
            // Odd v are the sandwich bonds, half of them all. Their unit, 100 + v % 20, is then
            // odd as well, so they fall in units 101, 103 and so on, and program 100 has none.
            const bool sanduiche = v % 2;
            bonds << parametros({{"P", pessoa},
                                 {"T", sanduiche ? QStringLiteral("5") : QStringLiteral("4")},
                                 {"I", QDate(2024, 3, 1).addDays(v % 400)},
                                 {"O", 100 + v % kProgramas}});
            // Advisors are taken in turn, and a bond with v divisible by 3 gets a second one: bond
            // 0 has requests 1 and 12. Both rows carry sequence 1, so the request number is what
            // tells them apart.
            orientacoes << parametros({{"P", pessoa}, {"S", 1 + v % kPedidos}});
            if (v % 3 == 0)
                orientacoes << parametros({{"P", pessoa}, {"S", 1 + (v + 11) % kPedidos}});
            // The first two activities of the bond's own unit: v = 1 is person 60,002 in unit 101,
            // with activities 21 and 22.
            if (sanduiche)
                for (int k = 0; k < 2; ++k)
                    atividadesBond
                        << parametros({{"P", pessoa}, {"A", atividade(100 + v % kProgramas, k)}});
        }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO "
                                            "(CodSolCredenciamento, CodPessoa) VALUES"),
                             QStringLiteral("(:S, :P)"), pedidos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, "
                                            "NrSeqAlunoDisciplinaPG, CodTipoVinculo, DataInicio, "
                                            "CodOrgao, CodNivelCursoPGOrigem) VALUES"),
                             QStringLiteral("(:P, 1, :T, :I, :O, 2)"), bonds);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ORIENTACAOALUNODISCIPLINAPG (CodPessoa, "
                                            "NrSeqAlunoDisciplinaPG, CodSolCredenciamento, "
                                            "NrSeqOrientacaoAlunoDisciplina, DataInicio) VALUES"),
                             QStringLiteral("(:P, 1, :S, 1, '2024-03-01')"), orientacoes);
        // Goes to the same table as the course students' enrolments but fills
        // NrSeqAlunoDisciplinaPG in place of NrSeqAlunoCursoPG. The period must stay equal to
        // kPeriodos[5], where the classes are.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                            "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                                            "NrSeqTurma, NrSeqAlunoDisciplinaPG, TipoRelacao, "
                                            "Conceito) VALUES"),
                             QStringLiteral("(:P, 2026022, :A, 'A', 1, 1, 1, 'B')"),
                             atividadesBond);
    });
    bench::geraPessoas(c, kPessoas);
    // Refreshes the planner's statistics once all rows are in; without it the measured plans could
    // rest on what was known of empty tables.
    db::exec(c, QStringLiteral("ANALYZE"));
}

// Loads one engine's database, replaces the message service and the clock, measures four reports
// and one window, and puts the previous services back. Each report callback builds a new report
// and hands over its ownership. It throws when the main query is empty, so that a mistake in the
// generated data shows as an error and not as a ratio for a blank report.
void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    gera(c);
    std::printf("%s: %d persons, %d students, %d registrations, %d results, %d class enrolments, "
                "%d bonds generated in %.1f s\n",
                qPrintable(engine), kPessoas, kAlunos, kInscricoes * int(kPeriodos.size()),
                2 * kAlunos, 4 * kAlunos, kVinculos, double(load.elapsed()) / 1000.0);
    // Both services are shared by the whole process, so the instances replaced here are kept and
    // set again at the end.
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    frame::criaTabelaDireitos(c, {}, {});

    bench::medeRelatorio(c, "registrations report of a program's period", kRuns, [&] {
        auto rel = std::make_unique<relalunos::TQRInscritosProficiencia>(c);
        rel->CarregaLogotipoOrgao(100);
        relalunos::OpcoesProficiencia o;
        o.orgao = 100;
        o.periodo = kPeriodos[5];
        o.periodoTexto = QStringLiteral("2026/2");
        o.programa = QStringLiteral("Programa 100");
        rel->InicializaRelatorio(o);
        if (rel->Query1.isEmpty())
            throw std::runtime_error("no registrations");
        return rel;
    });
    bench::medeRelatorio(c, "master's requirement of a 5,000-student program", kRuns, [&] {
        auto rel = std::make_unique<relalunos::TQRAlunosSemProficiencia>(c);
        rel->CarregaLogotipoOrgao(100);
        relalunos::OpcoesProficiencia o;
        o.orgao = 100;
        o.programa = QStringLiteral("Programa 100");
        rel->InicializaRelatorioMestrado(o);
        if (rel->Query1.isEmpty())
            throw std::runtime_error("no students without the requirement");
        return rel;
    });
    bench::medeRelatorio(c, "other-program report of a program with 3,000 outside students", kRuns,
                         [&] {
                             auto rel = std::make_unique<relalunos::TQRAlunoOutroPrograma>(c);
                             rel->CarregaLogotipoOrgao(100);
                             relalunos::OpcoesOutroPrograma o;
                             o.orgao = 100;
                             o.programa = QStringLiteral("Programa 100");
                             rel->InicializaRelatorio(o);
                             if (rel->Query1.isEmpty())
                                 throw std::runtime_error("no outside students");
                             return rel;
                         });
    bench::medeRelatorio(c, "sandwich report of a full-scope user", kRuns, [&] {
        auto rel = std::make_unique<relalunos::TQRAlunoSanduiche>(c);
        rel->CarregaLogotipoOrgao(-1);
        relalunos::OpcoesPosDoutorado o;
        o.orientacao = true;
        o.atividades = true;
        o.origem = true;
        rel->InicializaRelatorio(o);
        if (rel->Query1.isEmpty())
            throw std::runtime_error("no sandwich bonds");
        return rel;
    });

    // The other-program student pick of a user of program 100 alone.
    {
        // Added only now, so the four reports above ran without this right. It names unit 100
        // alone, and the user below has EscopoTotal off, so the pick is meant to stay within that
        // program.
        db::exec(c, QStringLiteral("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) "
                                   "VALUES (100, 'H', 'pg0186')"));
        // Declared before the window because the context holds its address; the window is then
        // destroyed first.
        frame::Usuario usuario;
        usuario.EscopoTotal = false;
        relalunos::TFormRelAlunoOutroPrograma janela(frame::Contexto{&usuario, c, nullptr});
        janela.resize(520, 400);
        janela.show();
        bench::ocioso();
        auto* botao = janela.findChild<QAbstractButton*>(QStringLiteral("EditAlunoBotao"));
        bench::medeAteMostrar(c, "other-program student pick of 3,000 students", QString(), kRuns,
                              [botao] { botao->click(); });
    }
    // The end of the block has already destroyed the window, so it closes while the replaced
    // services are still in place.
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_relproficiencia", runEngine);
}
