#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/enginereaders.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "tests/support/testdatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A port of this machine that nothing listens on.
int closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

// A connection that cannot be made, and what its message must say.
struct Fault
{
    const char* what;
    db::Engine engine;
    // Prepares the entry (the folder holds a copy of the schema template).
    std::function<void(db::ServerEntry&)> prepare;
    QStringList mustSay;
    const char* code = "";
};

class ConnectionFaults : public ::testing::Test
{
protected:
    db::ServerEntry sqliteCopy()
    {
        db::ServerEntry e;
        e.name = QStringLiteral("producao");
        e.engine = db::Engine::Sqlite;
        e.folder = home.filePath(QStringLiteral("dados"));
        QDir(e.folder).removeRecursively();
        QDir().mkpath(e.folder);
        const QString from = testsupport::templateSqliteFolder();
        for (const QString& f :
             {db::sqliteMainFile(from), db::sqliteAdminiFile(from), db::sqliteBolsasFile(from)})
            QFile::copy(f, QDir(e.folder).filePath(QFileInfo(f).fileName()));
        return e;
    }

    QTemporaryDir home;
    QTcpServer silent; // accepts connections at the kernel and never answers
};

TEST_F(ConnectionFaults, EachFaultSaysWhatHappenedAndWhere)
{
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const int silentPort = silent.serverPort();
    db::ServerEntry pg;
    const bool havePg = testsupport::postgresEntry(QStringLiteral("postgres"), &pg);
    pg.name = QStringLiteral("producao");
    pg.connectTimeoutS = 2;

    const Fault faults[] = {
        {"server refuses",
         db::Engine::Postgres,
         [](db::ServerEntry& e) { e.port = closedPort(); },
         {QStringLiteral("recusou a conexão"), QStringLiteral("\"producao\"")},
         "refused"},
        {"server never answers",
         db::Engine::Postgres,
         [&](db::ServerEntry& e) { e.port = silentPort; },
         {QStringLiteral("não respondeu em 2 segundos"), QStringLiteral("\"producao\"")},
         "timeout"},
        {"unknown user",
         db::Engine::Postgres,
         [](db::ServerEntry& e) { e.admini.user = QStringLiteral("ninguem"); },
         {QStringLiteral("não aceitou o usuário ou a senha"), QStringLiteral("\"producao\"")},
         "28000"},
        {"database missing",
         db::Engine::Postgres,
         [](db::ServerEntry& e) { e.database = QStringLiteral("trelmo_que_nao_existe"); },
         {QStringLiteral("trelmo_que_nao_existe")},
         "3D000"},
        {"no file at all",
         db::Engine::Sqlite,
         [](db::ServerEntry& e) {
             for (const QString& f : {db::sqliteMainFile(e.folder), db::sqliteAdminiFile(e.folder),
                                      db::sqliteBolsasFile(e.folder)})
                 QFile::remove(f);
         },
         {QStringLiteral("não existem"), QStringLiteral("\"producao\"")},
         "absent"},
        {"one file missing",
         db::Engine::Sqlite,
         [](db::ServerEntry& e) { QFile::remove(db::sqliteBolsasFile(e.folder)); },
         {QStringLiteral("bolsasnovo.db"), QStringLiteral("\"producao\""),
          QStringLiteral("cópia de segurança")}},
        {"one file damaged",
         db::Engine::Sqlite,
         [](db::ServerEntry& e) {
             QFile f(db::sqliteAdminiFile(e.folder));
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write(QByteArray(8192, 'x'));
         },
         {QStringLiteral("admini.db"), QStringLiteral("danificado"),
          QStringLiteral("cópia de segurança")}},
        {"a FIFO in place of a file",
         db::Engine::Sqlite,
         [](db::ServerEntry& e) {
             const QString f = db::sqliteMainFile(e.folder);
             QFile::remove(f);
             ::mkfifo(QFile::encodeName(f).constData(), 0600);
         },
         {QStringLiteral("ensinopesquisa.db"), QStringLiteral("não é um arquivo comum")}},
    };
    std::vector<Fault> all(std::begin(faults), std::end(faults));
    // An installation zone that is not a name: refused once the connection is open.
    for (const db::Engine engine : {db::Engine::Postgres, db::Engine::Sqlite})
        all.push_back({"a zone that is not a name",
                       engine,
                       [](db::ServerEntry& e) { e.timezone = QStringLiteral("BRT"); },
                       {QStringLiteral("O fuso horário \"BRT\" da chave timezone da entrada "
                                       "[Servidor_producao] do arquivo de configuração não é um "
                                       "nome da base de fusos horários")}});
    // Qt's own complaint about a connection removed while in use is no part
    // of a refusal.
    static QStringList qtSaid;
    qtSaid.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& m) { qtSaid.append(m); });
    for (const Fault& f : all) {
        if (f.engine != testsupport::testEngine() || (f.engine == db::Engine::Postgres && !havePg))
            continue;
        SCOPED_TRACE(f.what);
        db::ServerEntry e = f.engine == db::Engine::Postgres ? pg : sqliteCopy();
        f.prepare(e);
        QElapsedTimer t;
        t.start();
        try {
            db::ScopedConnection c(e, QStringLiteral("fault"), {db::CredentialSet::Admini});
            ADD_FAILURE() << "connected";
        } catch (const db::DbError& err) {
            EXPECT_EQ(err.kind(), db::DbError::Kind::Connection);
            for (const QString& s : f.mustSay)
                EXPECT_TRUE(err.text().contains(s)) << err.text().toStdString();
            if (*f.code) {
                EXPECT_EQ(err.code(), QLatin1String(f.code)) << err.text().toStdString();
            }
        }
        EXPECT_LT(t.elapsed(), 8000) << "the attempt must end within its bound";
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(qtSaid.filter(QStringLiteral("removeDatabase")).isEmpty())
        << qtSaid.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ConnectionFaults, FileFaultsDuringWorkNameTheFilesAndWhatToDo)
{
    if (testsupport::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "SQLite files only";
    const db::ServerEntry e = sqliteCopy();
    const struct
    {
        const char* what;
        const char* prepare;
        QStringList mustSay;
    } cases[] = {
        {"read-only file",
         "PRAGMA query_only = 1",
         {QStringLiteral("readonly"), QStringLiteral("permissões"), e.folder}},
        {"disk full",
         "PRAGMA ADMINI.max_page_count = 1",
         {QStringLiteral("full"), QStringLiteral("cheio"), e.folder}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db::ScopedConnection conn(e, QStringLiteral("work"));
        db::selectValue(conn, QLatin1String(c.prepare));
        try {
            for (int i = 1; i < 1000; ++i)
                db::exec(
                    conn,
                    QStringLiteral(
                        "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (:C, 'Ana')"),
                    {{QStringLiteral("C"), i}});
            ADD_FAILURE() << "wrote";
        } catch (const db::DbError& err) {
            for (const QString& s : c.mustSay)
                EXPECT_TRUE(err.text().contains(s)) << err.text().toStdString();
        }
    }
}

// A data folder the program cannot write fails before SQLite says "unable to
// open database file": the message names the folder, why and what to do, for
// an existing database and for one still to be made.
TEST_F(ConnectionFaults, ADataFolderThatCannotBeWrittenSaysWhichAndWhy)
{
    if (testsupport::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "SQLite folders only";
    const struct
    {
        const char* what;
        std::function<QString(db::ServerEntry&)> prepare; // the path the message names
        QString why;
        bool needsPermissions; // root writes anywhere
    } cases[] = {
        {"the folder holding the files is read-only",
         [](db::ServerEntry& e) {
             QFile::setPermissions(e.folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
             return e.folder;
         },
         QStringLiteral("não tem permissão de gravar"), true},
        {"the folder is a file",
         [](db::ServerEntry& e) {
             QDir(e.folder).removeRecursively();
             QFile f(e.folder);
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             return e.folder;
         },
         QStringLiteral("é um arquivo, não uma pasta"), false},
        {"the folder's parent is a file",
         [](db::ServerEntry& e) {
             const QString arquivo = e.folder;
             QDir(arquivo).removeRecursively();
             QFile f(arquivo);
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             e.folder = QDir(arquivo).filePath(QStringLiteral("bancos"));
             return arquivo;
         },
         QStringLiteral("é um arquivo, não uma pasta"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsPermissions && ::geteuid() == 0)
            continue; // permissions do not bind root
        for (const bool cria : {false, true}) {
            SCOPED_TRACE(cria ? "creating" : "opening");
            db::ServerEntry e = sqliteCopy();
            const QString caminho = c.prepare(e);
            db::ConnectionOptions opcoes;
            opcoes.createMissing = cria;
            try {
                db::ScopedConnection conn(e, QStringLiteral("pasta"), opcoes);
                ADD_FAILURE() << "connected";
            } catch (const db::DbError& err) {
                const QString t = err.text();
                EXPECT_EQ(err.kind(), db::DbError::Kind::Connection);
                for (const QString& s :
                     {QStringLiteral("Não é possível gravar na pasta de dados"),
                      QDir::cleanPath(e.folder), caminho, c.why,
                      QStringLiteral("inicie o programa de novo"), QStringLiteral("\"producao\"")})
                    EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
                EXPECT_FALSE(t.contains(QStringLiteral("unable to open"))) << t.toStdString();
            }
            EXPECT_TRUE(db::sqliteFolderProblem(e).contains(c.why));
            QFile::setPermissions(QDir(home.path()).filePath(QStringLiteral("dados")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
            QFile::remove(QDir(home.path()).filePath(QStringLiteral("dados")));
        }
    }
    // A folder to be made under a writable one has nothing to say.
    db::ServerEntry nova;
    nova.name = QStringLiteral("producao");
    nova.folder = home.filePath(QStringLiteral("nova/bancos"));
    EXPECT_EQ(db::sqliteFolderProblem(nova), QString());
}

} // namespace

namespace {

// A second station: its own connection to the test database, with the entry's
// waits shortened so that the tests stay quick.
class WaitsAndLosses : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db::exec(db, QStringLiteral(
                         "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (1, 'Ana')"));
        entry = tdb->entry();
        entry.busyTimeoutMs = 300;
        entry.lockTimeoutMs = 300;
        entry.statementTimeoutS = 1;
        station = db::openConnection(entry, tdb->connectionName() + QStringLiteral("_station"));
    }
    void TearDown() override
    {
        station = QSqlDatabase();
        db::closeConnection(tdb->connectionName() + QStringLiteral("_station"));
        DatabaseTest::TearDown();
    }

    // Ends the station's server session from the main connection, as a
    // server restart or an administrator would, and waits until it is gone.
    void terminateStation()
    {
        const QVariant pid = db::selectValue(station, QStringLiteral("SELECT pg_backend_pid()"));
        ASSERT_TRUE(db::selectValue(db, QStringLiteral("SELECT pg_terminate_backend(:P, 5000)"),
                                    {{QStringLiteral("P"), pid.toInt()}})
                        .toBool());
        stationPid = pid.toInt();
    }

    db::ServerEntry entry;
    QSqlDatabase station;
    int stationPid = 0;
};

// A row (PostgreSQL) or the file (SQLite) another station holds locked: the
// write waits for the entry's bound, then says the record is in use.
TEST_F(WaitsAndLosses, ALockHeldElsewhereEndsTheWaitWithinItsBound)
{
    const QString expected =
        testsupport::testEngine() == db::Engine::Postgres
            ? QStringLiteral("O registro está em uso por outra estação (bloqueado); tente "
                             "novamente em instantes.")
            : QStringLiteral("O banco de dados está em uso por outra estação (bloqueado); tente "
                             "novamente em instantes.");
    db::Transaction holder(db);
    holder.start();
    db::exec(db,
             QStringLiteral("UPDATE ADMINI.PESSOA SET NomePessoa = 'Ana B' WHERE CodPessoa = 1"));
    QElapsedTimer timer;
    timer.start();
    try {
        db::exec(station, QStringLiteral(
                              "UPDATE ADMINI.PESSOA SET NomePessoa = 'Ana C' WHERE CodPessoa = 1"));
        ADD_FAILURE() << "the blocked write went through";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::Busy) << e.what();
        EXPECT_EQ(e.text(), expected);
    }
    EXPECT_GE(timer.elapsed(), 250);
    EXPECT_LT(timer.elapsed(), 3000) << "the wait must end at the entry's bound";
    holder.rollback();
    // Once the lock is gone the same write goes through.
    EXPECT_EQ(
        db::exec(station, QStringLiteral(
                              "UPDATE ADMINI.PESSOA SET NomePessoa = 'Ana C' WHERE CodPessoa = 1")),
        1);
}

TEST_F(WaitsAndLosses, AStatementPastTheTimeLimitSaysWhichLimit)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "SQLite has no time limit per statement; its only wait is the busy one";
    QElapsedTimer timer;
    timer.start();
    try {
        db::selectValue(station, QStringLiteral("SELECT pg_sleep(5)"));
        ADD_FAILURE() << "the statement ran past its limit";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::Timeout) << e.what();
        EXPECT_EQ(e.text(), QStringLiteral("A operação excedeu o tempo limite de 1 s."));
    }
    EXPECT_LT(timer.elapsed(), 3000);
    // The limits hold on the connection as settings.ini gives them.
    EXPECT_EQ(db::selectValue(station, QStringLiteral("SHOW lock_timeout")).toString(),
              QStringLiteral("300ms"));
}

// After the server ended the session outside a transaction, the next action
// opens a new one, prepared as the first was (search path, limits, no JIT,
// the connection's own reconnect steps), and runs.
TEST_F(WaitsAndLosses, TheNextActionAfterALostSessionReconnects)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    db::setReconnectStep(station, QStringLiteral("temp"), [](const QSqlDatabase& d) {
        db::exec(d, QStringLiteral("CREATE TEMP TABLE REFEITA (Cod INTEGER)"));
    });
    terminateStation();

    const QVariant pid = db::selectValue(station, QStringLiteral("SELECT pg_backend_pid()"));
    EXPECT_NE(pid.toInt(), stationPid);
    EXPECT_EQ(db::selectValue(station, QStringLiteral("SHOW search_path")).toString(),
              QStringLiteral("ensinopesquisa"));
    EXPECT_EQ(db::selectValue(station, QStringLiteral("SHOW statement_timeout")).toString(),
              QStringLiteral("1s"));
    EXPECT_EQ(db::selectValue(station, QStringLiteral("SHOW jit")).toString(),
              QStringLiteral("off"));
    EXPECT_EQ(db::selectValue(station, QStringLiteral("SELECT COUNT(*) FROM REFEITA")).toInt(), 0);
    EXPECT_EQ(
        db::selectValue(station, QStringLiteral("SELECT NomePessoa FROM ADMINI.PESSOA")).toString(),
        QStringLiteral("Ana"));
}

// Lost inside a transaction: the work is gone, so nothing is reopened behind
// the program's back; the person is told plainly, and once the transaction
// is rolled back the next action reconnects.
TEST_F(WaitsAndLosses, ASessionLostDuringASaveIsReportedPlainly)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    db::Transaction tx(station);
    ASSERT_TRUE(tx.start());
    db::exec(station,
             QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (2, 'Bia')"));
    terminateStation();
    try {
        db::exec(
            station,
            QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (3, 'Caio')"));
        ADD_FAILURE() << "a statement ran on a lost session";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::ConnectionLost) << e.what();
        EXPECT_TRUE(e.text().startsWith(QStringLiteral(
            "A conexão com o servidor foi perdida durante a gravação; nada do que estava sendo "
            "gravado foi salvo.")))
            << e.text().toStdString();
    }
    // The save's commit reports the loss too, never success.
    try {
        tx.commit();
        ADD_FAILURE() << "the commit of a lost transaction succeeded";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::ConnectionLost) << e.what();
    }
    EXPECT_FALSE(tx.isRunning());
    EXPECT_EQ(
        db::selectValue(station, QStringLiteral("SELECT COUNT(*) FROM ADMINI.PESSOA")).toInt(), 1);
}

