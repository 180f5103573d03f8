// Measures the examination committees on 200,000 generated persons, 20,000
// external persons and 50,000 collaboration periods: the examiner search for
// a three-letter name start, from the search button to the grid showing its
// rows, against the same statement read whole by a forward-only QSqlQuery on
// the same connection; and the student window's activities frame showing the
// "Tese/Dissertação" sub-tab of a project with four committees (examiners and
// instrument links in place), against every statement it ran, replayed bare.
// Prints the plans (each of the search's sources on its name index).
#include "alunos/frameatividades.h"
#include "alunos/pesquisaexaminador.h"
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/tamanho.h"
#include "components/localiza/formlocalizabd.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cstdio>
#include <stdexcept>

namespace {

// The worked numbers in the comments below take the first figure given to bench::tamanho. This
// count should stay a multiple of 4, because the collaboration periods step through the persons by
// fours and wrap at kPersons / 4.
const int kPersons = bench::tamanho(200000, 2000);
// External persons are numbered 1 to kExternos. geraProjeto names numbers 1, 2 and 3 as examiners,
// so a smaller count would leave its committees pointing at missing rows.
const int kExternos = bench::tamanho(20000, 200);
const int kColaboracoes = bench::tamanho(50000, 1000);
const int kRuns = bench::corridas(9);
// geraProjeto writes the project for this person and medeTese opens it by the same number. Should
// the two disagree, the check at the end of medeTese stops the run.
constexpr int kAluno = 7;

// Indexed by i % 10, so the list must keep ten entries. MARCOS alone begins with the letters
// medeBusca types, which gives i = 10, 20, 30 and so on: 2,000 matches among 20,000 external
// persons.
const char* const kNomesExternos[] = {"MARCOS", "HELENA", "ROBERTO", "LUCIA",   "FERNANDO",
                                      "TERESA", "OTAVIO", "BEATRIZ", "CLAUDIO", "SILVIA"};

// Fills the two tables that the examiner search reads beside the persons. Each table's parameter
// sets are collected first and then handed to a single execMany, both inside one db::save.
void geraExaminadores(const QSqlDatabase& c)
{
    db::save(c, [&] {
        QList<db::Params> externos;
        for (int i = 1; i <= kExternos; ++i) {
            const QString nome =
                QStringLiteral("%1 EXTERNO %2").arg(QLatin1String(kNomesExternos[i % 10])).arg(i);
            // The display name and the search name can share one value because the generated names
            // are already upper case and without accents.
            externos.append({{QStringLiteral("C"), i},
                             {QStringLiteral("N"), nome},
                             {QStringLiteral("K"), nome}});
        }
        db::execMany(c,
                     QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, "
                                    "NomePessoaExterna, NomeConsulta, Instituicao) VALUES (:C, "
                                    ":N, :K, 'Universidade Parceira')"),
                     externos);
        QList<db::Params> periodos;
        // Person and sequence number together stay unique. With 200,000 persons, i = 0, 1, 49,999
        // give persons 1, 5 and 199,997, each with sequence 1. With 2,000 persons and 1,000
        // periods the persons repeat from i = 500, which is person 1 again but with sequence 2.
        for (int i = 0; i < kColaboracoes; ++i)
            periodos.append({{QStringLiteral("P"), 1 + (i * 4) % kPersons},
                             {QStringLiteral("S"), 1 + i / (kPersons / 4)},
                             {QStringLiteral("D"), QDate(2000, 1, 1).addDays(i % 5000)}});
        db::execMany(c,
                     QStringLiteral("INSERT INTO COLABORADOR (CodPessoa, NrSeq, DataInicio, "
                                    "CodOrgao) VALUES (:P, :S, :D, 1)"),
                     periodos);
    });
}

