// Measures the batch transcripts on 50,000 generated students with history
// rows, 3,000 of them active in one program: the "Histórico Curso" list of
// that program built and shown, against its statement run bare and the same
// rows in a plain table; the course transcripts of 200 of them and the final
// transcripts of 200 students with two links, each laid out and written to
// PDF, against their statements run bare and their text painted. Prints the
// plans of the list and of the final transcript's rows.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/pisopdf.h"
#include "bench/tamanho.h"
#include "frame/biblioteca.h"
#include "frame/contexto.h"
#include "frame/direitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/report/exports.h"
#include "relatorios/geral/formhistoricos.h"
#include "relatorios/geral/formhistoricosalunos.h"
#include "relatorios/geral/relhistoricoaluno.h"
#include "relatorios/geral/relhistoricoescolarfinal.h"
#include "tests/support/bibliotecafake.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Loads students, their links and their history rows, then times a window's list and two kinds of
// transcript, each against a floor made from the same SQL run bare. While the real code runs, a
// StatementRecorder collects its statements; floorReplay then runs that collection again, so both
// sides of a ratio read the same data. runEngine sets the order: data first, then the replaced
// message, clock and library services, then the measurements, and last the services put back. The
// student numbers tie the parts together, since generator and reports both rely on which students
// hold which course and link.
const int kStudents = bench::tamanho(50000, 600);
const int kAtivos = bench::tamanho(3000, 60); // all in program 100
// Students outside the measured program are spread with a modulo by kUnits - 1, so this must be at
// least 2.
constexpr int kUnits = 20;
// Must not exceed kAtivos: the course transcripts ask for course 1000 on link 1, and only students
// 1 to kAtivos have that.
const int kTranscricoes = bench::tamanho(200, 5);
const int kRuns = bench::corridas(3);

// Packs year and order into one number ending in 2: 2015 and 1 give 2015012, 2018 and 2 give
// 2018022. Codes sort by time as long as ordem stays below 100.
int periodo(int ano, int ordem)
{
    return ano * 1000 + ordem * 10 + 2;
}

