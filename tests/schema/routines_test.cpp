/*
 * Checks the stored routines of the schema by writing a few rows, calling a routine through
 * db::callRoutine and comparing the result set it returns. The tests cover unit trees, password
 * checks and storage, accent removal and the bond type of students. Passwords are written with
 * schema::setPersonPassword and read back only through pr_valida_senha_pessoa, so the two must
 * agree on how a password is kept. Tests that depend on time put a FixedClock in the shared
 * db::Clock and must take it out again before they end, or later tests would run on it.
 */
#include "platform/db/clock.h"
#include "platform/db/dberror.h"
#include "platform/db/routines.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "schema/routines.h"
#include "tests/support/fixedclock.h"
#include "tests/support/securityfixture.h"
#include "tests/support/testdatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace {

class RoutinesTest : public testsupport::DatabaseTest
{
protected:
    // Adds one unit under the given parent; a null QVariant makes it a root. The parent is written
    // first in these tests.
    void unit(int code, QVariant parent)
    {
        testsupport::SecurityFixture(db).unit(code, std::move(parent));
    }

    // Runs a unit routine and returns its codes in the order of the rows, so comparing the list
    // checks the order as well as the content.
    QList<qlonglong> codes(const QString& routine, int unitCode)
    {
        const db::RowSet rs = db::callRoutine(db, routine, {unitCode});
        // Exactly one column is expected, with its accent; the loop below reads it by that name.
        EXPECT_EQ(rs.columns(), QStringList{QStringLiteral("Código")});
        QList<qlonglong> out;
        for (int i = 0; i < rs.size(); ++i)
            out.append(rs.integer(i, QStringLiteral("Código")));
        return out;
    }
};

TEST_F(RoutinesTest, UnitTreesDownAndUp)
{
    // 1 -> 10 -> 100 -> 1000, 1 -> 10 -> 101, 1 -> 20; 30 is its own parent.
    unit(1, QVariant());
    unit(10, 1);
    unit(20, 1);
    unit(100, 10);
    unit(101, 10);
    unit(1000, 100);
    // A unit that is its own parent is the shortest loop: both walks must give 30 once and stop.
    unit(30, 30);

    EXPECT_EQ(codes(QStringLiteral("pr_orgaos_descendentes"), 10),
              (QList<qlonglong>{10, 100, 101, 1000}));
    // The same routine called with a database prefix must be found too. The six codes are 1, 10,
    // 20, 100, 101 and 1000; 30 hangs from itself and is not under 1.
    const QList<qlonglong> all = codes(QStringLiteral("ADMINI..pr_orgaos_descendentes"), 1);
    EXPECT_EQ(all.first(), 1);
    EXPECT_EQ(all.size(), 6);
    EXPECT_EQ(codes(QStringLiteral("pr_orgaos_descendentes"), 1000), (QList<qlonglong>{1000}));
    EXPECT_EQ(codes(QStringLiteral("pr_orgaos_descendentes"), 30), (QList<qlonglong>{30}));
    // Ancestors start with the unit asked for and climb, nearest parent first.
    EXPECT_EQ(codes(QStringLiteral("pr_orgaos_ancestrais"), 1000),
              (QList<qlonglong>{1000, 100, 10, 1}));
    EXPECT_EQ(codes(QStringLiteral("pr_orgaos_ancestrais"), 30), (QList<qlonglong>{30}));
}

TEST_F(RoutinesTest, UnitTreeWithALoopEnds)
{
    // 5 -> 6 -> 7 -> 5: bad data must not hang the login.
    unit(5, QVariant());
    unit(6, 5);
    unit(7, 6);
    // The loop can only be closed afterwards: 5 is written as a root before 7 exists, then 7
    // becomes its parent.
    db::exec(db,
             QStringLiteral(
                 "UPDATE ADMINI.ORGAO SET CodOrgaoHierarquicamSuperior = 7 WHERE CodOrgao = 5"));
    // The unit asked for comes first and the others follow by code, not by depth: 7 is the child
    // of 6 and 5 the child of 7, yet 5 is listed before 7. Ancestors keep the order of the climb,
    // so 5 gives 7 and then 6.
    EXPECT_EQ(codes(QStringLiteral("pr_orgaos_descendentes"), 6), (QList<qlonglong>{6, 5, 7}));
    EXPECT_EQ(codes(QStringLiteral("pr_orgaos_ancestrais"), 5), (QList<qlonglong>{5, 7, 6}));
}

