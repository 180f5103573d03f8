// Measures the student window's histories on 200,000 generated persons,
// 20,000 of them students with two links, forty enrolments (each with its
// course-history row), ten activity rows of the course history and three
// curricula per link: showing "Histórico" of one link, and saving an
// enrolment with its history row, each against the same statements with the
// same values run bare on the same connection. Prints the plans of the
// link's enrolments and of a class's occupied places.
#include "alunos/abahistorico.h"
#include "alunos/formpessoa.h"
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/tamanho.h"
#include "frame/direitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTabWidget>
#include <cstdio>
#include <stdexcept>

namespace {

// Both pairs of sizes give ten persons per student. geraAlunos, historico and runEngine each
// divide kPersons by kStudents to turn a student's index into a person code, so a change to either
// size must keep the division exact and above zero.
const int kPersons = bench::tamanho(200000, 2000);
const int kStudents = bench::tamanho(20000, 200);
const int kUnits = bench::tamanho(40, 10);
constexpr int kAtividadesPorUnidade = 10;
// With ten activities per unit, 40 enrolments fill four half-years and 20 fill two. More than 40
// would push link 2 past 2021, and enough of them would reach the half-year in which the benchmark
// saves its own enrolment.
const int kMatriculas = bench::tamanho(40, 20);
const int kRuns = bench::corridas(9);

// Year first, then the order within the year, so codes sort by time: periodo(2026, 1) is 2026000 +
// 10 + 2 = 2026012. Every table here gets its half-years through this function, which keeps the
// codes of classes, enrolments and curricula equal.
int periodo(int ano, int ordem)
{
    return ano * 1000 + ordem * 10 + 2;
}

// Each unit owns a block of a hundred codes: atividade(14, 3) is 10000 + 1400 + 3 = 11403. The
// blocks stay apart only while k is below 100.
int atividade(int unidade, int k)
{
    return 10000 + unidade * 100 + k;
}

// Units 100.. under unit 1, a program, a master's course and ten activities
// in each, every activity offered in every half-year from 2010 to 2026.
void geraCursos(const QSqlDatabase& c)
{
    // Unit 1 goes in first because the units created further down name it as their superior.
    db::exec(c, QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES "
                               "(1, 'Universidade')"));
    db::exec(c, QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                               "AmbitoNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', 'S')"));
    db::exec(c, QStringLiteral("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES "
                               "(1, 'Regular')"));
    // Relation types 4, 5, 8 and 9 do not occupy a place, the other six do. The generated
    // enrolments are written with type 2, so the count of occupied places includes them.
    QList<db::Params> situacoes;
    for (int s = 1; s <= 10; ++s)
        situacoes.append(
            {{QStringLiteral("S"), s},
             {QStringLiteral("V"),
              s == 4 || s == 5 || s == 8 || s == 9 ? QStringLiteral("N") : QStringLiteral("S")}});
    db::execMany(c,
                 QStringLiteral("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao, "
                                "IndicadorOcupaVaga) VALUES (:S, 'Situação', :V)"),
                 situacoes);
    // Seventeen years of two half-years give 34 rows. The list is kept after its insert because
    // the classes are built from the same codes.
    QList<db::Params> periodos;
    for (int ano = 2010; ano <= 2026; ++ano)
        for (int ordem = 1; ordem <= 2; ++ordem)
            periodos.append({{QStringLiteral("C"), periodo(ano, ordem)},
                             {QStringLiteral("A"), ano},
                             {QStringLiteral("O"), ordem}});
    db::execMany(c,
                 QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, "
                                "SiglaPeriodo, OrdemPeriodo) VALUES (:C, :A, 'S', :O)"),
                 periodos);
    QList<db::Params> atividades, turmas;
    for (int u = 0; u < kUnits; ++u) {
        // Index u gives unit and program the same code, 100 + u, and the course 1000 + u.
        // geraAlunos computes its course codes by the same sum, so the two must change together.
        const db::Params p{{QStringLiteral("U"), 100 + u}, {QStringLiteral("C"), 1000 + u}};
        // The order of the four statements matters: the unit comes before the program that belongs
        // to it, and CURSOPG comes last because it names the course, the program and the unit.
        for (const char* sql :
             {"INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, CodOrgaoHierarquicamSuperior) "
              "VALUES (:U, 'Unidade', 1)",
              "INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (:U, :U)",
              "INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (:C, 'Mestrado')",
              "INSERT INTO CURSOPG (CodCurso, CodPrograma, CodNivelCursoPG, CodOrgao) VALUES "
              "(:C, :U, 2, :U)"})
            db::exec(c, QString::fromLatin1(sql), p);
        for (int k = 0; k < kAtividadesPorUnidade; ++k) {
            atividades.append({{QStringLiteral("A"), atividade(u, k)},
                               {QStringLiteral("S"), QStringLiteral("ATV%1").arg(u * 100 + k)},
                               {QStringLiteral("O"), 100 + u}});
            // One class per activity and half-year: at full size 40 units x 10 activities x 34
            // half-years make 13,600 classes. The half-year is read back from the parameter "C" of
            // the rows above, so renaming that parameter would leave the classes without one.
            for (const db::Params& per : periodos)
                turmas.append({{QStringLiteral("A"), atividade(u, k)},
                               {QStringLiteral("P"), per.value(QStringLiteral("C"))}});
        }
    }
    db::execMany(c,
                 QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                "NomeAtividadeEnsino, SiglaAtividadeEnsino, NrCreditosVigente, "
                                "CodOrgao, CodNivelCurso) VALUES (:A, 'Seminário', :S, 4, :O, "
                                "2)"),
                 atividades);
    // The 100,000 places lie far above what the generator fills. At full size a class that has
    // students holds 500 of them, so the enrolment saved in the benchmark finds room.
    db::execMany(c,
                 QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, "
                                "NrSeqTurma, PeriodoLetivoValidade, NrVagasOferecidas, "
                                "IndicadorCancelamento, IndicadorFechamentoTurma) VALUES (:A, "
                                "'A', 1, :P, 100000, 'N', 'N')"),
                 turmas);
}

