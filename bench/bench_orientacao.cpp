// Measures, on 20,000 students and 50,000 credentialings of every scope in 30
// units (one in ten of an external person), each against the same statements
// run by a bare query on the same connection:
// - the advisor picker of the student window's advising tab: the search
//   dialog's listing for one link's unit and start day, up to its grid
//   showing the candidates;
// - the proficiency batch's selection of a course of 2,000 students for a
//   language;
// - a batch of 500 proficiency results, each student's row in a transaction
//   of its own.
// Prints the plans of one unit's candidates, one course's students, the skip
// of students with a result on the test date and the next result number.
#include "alunos/formcadastroproficiencia.h"
#include "alunos/frameorientacao.h"
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/seletor.h"
#include "bench/tamanho.h"
#include "components/localiza/formlocalizabd.h"
#include "components/localiza/pesquisa.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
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

// Persons 1 to kStudents are the students, so a student's code is the loop index plus one; later
// code relies on this numbering.
const int kStudents = bench::tamanho(20000, 400);
// The credentialed persons after the students.
const int kCredentialed = bench::tamanho(5000, 200);
// At full size this makes 238 whole rounds of 210 rows (7 scopes in 30 units), so 1,666
// credentialings name unit 107.
const int kCredentialings = bench::tamanho(50000, 2000);
const int kExternals = bench::tamanho(1000, 50);
// Must stay above 7, or kUnidade (107) would not be among the generated units.
const int kUnits = bench::tamanho(30, 10); // units 100 on, kUnidade among them
const int kRuns = bench::corridas(9);
// Students with an index below this go into kCourse. It must be at least kBatch, because each
// batch needs that many students to mark.
const int kCourseStudents = bench::tamanho(2000, 100);
// Has to match the code geraCursos gives the first unit's master's course: 1000 + 2 * 0 + 2 - 2 =
// 1000.
constexpr qlonglong kCourse = 1000;
const int kBatch = bench::tamanho(500, 20);
const int kSelectionRuns = bench::corridas(5);
const int kBatchRuns = bench::corridas(5);
// Must equal the language code that geraCursos writes to IDIOMA and to the generated results.
constexpr int kEnglish = 2;

const QDate kInicio(2016, 3, 1);
constexpr int kUnidade = 107;