TEST_F(RoutinesTest, PasswordCheckAndStorage)
{
    // The quote would break a statement that pasted the password into its text.
    const QString secret = QStringLiteral("Senha-Secreta-9'x");
    db::exec(
        db, QStringLiteral(
                "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (1, 'Ana'), (2, 'Bia')"));
    schema::setPersonPassword(db, 1, secret);

    // In order: the right password, a wrong one, a null one, a person with no password stored (2)
    // and a person who does not exist (3). The wrong tries for person 1 stay below the five in a
    // row that start a wait.
    const struct
    {
        int person;
        QString password;
        int status;
    } cases[] = {{1, secret, 1},
                 {1, QStringLiteral("errada"), 0},
                 {1, QString(), 0},
                 {2, secret, 0},
                 {3, secret, 0}};
    for (const auto& c : cases) {
        const db::RowSet rs = db::callRoutine(db, QStringLiteral("pr_valida_senha_pessoa"),
                                              {c.person, c.password, QStringLiteral("N")});
        // A refusal is also one row, with status 0 and a message, never an empty result.
        ASSERT_EQ(rs.size(), 1);
        EXPECT_EQ(rs.integer(0, QStringLiteral("status")), c.status)
            << c.person << " " << c.password.toStdString();
        if (c.status == 0) {
            EXPECT_FALSE(rs.text(0, QStringLiteral("mensagem")).isEmpty());
        }
    }
    EXPECT_THROW(schema::setPersonPassword(db, 99, secret), db::DbError);

    // A new password replaces the old one.
    schema::setPersonPassword(db, 1, QStringLiteral("outra"));
    EXPECT_EQ(db::callRoutine(db, QStringLiteral("pr_valida_senha_pessoa"),
                              {1, secret, QStringLiteral("N")})
                  .integer(0, QStringLiteral("status")),
              0);
}

// Two desks giving one person a password at once both succeed, and the later
// one holds: the first keeps its write open until the second waits for it.
TEST_F(RoutinesTest, TwoDesksSettingOnePasswordAtOnceBothSucceed)
{
    db::exec(db,
             QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (1, 'Ana')"));
    schema::setPersonPassword(db, 1, QStringLiteral("antiga"));
    const QSqlDatabase other = tdb->openConnection(QStringLiteral("outra"));
    const bool postgres = tdb->entry().engine == db::Engine::Postgres;
    // Read while the second connection is still idle; the number lets the loop below find that
    // session's waiting lock.
    const QVariant otherPid =
        postgres ? db::selectValue(other, QStringLiteral("SELECT pg_backend_pid()")) : QVariant();
    // Written by the second thread and read only after join, so it needs no lock.
    QString failed;
    {
        db::Transaction first(db);
        ASSERT_TRUE(first.start());
        schema::setPersonPassword(db, 1, QStringLiteral("primeira"));
        std::thread second([&] {
            // An exception leaving the thread's function would end the whole test program, so the
            // error's text is kept and checked after the join.
            try {
                schema::setPersonPassword(other, 1, QStringLiteral("segunda"));
            } catch (const db::DbError& e) {
                failed = e.text();
            }
        });
        // Waits until the server shows the second session blocked on a lock, for about 5 seconds
        // at most (500 turns of 10 ms), and then commits in either case.
        if (postgres) {
            for (int i = 0; i < 500; ++i) {
                if (db::selectValue(db,
                                    QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT "
                                                   "granted AND pid = :Pid"),
                                    {{QStringLiteral("Pid"), otherPid}})
                        .toInt() > 0)
                    break;
                QThread::msleep(10);
            }
        } else {
            QThread::msleep(200); // within the files' busy wait
        }
        // The commit must come before the join: the second thread may be waiting for this
        // transaction, and joining first would leave each waiting for the other.
        first.commit();
        second.join();
    }
    EXPECT_TRUE(failed.isEmpty()) << failed.toStdString();
    EXPECT_EQ(db::callRoutine(db, QStringLiteral("pr_valida_senha_pessoa"),
                              {1, QStringLiteral("segunda"), QStringLiteral("N")})
                  .integer(0, QStringLiteral("status")),
              1);
}