// A student whose thesis project has a final committee and three project
// committees, each with three examiners, and two instrument links.
void geraProjeto(const QSqlDatabase& c)
{
    // Rows go in from parent to child: course and student type, enrolment, activity, project, then
    // committees with their examiners. Later statements repeat the keys written here as literals,
    // so a changed number must be changed in them too.
    db::save(c, [&] {
        // The same parameter set goes to each statement of the list, including the first three,
        // which have no :P in their text.
        const db::Params a{{QStringLiteral("P"), kAluno}};
        for (const char* sql :
             {"INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG) "
              "VALUES (1, 'Doutorado', 'S')",
              "INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES (1, 'Regular')",
              "INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (100, 'Engenharia')",
              "INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
              "CodTipoAluno) VALUES (:P, 1, 100, '2021-03-01', 1)",
              "INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
              "NrSeqAcompanhaAtividade, DataInicio, Titulo) VALUES (:P, 1, 1, "
              "'2022-03-01', 'Tese')",
              "INSERT INTO PROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
              "NroSistemaBiblioteca) VALUES (:P, 1, 1, 4711)"})
            db::exec(c, QString::fromLatin1(sql), a);
        // Committees 1 to 3 get type P and committee 4 gets type F. The instrument links further
        // down name committee 4 literally, so they depend on this upper bound.
        for (int b = 1; b <= 4; ++b) {
            db::Params p = a;
            p.insert(QStringLiteral("B"), b);
            p.insert(QStringLiteral("T"), b == 4 ? QStringLiteral("F") : QStringLiteral("P"));
            db::exec(c,
                     QStringLiteral("INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, TipoBanca, "
                                    "DataDefesa, Conceito, IndicadorAprovado) VALUES (:P, 1, 1, "
                                    ":B, :T, '2024-06-20 14:00:00.000', 'A', 'S')"),
                     p);
            // The project committees are tied to the project by a history row whose number equals
            // the committee's. The final committee gets none.
            if (b < 4)
                db::exec(c,
                         QStringLiteral("INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, "
                                        "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                        "NrSeqHistoricoProjeto, NrSeqBancaCursoPG) VALUES (:P, 1, "
                                        "1, :B, :B)"),
                         p);
            for (int e = 1; e <= 3; ++e) {
                // Examiner numbers run on through the whole project instead of restarting:
                // committee 1 has 1 to 3, committee 4 has 10 to 12. The external persons behind
                // them are the same three in each committee.
                p.insert(QStringLiteral("E"), (b - 1) * 3 + e);
                p.insert(QStringLiteral("X"), e);
                db::exec(c,
                         QStringLiteral("INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, "
                                        "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                        "NrSeqBancaCursoPG, NrSeqExaminadorBancaCursoPG, "
                                        "CodExaminadorExterno, Conceito, IndicadorAprovado) "
                                        "VALUES (:P, 1, 1, :B, :E, :X, 'A', 'S')"),
                         p);
            }
        }
        for (int d = 1; d <= 2; ++d)
            db::exec(c,
                     QStringLiteral("INSERT INTO DIPLOMALEGALBANCACURSOPG (CodPessoa, "
                                    "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                    "NrSeqBancaCursoPG, NrSeqDiplomaLegalBancaCursoPG, "
                                    "DiplomaLegal) VALUES (:P, 1, 1, 4, :D, :L)"),
                     {{QStringLiteral("P"), kAluno},
                      {QStringLiteral("D"), d},
                      {QStringLiteral("L"), QStringLiteral("PG16-%1").arg(d)}});
    });
}

// Refreshes the planner's statistics once the tables are full, so that the timings and printed
// plans rest on the real row counts. PostgreSQL is given the tables one by one; the other branch
// passes whole schema names, the form SQLite accepts. Names are joined into the text because an
// identifier cannot be a bound parameter.
void analisa(const QSqlDatabase& c)
{
    if (db::Dialect::of(c).engine() == db::Engine::Postgres) {
        for (const char* t : {"ADMINI.PESSOA", "PESSOAEXTERNAENSINO", "COLABORADOR", "BANCACURSOPG",
                              "EXAMINADORBANCACURSOPG"})
            db::exec(c, QStringLiteral("ANALYZE ") + QLatin1String(t));
    } else {
        for (const char* s : {"main", "ADMINI"})
            db::exec(c, QStringLiteral("ANALYZE ") + QLatin1String(s));
    }
}

