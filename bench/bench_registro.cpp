// Measures the academic registrations of the student window on 200,000
// generated persons, 20,000 of them students with two links, twelve
// registrations and six activities each: saving a return from leave (33) on
// the registrations tab, from Salvar to the commit, and showing "Atividades de
// Aluno", each against the same statements with the same values run bare on
// the same connection. Prints the plans of the look-ups and lists.
#include "alunos/abasituacao.h"
#include "alunos/formpessoa.h"
#include "bench/bench_registro_atividades.h"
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
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <cstdio>
#include <stdexcept>

namespace {

const int kPersons = bench::tamanho(200000, 2000);
// Must divide kPersons, since geraAlunos spreads the students over the persons in steps of
// kPersons / kStudents = 10: persons 1, 11, 21 and so on.
const int kStudents = kPersons / 10; // every tenth person
constexpr int kUnits = 40;
const int kRuns = bench::corridas(9);

// The return saved in every run: link 2 of the student, after the leave of
// August 2024 (registration 6 of the link).
const QDate kRetorno(2025, 2, 3);
// Year * 10 + half, the way geraCursos codes the periods: kRetorno lies in the first half of 2025,
// so 2025 * 10 + 1.
constexpr int kPeriodo = 20251;

QString iso(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

// Units 100.. under unit 1, a program and a master's course in each.
void geraCursos(const QSqlDatabase& c)
{
    db::exec(c, QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES "
                               "(1, 'Universidade')"));
    db::exec(c, QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                               "AmbitoNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', 'S')"));
    db::exec(c, QStringLiteral("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES "
                               "(1, 'Regular')"));
    for (int u = 0; u < kUnits; ++u) {
        // Unit and program share one code, 100 to 139, and the course takes 1000 to 1039. The four
        // statements run in this order because the program names the unit, and the CURSOPG row
        // names course, program and unit.
        const db::Params p{{QStringLiteral("U"), 100 + u}, {QStringLiteral("C"), 1000 + u}};
        for (const char* sql :
             {"INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, CodOrgaoHierarquicamSuperior) "
              "VALUES (:U, 'Unidade', 1)",
              "INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (:U, :U)",
              "INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (:C, 'Mestrado')",
              "INSERT INTO CURSOPG (CodCurso, CodPrograma, CodNivelCursoPG, CodOrgao) VALUES "
              "(:C, :U, 2, :U)"})
            db::exec(c, QString::fromLatin1(sql), p);
    }
    // These are the types used further on: 8, 18, 32, 6 and 33 by geraAlunos, and 33 again by the
    // measured save. The leave and the lock put the student in 'AFASTADO'; the returns and the
    // extension carry no situation.
    db::exec(c,
             QStringLiteral("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
                            "SitAluDecorrenteRegistro) VALUES (6, 'Afastamento', 'AFASTADO'), "
                            "(8, 'Trancamento', 'AFASTADO'), (18, 'Retorno de trancamento', NULL), "
                            "(32, 'Prorrogação do tempo de curso', NULL), "
                            "(33, 'Retorno de afastamento', NULL)"));
    // 34 periods, 20101 to 20262, which cover the generated registrations, 20152 to 20242, as well
    // as the saved one, 20251.
    QList<db::Params> periodos;
    for (int ano = 2010; ano <= 2026; ++ano)
        for (int ordem = 1; ordem <= 2; ++ordem)
            periodos.append({{QStringLiteral("C"), ano * 10 + ordem},
                             {QStringLiteral("A"), ano},
                             {QStringLiteral("O"), ordem}});
    db::execMany(c,
                 QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, "
                                "SiglaPeriodo, OrdemPeriodo) VALUES (:C, :A, 'S', :O)"),
                 periodos);
}