// Every tenth person a student with two links; on each link forty
// enrolments of its unit's activities over four half-years, each mirrored in
// the course history, ten activity rows and three curricula.
void geraAlunos(const QSqlDatabase& c)
{
    db::save(c, [&] {
        geraCursos(c);
        QList<db::Params> links, alunos, matriculas, historico, curriculos;
        for (int i = 0; i < kStudents; ++i) {
            // Students are spread evenly over the persons: index 0 is person 1, index 1 person 11,
            // index 2 person 21. historico inverts this formula to find the student's index again.
            const qlonglong pessoa = 1 + qlonglong(i) * (kPersons / kStudents);
            alunos.append({{QStringLiteral("P"), pessoa}});
            // Declared outside the loop over the links, so the numbering runs on from the first
            // link to the second: at full size link 1 takes 1 to 50 and link 2 takes 51 to 100.
            int nrHistorico = 0;
            for (int s = 1; s <= 2; ++s) {
                // The two links of a person fall in different units, since 7 is not a multiple of
                // kUnits. Student 0 gets units 7 and 14 when there are 40 units, and units 7 and 4
                // when there are 10.
                const int unidade = (i + s * 7) % kUnits;
                // Link 1 starts in 2015 and link 2 in 2020, which makes link 2 the newest one, the
                // link that historico expects the window to show.
                const int ano = 2010 + s * 5;
                links.append({{QStringLiteral("P"), pessoa},
                              {QStringLiteral("S"), s},
                              {QStringLiteral("C"), 1000 + unidade},
                              {QStringLiteral("I"), QDate(ano, 3, 1)}});
                for (int k = 0; k < kMatriculas; ++k) {
                    // Every ten enrolments move on one half-year while k % 10 walks through the
                    // unit's activities, so no activity repeats within a half-year. For link 2, k
                    // = 25 gives p = 2, hence activity 5 in 2021/1.
                    const int p = k / kAtividadesPorUnidade;
                    const db::Params linha{
                        {QStringLiteral("P"), pessoa},
                        {QStringLiteral("S"), s},
                        {QStringLiteral("A"), atividade(unidade, k % kAtividadesPorUnidade)},
                        {QStringLiteral("Per"), periodo(ano + p / 2, p % 2 + 1)},
                        {QStringLiteral("H"), ++nrHistorico}};
                    // Enrolment and history row share one parameter set, so they agree on activity
                    // and half-year. The history number H is named only by the history insert.
                    matriculas.append(linha);
                    historico.append(linha);
                }
                // The other history rows carry a null activity and half-year. The insert further
                // down derives a null class from the null activity.
                for (int a = 0; a < 10; ++a)
                    historico.append({{QStringLiteral("P"), pessoa},
                                      {QStringLiteral("S"), s},
                                      {QStringLiteral("A"), QVariant()},
                                      {QStringLiteral("Per"), QVariant()},
                                      {QStringLiteral("H"), ++nrHistorico}});
                // Three curricula, starting in the first half-year of three successive years:
                // 2020, 2021 and 2022 for link 2.
                for (int k = 0; k < 3; ++k)
                    curriculos.append({{QStringLiteral("P"), pessoa},
                                       {QStringLiteral("S"), s},
                                       {QStringLiteral("C"), 1000 + unidade},
                                       {QStringLiteral("K"), k + 1},
                                       {QStringLiteral("I"), periodo(ano + k, 1)}});
            }
        }
        // The links are written ahead of the enrolments, history rows and curricula that refer to
        // them by person and link number.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                                            "CodTipoAluno) VALUES"),
                             QStringLiteral("(:P, :S, :C, :I, 1)"), links);
        bench::insereEmLotes(c, QStringLiteral("INSERT INTO ALUNO (CodPessoa) VALUES"),
                             QStringLiteral("(:P)"), alunos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodAtividadeEnsino, "
                                            "PeriodoLetivoValidade, CodTurma, NrSeqTurma, "
                                            "TipoRelacao, Conceito, Frequencia, CodTipoVaga) "
                                            "VALUES"),
                             QStringLiteral("(:P, :S, :A, :Per, 'A', 1, 2, 'A', 95, 10)"),
                             matriculas);
        // One statement serves both kinds of history row: class 'A' and sequence 1 are written
        // only where an activity is present. The cast gives the parameter a type, which an engine
        // that infers parameter types cannot get from IS NULL alone.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
                                            "PeriodoLetivoValidade, CodAtividadeEnsino, "
                                            "CodTurma, NrSeqTurma, TipoInclusao, "
                                            "IndicadorFechado, NrSeqAlunoCursoPGOrigem) VALUES"),
                             QStringLiteral("(:P, :S, :H, :Per, :A, CASE WHEN CAST(:A AS "
                                            "INTEGER) IS NULL THEN NULL ELSE 'A' END, CASE WHEN "
                                            "CAST(:A AS INTEGER) IS NULL THEN NULL ELSE 1 END, "
                                            "'A', 'N', :S)"),
                             historico);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNOCURRICULOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodCurso, CodCurriculoPG, "
                                            "PeriodoLetivoInicio) VALUES"),
                             QStringLiteral("(:P, :S, :C, :K, :I)"), curriculos);
    });
    // Statistics are collected once all rows are in, so the planner knows the real table sizes
    // when it chooses the plans measured and printed later.
    db::exec(c, QStringLiteral("ANALYZE"));
}

