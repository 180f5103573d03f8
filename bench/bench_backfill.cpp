// Measures the course-history back-fill on 20,000 generated course links
// with a million class enrolments and 100,000 missing items (three classes,
// one student activity and one proficiency test per link), against the same
// rows inserted by one prepared statement in one transaction on the same
// connection. Prints the plans of the three statements that list the
// missing items.
#include "alunos/atualizahistorico.h"
#include "bench/benchengines.h"
#include "bench/medidas.h"
#include "bench/tamanho.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/util/walltime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

// Builds course links whose histories lack a known set of items, lets AtualizaHistorico add them,
// and inserts the same rows again by hand for comparison. generate decides for each link which
// enrolments are in the history, which are missing and which must be ignored. The rows added are
// recognised by kUser, which written uses to read them back and clear to delete them. Each run of
// runEngine therefore goes from back-fill to clear to plain inserts to clear, and the next run
// finds the same items missing. The expected count follows from the constants, so they and
// generate must change together.
const int kLinks = bench::tamanho(20000, 400);
const int kEnrolments = bench::tamanho(50, 20); // per link
// The first enrolments of each link, k = 0, 1 and 2, are left out of the history.
constexpr int kMissingClasses = 3;              // per link, of its own unit
// The last enrolments of each link, k = 45 to 49 when there are 50. They are not in the history
// either, so a back-fill that ignored the unit would add too many rows and fail the count.
constexpr int kOtherUnit = 5; // per link, in another unit's activities: never added
const int kUnits = bench::tamanho(40, 8);
// Must stay at 100 or less, because activity leaves a hundred numbers per unit.
constexpr int kActivitiesPerUnit = 50;
const int kRuns = bench::corridas(3);
// generate leaves UsuarioUltimaAtu unset in the history, so no row of its own matches this number.
constexpr qlonglong kUser = 999; // marks the rows the back-fill wrote
const QDateTime kWhen(QDate(2026, 6, 15), QTime(10, 0));

// Two periods per year: k = 0 gives 2010012, k = 1 gives 2010022 and k = 49 gives 2034022. A
// link's enrolments thus each fall in a period of their own.
int period(int k)
{
    return (2010 + k / 2) * 1000 + (k % 2 + 1) * 10 + 2;
}

// Unit 0 has 10000 to 10049 and unit 39 ends at 13949, with no overlap between units.
int activity(int unit, int k)
{
    return 10000 + unit * 100 + k;
}

// Rows of literal numbers the bench made itself, many per statement and
// many statements per transaction, so that PostgreSQL loads fast. The caller
// flushes the last rows.
class Loader
{
public:
    // The head must end with VALUES and a space, since the rows are appended to it directly.
    Loader(const QSqlDatabase& c, QString head) : m_c(c), m_head(std::move(head)) {}
    void add(const QString& row)
    {
        // Counts the strings added, not table rows: one string may hold several tuples, as those
        // for the followed activities do.
        m_rows << row;
        if (m_rows.size() == 1000)
            flush();
    }
    void flush()
    {
        // An INSERT without a row is not valid SQL, so flushing an empty list does nothing. That
        // also lets the caller flush right after an automatic flush.
        if (m_rows.isEmpty())
            return;
        db::exec(m_c, m_head + m_rows.join(QLatin1Char(',')));
        m_rows.clear();
    }

private:
    QSqlDatabase m_c;
    QString m_head;
    QStringList m_rows;
};