// Every tenth person a student with two links, six registrations on each:
// a lock and its return, an extension, a leave and its return, and a leave
// not yet ended.
void geraAlunos(const QSqlDatabase& c)
{
    db::save(c, [&] {
        geraCursos(c);
        QList<db::Params> links, alunos, registros;
        for (int i = 0; i < kStudents; ++i) {
            const qlonglong pessoa = 1 + qlonglong(i) * (kPersons / kStudents);
            alunos.append({{QStringLiteral("P"), pessoa}});
            for (int s = 1; s <= 2; ++s) {
                // Link 1 begins in 2015 and link 2 in 2020, and the registrations are dated from
                // that year. For link 2 the lock runs from August 2020 to February 2021, and the
                // last leave starts in August 2024 with no return: the one the measured save
                // answers.
                const int ano = 2010 + s * 5;
                // The shift of 7 per link puts a student's two links on different courses: student
                // 0 gets 1007 and 1014.
                links.append({{QStringLiteral("P"), pessoa},
                              {QStringLiteral("S"), s},
                              {QStringLiteral("C"), 1000 + (i + s * 7) % kUnits},
                              {QStringLiteral("I"), QDate(ano, 3, 1)}});
                const struct
                {
                    int codigo;
                    QDate inicio;
                    QDate fim;
                } linhas[] = {{8, QDate(ano, 8, 1), QDate(ano + 1, 2, 1)},
                              {18, QDate(ano + 1, 2, 1), {}},
                              {32, QDate(ano + 2, 3, 1), {}},
                              {6, QDate(ano + 2, 8, 1), {}},
                              {33, QDate(ano + 3, 2, 1), {}},
                              {6, QDate(ano + 4, 8, 1), {}}};
                int seq = 0;
                // The period follows from the start date, coded like kPeriodo: August 2024 gives
                // 20242 and February 2021 gives 20211. A missing end is bound as a null that still
                // has the date type, and only the extension, 32, has a number of months.
                for (const auto& r : linhas)
                    registros.append(
                        {{QStringLiteral("P"), pessoa},
                         {QStringLiteral("S"), s},
                         {QStringLiteral("R"), ++seq},
                         {QStringLiteral("K"), r.codigo},
                         {QStringLiteral("I"), r.inicio},
                         {QStringLiteral("F"), r.fim.isValid()
                                                   ? QVariant(r.fim)
                                                   : QVariant(QMetaType::fromType<QDate>())},
                         {QStringLiteral("L"),
                          r.inicio.year() * 10 + (r.inicio.month() > 6 ? 2 : 1)},
                         {QStringLiteral("M"), r.codigo == 32 ? QVariant(6) : QVariant()}});
            }
        }
        db::execMany(c,
                     QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "CodCurso, DataIngresso, CodTipoAluno) VALUES (:P, :S, :C, "
                                    ":I, 1)"),
                     links);
        db::execMany(c, QStringLiteral("INSERT INTO ALUNO (CodPessoa) VALUES (:P)"), alunos);
        db::execMany(c,
                     QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio, DataFim, "
                                    "CodPeriodoLetivo, NrMeses, NrProcesso) VALUES (:P, :S, :R, "
                                    ":K, :I, :F, :L, :M, '61874')"),
                     registros);
    });
    // Runs after the save has ended, so the planner's statistics count the loaded rows.
    db::exec(c, QStringLiteral("ANALYZE"));
}