// Gives the start, request and end columns a date with a time; DataProva is bound as a plain QDate
// instead.
QDateTime meiaNoite(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// Units with a master's and a doctoral course each. The first course holds
// 2,000 students, every tenth with a second link in it; the other courses
// the rest, one link each. A third of the students has an English result.
void geraCursos(const QSqlDatabase& c)
{
    // Code 1 is the superior that every generated unit names below.
    db::exec(c, QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES "
                               "(1, 'Universidade')"));
    // These level codes are the ones the course loop uses: 1 for the doctorate, 2 for the
    // master's.
    db::exec(c, QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                               "AmbitoNivelCursoPG) VALUES (1, 'Doutorado', 'S'), "
                               "(2, 'Mestrado Acadêmico', 'S')"));
    db::exec(c, QStringLiteral("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES "
                               "(1, 'Regular')"));
    QList<db::Params> unidades, cursos;
    // Each unit takes two consecutive course codes, the master's even and the doctorate odd. Unit
    // 107 (u = 7) gets 1000 + 14 + 2 - 2 = 1014 and 1000 + 14 + 2 - 1 = 1015. geraCredenciamentos
    // computes the master's code again from the unit, so both formulas must change together.
    for (int u = 0; u < kUnits; ++u) {
        unidades.append({{QStringLiteral("U"), 100 + u}});
        for (int nivel : {2, 1})
            cursos.append({{QStringLiteral("C"), 1000 + 2 * u + 2 - nivel},
                           {QStringLiteral("U"), 100 + u},
                           {QStringLiteral("N"), nivel}});
    }
    db::execMany(c,
                 QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, "
                                "CodOrgaoHierarquicamSuperior) VALUES (:U, 'Unidade', 1)"),
                 unidades);
    // The same parameter list feeds both course inserts; this one uses only :C.
    db::execMany(c,
                 QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (:C, "
                                "'Curso')"),
                 cursos);
    db::execMany(c,
                 QStringLiteral("INSERT INTO CURSOPG (CodCurso, CodNivelCursoPG, CodOrgao) "
                                "VALUES (:C, :N, :U)"),
                 cursos);
    QList<db::Params> links, alunos, resultados;
    for (int i = 0; i < kStudents; ++i) {
        // The modulus is the number of courses other than kCourse. With 30 units it is 59, so
        // index 2000 gives 2000 % 59 = 53 and course 1001 + 53 = 1054; the codes run from 1001 to
        // 1059 and never reach kCourse.
        const qlonglong curso = i < kCourseStudents ? kCourse : kCourse + 1 + i % (2 * kUnits - 1);
        // Indexes 0, 10, 20 and so on within the first course get links 1 and 2. The listing
        // therefore has to deal with students who appear twice in the same course.
        const int vinculos = i < kCourseStudents && i % 10 == 0 ? 2 : 1;
        // A second link starts 700 days after the first. For index 0 the first starts on
        // 2012-01-30, 700 days after 2010-03-01.
        for (int s = 1; s <= vinculos; ++s)
            links.append(
                {{QStringLiteral("P"), 1 + i},
                 {QStringLiteral("S"), s},
                 {QStringLiteral("C"), curso},
                 {QStringLiteral("I"), meiaNoite(QDate(2010, 3, 1).addDays(i % 3000 + s * 700))}});
        // One row per student, however many links were added above.
        alunos.append({{QStringLiteral("P"), 1 + i}});
        // Index 3 gets "N" on 2023-05-10 and index 6 gets "S" on 2021-05-10. The years stay within
        // 2020 to 2024, so none of these results falls on the batch's test date in 2026, and the
        // deletes by that date leave them alone.
        if (i % 3 == 0)
            resultados.append(
                {{QStringLiteral("P"), 1 + i},
                 {QStringLiteral("R"), i % 2 == 0 ? QStringLiteral("S") : QStringLiteral("N")},
                 {QStringLiteral("D"), QDate(2020 + i % 5, 5, 10)}});
    }
    db::execMany(c,
                 QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "CodCurso, DataIngresso, CodTipoAluno) VALUES (:P, :S, :C, :I, "
                                "1)"),
                 links);
    db::execMany(c, QStringLiteral("INSERT INTO ALUNO (CodPessoa) VALUES (:P)"), alunos);
    // Code 9003 lies outside the generated unit codes, so no course or credentialing made here
    // points to it.
    db::exec(c, QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES "
                               "(9003, 'Rararovaz ar Ivoved')"));
    db::exec(c, QString::fromUtf8("INSERT INTO IDIOMA (CodIdioma, NomeIdioma) VALUES "
                                  "(1, 'Espanhol'), (2, 'Inglês'), (3, 'Francês')"));
    // Results always hang on link 1, which every student has, with sequence number 1 and language
    // 2.
    db::execMany(c,
                 QStringLiteral("INSERT INTO PROFICIENCIAIDIOMAPG (CodPessoa, "
                                "NrSeqAlunoCursoPG, CodIdioma, NrSeqProficienciaPG, "
                                "DataProva, Proficiente) VALUES (:P, 1, 2, 1, :D, :R)"),
                 resultados);
}