// Students 1..3,000 active in course 1000 (program 100), the others in the
// other courses, every third of them gone; each link with two history rows.
// Students 1..200 also have a link to course 1001 and, in both links, four
// planned classes.
void geraAlunos(const QSqlDatabase& c)
{
    db::save(c, [&] {
        bench::geraUnidadesComMestrado(c, kUnits);
        db::exec(c, QStringLiteral("INSERT INTO TIPORELACAO (TipoRelacao, "
                                   "DenominacaoTipoRelacao) VALUES (2, 'Aprovado')"));
        // Code 5 is the one the departure rows below carry; its situation text marks the student
        // as gone.
        db::exec(c, QStringLiteral("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, "
                                   "NomeRegistroAluno, SitAluDecorrenteRegistro) VALUES (5, "
                                   "'Desligamento', 'DESLIGADO')"));
        QList<db::Params> periodos, atividades, turmas;
        // Four years of two periods give eight entries, oldest first. The classes below index this
        // list with 0 to 7, so a shorter range would read past its end.
        for (int ano = 2015; ano <= 2018; ++ano)
            for (int ordem = 1; ordem <= 2; ++ordem)
                periodos.append({{QStringLiteral("C"), periodo(ano, ordem)},
                                 {QStringLiteral("A"), ano},
                                 {QStringLiteral("O"), ordem}});
        db::execMany(c,
                     QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, "
                                    "SiglaPeriodo, OrdemPeriodo) VALUES (:C, :A, 'S', :O)"),
                     periodos);
        // Activity 20000 + k has a single class, held in period k. For k = 3 that is activity
        // 20003 in 2016022.
        for (int k = 0; k < 8; ++k) {
            atividades.append({{QStringLiteral("A"), 20000 + k}});
            turmas.append({{QStringLiteral("A"), 20000 + k},
                           {QStringLiteral("P"), periodos[k].value(QStringLiteral("C"))}});
        }
        db::execMany(c,
                     QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                    "NomeAtividadeEnsino, SiglaAtividadeEnsino, "
                                    "NrCreditosVigente) VALUES (:A, 'Seminário', 'SEM', 4)"),
                     atividades);
        // Both inserts take the same turmas list, so each class and its plan share activity, class
        // code, sequence and period.
        for (const char* sql : {"INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, "
                                "NrSeqTurma, PeriodoLetivoValidade) VALUES (:A, 'A', 1, :P)",
                                "INSERT INTO PLANOENSINOTURMA (CodAtividadeEnsino, CodTurma, "
                                "NrSeqTurma, PeriodoLetivoValidade, NrCreditos) VALUES (:A, "
                                "'A', 1, :P, 4)"})
            db::execMany(c, QString::fromLatin1(sql), turmas);

        QList<db::Params> links, historico, saidas, matriculas;
        for (int i = 1; i <= kStudents; ++i) {
            // The remainder runs from 0 to 18, so the others land in courses 1001 to 1019 and
            // never in 1000. At full size student 3001 gets 1019 and student 3002 gets 1001.
            const int curso = i <= kAtivos ? 1000 : 1001 + i % (kUnits - 1);
            links.append({{QStringLiteral("P"), i},
                          {QStringLiteral("S"), 1},
                          {QStringLiteral("C"), curso},
                          {QStringLiteral("I"), QDate(2015 + i % 4, 3, 1)}});
            // Departures begin above kAtivos, which keeps all the measured program's students
            // active.
            if (i > kAtivos && i % 3 == 0)
                saidas.append({{QStringLiteral("P"), i}, {QStringLiteral("D"), QDate(2019, 6, 1)}});
            const int vinculos = i <= kTranscricoes ? 2 : 1;
            if (vinculos == 2)
                links.append({{QStringLiteral("P"), i},
                              {QStringLiteral("S"), 2},
                              {QStringLiteral("C"), 1001},
                              {QStringLiteral("I"), QDate(2017, 3, 1)}});
            for (int s = 1; s <= vinculos; ++s) {
                // The history sequence restarts for each link. A link with planned classes gets
                // rows 1 to 4 for them and 5 and 6 for the plain rows; any other link gets just 1
                // and 2.
                int h = 0;
                if (i <= kTranscricoes)
                    for (int k = 0; k < 4; ++k) {
                        // Link 1 takes classes 0 to 3 and link 2 takes 4 to 7, so the two links of
                        // a student share no class. Link 2 with k = 1 gives 5, which is activity
                        // 20005 in period 2017022.
                        const int a = (s - 1) * 4 + k;
                        const db::Params m{
                            {QStringLiteral("P"), i},
                            {QStringLiteral("S"), s},
                            {QStringLiteral("H"), ++h},
                            {QStringLiteral("A"), 20000 + a},
                            {QStringLiteral("Per"), periodos[a].value(QStringLiteral("C"))}};
                        // One set of values feeds both tables, so a history row points at exactly
                        // the enrolment it belongs to. The enrolment insert has no use for H.
                        matriculas.append(m);
                        historico.append(m);
                    }
                // These two rows belong to no class: activity and period are null, and the insert
                // below turns that into a null class code and sequence as well.
                for (int k = 0; k < 2; ++k)
                    historico.append({{QStringLiteral("P"), i},
                                      {QStringLiteral("S"), s},
                                      {QStringLiteral("H"), ++h},
                                      {QStringLiteral("A"), QVariant()},
                                      {QStringLiteral("Per"), QVariant()}});
            }
        }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodCurso, DataIngresso) VALUES"),
                             QStringLiteral("(:P, :S, :C, :I)"), links);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
                                            "CodRegistroAluno, DataInicio) VALUES"),
                             QStringLiteral("(:P, 1, 1, 5, :D)"), saidas);
        // The fixed 'A' and 1 must match the class key written above, and relation 2 is the
        // 'Aprovado' type inserted at the start.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodAtividadeEnsino, "
                                            "PeriodoLetivoValidade, CodTurma, NrSeqTurma, "
                                            "TipoRelacao, Conceito) VALUES"),
                             QStringLiteral("(:P, :S, :A, :Per, 'A', 1, 2, 'A')"), matriculas);
        // Class code and sequence follow from the activity: null when :A is null, otherwise 'A'
        // and 1. The CAST gives the placeholder a type where it is merely tested for null. :S is
        // used twice, so the link of origin is the link itself.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
                                            "PeriodoLetivoValidade, CodAtividadeEnsino, "
                                            "CodTurma, NrSeqTurma, NrSeqAlunoCursoPGOrigem) "
                                            "VALUES"),
                             QStringLiteral("(:P, :S, :H, :Per, :A, CASE WHEN CAST(:A AS "
                                            "INTEGER) IS NULL THEN NULL ELSE 'A' END, CASE WHEN "
                                            "CAST(:A AS INTEGER) IS NULL THEN NULL ELSE 1 END, "
                                            ":S)"),
                             historico);
    });
    // Refreshes the planner's statistics once the rows are in, so that the plans printed later
    // rest on the real table sizes.
    db::exec(c, QStringLiteral("ANALYZE"));
}

// The program's list as the window builds and shows it.
void lista(const QSqlDatabase& c, const frame::Usuario& usuario)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    relgeral::CriteriosHistoricos criterios;
    criterios.orgao = 100;
    QList<double> tJanela, tPiso;
    QList<db::RecordedStatement> comandos;
    int linhas = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Declared outside the block because the window and the recorder end with it, before the
        // floor is measured. Closing the window is therefore not timed, and the replay is not
        // recorded.
        double janela = 0;
        {
            // Created before the window so that statements run by its constructor are caught too.
            db::StatementRecorder gravador;
            QElapsedTimer t;
            t.start();
            relgeral::TFormHistoricosAlunos w(frame::Contexto{.usuario = &usuario, .db = c},
                                              criterios, {});
            w.show();
            bench::ocioso();
            // Read after ocioso returns, so the work done there counts as part of showing the
            // window. Nanoseconds become milliseconds: 2,500,000 gives 2.5.
            janela = double(t.nsecsElapsed()) / 1e6;
            comandos = gravador.statements();
        }
        bench::ocioso();
        tJanela << janela;
        bench::Linhas lidas;
        // Replays the recorded statements and hands back the rows read, which mostraEmTabela then
        // shows; the floor is the sum of both times.
        const double piso = bench::floorReplay(c, comandos, &linhas, &lidas);
        tPiso << piso + bench::mostraEmTabela(lidas);
    }
    std::printf("%s list: %d rows\n", qPrintable(engine), linhas);
    bench::imprimeRazao(engine, "list of a program", tJanela, tPiso);
    bench::imprimePlanos(engine, c, comandos);
}

