// Measures the proficiency batch on 200,000 generated persons, 20,000 of
// them students in courses of 30 units: the selection of a course of 2,000 students for a language,
// and a batch of 500 results, each student's row in a transaction of its own, each against the same
// statements run by a bare query on the same connection. Prints the plans of one course's students,
// the skip of students with a result on the test date and the next result number.
#include "alunos/formcadastroproficiencia.h"
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/gravacomandos.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <cstdio>
#include <stdexcept>

namespace {

// The students are a spread sample of the persons: geraAlunos steps through the person codes by
// kPersons / kStudents, here 10, so this has to stay at least as large as kStudents for the codes
// to be distinct.
constexpr int kPersons = 200000;
constexpr int kStudents = 20000;
constexpr int kUnits = 30;
// The labels printed by runEngine spell out 2,000 students and 500 results as text, so changing
// this or kBatch means changing them too. The course must also list at least kBatch students, or
// the count after the save stops the run.
constexpr int kCourseStudents = 2000;
constexpr int kBatch = 500;
constexpr int kRuns = 5;
constexpr int kBatchRuns = 5;
constexpr qlonglong kCourse = 1000;
// Must match the code geraAlunos gives 'Inglês' in IDIOMA and the literal 2 in its insert of
// earlier results.
constexpr int kEnglish = 2;

// The boxes that close a batch say what was saved; nothing else may show.
class SoInformacoes : public ui::MessageService
{
protected:
    // Answers Ok at once without showing anything, so the timed save never waits for a person. Any
    // other kind of box becomes an exception carrying its text, which ends the measurement instead
    // of distorting it.
    Button present(ui::MessageKind kind, const QString&, const QString& text, Buttons) override
    {
        if (kind != ui::MessageKind::Information)
            throw std::runtime_error("unexpected box: " + text.toStdString());
        return QMessageBox::Ok;
    }
};

// Runs the course picker as a person would: the course's row, then OK.
class EscolheCurso : public ui::DialogRunner
{
public:
    // No event loop of its own is needed: the click runs synchronously, and the finished signal,
    // connected beforehand, stores the result before the return. If OK does not close the dialog,
    // the answer stays Rejected. The outcome of locate is not looked at here; runEngine checks the
    // chosen course afterwards.
    int run(QDialog& d) override
    {
        int resultado = QDialog::Rejected;
        QObject::connect(&d, &QDialog::finished, [&resultado](int r) { resultado = r; });
        d.show();
        auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        grade->dataSource()->dataSet()->locate(QStringLiteral("CodCurso"), kCourse);
        d.findChild<QPushButton*>(QStringLiteral("btOk"))->click();
        return resultado;
    }
};

// Units 100.., a program and a master's course in each; the first course
// holds 2,000 students (every tenth with a second link in it), the others
// the rest; a third of the students has an English result.
void geraAlunos(const QSqlDatabase& c)
{
    db::save(c, [&] {
        bench::geraUnidadesComMestrado(c, kUnits);
        db::exec(c, QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES "
                                   "(9003, 'Rararovaz ar Ivoved')"));
        db::exec(c, QString::fromUtf8("INSERT INTO IDIOMA (CodIdioma, NomeIdioma) VALUES "
                                      "(1, 'Espanhol'), (2, 'Inglês'), (3, 'Francês')"));
        QList<db::Params> links, alunos, resultados;
        for (int i = 0; i < kStudents; ++i) {
            // Codes run 1, 11, 21 and so on up to 199,991, so they are distinct and stay within
            // the generated persons.
            const qlonglong pessoa = 1 + qlonglong(i) * (kPersons / kStudents);
            // The + 1 keeps the later students out of the measured course: they cycle through 1001
            // to 1029, for example i = 2000 gives 2000 % 29 = 28 and course 1029, and i = 2001
            // gives course 1001.
            const qlonglong curso = i < kCourseStudents ? kCourse : kCourse + 1 + i % (kUnits - 1);
            alunos.append({{QStringLiteral("P"), pessoa}});
            const int vinculos = i % 10 == 0 ? 2 : 1;
            // Both links of a student are in the same course, so course 1000 has 2,000 students
            // but 2,200 links. The second starts two years after the first: for i = 10, in 2022
            // and 2024.
            for (int s = 1; s <= vinculos; ++s)
                links.append({{QStringLiteral("P"), pessoa},
                              {QStringLiteral("S"), s},
                              {QStringLiteral("C"), curso},
                              {QStringLiteral("I"), QDate(2018 + s * 2 + i % 4, 3, 1)}});
            // These test dates fall between 2020 and 2024, never on the batch's date in 2026. That
            // lets runEngine count and delete the batch's rows by date alone without touching
            // these.
            if (i % 3 == 0)
                resultados.append(
                    {{QStringLiteral("P"), pessoa},
                     {QStringLiteral("R"), i % 2 == 0 ? QStringLiteral("S") : QStringLiteral("N")},
                     {QStringLiteral("D"), QDate(2020 + i % 5, 5, 10)}});
        }
        db::execMany(c,
                     QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "CodCurso, DataIngresso, CodTipoAluno) VALUES (:P, :S, :C, "
                                    ":I, 1)"),
                     links);
        db::execMany(c, QStringLiteral("INSERT INTO ALUNO (CodPessoa) VALUES (:P)"), alunos);
        // The fixed values are link 1, which every student has, language 2 and result number 1.
        db::execMany(c,
                     QStringLiteral("INSERT INTO PROFICIENCIAIDIOMAPG (CodPessoa, "
                                    "NrSeqAlunoCursoPG, CodIdioma, NrSeqProficienciaPG, "
                                    "DataProva, Proficiente) VALUES (:P, 1, 2, 1, :D, :R)"),
                     resultados);
    });
    // Refreshes the planner's statistics after the load, so the timings and printed plans reflect
    // the filled tables.
    db::exec(c, QStringLiteral("ANALYZE"));
}