// The enrolment saved in every run: link 2 of the student, in an activity
// of its unit, the current half-year.
struct Matricula
{
    qlonglong atividade;
    int periodo;
};

// Removes the saved enrolment and its history row so that a run can start from the generated
// state. The filter does not name the link. That is enough because the generated enrolments end in
// 2021, so for 2026/1 the person has only the row written by the benchmark.
void apagaMatricula(const QSqlDatabase& c, qlonglong pessoa, const Matricula& m)
{
    const db::Params p{{QStringLiteral("P"), pessoa},
                       {QStringLiteral("A"), m.atividade},
                       {QStringLiteral("Per"), m.periodo}};
    db::exec(c,
             QStringLiteral("DELETE FROM HISTORICOMATRICULATURMAPG WHERE CodPessoa = :P AND "
                            "CodAtividadeEnsino = :A AND PeriodoLetivoValidade = :Per"),
             p);
    db::exec(c,
             QStringLiteral("DELETE FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = :P AND "
                            "CodAtividadeEnsino = :A AND PeriodoLetivoValidade = :Per"),
             p);
}

// Prints one plan per recorded statement, headed by the first 120 characters of its text with
// white space collapsed so that the heading stays on one line. The plan is asked for the statement
// after comLiterais has worked on it, not for the recorded text itself.
void imprimePlanos(const QString& engine, const QSqlDatabase& c,
                   const QList<db::RecordedStatement>& comandos)
{
    for (const db::RecordedStatement& comando : comandos)
        std::printf("plan %s %s\n%s\n", qPrintable(engine),
                    qPrintable(comando.sql.simplified().left(120)),
                    qPrintable(bench::plan(c, bench::comLiterais(comando))));
}