TEST_F(RoutinesTest, PasswordDateComesFromTheClockService)
{
    // The milliseconds are not zero, so a column or a driver that dropped them would fail the
    // comparison.
    const QDateTime fixed(QDate(2019, 7, 3), QTime(14, 5, 6, 789));
    db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(fixed));
    db::exec(db,
             QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (1, 'Ana')"));
    schema::setPersonPassword(db, 1, QStringLiteral("segredo"));
    db::Clock::setInstance(nullptr);
    const QVariant stored = db::selectValue(
        db, QStringLiteral("SELECT DataUltimaAtu FROM ADMINI.SENHAPESSOA WHERE CodPessoa = 1"));
    // The driver may return a date-time or its text. A text in another form parses to an invalid
    // value, which does not equal the fixed instant.
    const QDateTime read =
        stored.typeId() == QMetaType::QDateTime
            ? stored.toDateTime()
            : QDateTime::fromString(stored.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    EXPECT_EQ(read, fixed) << stored.toString().toStdString();
}

TEST_F(RoutinesTest, RepeatedWrongPasswordsMeetAGrowingDelay)
{
    const QDateTime start(QDate(2026, 6, 1), QTime(10, 0));
    auto clock = std::make_unique<testsupport::FixedClock>(start);
    // Ownership passes to db::Clock in the next line; this pointer only moves the time and must
    // not be used once the clock is replaced at the end.
    testsupport::FixedClock* now = clock.get();
    db::Clock::setInstance(std::move(clock));
    db::exec(db,
             QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (1, 'Ana')"));
    schema::setPersonPassword(db, 1, QStringLiteral("certa"));
    // Another program checking passwords through the routine meets the same count.
    const QSqlDatabase other = tdb->openConnection(QStringLiteral("outro"));

    // The steps build on one another, so their order matters. The fifth wrong password, at second
    // 4, blocks until 34: at 10 there are 24 seconds left, at 20 there are 14. The wrong one at 34
    // is the sixth and blocks for 60 seconds, until 94, so at 60 there are 34 left.
    const struct
    {
        // Seconds from the start, not from the step before.
        int second;
        bool right;
        bool otherProgram;
        int status;
        const char* message; // the message contains it
        bool waits;          // the message asks to wait
    } steps[] = {
        {0, false, false, 0, "Senha inválida!", false},
        {1, false, true, 0, "Senha inválida!", false},
        {2, false, false, 0, "Senha inválida!", false},
        {3, false, true, 0, "Senha inválida!", false},
        {4, false, false, 0, "Aguarde 30 segundos", true}, // the fifth in a row
        {10, true, false, 0, "Aguarde 24 segundos", true}, // even the right one waits
        {20, false, true, 0, "Aguarde 14 segundos", true}, // refused without counting
        {34, false, false, 0, "Aguarde 1 minuto", true},   // the sixth doubles the wait
        {60, true, true, 0, "Aguarde 34 segundos", true},
        {94, true, false, 1, "Senha válida.", false},    // after the wait the right one passes
        {95, false, false, 0, "Senha inválida!", false}, // and the count started again
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.second);
        now->set(start.addSecs(s.second));
        const db::RowSet rs = db::callRoutine(
            s.otherProgram ? other : db, QStringLiteral("pr_valida_senha_pessoa"),
            {1, s.right ? QStringLiteral("certa") : QStringLiteral("errada"), QStringLiteral("N")});
        EXPECT_EQ(rs.integer(0, QStringLiteral("status")), s.status);
        const QString message = rs.text(0, QStringLiteral("mensagem"));
        EXPECT_TRUE(message.contains(QString::fromUtf8(s.message))) << message.toStdString();
        EXPECT_EQ(message.contains(QStringLiteral("Aguarde")), s.waits) << message.toStdString();
    }

    // The wait stops growing.
    db::exec(
        db,
        QStringLiteral("UPDATE ADMINI.SENHAPESSOA SET FalhasConsecutivas = 40, UltimaFalha = :T"),
        {{QStringLiteral("T"), start.addSecs(200)}});
    // The clock stands at the instant of the last failure, so the whole wait is still ahead.
    // Doubling from 30 seconds up to 40 failures would give an enormous time; 15 minutes is the
    // ceiling.
    now->set(start.addSecs(200));
    EXPECT_TRUE(db::callRoutine(db, QStringLiteral("pr_valida_senha_pessoa"),
                                {1, QStringLiteral("certa"), QStringLiteral("N")})
                    .text(0, QStringLiteral("mensagem"))
                    .contains(QStringLiteral("Aguarde 15 minutos")));
    db::Clock::setInstance(nullptr);
}

TEST_F(RoutinesTest, NoPasswordInClearInAnyDatabaseFile)
{
    const QByteArray secret = QByteArrayLiteral("Clara-Senha-Unica-4711");
    db::exec(db,
             QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (1, 'Ana')"));
    schema::setPersonPassword(db, 1, QString::fromUtf8(secret));

    QString folder;
    if (testsupport::testEngine() == db::Engine::Sqlite) {
        folder = tdb->entry().folder;
    } else {
        // Makes the server write its changed pages to the data files, so that the scan below sees
        // the new row there.
        db::exec(db, QStringLiteral("CHECKPOINT"));
        folder = db::selectValue(db, QStringLiteral("SHOW data_directory")).toString();
        if (!QFileInfo(folder).isReadable())
            GTEST_SKIP() << "the server's data folder is not readable here";
    }
    int files = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Counts the files really read; without the check at the end, a folder where nothing opens
        // would pass.
        ++files;
        EXPECT_FALSE(f.readAll().contains(secret)) << f.fileName().toStdString();
    }
    EXPECT_GT(files, 0);
}

TEST_F(RoutinesTest, AccentRemoval)
{
    const db::RowSet rs = db::callRoutine(db, QStringLiteral("pr_tiraacento_pb"),
                                          {QStringLiteral("Conceição Ávila Müller")});
    EXPECT_EQ(rs.value(0, 0).toString(), QStringLiteral("Conceicao Avila Muller"));
    // An unknown routine must raise an error, not return an empty result.
    EXPECT_THROW(db::callRoutine(db, QStringLiteral("pr_nao_existe"), {}), db::DbError);
}

// A student bond takes its level's type; a level without one falls back on
// its scope: lato sensu 17, the doctorate 7, any other 6.
TEST_F(RoutinesTest, StudentBondTypeComesFromTheLevel)
{
    // Levels 3 and 7 have the same scope and initials: with a type of its own the level gives 16,
    // without one it falls back on 6. Level 5 shows that lato sensu gives 17 whatever the
    // initials.
    const struct
    {
        int nivel;
        const char* ambito;
        const char* sigla;
        QVariant tipo;
        int esperado;
    } casos[] = {
        {1, "S", "DO", 7, 7},
        {2, "S", "ME", 6, 6},
        {3, "S", "MP", 16, 16},
        {4, "L", "ESP", 17, 17},
        {5, "L", "APERF", QVariant(), 17},
        {6, "S", "DO", QVariant(), 7},
        {7, "S", "MP", QVariant(), 6},
    };
    for (const auto& c : casos) {
        // The name :S stands twice in the statement, so one value fills both the level's name and
        // its initials.
        db::exec(db,
                 QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                                "AmbitoNivelCursoPG, SiglaNivelCursoPG, TipoVinculoPessoa) VALUES "
                                "(:N, :S, :A, :S, :T)"),
                 {{QStringLiteral("N"), c.nivel},
                  {QStringLiteral("A"), QLatin1String(c.ambito)},
                  {QStringLiteral("S"), QLatin1String(c.sigla)},
                  {QStringLiteral("T"), c.tipo}});
        // Codes derive from the level, as course 105 and person 9005 for level 5, so the rows of
        // the cases do not collide and each person has a single bond.
        db::exec(
            db, QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (:C, :S)"),
            {{QStringLiteral("C"), 100 + c.nivel}, {QStringLiteral("S"), QLatin1String(c.sigla)}});
        db::exec(db,
                 QStringLiteral("INSERT INTO CURSOPG (CodCurso, CodNivelCursoPG) VALUES (:C, :N)"),
                 {{QStringLiteral("C"), 100 + c.nivel}, {QStringLiteral("N"), c.nivel}});
        db::exec(db,
                 QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                                "DataIngresso) VALUES (:P, 1, :C, '2020-03-01')"),
                 {{QStringLiteral("P"), 9000 + c.nivel}, {QStringLiteral("C"), 100 + c.nivel}});
        const db::RowSet rs =
            db::callRoutine(db, QStringLiteral("pr_vinculos_pessoa"), {9000 + c.nivel});
        ASSERT_EQ(rs.size(), 1) << c.nivel;
        EXPECT_EQ(rs.integer(0, QStringLiteral("TipoVinculo")), c.esperado) << c.nivel;
    }
}

} // namespace