// Runs finished text on a plain QSqlQuery, past the db layer, so the bare save's insert carries
// none of that layer's cost. A failure throws, as a time that includes a failed statement would
// mean nothing.
void execNu(const QSqlDatabase& c, const QString& sql)
{
    QSqlQuery q(c);
    if (!q.exec(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
}

// The bare save: the reads the window ran before its commit (recorded with
// their values: the leave answered, the registration it relates to, the
// link's next number, the clock), the row and the commit. The texts below
// are the main reads, for their plans.
struct Salvamento
{
    QString afastamento, numero, relogio;

    Salvamento(const QSqlDatabase& c, qlonglong pessoa)
    {
        const QString p = QString::number(pessoa);
        afastamento = QStringLiteral("select R.DataInicio from REGISTROALUNOPG R where "
                                     "R.CodPessoa = ") +
                      p +
                      QStringLiteral(" and R.CodRegistroAluno in (6) order by R.DataInicio, "
                                     "R.NrSeqAlunoCursoPG, R.NrSeqRegistroAlunoPG");
        // coalesce covers a link with no registrations, which gets 1; the measured link has six
        // and gets 7.
        numero = QStringLiteral("select coalesce(max(NrSeqRegistroAlunoPG), 0) + 1 from "
                                "REGISTROALUNOPG where CodPessoa = ") +
                 p + QStringLiteral(" and NrSeqAlunoCursoPG = 2");
        relogio = QStringLiteral("SELECT ") + db::Dialect::of(c).currentTimestamp();
    }

    // The window's own reads up to its commit, as it ran them, then its row
    // and the commit.
    double roda(QSqlDatabase c, qlonglong pessoa, int seq,
                const QList<db::RecordedStatement>& leituras) const
    {
        // The connection comes in by value because transaction and commit are not const; the copy
        // is a handle on the same connection. The clock covers the start of the transaction, the
        // replayed reads, the insert and the commit, to set against the window's way from Salvar
        // to its commit.
        QElapsedTimer t;
        t.start();
        int n = 0;
        if (!c.transaction())
            throw std::runtime_error("no transaction");
        bench::floorReplay(c, leituras, &n);
        // Writes the row under the key the window used, so the caller must have deleted that one
        // first. Each arg fills the lowest marker left, so their order must follow %1 to %5.
        execNu(c, QStringLiteral("insert into REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                 "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio, DataFim, "
                                 "CodPeriodoLetivo, NrMeses, CodOrgao, CodCursoDestino, "
                                 "CodExaminadorExterno, NrProcesso, ObsRegistro, NrSemestres, "
                                 "NrSeqRegistroAlunoPGRelaciona, UsuarioUltimaAtu, DataUltimaAtu) "
                                 "values (%1, 2, %2, 33, '%3', NULL, %4, NULL, NULL, NULL, NULL, "
                                 "'61874', NULL, NULL, NULL, 1, '%5')")
                      .arg(pessoa)
                      .arg(seq)
                      .arg(iso(kRetorno))
                      .arg(kPeriodo)
                      .arg(QDateTime::currentDateTime().toString(
                          QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))));
        if (!c.commit())
            throw std::runtime_error("commit failed");
        return double(t.nsecsElapsed()) / 1e6;
    }
};

// The reads of a trace: on PostgreSQL the trace also holds the window's own
// write of the row, which the bare save writes itself.
QList<db::RecordedStatement> soLeituras(const QList<db::RecordedStatement>& comandos)
{
    // Judges by the first word, after trimming and in either case. Whatever does not begin with
    // insert, update or delete counts as a read and keeps its place in the order.
    QList<db::RecordedStatement> leituras;
    for (const db::RecordedStatement& comando : comandos) {
        const QString sql = comando.sql.trimmed();
        if (!sql.startsWith(QLatin1String("insert"), Qt::CaseInsensitive) &&
            !sql.startsWith(QLatin1String("update"), Qt::CaseInsensitive) &&
            !sql.startsWith(QLatin1String("delete"), Qt::CaseInsensitive))
            leituras.append(comando);
    }
    return leituras;
}

// Takes away one registration by its full key. registros calls it after the window's save and
// again after the bare one, so both insert number 7 into a link with six.
void apagaRetorno(const QSqlDatabase& c, qlonglong pessoa, int seq)
{
    db::exec(c,
             QStringLiteral("DELETE FROM REGISTROALUNOPG WHERE CodPessoa = :P AND "
                            "NrSeqAlunoCursoPG = 2 AND NrSeqRegistroAlunoPG = :S"),
             {{QStringLiteral("P"), pessoa}, {QStringLiteral("S"), seq}});
}

void registros(const QSqlDatabase& c, const frame::Usuario& usuario, qlonglong aluno)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    const frame::Contexto contexto{.usuario = &usuario, .db = c};
    alunos::TFormPessoa janela(contexto);
    janela.show();
    QApplication::processEvents();
    janela.AbrePessoa(aluno);
    janela.PageControlAluno()->setCurrentIndex(alunos::TFormPessoa::AbaSituacao);
    QApplication::processEvents();
    alunos::TAbaSituacao& aba = *janela.Situacao();
    db::QueryDataSet& q = aba.QueryRegistrosAcademicos;
    // What follows rests on this: the bare texts name link 2, and seq is 6 + 1. With another link
    // or count the two sides would do unlike work, so it throws.
    if (aba.Vinculo().NrSeqAlunoCursoPG != 2 || q.recordCount() != 6)
        throw std::runtime_error("the newest link's registrations are not shown");
    constexpr int seq = 7;

    // The end of the save: the list is read again right after the commit.
    // The steps on the way are timed through the dataset's events.
    QElapsedTimer t;
    // 0 means that this run has not committed yet. The loop resets it before the clock starts, and
    // the hook takes the first commit and ignores later ones.
    double commit = 0;
    // Marks 0 and 1 stand before and after the window's beforePost handler, 2 and 3 before and
    // after its updateRecord handler.
    double marcas[4] = {};
    auto agora = [&t] { return double(t.nsecsElapsed()) / 1e6; };
    // The save ends at its commit; the window's new state and the list
    // read again come after it (timed apart, to the list).
    db::StatementRecorder confirmacao;
    QList<db::RecordedStatement> leituras;
    confirmacao.onCommit([&] {
        if (commit == 0) {
            commit = agora();
            // Copied at the commit itself, so the reads that refresh the window afterwards stay
            // out of the replay.
            leituras = confirmacao.statements();
        }
    });
    // The window's handler is copied before it is replaced and is called from inside the new one,
    // so its rules still run and the wrapper just adds two marks. updateRecord is wrapped alike,
    // and its result must be passed on because the dataset acts on it.
    const auto antesDoPost = q.events().beforePost;
    q.events().beforePost = [&](db::DataSet& d) {
        marcas[0] = agora();
        antesDoPost(d);
        marcas[1] = agora();
    };
    const auto gravacao = q.events().updateRecord;
    q.events().updateRecord = [&](db::DataSet& d, db::UpdateKind tipo) {
        marcas[2] = agora();
        const db::UpdateAction r = gravacao(d, tipo);
        marcas[3] = agora();
        return r;
    };
    QList<double> passos[5];
    const Salvamento nu(c, aluno);
    QList<double> janelaAteCommit, janelaComLista, bare, bareComLista, pintadaComLista;
    bench::Piso pisoComLista;
    // The text is copied first because replace changes a string in place. With the values written
    // in, it serves both the bare reading of the list and its plan.
    const QString lista = QString(q.sql())
                              .replace(QStringLiteral(":CodPessoa"), QString::number(aluno))
                              .replace(QStringLiteral(":NrSeqAlunoCursoPG"), QStringLiteral("2"));
    for (int run = 0; run < kRuns; ++run) {
        // Each run adds the same registration. The fields are set directly on the data set, and
        // pending events are run before the clock starts, so filling the row is not timed.
        janela.Inclusao();
        q.field(QStringLiteral("CodRegistroAluno")).setValue(33);
        q.field(QStringLiteral("NomeRegistroAluno")).setValue(QStringLiteral("Retorno"));
        q.field(QStringLiteral("CodPeriodoLetivo")).setValue(kPeriodo);
        q.field(QStringLiteral("InicioPeriodo")).setValue(QStringLiteral("2025/1"));
        q.field(QStringLiteral("DataInicio")).setValue(kRetorno);
        QApplication::processEvents();
        commit = 0;
        // Drops what Inclusao and the fields may have run, so the trace taken at the commit begins
        // with the save itself.
        confirmacao.clear();
        t.start();
        janela.Salvamento();
        confirmacao.clear();
        const double total = double(t.nsecsElapsed()) / 1e6;
        pintadaComLista << total + bench::pinturaPendente();
        // Looks for number 7 with code 33, so the run fails if nothing was written or the window
        // numbered the row otherwise, and no time is reported for a save that did not happen.
        if (db::selectValue(c,
                            QStringLiteral("SELECT COUNT(*) FROM REGISTROALUNOPG WHERE "
                                           "CodPessoa = :P AND NrSeqAlunoCursoPG = 2 AND "
                                           "NrSeqRegistroAlunoPG = :S AND CodRegistroAluno = 33"),
                            {{QStringLiteral("P"), aluno}, {QStringLiteral("S"), seq}})
                .toInt() != 1)
            throw std::runtime_error("the return was not saved");
        janelaAteCommit << commit;
        // Differences of neighbouring limits give the five steps: with marks at 1, 3, 4 and 6 ms
        // and the commit at 7 they are 1, 2, 1, 2 and 1, which add up to the commit time. This
        // needs the marks to be set in that order, beforePost first.
        const double limites[] = {0, marcas[0], marcas[1], marcas[2], marcas[3], commit};
        for (int i = 0; i < 5; ++i)
            passos[i] << limites[i + 1] - limites[i];
        janelaComLista << total;
        apagaRetorno(c, aluno, seq);

        leituras = soLeituras(leituras);
        const double salva = nu.roda(c, aluno, seq, leituras);
        int n = 0;
        bench::Linhas lidas;
        // Read while the bare save's row is still there, so the list has seven rows as it had in
        // the window; the deletion has to come after it.
        const double relida = bench::floorRead(c, lista, &n, &lidas);
        bare << salva;
        bareComLista << salva + relida;
        pisoComLista.soma(salva + relida, lidas);
        apagaRetorno(c, aluno, seq);
    }
    std::printf("%s save reads before the commit: %lld\n", qPrintable(engine),
                static_cast<long long>(leituras.size()));
    bench::imprimeRazao(engine, "save return from leave (Salvar to commit)", janelaAteCommit, bare);
    // Each median is taken on its own, so the five need not add up to the median of the whole
    // save.
    std::printf("%s save steps (median ms): rules and start %.3f, before post %.3f, post %.3f, "
                "row written %.3f, commit %.3f\n",
                qPrintable(engine), bench::median(passos[0]), bench::median(passos[1]),
                bench::median(passos[2]), bench::median(passos[3]), bench::median(passos[4]));
    bench::imprimeRazao(engine, "save return from leave (Salvar to the list read again)",
                        janelaComLista, bareComLista);
    bench::imprimeRazaoPiso(engine, "save return from leave (Salvar to the list read again)",
                            pintadaComLista, pisoComLista);
    std::printf("plan %s leave answered (person prefix):\n%s\n", qPrintable(engine),
                qPrintable(bench::plan(c, nu.afastamento)));
    std::printf("plan %s link's next number (link prefix):\n%s\n", qPrintable(engine),
                qPrintable(bench::plan(c, nu.numero)));
    std::printf("plan %s link's registrations (link prefix):\n%s\n", qPrintable(engine),
                qPrintable(bench::plan(c, lista)));
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    bench::geraPessoas(c, kPersons, true);
    geraAlunos(c);
    bench::geraAtividades(c);
    std::printf("%s: %d persons, %d students with %d registrations generated in %.1f s\n",
                qPrintable(engine), kPersons, kStudents, kStudents * 12,
                double(load.elapsed()) / 1000.0);
    // Kept to be put back at the end: the service and the clock serve the whole process, and this
    // clock is bound to the connection passed in.
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));

    frame::Usuario usuario;
    usuario.CodPessoa = QStringLiteral("1");
    usuario.Grupo = 2;
    usuario.EscopoTotal = true;
    usuario.Permissoes = {{QStringLiteral("pg0025"), true, true, true},
                          {QStringLiteral("pg0074"), true, true, true},
                          {QStringLiteral("pg0076"), true, true, true},
                          {QStringLiteral("pg0077"), true, true, true},
                          {QStringLiteral("pg0101"), true, true, true}};
    // Takes the same permissions as usuario, so the rights in the database and the user in memory
    // agree; it is made before registros opens the window.
    frame::criaTabelaDireitos(c, {{100, QStringLiteral("E")}}, usuario.Permissoes);
    // A student in the middle of the generated ones.
    const qlonglong aluno = 1 + qlonglong(kStudents / 2) * (kPersons / kStudents);

    registros(c, usuario, aluno);
    // "Atividades de Aluno" of a student with two links: its lists and header.
    bench::medeAtividades(c, engine);

    ui::MessageService::setInstance(std::move(anterior));
    db::Clock::setInstance(std::move(relogio));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_registro", runEngine);
}