void generate(const QSqlDatabase& c)
{
    db::save(c, [&] {
        db::exec(c, QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES "
                                   "(1, 'Universidade')"));
        db::exec(c, QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                                   "AmbitoNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', 'S')"));
        db::exec(c, QStringLiteral("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES "
                                   "(1, 'Regular')"));
        db::exec(c, QStringLiteral("INSERT INTO IDIOMA (CodIdioma, NomeIdioma) VALUES "
                                   "(1, 'Inglês')"));
        {
            Loader orgaos(c, QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, "
                                            "CodOrgaoHierarquicamSuperior) VALUES "));
            Loader programas(c, QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) "
                                               "VALUES "));
            Loader cursos(c,
                          QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES "));
            Loader atividades(c, QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                                "NomeAtividadeEnsino, CodOrgao) VALUES "));
            for (int u = 0; u < kUnits; ++u) {
                orgaos.add(QStringLiteral("(%1, 'Unidade', 1)").arg(100 + u));
                programas.add(QStringLiteral("(%1, %1)").arg(100 + u));
                cursos.add(QStringLiteral("(%1, 'Mestrado')").arg(1000 + u));
                for (int k = 0; k < kActivitiesPerUnit; ++k)
                    atividades.add(
                        QStringLiteral("(%1, 'Seminário', %2)").arg(activity(u, k)).arg(100 + u));
            }
            for (Loader* l : {&orgaos, &programas, &cursos, &atividades})
                l->flush();
        }
        {
            // CURSOPG rows carry the course and program numbers of the previous block, so they
            // start only after that block has flushed its loaders.
            Loader cursospg(c, QStringLiteral("INSERT INTO CURSOPG (CodCurso, CodPrograma, "
                                              "CodNivelCursoPG, CodOrgao) VALUES "));
            for (int u = 0; u < kUnits; ++u)
                cursospg.add(QStringLiteral("(%1, %2, 2, %2)").arg(1000 + u).arg(100 + u));
            cursospg.flush();
        }
    });
    // One transaction per thousand links.
    for (int first = 0; first < kLinks; first += 1000) {
        // Each pass creates its own loaders and must flush them before the save ends: a Loader
        // that is destroyed drops the rows it still holds.
        db::save(c, [&] {
            Loader links(c, QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, "
                                           "NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                                           "CodTipoAluno) VALUES "));
            Loader matriculas(c, QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG ("
                                                "CodPessoa, NrSeqAlunoCursoPG, "
                                                "CodAtividadeEnsino, PeriodoLetivoValidade, "
                                                "CodTurma, NrSeqTurma) VALUES "));
            Loader historico(c,
                             QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
                                            "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                                            "NrSeqTurma, NrSeqAcompanhaAtividade, TipoInclusao, "
                                            "IndicadorFechado, NrSeqAlunoCursoPGOrigem) VALUES "));
            Loader acompanha(c, QStringLiteral("INSERT INTO ACOMPANHAATIVIDADEENSINOPG ("
                                               "CodPessoa, NrSeqAlunoCursoPG, "
                                               "NrSeqAcompanhaAtividade) VALUES "));
            Loader provas(c, QStringLiteral("INSERT INTO PROFICIENCIAIDIOMAPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodIdioma, NrSeqProficienciaPG, "
                                            "Proficiente) VALUES "));
            for (int i = first; i < std::min(kLinks, first + 1000); ++i) {
                // Two links per person: the person's second link is the next i.
                const int pessoa = 1 + i / 2;
                // Links 0 and 1 are person 1 with sequences 1 and 2, links 2 and 3 are person 2.
                // The steps of 1000 are even, so both links of a person fall in the same
                // transaction.
                const int s = 1 + i % 2;
                const int unit = i % kUnits;
                links.add(QStringLiteral("(%1, %2, %3, '2015-03-01', 1)")
                              .arg(pessoa)
                              .arg(s)
                              .arg(1000 + unit));
                // Numbers the history rows of one link without gaps. With 50 enrolments the
                // classes take 1 to 42 and the student activity 43.
                int nr = 0;
                for (int k = 0; k < kEnrolments; ++k) {
                    const bool outra = k >= kEnrolments - kOtherUnit;
                    // The two links of a person lie in neighbouring units, so a step of two
                    // reaches a unit where the person has no link. Person 1 has units 0 and 1 and
                    // takes the other classes in 2 and 3.
                    const int u = outra ? (unit + 2) % kUnits : unit;
                    const QString chave = QStringLiteral("%1, %2, %3, %4, 'A', 1")
                                              .arg(pessoa)
                                              .arg(s)
                                              .arg(activity(u, k % kActivitiesPerUnit))
                                              .arg(period(k));
                    matriculas.add(QLatin1Char('(') + chave + QLatin1Char(')'));
                    // Only the middle enrolments reach the history: k = 3 to 44, which is 42 of
                    // 50. The last value repeats the link's own sequence as the origin.
                    if (!outra && k >= kMissingClasses)
                        historico.add(QStringLiteral("(%1, %2, %3, %4, %5, 'A', 1, NULL, 'A', "
                                                     "'N', %2)")
                                          .arg(pessoa)
                                          .arg(s)
                                          .arg(++nr)
                                          .arg(period(k))
                                          .arg(activity(u, k % kActivitiesPerUnit)));
                }
                // Activity 1 is in the history, activity 2 is missing.
                acompanha.add(QStringLiteral("(%1, %2, 1), (%1, %2, 2)").arg(pessoa).arg(s));
                // A history row for a student activity leaves period, activity and class null and
                // names only the followed item, number 1.
                historico.add(QStringLiteral("(%1, %2, %3, NULL, NULL, NULL, NULL, 1, 'A', 'N', "
                                             "%2)")
                                  .arg(pessoa)
                                  .arg(s)
                                  .arg(++nr));
                // No history row mentions the test, so it is the fifth missing item of the link,
                // after three classes and activity 2.
                provas.add(QStringLiteral("(%1, %2, 1, 1, 'N')").arg(pessoa).arg(s));
            }
            // The links first: the other rows refer to them.
            for (Loader* l : {&links, &matriculas, &historico, &acompanha, &provas})
                l->flush();
        });
    }
    // The plans printed later depend on statistics that reflect the loaded rows.
    db::exec(c, QStringLiteral("ANALYZE"));
}

