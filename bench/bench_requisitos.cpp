// Measures the degree requirement check, the complete requirement report and
// the time to degree per student on generated data: 200,000 persons, 60,000
// course links in 40 programs (2,000 active students in the measured course,
// 20,000 links in the measured program), 600,000 history rows and 150,000
// registrations. The judgement of the course's students (requirements once,
// then each student's statements and the fill of its alternative-activity
// table) is measured against the same statements replayed by bare prepared
// queries; the two reports, laid out and written to PDF, against their
// statements bare plus their text painted onto a PDF. Prints the ratios and
// the plans.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/mederelatorio.h"
#include "bench/tamanho.h"
#include "cursos/atividadesalternativas.h"
#include "frame/direitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "relatorios/alunos/qrtempomedio.h"
#include "relatorios/alunos/relrequisitotitulacao.h"
#include "relatorios/alunos/requisitostitulacao.h"

#include <QDate>
#include <QElapsedTimer>
#include <cstdio>
#include <stdexcept>

namespace {

using bench::parametros;

// The advisors are persons after the links; as many in each program.
const int kPessoas = bench::tamanho(200000, 2000);
// Persons 1 to kVinculos have one course link each, and the advisors are the next kOrientadores
// persons, so the two counts together must fit in kPessoas: 62,000 of 200,000, or 680 of 2,000.
const int kVinculos = bench::tamanho(60000, 600);
constexpr int kProgramas = 40;
const int kAlunosDoCurso = bench::tamanho(2000, 20);
const int kVinculosDoPrograma = bench::tamanho(20000, 200);
// Must be at least kProgramas: gera() divides the two to get the advisors of a program, 50 or 2,
// and uses the quotient as a modulus, which must not be 0.
const int kOrientadores = bench::tamanho(2000, 80);
constexpr int kCursoMedido = 1000;   // unit 100
constexpr int kProgramaMedido = 101; // course 1001
// The last of the periods gera() inserts; the generated classes are in the four before it.
constexpr int kPeriodo = 2026012;
const int kRuns = bench::corridas(3);

// Persons 1 to 2,000 go to course 1000, the next 20,000 to course 1001 and the rest to 1002 to
// 1039 by p % 38: person 22,001 gives 1002 + 37 = 1039, person 22,002 gives 1002. The two measured
// groups are thus unbroken runs of persons with an exact size.
int cursoDoVinculo(int p)
{
    if (p <= kAlunosDoCurso)
        return kCursoMedido;
    if (p <= kAlunosDoCurso + kVinculosDoPrograma)
        return 1001;
    return 1002 + p % (kProgramas - 2);
}

// Fills the base tables, the curriculum and its requirements, then builds one set of rows per link
// and inserts these table by table, all in one save. Course and unit numbers go in step: course
// 1000 + n goes with unit 100 + n. Some lists feed more than one insert, so the keys of a list
// must cover the placeholders of each statement that uses it.
void gera(const QSqlDatabase& c)
{
    db::save(c, [&] {
        bench::geraUnidadesComMestrado(c, kProgramas);
        db::exec(c, QStringLiteral("UPDATE NIVELCURSOPG SET NrMesesMaximo = 24"));
        bench::inserePeriodos(c, {2024012, 2024022, 2025012, 2025022, 2026012});
        bench::insereTiposRelacao(c);
        // The codes here are the ones the rows below refer to: registers 15 and 32, project stages
        // 6 and 7, languages 1 and 2, characters 1 to 3. The texts hold accented letters, hence
        // fromUtf8.
        for (const char* sql :
             {"INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno) VALUES (15, "
              "'Defesa'), (32, 'Prorrogação')",
              "INSERT INTO TIPOORIENTACAO (CodTipoOrientacao, DenominacaoOrientacao) VALUES (1, "
              "'Orientador'), (2, 'Co-Orientador')",
              "INSERT INTO IDIOMA (CodIdioma, NomeIdioma) VALUES (1, 'Inglês'), (2, 'Espanhol')",
              "INSERT INTO ETAPAPROJETOALUNOPG (CodEtapaProjetoAlunoPG) VALUES (6), (7)",
              "INSERT INTO TIPOREQUISITOTITULO (CodRequisitoTitulo) VALUES (1), (2), (3), (4), "
              "(5), (6), (7)",
              "INSERT INTO CARATER (CodCarater, DenominacaoCarater) VALUES (1, 'Obrigatória'), "
              "(2, 'Alternativa'), (3, 'Eletiva')",
              "INSERT INTO CURRICULOPG (CodCurso, CodCurriculoPG, NomeCurriculo, "
              "PeriodoLetivoInicio) VALUES (1000, 1, 'Estrutura 2025', 2025012)",
              "INSERT INTO GRUPOALTERNATIVOPG (CodCurso, CodCurriculoPG, CodGrupoAlternativo, "
              "NrAtividades, CodCarater, NrCreditos) VALUES (1000, 1, 1, 1, 2, 4)"})
            db::exec(c, QString::fromUtf8(sql));
        // The measured course asks for credits of three characters, two
        // languages, a dissertation and an exam; its level for a thesis.
        const struct
        {
            // {1, 2, 4, 2} reads as type 1, second entry of that type, value 4, character 2. The
            // sequence starts again with each type, and a character of 0 is stored as null.
            int tipo, seq, valor, carater;
        } requisitos[] = {{1, 1, 8, 1}, {1, 2, 4, 2}, {1, 3, 8, 3},
                          {2, 1, 1, 0}, {4, 1, 1, 0}, {5, 1, 1, 0}};
        for (const auto& r : requisitos)
            db::exec(c,
                     QStringLiteral("INSERT INTO REQUISITOCURSO (CodCurso, CodRequisitoTitulo, "
                                    "Sequencia, ValorRequisito, CodCarater, PeriodoLetivoInicio) "
                                    "VALUES (1000, :T, :S, :V, :K, 2025012)"),
                     parametros({{"T", r.tipo},
                                 {"S", r.seq},
                                 {"V", r.valor},
                                 {"K", r.carater ? QVariant(r.carater)
                                                 : QVariant(QMetaType::fromType<int>())}}));
        // Attaches both languages to the type 2 requirement above through course, type and
        // sequence 1; the three must match that row.
        db::exec(c, QStringLiteral("INSERT INTO REQUISITOCURSOIDIOMA (CodCurso, "
                                   "CodRequisitoTitulo, Sequencia, CodIdioma) VALUES (1000, 2, "
                                   "1, 1), (1000, 2, 1, 2)"));
        // Type 3 is asked for by the level alone; the course's own list leaves it out.
        db::exec(c, QStringLiteral("INSERT INTO REQUISITONIVELCURSOPG (CodNivelCursoPG, "
                                   "CodRequisitoTitulo, NrSeqRequisito, DataInicio, "
                                   "ValorRequisito, PeriodoLetivoInicio) VALUES (2, 3, 1, "
                                   "'2020-01-01', 1, 2020012)"));

        // Ten activities: the curriculum's first six (two of them the
        // alternative group), the rest outside it.
        QList<db::Params> atividades, grade;
        // Activities 1 and 2 have character 1, 3 and 4 have character 2 in group 1, and 5 and 6
        // have character 3. Activities 7 to 10 get no curriculum row, so classes in them have no
        // character there.
        for (int a = 1; a <= 10; ++a) {
            atividades << parametros({{"A", a}, {"O", 100}});
            if (a <= 6)
                grade << parametros(
                    {{"A", a},
                     {"K", a <= 2   ? 1
                           : a <= 4 ? 2
                                    : 3},
                     {"G", a == 3 || a == 4 ? QVariant(1) : QVariant(QMetaType::fromType<int>())}});
        }
        bench::insereAtividadesComVersao(c, atividades);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ATIVIDADECURRICULARPG (CodCurso, "
                                            "CodCurriculoPG, CodAtividadeEnsino, "
                                            "PeriodoLetivoInicio, CodCarater, "
                                            "CodGrupoAlternativo) VALUES"),
                             QStringLiteral("(1000, 1, :A, 2025012, :K, :G)"), grade);

        QList<db::Params> credenciamentos;
        // Request k belongs to person kVinculos + k and to unit 100 + (k - 1) % 40: request 1 is
        // of unit 100, request 42 of unit 101. The choice of advisors below relies on this
        // numbering.
        for (int k = 1; k <= kOrientadores; ++k)
            credenciamentos << parametros(
                {{"S", k}, {"P", kVinculos + k}, {"O", 100 + (k - 1) % kProgramas}});
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO "
                                            "(CodSolCredenciamento, CodPessoa, CodOrgao) VALUES"),
                             QStringLiteral("(:S, :P, :O)"), credenciamentos);