void medeBusca(const QSqlDatabase& c, const QString& engine)
{
    // The form works on dlg, so dlg is declared first and outlives it. Both serve all the runs,
    // which keeps their construction and first painting out of the times.
    localiza::TLocalizaBDDialog dlg(c, alunos::DefinicaoPesquisaExaminador());
    localiza::TFormLocalizaBD form(dlg);
    form.Configura();
    form.show();
    QApplication::processEvents();
    auto* edit = form.findChild<QLineEdit*>(QStringLiteral("EditAcha"));
    auto* button = form.findChild<QPushButton*>(QStringLiteral("btLocaliza"));
    QList<double> dialogo, nua;
    bench::Piso piso;
    int linhas = 0;
    QString sql;
    for (int run = 0; run < kRuns; ++run) {
        // The text is set again and its events are handled before the timer starts, so the
        // measured span begins at the button.
        edit->setText(QStringLiteral("mar"));
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        // click() calls the connected slots directly; the processEvents after it lets the queued
        // repaint of the grid happen before the time is read.
        button->click();
        QApplication::processEvents();
        dialogo << double(t.nsecsElapsed()) / 1e6;
        // Taking the text from the dialog after the search means the bare read runs the very
        // statement the window ran. It needs no parameters beside it.
        sql = dlg.SQLExecutado;
        bench::Linhas lidas;
        nua << bench::floorRead(c, sql, &linhas, &lidas);
        piso.soma(nua.last(), lidas);
    }
    std::printf("search %s examiner \"mar\": dialog %.1f ms, bare query %.1f ms (%d rows)\n",
                qPrintable(engine), bench::median(dialogo), bench::median(nua), linhas);
    std::printf("plan %s examiner search:\n%s\n", qPrintable(engine),
                qPrintable(bench::plan(c, sql)));
    bench::imprimeRazao(engine, "examiner search", dialogo, nua);
    bench::imprimeRazaoPiso(engine, "examiner search", dialogo, piso);
    // Called after the last use of the dialog's statement and while form and dlg both still exist.
    dlg.TerminaUso();
}

// Times the frame in two ways, up to the return of AbreAtividadesAluno and with the pending
// painting added, and replays the recorded statements bare after each run.
void medeTese(const QSqlDatabase& c, const QString& engine)
{
    // The frame's context keeps a pointer to this user, so it has to be declared before the frame
    // and outlive it.
    frame::Usuario usuario;
    usuario.Gerencia = true;
    usuario.EscopoTotal = true;
    alunos::TFrameAcompanhaAtividadeEnsino frame(frame::Contexto{.usuario = &usuario, .db = c},
                                                 nullptr);
    frame.show();
    // The sub-tab is chosen before any timing, so that loading the student fills this page and the
    // page change itself is not measured.
    frame.PageControlProjeto()->setCurrentIndex(1);
    QApplication::processEvents();
    frame.CodPessoaAluno = kAluno;
    frame.NrSeqAlunoCursoAluno = 1;
    QList<double> janela, nua, pintada;
    bench::Piso piso;
    QList<db::RecordedStatement> comandos;
    for (int run = 0; run < kRuns; ++run) {
        QApplication::processEvents();
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        frame.AbreAtividadesAluno();
        janela << double(t.nsecsElapsed()) / 1e6;
        // The list is copied out before the painting and the replay, so comandos holds just what
        // the load ran. Clearing the recorder does not touch the copy.
        comandos = gravador.statements();
        gravador.clear();
        pintada << janela.last() + bench::pinturaPendente();
        int linhas = 0;
        bench::Linhas lidas;
        nua << bench::floorReplay(c, comandos, &linhas, &lidas);
        piso.soma(nua.last(), lidas);
    }
    // Project number 1 is the one geraProjeto stored. Without this check, a frame that found
    // nothing would still report a time, and a very good one.
    if (frame.NrSeqProjetoAluno != 1)
        throw std::runtime_error("the project was not shown");
    std::printf("%s thesis sub-tab: %lld statements\n", qPrintable(engine),
                static_cast<long long>(comandos.size()));
    // The bare statements are compared with the time without painting; the floor, which also
    // counts the rows read, is compared with the time that includes it.
    bench::imprimeRazao(engine, "thesis sub-tab (AbreAtividadesAluno)", janela, nua);
    bench::imprimeRazaoPiso(engine, "thesis sub-tab (AbreAtividadesAluno)", pintada, piso);
    // The recorded statements carry parameters, so their values are written into the text before
    // asking for a plan. The list is that of the last run.
    for (const db::RecordedStatement& comando : comandos)
        std::printf("plan %s %s\n%s\n", qPrintable(engine),
                    qPrintable(comando.sql.simplified().left(120)),
                    qPrintable(bench::plan(c, bench::comLiterais(comando))));
}

// The load order matters: persons come first because the later rows use their numbers, and the
// statistics come after the last insert. The printed load time includes gathering the statistics.
void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    bench::geraPessoas(c, kPersons);
    geraExaminadores(c);
    geraProjeto(c);
    analisa(c);
    std::printf("%s: %d persons, %d external persons, %d collaboration periods generated in "
                "%.1f s\n",
                qPrintable(engine), kPersons, kExternos, kColaboracoes,
                double(load.elapsed()) / 1000.0);
    medeBusca(c, engine);
    medeTese(c, engine);
}

} // namespace

// runEngine receives just a connection and finds out the engine from its dialect, so the same
// measurements serve whichever engines the runner hands over.
int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_banca", runEngine);
}