// Each report of the batch laid out and written to PDF, against its
// statements run bare and its text painted.
void transcricoes(const QSqlDatabase& c, const char* oque,
                  const std::function<std::unique_ptr<report::Report>(qlonglong)>& faz)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QTemporaryDir pasta;
    QList<double> tRelatorios, tPiso;
    QList<db::RecordedStatement> ultimos;
    int paginas = 0;
    for (int run = 0; run < kRuns; ++run) {
        double relatorios = 0, piso = 0;
        // Reset in each run, so the page total printed at the end is that of one run and not of
        // all of them.
        paginas = 0;
        for (qlonglong aluno = 1; aluno <= kTranscricoes; ++aluno) {
            // A new recorder for each student keeps the statements of one transcript apart from
            // the next.
            db::StatementRecorder gravador;
            QElapsedTimer t;
            t.start();
            std::unique_ptr<report::Report> rel = faz(aluno);
            const report::Document doc = report::layOut(*rel);
            // Each transcript overwrites the same file, and the temporary directory goes away with
            // pasta at the end of the function.
            report::exportPdf(doc, pasta.filePath(QStringLiteral("relatorio.pdf")));
            relatorios += double(t.nsecsElapsed()) / 1e6;
            paginas += doc.pageCount();
            // The tables a transcript makes are made once: only its other statements again.
            ultimos.clear();
            // Blanks at the start and letter case are ignored when looking for CREATE. The list is
            // complete before the replay starts, because the recorder is still alive during it.
            for (const db::RecordedStatement& g : gravador.statements())
                if (!g.sql.trimmed().startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive))
                    ultimos << g;
            int lidas = 0;
            // The floor paints the text of the very document just exported, into a file of its
            // own, so both sides cover the same pages.
            piso += bench::floorReplay(c, ultimos, &lidas) +
                    bench::pintaTextos(doc, pasta.filePath(QStringLiteral("floor.pdf")));
        }
        // One entry is the sum over all students of a run, not the time of a single transcript.
        tRelatorios << relatorios;
        tPiso << piso;
    }
    std::printf("%s %s: %d transcripts, %d pages\n", qPrintable(engine), oque, kTranscricoes,
                paginas);
    bench::imprimeRazao(engine, oque, tRelatorios, tPiso);
    // ultimos holds the statements of the last student of the last run, so one transcript's plans
    // are printed, not those of the whole batch.
    bench::imprimePlanos(engine, c, ultimos);
}

// Persons are generated before geraAlunos adds their links. The previous message service and clock
// are kept in locals and handed back at the end, so the next caller finds them as they were.
void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    bench::geraPessoas(c, kStudents, true);
    geraAlunos(c);
    std::printf("%s: %d students generated in %.1f s\n", qPrintable(engine), kStudents,
                double(load.elapsed()) / 1000.0);
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    testsupport::BibliotecaFake biblioteca;
    // Points the library client at the fake's port on this machine. The fake is a local object and
    // must stay alive while the reports run.
    frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), 2000});

    // The window receives a pointer to this object through its context, so it has to outlive the
    // call to lista.
    frame::Usuario usuario;
    usuario.CodPessoa = QStringLiteral("1");
    usuario.EscopoTotal = true;
    frame::criaTabelaDireitos(c, {}, {});
    lista(c, usuario);
    // "Imprimir Todos": the window's observation table, the list's fixed options.
    relgeral::GravaObservacaoHistorico(c, QString());
    relgeral::OpcoesTranscricao opcoes;
    // Course 1000 on link 1 exists for each student in the loop, because kTranscricoes lies within
    // the active ones.
    transcricoes(c, "course transcripts of a list", [&c, &opcoes](qlonglong aluno) {
        return relgeral::CriaTranscricao(c, aluno, 1000, 1, opcoes);
    });
    // Uses the second link, to course 1001, which geraAlunos gives to students 1 to kTranscricoes
    // alone.
    transcricoes(c, "final transcripts", [&c](qlonglong aluno) {
        auto rel = std::make_unique<relgeral::TRelHistoricoEscolarFinal>(c);
        rel->PreparaHistorico(aluno, 1001, 2);
        return rel;
    });

    // Clears the library address while the fake still exists, so nothing is left pointing at a
    // port that is about to close.
    frame::ConfiguraBiblioteca({});
    ui::MessageService::setInstance(std::move(anterior));
    db::Clock::setInstance(std::move(relogio));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_historicos", runEngine);
}