        // Per link: eight classes, a proficiency and a project (ten history
        // rows), two extensions and, for every second link, a defence.
        QList<db::Params> vinculos, historico, turmas, proficiencias, acompanha, projetos,
            registros, orientacoes, curriculos;
        const QDate base(2022, 3, 1);
        const int periodos[] = {2024012, 2024022, 2025012, 2025022};
        for (int p = 1; p <= kVinculos; ++p) {
            const int curso = cursoDoVinculo(p);
            const QDate ingresso = base.addDays(p % 1200);
            vinculos << parametros(
                {{"P", p}, {"C", curso}, {"I", ingresso}, {"A", p % 5 == 0 ? 4 : 0}});
            // Eight consecutive activities out of ten, so none repeats and two are left out.
            // Student 4 takes 5 to 10, 1 and 2 and so lacks 3 and 4, the whole alternative group.
            // Each period comes up twice, once with class A and once with B; the eighth class has
            // relation type 6, the others 2.
            for (int k = 0; k < 8; ++k)
                turmas << parametros({{"P", p},
                                      {"H", k + 1},
                                      {"PL", periodos[k % 4]},
                                      {"A", 1 + (p + k) % 10},
                                      {"T", k < 4 ? QStringLiteral("A") : QStringLiteral("B")},
                                      {"R", k == 7 ? 6 : 2}});
            // History rows 1 to 8 are the classes, 9 the proficiency and 10 the project, so the
            // three inserts into HISTORICOCURSOALUNOPG do not clash on the sequence.
            proficiencias << parametros({{"P", p}, {"I", 1 + p % 2}, {"H", 9}});
            acompanha << parametros({{"P", p}, {"H", 10}});
            projetos << parametros({{"P", p}, {"E", p % 3 == 0 ? 7 : 6}});
            registros << parametros({{"P", p}, {"N", 1}, {"T", 32}, {"D", ingresso.addMonths(6)}})
                      << parametros({{"P", p}, {"N", 2}, {"T", 32}, {"D", ingresso.addMonths(12)}});
            // p is even here, so the defence falls 20, 22, 24, 26 or 28 months after entry, on
            // both sides of the 24 set above as the level's maximum.
            if (p % 2 == 0)
                registros << parametros(
                    {{"P", p}, {"N", 3}, {"T", 15}, {"D", ingresso.addMonths(20 + p % 10)}});
            const int programa = curso - 1000;
            // Picks a request of the link's own unit. Person 2,001 is in program 1 and gets 1 + 1
            // + 40 * (2,001 % 50) = 42, a request of unit 101. The highest result is 1 + 39 + 40 *
            // 49 = 2,000, the last request there is.
            orientacoes << parametros(
                {{"P", p},
                 {"S", 1 + programa + kProgramas * (p % (kOrientadores / kProgramas))},
                 {"I", db::Dialect::formatDateTime(QDateTime(ingresso, QTime(0, 0)))}});
            // Only the measured course has a curriculum, so links of other courses get none.
            if (curso == kCursoMedido)
                curriculos << parametros({{"P", p}});
        }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                                            "AproveitamentoCreditos) VALUES"),
                             QStringLiteral("(:P, 1, :C, :I, :A)"), vinculos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
                                            "PeriodoLetivoValidade, CodAtividadeEnsino, "
                                            "CodTurma, NrSeqTurma) VALUES"),
                             QStringLiteral("(:P, 1, :H, :PL, :A, :T, 1)"), turmas);
        // Takes the same list as the history rows above, so that both agree on period, activity
        // and class; this one also reads R and leaves H unused.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                            "PeriodoLetivoValidade, CodAtividadeEnsino, "
                                            "CodTurma, NrSeqTurma, NrSeqAlunoCursoPG, "
                                            "TipoRelacao, Conceito) VALUES"),
                             QStringLiteral("(:P, :PL, :A, :T, 1, 1, :R, 'A')"), turmas);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO PROFICIENCIAIDIOMAPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodIdioma, NrSeqProficienciaPG) "
                                            "VALUES"),
                             QStringLiteral("(:P, 1, :I, 1)"), proficiencias);
        // Reuses the list of the insert before it: the history row points to the result with the
        // same person and language and sequence 1.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, CodIdioma, "
                                            "NrSeqProficienciaPG) VALUES"),
                             QStringLiteral("(:P, 1, :H, :I, 1)"), proficiencias);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade) VALUES"),
                             QStringLiteral("(:P, 1, 1)"), acompanha);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
                                            "NrSeqAcompanhaAtividade) VALUES"),
                             QStringLiteral("(:P, 1, :H, 1)"), acompanha);
        // Refers to the ACOMPANHAATIVIDADEENSINOPG row with sequence 1, inserted two statements
        // earlier.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO PROJETOALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                            "CodEtapaProjetoAlunoPG) VALUES"),
                             QStringLiteral("(:P, 1, 1, :E)"), projetos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
                                            "CodRegistroAluno, DataInicio, NrMeses) VALUES"),
                             QStringLiteral("(:P, 1, :N, :T, :D, 6)"), registros);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ORIENTACAOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodSolCredenciamento, "
                                            "NrSeqOrientacao, DataInicio, CodTipoOrientacao) "
                                            "VALUES"),
                             QStringLiteral("(:P, 1, :S, 1, :I, 1)"), orientacoes);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNOCURRICULOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodCurso, CodCurriculoPG, "
                                            "PeriodoLetivoInicio) VALUES"),
                             QStringLiteral("(:P, 1, 1000, 1, 2025012)"), curriculos);
    });
    bench::geraPessoas(c, kPessoas);
    // Lets the planner see the filled tables before any statement is timed or its plan printed.
    db::exec(c, QStringLiteral("ANALYZE"));
}