// Lost in the middle of a save, in a statement of a dataset's own hook or at
// the commit: the save says so, no transaction is left running while the
// message waits, the change stays pending, and the next save reconnects and
// stores it.
TEST_F(WaitsAndLosses, ASaveThatLostItsSessionLeavesNoTransactionAndTheNextOneWorks)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    for (const bool atCommit : {false, true}) {
        SCOPED_TRACE(atCommit ? "lost before the commit" : "lost before a statement");
        const QString nome = atCommit ? QStringLiteral("Ana C") : QStringLiteral("Ana B");
        db::QueryDataSet pessoas(station,
                                 QStringLiteral("SELECT CodPessoa, NomePessoa FROM ADMINI.PESSOA"));
        pessoas.setCachedUpdates(true);
        pessoas.setUpdateObject(db::UpdateSql(QStringLiteral("UPDATE ADMINI.PESSOA SET NomePessoa "
                                                             "= :NomePessoa WHERE CodPessoa = "
                                                             ":OLD_CodPessoa"),
                                              {}, {}));
        bool perde = true;
        pessoas.events().updateRecord = [&](db::DataSet& d, db::UpdateKind kind) {
            if (!atCommit && std::exchange(perde, false))
                terminateStation();
            d.applyUpdateObject(kind);
            return db::UpdateAction::Applied;
        };
        const auto aoFim = [&] {
            if (atCommit && std::exchange(perde, false))
                terminateStation();
        };
        pessoas.open();
        pessoas.edit();
        pessoas.field(QStringLiteral("NomePessoa")).setValue(nome);
        pessoas.post();
        try {
            db::saveUpdates(station, {&pessoas}, aoFim);
            ADD_FAILURE() << "a save on a lost session succeeded";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::DbError::Kind::ConnectionLost) << e.what();
            EXPECT_TRUE(e.text().startsWith(
                QStringLiteral("A conexão com o servidor foi perdida durante a gravação")))
                << e.text().toStdString();
        }
        EXPECT_FALSE(db::Transaction(station).isRunning());
        EXPECT_FALSE(db::transactionFailed(station));
        ASSERT_TRUE(pessoas.updatesPending());

        db::saveUpdates(station, {&pessoas}, aoFim);
        EXPECT_FALSE(db::Transaction(station).isRunning());
        EXPECT_EQ(
            db::selectValue(
                db, QStringLiteral("SELECT NomePessoa FROM ADMINI.PESSOA WHERE CodPessoa = 1"))
                .toString(),
            nome);
    }
}