// The recorded statements again by bare queries; each result row (its
// number read, then its insert) in a transaction of its own, as the window
// saves it.
double nuaPorAluno(const QSqlDatabase& c, const QList<db::ComandoGravado>& comandos)
{
    // A QSqlDatabase copy refers to the same connection; it is needed because transaction() and
    // commit() are not const.
    QSqlDatabase base = c;
    QElapsedTimer t;
    t.start();
    bool emTransacao = false;
    for (const db::ComandoGravado& comando : comandos) {
        // Normalized only for recognizing the statement; the recorded text is what gets executed.
        const QString sql = comando.sql.simplified().toLower();
        // The recorded transaction commands are dropped because this function sets its own
        // boundaries, and replaying them as well would nest or end transactions at the wrong
        // place.
        if (sql.startsWith(QLatin1String("savepoint")) ||
            sql.startsWith(QLatin1String("release")) || sql.startsWith(QLatin1String("begin")) ||
            sql.startsWith(QLatin1String("commit")))
            continue;
        const bool numero = sql.contains(QLatin1String("max(")) &&
                            sql.contains(QLatin1String("proficienciaidiomapg"));
        const bool insere = sql.startsWith(QLatin1String("insert into proficienciaidiomapg"));
        // The number read opens the transaction and the insert after it commits, so the pair
        // shares one. An insert with no number read before it opens its own, and statements ahead
        // of the first pair run outside any explicit transaction.
        if ((numero || insere) && !emTransacao) {
            base.transaction();
            emTransacao = true;
        }
        QSqlQuery q(base);
        q.setForwardOnly(true);
        bool ok = q.prepare(comando.sql);
        if (ok)
            db::bindParams(q, comando.params);
        ok = ok && q.exec();
        if (!ok)
            throw std::runtime_error(q.lastError().text().toStdString());
        // Fetches every row, so that the cost of reading the results is part of the measured time.
        while (q.next())
            q.value(0);
        if (insere) {
            base.commit();
            emTransacao = false;
        }
    }
    // Reached with a transaction open when the last number read had no insert after it.
    if (emTransacao)
        base.commit();
    return double(t.nsecsElapsed()) / 1e6;
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    bench::geraPessoas(c, kPersons);
    geraAlunos(c);
    std::printf("%s: %d persons, %d students generated in %.1f s\n", qPrintable(engine), kPersons,
                kStudents, double(load.elapsed()) / 1000.0);
    auto anterior = ui::MessageService::setInstance(std::make_unique<SoInformacoes>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    auto dialogos = ui::DialogRunner::setInstance(std::make_unique<EscolheCurso>());

    // The context holds a pointer to this user, so it is declared before the window and outlives
    // it.
    frame::Usuario usuario;
    usuario.CodPessoa = QStringLiteral("1");
    usuario.Gerencia = true;
    usuario.EscopoTotal = true;
    const frame::Contexto contexto{.usuario = &usuario, .db = c};
    alunos::TFormCadastroProficiencia janela(contexto);
    janela.show();
    QApplication::processEvents();
    // The click opens the course picker, which EscolheCurso answers; the check below confirms that
    // course 1000 really arrived in the window.
    janela.findChild<QToolButton*>(QStringLiteral("BotaoCurso"))->click();
    auto* idioma = janela.findChild<QComboBox*>(QStringLiteral("ComboIdioma"));
    idioma->setCurrentIndex(idioma->findData(kEnglish));
    if (janela.CodCurso() != kCourse)
        throw std::runtime_error("the course was not chosen");

    QList<double> selecao, nua;
    QList<db::ComandoGravado> comandos;
    for (int run = 0; run < kRuns; ++run) {
        db::GravaComandos gravador;
        QElapsedTimer t;
        t.start();
        janela.SetaQueryAlunoProf();
        selecao << double(t.nsecsElapsed()) / 1e6;
        // Copied before the replay, so the list holds just the window's statements. After the loop
        // it keeps the last run's, from which the plan is printed.
        comandos = gravador.comandos();
        int n = 0;
        nua << bench::floorReplay(c, comandos, &n);
    }
    std::printf("%s batch selection: %d students listed\n", qPrintable(engine),
                janela.MDAlunoProf.recordCount());
    bench::imprimeRazao(engine, "batch selection of a course of 2,000 students", selecao, nua);
    for (const db::ComandoGravado& comando : comandos)
        if (comando.sql.contains(QLatin1String("ALUNOPG A")))
            std::printf("plan %s one course's students:\n%s\n", qPrintable(engine),
                        qPrintable(bench::plan(c, bench::comLiterais(comando))));

    QList<double> lote, loteNu;
    for (int run = 0; run < kBatchRuns; ++run) {
        // Each run starts from a newly selected list, outside the timed part.
        janela.SetaQueryAlunoProf();
        auto* prova = janela.findChild<QLineEdit*>(QStringLiteral("EditDataProva"));
        // Day first: this is the same date as QDate(2026, 6, 10) below, by which the saved rows
        // are counted and deleted.
        prova->setText(QStringLiteral("10/06/2026"));
        db::DataSet& md = janela.MDAlunoProf;
        int n = 0;
        // Marks the first 500 listed students as present, alternating the result: 250 "Sim" on
        // even n and 250 "Não" on odd n.
        for (md.first(); !md.eof() && n < kBatch; md.next(), ++n) {
            md.edit();
            md.field(QStringLiteral("Proficiente"))
                .setValue(n % 2 == 0 ? QStringLiteral("Sim") : QString::fromUtf8("Não"));
            md.field(QStringLiteral("Presenca")).setValue(QStringLiteral("Sim"));
            md.post();
        }
        md.first();
        const QString limpa = QStringLiteral("DELETE FROM PROFICIENCIAIDIOMAPG WHERE DataProva = "
                                             ":D");
        const db::Params data{{QStringLiteral("D"), QDate(2026, 6, 10)}};
        db::GravaComandos gravador;
        QElapsedTimer t;
        t.start();
        janela.Salvamento();
        lote << double(t.nsecsElapsed()) / 1e6;
        comandos = gravador.comandos();
        // A batch that saved fewer rows would look fast, so the run stops unless exactly kBatch
        // are found. This query comes after the statements were copied and is not replayed.
        const int gravados =
            db::selectValue(c,
                            QStringLiteral("SELECT COUNT(*) FROM PROFICIENCIAIDIOMAPG WHERE "
                                           "DataProva = :D"),
                            data)
                .toInt();
        if (gravados != kBatch)
            throw std::runtime_error("the batch did not save every result");
        // The window's rows are removed before the replay, so it inserts into the same table
        // contents the window met; the second delete does the same for the next run, whose count
        // must again start from zero.
        db::exec(c, limpa, data);
        loteNu << nuaPorAluno(c, comandos);
        db::exec(c, limpa, data);
    }
    bench::imprimeRazao(engine, "batch of 500 results, one transaction each", lote, loteNu);
    // The number read recurs through the batch, so these flags limit the output to one plan of
    // each kind.
    bool pulo = false;
    bool numero = false;
    for (const db::ComandoGravado& comando : comandos) {
        const QString sql = comando.sql.toLower();
        const bool ehPulo = sql.contains(QLatin1String("distinct ac.codpessoa"));
        const bool ehNumero = sql.contains(QLatin1String("max(")) &&
                              sql.contains(QLatin1String("proficienciaidiomapg"));
        if ((ehPulo && !pulo) || (ehNumero && !numero))
            std::printf("plan %s %s\n%s\n", qPrintable(engine),
                        ehPulo ? "skip of students with a result on the date"
                               : "next result number",
                        qPrintable(bench::plan(c, bench::comLiterais(comando))));
        pulo = pulo || ehPulo;
        numero = numero || ehNumero;
    }
    janela.close();
    ui::DialogRunner::setInstance(std::move(dialogos));
    ui::MessageService::setInstance(std::move(anterior));
    db::Clock::setInstance(std::move(relogio));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_proficiencia", runEngine);
}