// Scopes 1 to 7 in turn; the object each scope names; one current history
// row each, half of them ended.
void geraCredenciamentos(const QSqlDatabase& c)
{
    QList<db::Params> escopos, externos, pedidos, historicos;
    // The codes match 1 + i % 7 in the credentialing loop below.
    for (int e = 1; e <= 7; ++e)
        escopos.append({{QStringLiteral("E"), e}});
    db::execMany(c,
                 QStringLiteral("INSERT INTO ESCOPOCREDENCIAMENTO (CodEscopoCredenc, "
                                "DenominacaEscopoCredenc) VALUES (:E, 'Escopo')"),
                 escopos);
    db::exec(c, QStringLiteral("INSERT INTO GRUPONIVELCREDENCIADO (CodGrupoNivelCredenciado, "
                               "DenominacaoGrupoNivelCredencia) VALUES (1, 'Stricto')"));
    // Group 1 covers both course levels; the scope 4 credentialings name it.
    db::exec(c, QStringLiteral("INSERT INTO GRUPONIVELCURSOPG (CodGrupoNivelCredenciado, "
                               "CodNivelCursoPG) VALUES (1, 1), (1, 2)"));
    for (int x = 1; x <= kExternals; ++x)
        externos.append(
            {{QStringLiteral("X"), x}, {QStringLiteral("N"), QStringLiteral("EXTERNO %1").arg(x)}});
    db::execMany(c,
                 QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, "
                                "NomePessoaExterna, NomeConsulta) VALUES (:X, :N, :N)"),
                 externos);
    // An invalid QVariant is bound as NULL. Each request leaves empty the person columns and scope
    // columns that don't apply to it.
    const QVariant nulo;
    // With full sizes, i = 2153 gives scope 1 + 2153 % 7 = 5 and unit 100 + 307 % 30 = 107. Its
    // round is 307 / 30 = 10, so the person is external, number 1 + 2153 % 1000 = 154. The student
    // is 2154, link 1, and since i is odd the history row has an end date.
    for (int i = 0; i < kCredentialings; ++i) {
        const int escopo = 1 + i % 7;
        // One round of the units in ten is of external persons.
        const bool externo = (i / 7 / kUnits) % 10 == 0;
        // Dividing by 7 first keeps the unit fixed for seven rows in a row, so each unit gets
        // every scope once per round.
        const int unidade = 100 + (i / 7) % kUnits;
        // Used only by scopes 5 and 7. The student is picked independently of the unit, so the
        // student's course may belong to another one.
        const int aluno = 1 + i % kStudents;
        // Exactly one of P and X is set in each row. Scope 4 names the level group, scope 6 the
        // unit's master's course (1014 for unit 107), scopes 5 and 7 a student's link; scopes 1 to
        // 3 name nothing beyond the unit.
        pedidos.append(
            {{QStringLiteral("S"), i + 1},
             {QStringLiteral("P"), externo ? nulo : QVariant(kStudents + 1 + i % kCredentialed)},
             {QStringLiteral("X"), externo ? QVariant(1 + i % kExternals) : nulo},
             {QStringLiteral("O"), unidade},
             {QStringLiteral("E"), escopo},
             {QStringLiteral("G"), escopo == 4 ? QVariant(1) : nulo},
             {QStringLiteral("C"), escopo == 6 ? QVariant(1000 + 2 * (unidade - 100)) : nulo},
             {QStringLiteral("A"), escopo == 5 || escopo == 7 ? QVariant(aluno) : nulo},
             {QStringLiteral("N"), escopo == 5 || escopo == 7 ? QVariant(1) : nulo}});
        // Multiplying by 37 scatters the starts instead of letting them rise with the code. They
        // lie between 2000-01-01 and 2021-11-25, on both sides of kInicio.
        const QDate inicio = QDate(2000, 1, 1).addDays((i * 37) % 8000);
        // Odd rows end four years after they start; even rows have no end date.
        historicos.append(
            {{QStringLiteral("S"), i + 1},
             {QStringLiteral("D"), meiaNoite(inicio)},
             {QStringLiteral("I"), meiaNoite(inicio)},
             {QStringLiteral("F"), i % 2 ? QVariant(meiaNoite(inicio.addYears(4))) : nulo}});
    }
    db::execMany(c,
                 QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                                "CodPessoa, CodExaminadorExterno, CodOrgao, "
                                "EscopoCredenciamento, CodGrupoNivelCredenciado, CodCurso, "
                                "CodPessoaAlunoPG, NrSeqAlunoCursoPG) VALUES (:S, :P, :X, :O, "
                                ":E, :G, :C, :A, :N)"),
                 pedidos);
    db::execMany(c,
                 QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                                "DataSolicitacao, SitCredenciamento, DataInicio, DataFim) VALUES "
                                "(:S, :D, 2, :I, :F)"),
                 historicos);
}

// The boxes that close a batch say what was saved; nothing else may show.
class SoInformacoes : public ui::MessageService
{
protected:
    // Answers without showing anything, so the timed save never waits for a click. Any other kind
    // of box stops the benchmark with the box's text, so a failed save can't pass as a fast one.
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
    // The dialog is shown rather than executed, so its result has to be caught from the finished
    // signal. If the click on OK doesn't close it, the caller gets Rejected.
    int run(QDialog& d) override
    {
        int resultado = QDialog::Rejected;
        QObject::connect(&d, &QDialog::finished, [&resultado](int r) { resultado = r; });
        d.show();
        auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        // The result of the search is not looked at here; medeLoteProficiencia checks afterwards
        // that the window really holds kCourse.
        grade->dataSource()->dataSet()->locate(QStringLiteral("CodCurso"), kCourse);
        d.findChild<QPushButton*>(QStringLiteral("btOk"))->click();
        return resultado;
    }
};