// The COMMIT's answer lost with the session: the server, asked again by the
// transaction's id on a new session, says what it did, and that is what the
// save tells. Stored (the answer cut by the layer's seam once the server had
// committed): the save returns as saved, once. Not stored (a deferred trigger
// ends its own session at the COMMIT): the loss, nothing saved, the typed
// work kept. Not to be known (the server cannot be reached again): said so,
// with how to look before saving again. The connection works again after.
// A reconnection step that saves its own work (as the login's does) runs at
// the reconnection that asks the server: its commit is none of the save's.
TEST_F(WaitsAndLosses, ACommitWhoseAnswerIsLostTellsWhatTheServerDid)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    db::exec(db, QStringLiteral(
                     "CREATE FUNCTION ADMINI.CORTA_NO_COMMIT() RETURNS trigger LANGUAGE plpgsql "
                     "AS $$ BEGIN IF NEW.NomePessoa = 'Corta' THEN PERFORM "
                     "pg_terminate_backend(pg_backend_pid()); END IF; RETURN NEW; END $$"));
    db::exec(db, QStringLiteral("CREATE CONSTRAINT TRIGGER CORTA_NO_COMMIT AFTER INSERT ON "
                                "ADMINI.PESSOA DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
                                "EXECUTE FUNCTION ADMINI.CORTA_NO_COMMIT()"));
    db::setReconnectStep(station, QStringLiteral("passo"), [](const QSqlDatabase& d) {
        db::save(d, [&] { db::exec(d, QStringLiteral("CREATE TEMP TABLE PASSO (X INTEGER)")); });
    });
    const int port = station.port();
    enum class Told { Saved, NotSaved, Unknown };
    const struct
    {
        const char* what;
        const char* nome;
        std::function<void()> cut; // run once the server committed; none: the answer comes
        bool stored;
        Told told;
    } cases[] = {
        {"answer lost after the server committed", "Bia", [&] { terminateStation(); }, true,
         Told::Saved},
        {"session ended by the COMMIT itself", "Corta", {}, false, Told::NotSaved},
        {"server out of reach once the answer was lost", "Caio",
         [&] {
             station.setPort(closedPort());
             terminateStation();
         },
         true, Told::Unknown},
    };
    int cod = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++cod;
        const unsigned long long achados = db::Transaction::committedAfterLostAnswer();
        const unsigned long long commits = db::Save::commits();
        const int pid = db::selectValue(station, QStringLiteral("SELECT pg_backend_pid()")).toInt();
        int desfeitos = 0;
        db::detail::CommitAnswerHook corte;
        if (c.cut)
            corte = [&, uma = true](const QSqlDatabase&) mutable {
                if (!std::exchange(uma, false))
                    return false; // the reconnection's own commit
                c.cut();
                return true;
            };
        const db::detail::CommitAnswerHook anterior =
            db::detail::setCommitAnswerHook(std::move(corte));
        QElapsedTimer timer;
        timer.start();
        try {
            db::Save(station).afterFailure([&] { ++desfeitos; }).run([&] {
                db::exec(
                    station,
                    QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) "
                                   "VALUES (:C, :N)"),
                    {{QStringLiteral("C"), cod}, {QStringLiteral("N"), QLatin1String(c.nome)}});
            });
            EXPECT_EQ(c.told, Told::Saved) << "told as saved";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::DbError::Kind::ConnectionLost) << e.what();
            EXPECT_NE(c.told, Told::Saved) << e.what();
            if (c.told == Told::NotSaved) {
                EXPECT_TRUE(e.text().startsWith(
                    QStringLiteral("A conexão com o servidor foi perdida durante a gravação; "
                                   "nada do que estava sendo gravado foi salvo.")))
                    << e.text().toStdString();
            }
            if (c.told == Told::Unknown) {
                EXPECT_EQ(e.text(), db::commitOutcomeUnknown().text());
                EXPECT_TRUE(e.text().contains(QStringLiteral("não foi possível saber se os dados "
                                                             "foram salvos")));
            }
        }
        db::detail::setCommitAnswerHook(anterior);
        EXPECT_LT(timer.elapsed(), 6000) << "the asking must end within its bound";
        station.setPort(port);
        EXPECT_EQ(db::Transaction::committedAfterLostAnswer() - achados,
                  c.told == Told::Saved ? 1U : 0U);
        EXPECT_EQ(db::Save::commits() - commits, c.told == Told::Saved ? 1U : 0U);
        EXPECT_EQ(desfeitos, c.told == Told::Saved ? 0 : 1);
        EXPECT_FALSE(db::Transaction(station).isRunning());
        EXPECT_EQ(db::selectValue(db,
                                  QStringLiteral("SELECT COUNT(*) FROM ADMINI.PESSOA WHERE "
                                                 "CodPessoa = :C"),
                                  {{QStringLiteral("C"), cod}})
                      .toInt(),
                  c.stored ? 1 : 0);
        // The next save on the same connection goes through, on a new session.
        db::save(station, [&] {
            db::exec(station,
                     QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES "
                                    "(:C, 'Davi')"),
                     {{QStringLiteral("C"), cod + 100}});
        });
        EXPECT_EQ(db::selectValue(db,
                                  QStringLiteral("SELECT COUNT(*) FROM ADMINI.PESSOA WHERE "
                                                 "CodPessoa = :C"),
                                  {{QStringLiteral("C"), cod + 100}})
                      .toInt(),
                  1);
        EXPECT_NE(db::selectValue(station, QStringLiteral("SELECT pg_backend_pid()")).toInt(), pid);
    }
}