// Both measurements share one window and one student, and the second relies on the first having
// left the Histórico tab in front. The student must be one that geraAlunos made, because the
// checks compare the list with kMatriculas and throw when the wrong data is shown, before any
// ratio is printed for it.
void historico(const QSqlDatabase& c, const frame::Usuario& usuario, qlonglong aluno)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    const frame::Contexto contexto{.usuario = &usuario, .db = c};
    alunos::TFormPessoa janela(contexto);
    janela.show();
    QApplication::processEvents();
    janela.AbrePessoa(aluno);
    alunos::TAbaHistoricoTurma& aba = *janela.HistoricoTurma();
    db::QueryDataSet& q = aba.QueryHistoricoTurma;

    // Showing the tab: the link's enrolments with their names and credits.
    QList<double> mostra, nua, pintada;
    bench::Piso piso;
    // Overwritten in each run, so after the loop it holds the statements of the last run, which
    // are the ones counted and explained. The save measurement reuses it in the same way.
    QList<db::RecordedStatement> comandos;
    for (int run = 0; run < kRuns; ++run) {
        // The tab must be left before each run: a tab widget signals a change only when the index
        // really changes, so selecting Histórico again would measure nothing. The events are
        // processed before the clock starts to keep the painting of the other tab out of the time.
        janela.PageControlAluno()->setCurrentIndex(alunos::TFormPessoa::AbaIdentificacao);
        QApplication::processEvents();
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        janela.PageControlAluno()->setCurrentIndex(alunos::TFormPessoa::AbaHistorico);
        // Taken as soon as the tab change returns, in milliseconds. The copying of the recorded
        // statements comes after it and is not counted.
        mostra << double(t.nsecsElapsed()) / 1e6;
        comandos = gravador.statements();
        gravador.clear();
        // Painting is timed apart and added, which gives two figures per run: the work of the
        // switch alone, compared with the bare statements, and the switch with its painting,
        // compared with the floor gathered in piso.
        pintada << mostra.last() + bench::pinturaPendente();
        int n = 0;
        bench::Linhas lidas;
        // The replay follows the window's own run within the same iteration, so both sides meet
        // the database in a similar state. The statements were copied beforehand, so those of the
        // replay cannot mix with them.
        nua << bench::floorReplay(c, comandos, &n, &lidas);
        piso.soma(nua.last(), lidas);
        QApplication::processEvents();
    }
    // Guards the figures: link 2 is the newest, and its list must hold exactly the generated
    // enrolments. An empty tab or the other link would otherwise give a fast but meaningless time.
    if (aba.Vinculo().NrSeqAlunoCursoPG != 2 || q.recordCount() != kMatriculas)
        throw std::runtime_error("the newest link's enrolments are not shown");
    std::printf("%s show Histórico: %lld statements\n", qPrintable(engine),
                static_cast<long long>(comandos.size()));
    bench::imprimeRazao(engine, "show Histórico of a link", mostra, nua);
    bench::imprimeRazaoPiso(engine, "show Histórico of a link", pintada, piso);
    imprimePlanos(engine, c, comandos);

    // Saving a new enrolment with its history row, from Salvar to the list
    // read again; the bare statements run in one transaction.
    const int unidade = int(((aluno - 1) / (kPersons / kStudents) + 14) % kUnits);
    // At full size the student is person 100001, so the index is 10000 and (10000 + 14) % 40 gives
    // unit 14, activity 11400. The 14 is the shift of link 2 in geraAlunos, 2 x 7. Classes exist
    // up to 2026 but generated enrolments do not, so the new row meets no duplicate.
    const Matricula m{atividade(unidade, 0), periodo(2026, 1)};
    QList<double> salva, salvaNua, salvaPintada;
    bench::Piso salvaPiso;
    for (int run = 0; run < kRuns; ++run) {
        // The insertion has to be opened before the fields are set. Activity, half-year, class and
        // sequence together name one generated class. All of this, with its events, happens before
        // the clock starts, so only the saving is timed.
        janela.Inclusao();
        q.field(QStringLiteral("CodAtividadeEnsino")).setValue(m.atividade);
        q.field(QStringLiteral("PeriodoLetivoValidade")).setValue(m.periodo);
        q.field(QStringLiteral("CodTurma")).setValue(QStringLiteral("A"));
        q.field(QStringLiteral("NrSeqTurma")).setValue(1);
        QApplication::processEvents();
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        janela.Salvamento();
        salva << double(t.nsecsElapsed()) / 1e6;
        comandos = gravador.statements();
        gravador.clear();
        salvaPintada << salva.last() + bench::pinturaPendente();
        // Checked in every run: one row more than generated shows both that the save worked and
        // that the earlier run was cleaned up.
        if (q.recordCount() != kMatriculas + 1)
            throw std::runtime_error("the enrolment was not saved");
        // The replay inserts the same values again, so the row saved by the window has to go
        // first, or the two would meet in the tables.
        apagaMatricula(c, aluno, m);
        bench::Linhas lidas;
        salvaNua << bench::floorReplayNaTransacao(c, comandos, &lidas);
        salvaPiso.soma(salvaNua.last(), lidas);
        // A second removal clears what the replay may have left, so that the next save starts from
        // the generated rows.
        apagaMatricula(c, aluno, m);
        // Leaving the tab and coming back makes the window read the list again. It still showed
        // the enrolment that was deleted directly in the database, behind its back.
        janela.PageControlAluno()->setCurrentIndex(alunos::TFormPessoa::AbaIdentificacao);
        janela.PageControlAluno()->setCurrentIndex(alunos::TFormPessoa::AbaHistorico);
        QApplication::processEvents();
    }
    std::printf("%s save enrolment: %lld statements\n", qPrintable(engine),
                static_cast<long long>(comandos.size()));
    bench::imprimeRazao(engine, "save enrolment with its history row (Salvar to the list)", salva,
                        salvaNua);
    bench::imprimeRazaoPiso(engine, "save enrolment with its history row (Salvar to the list)",
                            salvaPintada, salvaPiso);
    imprimePlanos(engine, c, comandos);
}