// The recorded statements again by bare queries; each result row (its
// number read, then its insert) in a transaction of its own, as the window
// saves it.
double nuaPorAluno(const QSqlDatabase& c, const QList<db::RecordedStatement>& comandos)
{
    // QSqlDatabase copies share one connection. The copy is needed because transaction() and
    // commit() are not const.
    QSqlDatabase base = c;
    QElapsedTimer t;
    t.start();
    bool emTransacao = false;
    for (const db::RecordedStatement& comando : comandos) {
        const QString sql = comando.sql.simplified().toLower();
        // The window's own transaction statements are dropped, since this function opens and
        // commits its own around each result.
        if (sql.startsWith(QLatin1String("savepoint")) ||
            sql.startsWith(QLatin1String("release")) || sql.startsWith(QLatin1String("begin")) ||
            sql.startsWith(QLatin1String("commit")))
            continue;
        const bool numero = sql.contains(QLatin1String("max(")) &&
                            sql.contains(QLatin1String("proficienciaidiomapg"));
        const bool insere = sql.startsWith(QLatin1String("insert into proficienciaidiomapg"));
        // The number read opens the transaction and the insert that follows joins it. Statements
        // before the first number read run outside any transaction opened here.
        if ((numero || insere) && !emTransacao) {
            base.transaction();
            emTransacao = true;
        }
        QSqlQuery q(base);
        // Forward-only lets the driver avoid caching rows that are read once.
        q.setForwardOnly(true);
        bool ok = q.prepare(comando.sql);
        if (ok)
            db::bindParams(q, comando.params);
        ok = ok && q.exec();
        if (!ok)
            throw std::runtime_error(q.lastError().text().toStdString());
        // Rows are fetched to the end, so the bare run also pays for reading results and not just
        // for executing.
        while (q.next())
            q.value(0);
        // Committing after each insert gives one commit per student, which is the cost being
        // compared with the window's.
        if (insere) {
            base.commit();
            emTransacao = false;
        }
    }
    // Covers a number read that no insert followed, so the connection isn't left inside a
    // transaction.
    if (emTransacao)
        base.commit();
    // Nanoseconds to milliseconds, the unit of the window's timings too.
    return double(t.nsecsElapsed()) / 1e6;
}

void medeSeletorOrientador(const QSqlDatabase& c)
{
    // Dia and DiaSeguinte are bound as two consecutive days, 2016-03-01 and 2016-03-02; they must
    // move together if the start day changes.
    bench::medeSeletor(c, alunos::DefinicaoLocalizaBDOrientador(),
                       {{QStringLiteral("Dia"), kInicio},
                        {QStringLiteral("DiaSeguinte"), kInicio.addDays(1)},
                        {QStringLiteral("Orgao"), kUnidade}},
                       kRuns, "advisor", "one unit's candidates", "advisor picker");
}

