#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sql.h"
#include "tests/support/testdatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    for (const Fault& f : faults) {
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

} // namespace