// After a save lost its session the connection counts as closed; the next
// dataset to open reconnects, as a statement does, instead of refusing every
// window its data. On SQLite a failed save leaves the connection as it was.
TEST_F(WaitsAndLosses, ADataSetOpensAgainAfterASaveLostItsSession)
{
    const bool pg = testsupport::testEngine() == db::Engine::Postgres;
    try {
        db::save(station, [&] {
            db::exec(station, QStringLiteral("UPDATE ADMINI.PESSOA SET NomePessoa = 'Ana B'"));
            if (pg)
                terminateStation();
            db::exec(station, pg ? QStringLiteral("UPDATE ADMINI.PESSOA SET NomePessoa = 'Ana C'")
                                 : QStringLiteral("UPDATE ADMINI.NAOEXISTE SET Nome = 'Ana C'"));
        });
        ADD_FAILURE() << "the save went through";
    } catch (const db::DbError& e) {
        if (pg) {
            EXPECT_EQ(e.kind(), db::DbError::Kind::ConnectionLost) << e.what();
            EXPECT_TRUE(e.text().startsWith(
                QStringLiteral("A conexão com o servidor foi perdida durante a gravação")))
                << e.text().toStdString();
        }
    }
    EXPECT_FALSE(db::Transaction(station).isRunning());
    db::QueryDataSet pessoas(station,
                             QStringLiteral("SELECT CodPessoa, NomePessoa FROM ADMINI.PESSOA"));
    pessoas.open();
    EXPECT_EQ(pessoas.field(QStringLiteral("NomePessoa")).asString(), QStringLiteral("Ana"));
    if (pg) {
        EXPECT_NE(db::selectValue(station, QStringLiteral("SELECT pg_backend_pid()")).toInt(),
                  stationPid);
    }
}