// The same course and period that medeJulgamento() uses, so the report and the judgement measured
// alone work from the same requirements. textoPeriodo is the readable form of kPeriodo and must be
// changed with it.
relalunos::SelecaoRequisito selecao()
{
    relalunos::SelecaoRequisito s;
    s.curso = kCursoMedido;
    s.orgao = 100;
    s.periodo = kPeriodo;
    s.textoPeriodo = QStringLiteral("2026/1 - Semestral");
    s.opcao = relalunos::SelecaoRequisito::Opcao::EmAberto;
    return s;
}

// The requirements once, then every student judged; against the same
// statements replayed bare.
void medeJulgamento(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    const db::RowSet alunos = db::select(
        c,
        QStringLiteral("SELECT CodPessoa, NrSeqAlunoCursoPG FROM ALUNOCURSOPG WHERE CodCurso = "
                       ":C ORDER BY CodPessoa"),
        {{QStringLiteral("C"), kCursoMedido}});
    // The connection's alternative-activity table exists before the runs, as
    // after a first report: the replay then runs what every student runs.
    cursos::MontaAtividadesAlternativas(c, 1, 1);
    QList<double> tJulga, tNua;
    QList<db::RecordedStatement> primeiro;
    int naoCumprem = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Created anew in each run, before the requirements are worked out, so it holds that run's
        // statements and no others for the replay.
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        relalunos::TRequisitoTitulacao r(c, relalunos::TRequisitoTitulacao::Tipo::Completo);
        // Must precede Julga(), which judges each student against the requirements found here.
        r.CalculaRequisitos(kCursoMedido, kPeriodo);
        // Reset so that the printed count is that of one run, not the sum of all.
        naoCumprem = 0;
        for (int i = 0; i < alunos.size(); ++i) {
            // When the second student's turn comes, the recorder holds the requirement statements
            // and those of the first student. That short list is what gets its plans printed,
            // instead of the statements of all 2,000 students.
            if (i == 1 && run == 0)
                primeiro = gravador.statements();
            naoCumprem += r.Julga(alunos.integer(i, QStringLiteral("CodPessoa")),
                                  alunos.integer(i, QStringLiteral("NrSeqAlunoCursoPG"))) !=
                          QStringLiteral("Sim");
        }
        // Read before the replay starts, since both happen in the same pass of the loop.
        tJulga << double(t.nsecsElapsed()) / 1e6;
        // Bare, the table fills need no transaction each.
        tNua << bench::floorReplayNaTransacao(c, gravador.statements());
    }
    std::printf("%s judgement: %d students, %d with requirements open\n", qPrintable(engine),
                int(alunos.size()), naoCumprem);
    bench::imprimeRazao(engine, "requirement judgement of a course", tJulga, tNua);
    bench::imprimePlanos(engine, c, primeiro);
}