// Drives the real window through its own widgets in two phases, selection and then saving. In each
// run the window is timed while its statements are recorded, and the same statements are then
// replayed bare. comandos holds the latest recording, so the plans after each loop come from that
// loop's last run.
void medeLoteProficiencia(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    // setInstance hands back the previous service, kept here to be put back at the end. All three
    // replacements must be in place before the window is used, because choosing the course already
    // opens a dialog.
    auto anterior = ui::MessageService::setInstance(std::make_unique<SoInformacoes>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    auto dialogos = ui::DialogRunner::setInstance(std::make_unique<EscolheCurso>());

    // The context keeps a pointer to this user, so it must be declared before the window and
    // outlive it.
    frame::Usuario usuario;
    usuario.CodPessoa = QStringLiteral("1");
    usuario.Gerencia = true;
    usuario.EscopoTotal = true;
    const frame::Contexto contexto{.usuario = &usuario, .db = c};
    alunos::TFormCadastroProficiencia janela(contexto);
    janela.show();
    // Handles the events of the first show now, so they don't fall into the first timing.
    QApplication::processEvents();
    janela.findChild<QToolButton*>(QStringLiteral("BotaoCurso"))->click();
    auto* idioma = janela.findChild<QComboBox*>(QStringLiteral("ComboIdioma"));
    // The language is found by its code in the item data, not by its name or position.
    idioma->setCurrentIndex(idioma->findData(kEnglish));
    // Without this check a failed choice would leave the benchmark timing some other selection.
    if (janela.CodCurso() != kCourse)
        throw std::runtime_error("the course was not chosen");

    QList<double> selecao, nua, pintada;
    bench::Piso piso;
    QList<db::RecordedStatement> comandos;
    for (int run = 0; run < kSelectionRuns; ++run) {
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        janela.SetaQueryAlunoProf();
        selecao << double(t.nsecsElapsed()) / 1e6;
        // The statements are copied and the recorder cleared before painting and replaying, so
        // comandos holds the selection's statements only.
        comandos = gravador.statements();
        gravador.clear();
        // Selection plus the painting it left pending: the time until the grid shows the students.
        // It is compared with piso, while the bare selection time is compared with nua.
        pintada << selecao.last() + bench::pinturaPendente();
        int n = 0;
        bench::Linhas lidas;
        nua << bench::floorReplay(c, comandos, &n, &lidas);
        piso.soma(nua.last(), lidas);
    }
    std::printf("%s batch selection: %d students listed\n", qPrintable(engine),
                janela.MDAlunoProf.recordCount());
    bench::imprimeRazao(engine, "batch selection of a course of 2,000 students", selecao, nua);
    bench::imprimeRazaoPiso(engine, "batch selection of a course of 2,000 students", pintada, piso);
    for (const db::RecordedStatement& comando : comandos)
        if (comando.sql.contains(QLatin1String("ALUNOPG A")))
            std::printf("plan %s one course's students:\n%s\n", qPrintable(engine),
                        qPrintable(bench::plan(c, bench::comLiterais(comando))));

    QList<double> lote, loteNu;
    for (int run = 0; run < kBatchRuns; ++run) {
        // Selects again in every run, so each batch starts from a fresh list without the previous
        // run's marks.
        janela.SetaQueryAlunoProf();
        auto* prova = janela.findChild<QLineEdit*>(QStringLiteral("EditDataProva"));
        // The same day as QDate(2026, 6, 10) below. The two must stay equal, or the count and the
        // deletes would miss the saved rows.
        prova->setText(QStringLiteral("10/06/2026"));
        db::DataSet& md = janela.MDAlunoProf;
        int n = 0;
        // Marks the first kBatch students, alternating "Sim" and "Não" from the first row. The
        // remaining rows stay unmarked and must not be saved, as the count below confirms.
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
        // Created after the marking, so only the statements of the save are recorded.
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        janela.Salvamento();
        lote << double(t.nsecsElapsed()) / 1e6;
        comandos = gravador.statements();
        const int gravados =
            db::selectValue(c,
                            QStringLiteral("SELECT COUNT(*) FROM PROFICIENCIAIDIOMAPG WHERE "
                                           "DataProva = :D"),
                            data)
                .toInt();
        // No generated result has this date, so the count is the batch alone. A save that skipped
        // students would otherwise look faster than it is.
        if (gravados != kBatch)
            throw std::runtime_error("the batch did not save every result");
        // Removes the window's rows before the replay, which inserts the same results again and
        // should start from the same table.
        db::exec(c, limpa, data);
        loteNu << nuaPorAluno(c, comandos);
        // Removes the replay's rows too, so the next run's students again have no result on the
        // test date.
        db::exec(c, limpa, data);
    }
    bench::imprimeRazao(engine, "batch of 500 results, one transaction each", lote, loteNu);
    // The number read recurs for each student, so these flags let each of the two plans print only
    // once.
    bool pulo = false;
    bool numero = false;
    for (const db::RecordedStatement& comando : comandos) {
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
    // The window closes while the replacements are still active, so a box raised on closing would
    // still go to them.
    janela.close();
    ui::DialogRunner::setInstance(std::move(dialogos));
    ui::MessageService::setInstance(std::move(anterior));
    db::Clock::setInstance(std::move(relogio));
}

// Loads the data and takes both measurements on one connection. Persons come first, since students
// and credentialed persons are referred to by code; courses come before credentialings, which name
// units, courses and students' links.
void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer carga;
    carga.start();
    bench::geraPessoas(c, kStudents + kCredentialed);
    db::save(c, [&] {
        geraCursos(c);
        geraCredenciamentos(c);
    });
    // Refreshes the planner's statistics after the bulk load; without it the plans and timings
    // could rest on estimates for empty tables.
    db::exec(c, QStringLiteral("ANALYZE"));
    std::printf("%s: %d students and %d credentialings generated in %.1f s\n", qPrintable(engine),
                kStudents, kCredentialings, double(carga.elapsed()) / 1000.0);
    // The picker only reads, and the batch deletes what it saved, so neither measurement changes
    // the data for the other.
    medeSeletorOrientador(c);
    medeLoteProficiencia(c);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_orientacao", runEngine);
}