// The rows the back-fill wrote, as the floor inserts them again.
QList<db::Params> written(const QSqlDatabase& c, const QStringList& columns)
{
    // Must run between the back-fill and clear, while the marked rows exist. An empty result gives
    // an empty list.
    const db::RowSet r = db::select(
        c, QStringLiteral("SELECT %1 FROM HISTORICOCURSOALUNOPG WHERE UsuarioUltimaAtu = %2")
               .arg(columns.join(QStringLiteral(", ")))
               .arg(kUser));
    QList<db::Params> rows;
    rows.reserve(r.size());
    for (int i = 0; i < r.size(); ++i) {
        db::Params p;
        // The column names become the parameter names, which match the marks of the insert built
        // in runEngine.
        for (int k = 0; k < columns.size(); ++k)
            p.insert(columns.at(k), r.value(i, k));
        rows << p;
    }
    return rows;
}

// Puts the history back as generate left it, by deleting only rows that carry kUser.
void clear(const QSqlDatabase& c)
{
    db::exec(
        c,
        QStringLiteral("DELETE FROM HISTORICOCURSOALUNOPG WHERE UsuarioUltimaAtu = %1").arg(kUser));
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    generate(c);
    std::printf("%s: %d links, %d enrolments generated in %.1f s\n", qPrintable(engine), kLinks,
                kLinks * kEnrolments, double(load.elapsed()) / 1000.0);
    // The lists alone, read as the back-fill reads them.
    for (const QString& sql : alunos::SqlItensFaltantesHistorico()) {
        QElapsedTimer t;
        t.start();
        const int n = db::select(c, sql).size();
        std::printf("%s list of %d missing items read in %.0f ms\n", qPrintable(engine), n,
                    double(t.nsecsElapsed()) / 1e6);
        std::printf("plan %s %s\n%s\n", qPrintable(engine), qPrintable(sql.left(100)),
                    qPrintable(bench::plan(c, sql)));
        // Pushes the plans out at once; the long runs that follow would otherwise leave them in
        // the output buffer.
        std::fflush(stdout);
    }

    // The list serves both to read the rows back and to insert them, so the plain insert writes
    // each of these columns with the value the back-fill gave it, user and date included.
    const QStringList columns{QStringLiteral("CodPessoa"),
                              QStringLiteral("NrSeqAlunoCursoPG"),
                              QStringLiteral("NrSeqHistoricoCurso"),
                              QStringLiteral("PeriodoLetivoValidade"),
                              QStringLiteral("CodAtividadeEnsino"),
                              QStringLiteral("CodTurma"),
                              QStringLiteral("NrSeqTurma"),
                              QStringLiteral("NrSeqAlunoCursoPGOrigem"),
                              QStringLiteral("NrSeqAcompanhaAtividade"),
                              QStringLiteral("CodIdioma"),
                              QStringLiteral("NrSeqProficienciaPG"),
                              QStringLiteral("UsuarioUltimaAtu"),
                              QStringLiteral("DataUltimaAtu"),
                              QStringLiteral("TipoInclusao"),
                              QStringLiteral("IndicadorFechado")};
    QStringList marks;
    for (const QString& col : columns)
        marks << QLatin1Char(':') + col;
    const QString insert =
        QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (%1) VALUES (%2)")
            .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));

    QList<double> backfill, floor;
    QList<db::Params> rows;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        // The same user and time go in on each run, so the rows read back after the first one can
        // stand for the later ones.
        const alunos::ResultadoAtualizaHistorico r = alunos::AtualizaHistorico(c, kUser, kWhen);
        backfill << double(t.nsecsElapsed()) / 1e6;
        // Three classes, one activity and one test make 5 per link, or 100,000 for 20,000 links. A
        // different count would make the comparison with the stored rows meaningless.
        if (r.linhas != kLinks * (kMissingClasses + 2))
            throw std::runtime_error("the back-fill did not add the missing items");
        // Read once and outside both clocks, so the plain inserts do not pay for the query.
        if (rows.isEmpty())
            rows = written(c, columns);
        // Without this the plain inserts would repeat rows that the back-fill has just written.
        clear(c);

        // Starting a transaction needs a non-const object; the copy still refers to the connection
        // behind c, which the query below also uses.
        QSqlDatabase conexao = c;
        QElapsedTimer b;
        b.start();
        if (!conexao.transaction())
            throw std::runtime_error("no transaction");
        // The statement is prepared once within the timed part, and each row then costs only a
        // binding and an execution.
        QSqlQuery q(c);
        if (!q.prepare(insert))
            throw std::runtime_error(q.lastError().text().toStdString());
        for (const db::Params& p : rows) {
            db::bindParams(q, p);
            if (!q.exec())
                throw std::runtime_error(q.lastError().text().toStdString());
        }
        if (!conexao.commit())
            throw std::runtime_error("commit failed");
        floor << double(b.nsecsElapsed()) / 1e6;
        // Removes the plain inserts too, so that the next back-fill has the same items to add.
        clear(c);
    }
    std::printf("%s back-fill: %lld rows in %d links\n", qPrintable(engine),
                static_cast<long long>(rows.size()), kLinks);
    bench::imprimeRazao(engine, "back-fill of the course histories", backfill, floor);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    util::holdWallTimes();
    // Set before an engine runs, so that QLocale objects built without arguments use Brazilian
    // Portuguese whatever the machine's own setting.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return bench::runOnEngines("bench_backfill", runEngine);
}