// A connection that cannot be made again keeps saying so in words, and the
// action after the server is back reconnects. (The connection is pointed at
// a closed port to stand for a server that is down.)
TEST_F(WaitsAndLosses, AClosedConnectionNeverGivesAnEmptyMessage)
{
    const bool pg = testsupport::testEngine() == db::Engine::Postgres;
    const int port = station.port();
    // Closed as the layer closes a connection: SQLite keeps statements prepared
    // on it (the open step's among them), and a close that left them behind
    // would fail and leave the file's handle open.
    db::detail::sqliteForgetStatements(station);
    station.close();
    if (pg)
        station.setPort(closedPort());
    try {
        db::selectValue(station, QStringLiteral("SELECT COUNT(*) FROM ADMINI.PESSOA"));
        ADD_FAILURE() << "a closed connection ran a statement";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::ConnectionLost) << e.what();
        EXPECT_FALSE(e.text().trimmed().isEmpty());
        if (pg) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("não pôde ser refeita")))
                << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QStringLiteral("recusou a conexão")))
                << e.text().toStdString();
        } else {
            EXPECT_EQ(e.text(), QStringLiteral("A conexão com o banco de dados foi fechada. Feche "
                                               "e abra o programa."));
        }
    }
    if (!pg)
        return;
    station.setPort(port);
    EXPECT_EQ(
        db::selectValue(station, QStringLiteral("SELECT COUNT(*) FROM ADMINI.PESSOA")).toInt(), 1);
}