// Does the whole job for one engine: data first, then the replaced services and the user's rights,
// then the measurements and the last plan. The window finds the message service, the clock and the
// rights in place when it opens.
void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    // The persons come first because the links, enrolments and history rows refer to their codes.
    bench::geraPessoas(c, kPersons, true);
    geraAlunos(c);
    std::printf("%s: %d persons, %d students with %d enrolments generated in %.1f s\n",
                qPrintable(engine), kPersons, kStudents, kStudents * 2 * kMatriculas,
                double(load.elapsed()) / 1000.0);
    // The earlier message service and clock are kept in local variables and handed back at the
    // end, because the instances are shared by the whole process and the next engine installs its
    // own. The clock is tied to this connection by name.
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));

    frame::Usuario usuario;
    usuario.CodPessoa = QStringLiteral("1");
    usuario.Grupo = 2;
    usuario.EscopoTotal = true;
    usuario.Permissoes = {{QStringLiteral("pg0025"), true, true, true},
                          {QStringLiteral("pg0073"), true, true, true},
                          {QStringLiteral("pg0080"), true, true, true},
                          {QStringLiteral("pg0078"), true, true, true},
                          {QStringLiteral("pg0079"), true, true, true}};
    // The rights table is filled from the very list the user object carries, so the two cannot
    // disagree.
    frame::criaTabelaDireitos(c, {{100, QStringLiteral("E")}}, usuario.Permissoes);
    // A student in the middle of the generated ones.
    const qlonglong aluno = 1 + qlonglong(kStudents / 2) * (kPersons / kStudents);
    // At full size this is person 100001, student index 10000. The plan printed afterwards is for
    // a class of unit 0 in 2016/1, where at full size 500 first links are enrolled.
    historico(c, usuario, aluno);
    // The occupied places of a class, as the save counts them.
    std::printf("plan %s class's occupied places:\n%s\n", qPrintable(engine),
                qPrintable(bench::plan(
                    c, QStringLiteral("select count(*) from HISTORICOMATRICULATURMAPG H join "
                                      "TIPORELACAO R on R.TipoRelacao = H.TipoRelacao where "
                                      "H.CodAtividadeEnsino = %1 and H.PeriodoLetivoValidade = "
                                      "%2 and H.CodTurma = 'A' and H.NrSeqTurma = 1 and "
                                      "R.IndicadorOcupaVaga = 'S'")
                           .arg(atividade(0, 0))
                           .arg(periodo(2016, 1)))));

    ui::MessageService::setInstance(std::move(anterior));
    db::Clock::setInstance(std::move(relogio));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_historico", runEngine);
}