// Loads the data, replaces the message service and the clock, measures the judgement and then the
// two reports, and sets the previous services again. A report callback throws when the report
// answers false on being initialised, so one without students is never measured.
void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    gera(c);
    std::printf("%s: %d persons, %d links, %d history rows generated in %.1f s\n",
                qPrintable(engine), kPessoas, kVinculos, kVinculos * 10,
                double(load.elapsed()) / 1000.0);
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    frame::criaTabelaDireitos(c, {}, {});

    medeJulgamento(c);
    bench::medeRelatorio(c, "complete requirement report of a course", kRuns, [&] {
        auto rel = std::make_unique<relalunos::TRelRequisitoTitulacaoComp>(c);
        rel->CarregaLogotipoOrgao(100);
        if (!rel->InicializaRelatorio(selecao()))
            throw std::runtime_error("no students");
        return rel;
    });
    bench::medeRelatorio(c, "time to degree of a program", kRuns, [&] {
        auto rel = std::make_unique<relalunos::TQRTempoMedio>(c);
        rel->CarregaLogotipoOrgao(kProgramaMedido);
        relalunos::OpcoesTempoAluno o;
        o.orgao = kProgramaMedido;
        o.programa = QStringLiteral("Unidade 101");
        o.alunos = relalunos::OpcoesTempoAluno::Alunos::Todos;
        // Sort text in SQL; PA and PO must be aliases in the report's own statement.
        o.ordem = QStringLiteral("PA.NomePessoa, PO.NomePessoa");
        if (!rel->InicializaRelatorioPrograma(o))
            throw std::runtime_error("no students");
        return rel;
    });
    // The clock was built on this connection's name, so it is replaced before the caller moves on.
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_requisitos", runEngine);
}