// A connection left closed (a reconnection the server refused while it was
// down leaves it so) is opened again by every reading that needs it open, as
// a statement's is: the server's clock, the clock on a given connection and a
// dataset's opening. On SQLite, where only a program fault closes one, they
// say what to do instead, never an internal error.
TEST_F(WaitsAndLosses, EveryReadingOfAClosedConnectionReopensItOrSaysWhatToDo)
{
    const bool pg = testsupport::testEngine() == db::Engine::Postgres;
    const struct
    {
        const char* leitura;
        std::function<void()> le;
    } leituras[] = {
        {"the server's clock",
         [&] { EXPECT_TRUE(db::DatabaseClock(station.connectionName()).now().isValid()); }},
        {"the clock of a connection",
         [&] { EXPECT_TRUE(db::DatabaseClock::read(station).isValid()); }},
        {"a dataset's opening",
         [&] {
             db::QueryDataSet pessoas(station,
                                      QStringLiteral("SELECT NomePessoa FROM ADMINI.PESSOA"));
             pessoas.open();
             EXPECT_EQ(pessoas.field(QStringLiteral("NomePessoa")).asString(),
                       QStringLiteral("Ana"));
         }},
    };
    for (const auto& l : leituras) {
        SCOPED_TRACE(l.leitura);
        db::detail::sqliteForgetStatements(station);
        station.close();
        try {
            l.le();
            EXPECT_TRUE(pg) << "a closed SQLite connection was read";
            EXPECT_TRUE(station.isOpen());
        } catch (const db::DbError& e) {
            EXPECT_FALSE(pg) << e.what();
            EXPECT_EQ(e.kind(), db::DbError::Kind::ConnectionLost) << e.what();
            EXPECT_EQ(e.text(), QStringLiteral("A conexão com o banco de dados foi fechada. Feche "
                                               "e abra o programa."));
        }
    }
}

} // namespace
