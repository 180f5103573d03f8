/*
 * Opens, checks, prepares, revives and removes the program's named Qt database connections.
 * openConnection branches to SQLite, which joins three files in one session, or to PostgreSQL,
 * then runs the optional open step and records the entry in a mutex-guarded registry. requireOpen
 * uses that record to reopen a lost PostgreSQL session in place, repeating its preparation and its
 * reconnect steps in order. When an opening fails, the local handle is dropped before
 * closeConnection runs, since Qt removes a connection cleanly only when no handle remains, and the
 * caller gets an exception.
 */
#include "platform/db/connection.h"

#include "platform/db/dberror.h"
#include "platform/db/driverhandle.h"
#include "platform/db/enginereaders.h"
#include "platform/db/reconnection_p.h"
#include "platform/db/sqlitesupport.h"
#include "platform/db/transaction.h"
#include "platform/util/walltime.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>
#include <libpq-fe.h>
#include <optional>
#include <poll.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace db {

namespace {

// Built at first use, so other static objects may set the list while the program is still
// starting. It has no lock: fill it before several threads open connections.
QStringList& sqliteStatements()
{
    static QStringList list;
    return list;
}

OpenStep& openStep()
{
    static OpenStep step;
    return step;
}

// The connections openConnection made, by name: how to open each again.
struct Opened
{
    ServerEntry entry;
    // A list and not a hash, because the steps are run again in the order in which their keys were
    // first registered.
    QList<QPair<QString, ReconnectStep>> steps;
};

// The mutex guards opened. Code that touches opened directly takes the lock itself, and since
// QMutex is not recursive, neither find nor closeConnection may be called while it is held.
struct Registry
{
    QMutex mutex;
    QHash<QString, Opened> opened;

    static Registry& instance()
    {
        static Registry r;
        return r;
    }
    // Returns a copy, so the caller can work on the entry and run its steps after the lock is
    // gone, even if a step registers another one meanwhile.
    std::optional<Opened> find(const QString& name)
    {
        QMutexLocker lock(&mutex);
        const auto it = opened.constFind(name);
        if (it == opened.constEnd())
            return std::nullopt;
        return *it;
    }
};

// The caller must reset its own QSqlDatabase before calling this, or closeConnection would remove
// a connection still in use.
[[noreturn]] void failConnection(const QString& name, const QString& text, const QString& code = {})
{
    closeConnection(name);
    throw DbError(DbError::Kind::Connection, code, text);
}

QString fileUri(const QString& path, bool create)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           (create ? QStringLiteral("?mode=rwc") : QStringLiteral("?mode=rw"));
}

// A fault of one SQLite file as the person at the desk needs it: the file,
// what happened and what to do.
DbError fileFault(const ServerEntry& entry, const QString& file, const DbError& e)
{
    const QString where = QStringLiteral("%1 (servidor \"%2\")").arg(file, entry.name);
    // SQLite's extended codes keep the primary code in the low byte, so the mask folds the
    // variants together: 266, a read error, gives 266 & 0xff = 10, which is SQLITE_IOERR. A code
    // that is not a number becomes 0 and ends in the default text.
    if ((e.code().toInt() & 0xff) == SQLITE_CANTOPEN)
        if (const QString problema = sqliteFolderProblem(entry); !problema.isEmpty())
            return DbError(DbError::Kind::Connection, e.code(), problema);
    QString text;
    switch (e.code().toInt() & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        text = QStringLiteral(
            "O arquivo de banco de dados %1 está danificado ou não é um banco de dados do programa "
            "(%2). Restaure-o de uma cópia de segurança.");
        break;
    case SQLITE_READONLY:
        text = QStringLiteral(
            "O arquivo de banco de dados %1 só pode ser lido (%2). O programa precisa gravar nele "
            "e na sua pasta: verifique as permissões e se o disco não está montado só para "
            "leitura.");
        break;
    case SQLITE_IOERR:
    case SQLITE_FULL:
        text = QStringLiteral(
            "Erro de leitura ou gravação no disco que guarda o arquivo %1 (%2): o disco pode estar "
            "cheio ou com defeito. Libere espaço ou verifique o disco e tente novamente.");
        break;
    default:
        text = QStringLiteral("Não foi possível abrir o banco de dados %1: %2");
    }
    return DbError(DbError::Kind::Connection, e.code(), text.arg(where, e.text()));
}

// Runs one statement of a connection's preparation; throws what failed.
QSqlQuery prepareStep(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {})
{
    // Works on the bare QSqlQuery and does not pass through requireOpen. reconnectIfLost reaches
    // this function through preparePostgres, so a check for a lost connection here would call
    // itself.
    QSqlQuery q(db);
    bool ok;
    if (binds.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant& v : binds)
            q.addBindValue(v);
        ok = ok && q.exec();
    }
    if (!ok)
        throw DbError::fromSqlError(engineOf(db), q.lastError(), sql);
    return q;
}

// The first value of a preparation's statement.
QVariant prepareValue(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {})
{
    QSqlQuery q = prepareStep(db, sql, binds);
    // A statement without rows gives a null QVariant, not an error.
    return q.next() ? q.value(0) : QVariant();
}

// Takes db by reference because a failure has to clear the caller's handle before the connection
// can be removed; the name is passed apart since a cleared handle no longer has one. After a throw
// the caller's db is empty. With an entry, errors other than Busy are reworded for the given file.
void run(QSqlDatabase& db, const QString& name, const QString& sql, const QVariantList& binds = {},
         const ServerEntry* entry = nullptr, const QString& file = {})
{
    try {
        prepareStep(db, sql, binds);
    } catch (const DbError& e) {
        db = QSqlDatabase();
        closeConnection(name);
        // A file another program holds locked is not a fault of the file.
        if (entry && e.kind() != DbError::Kind::Busy)
            throw fileFault(*entry, file, e);
        throw;
    }
}

// Turns the invalid zone that installationZone returns for a refused name into a DbError naming
// the configuration key, so callers always receive a valid zone.
QTimeZone knownInstallationZone(const ServerEntry& entry)
{
    const QTimeZone zone = installationZone(entry);
    if (!zone.isValid())
        throw DbError(
            DbError::Kind::Connection, QString(),
            util::zoneNameRefusal(entry.timezone, QStringLiteral("da chave timezone da entrada "
                                                                 "[Servidor_%1] do arquivo de "
                                                                 "configuração")
                                                      .arg(entry.name)));
    return zone;
}

QSqlDatabase openSqlite(const ServerEntry& entry, const QString& name,
                        const ConnectionOptions& options)
{
    // The order main, ADMINI, BOLSASNOVO matches the schemas array below; the same index is used
    // in both to name the file at fault.
    const QString files[3] = {sqliteMainFile(entry.folder), sqliteAdminiFile(entry.folder),
                              sqliteBolsasFile(entry.folder)};
    // Said before SQLite's own "unable to open database file", which names
    // neither the folder nor the cause.
    if (const QString problema = sqliteFolderProblem(entry); !problema.isEmpty())
        throw DbError(DbError::Kind::Connection, QStringLiteral("folder"), problema);
    if (options.createMissing) {
        QDir().mkpath(entry.folder);
    } else {
        // Only the absence of all three files gets the code "absent". When one or two are missing,
        // the loop below reports the first one missing, with an empty code, as a file to restore.
        if (!QFileInfo::exists(files[0]) && !QFileInfo::exists(files[1]) &&
            !QFileInfo::exists(files[2]))
            throw DbError(
                DbError::Kind::Connection, QStringLiteral("absent"),
                QStringLiteral(
                    "Os bancos de dados do servidor \"%1\" não existem: a pasta %2 não tem "
                    "%3, %4 nem %5.")
                    .arg(entry.name, entry.folder, QFileInfo(files[0]).fileName(),
                         QFileInfo(files[1]).fileName(), QFileInfo(files[2]).fileName()));
        for (const QString& f : files) {
            const QFileInfo info(f);
            if (!info.exists())
                throw DbError(
                    DbError::Kind::Connection, QString(),
                    QStringLiteral(
                        "Banco de dados não encontrado: %1 (servidor \"%2\"). Os outros "
                        "arquivos estão na pasta; restaure este de uma cópia de segurança.")
                        .arg(f, entry.name));
            // A FIFO or a device in place of a file would block the program.
            if (!info.isFile())
                throw DbError(
                    DbError::Kind::Connection, QString(),
                    QStringLiteral("%1 (servidor \"%2\") não é um arquivo comum de banco de dados.")
                        .arg(f, entry.name));
            if (!info.isReadable() || !info.isWritable())
                throw DbError(
                    DbError::Kind::Connection, QString(),
                    QStringLiteral("Sem permissão de leitura e escrita no banco de dados: %1 "
                                   "(servidor \"%2\")")
                        .arg(f, entry.name));
        }
    }

    configureSqlite();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(fileUri(files[0], options.createMissing));
    // The URI option also covers the later ATTACH statements on this connection, which is why they
    // can pass file URIs with their own mode.
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(entry.busyTimeoutMs));
    if (!db.open()) {
        // The error is copied before the handle is cleared, as lastError belongs to the driver
        // that closeConnection is about to remove.
        const DbError e = DbError::fromSqlError(Engine::Sqlite, db.lastError());
        db = QSqlDatabase();
        closeConnection(name);
        throw fileFault(entry, files[0], e);
    }

    sqlite3* handle = sqliteHandle(db);
    if (!prepareSqliteHandle(handle, entry.busyTimeoutMs)) {
        db = QSqlDatabase();
        failConnection(name, QStringLiteral("Não foi possível preparar a conexão SQLite."));
    }

    // The URI is bound as a value, so a quote in the folder's path needs no escaping. A locked
    // file passes through as Busy, while other failures name this file.
    run(db, name, QStringLiteral("ATTACH DATABASE ? AS ADMINI"),
        {fileUri(files[1], options.createMissing)}, &entry, files[1]);
    run(db, name, QStringLiteral("ATTACH DATABASE ? AS BOLSASNOVO"),
        {fileUri(files[2], options.createMissing)}, &entry, files[2]);
    const char* const schemas[3] = {"main", "ADMINI", "BOLSASNOVO"};
    for (int i = 0; i < 3; ++i) {
        const QString schema = QLatin1String(schemas[i]);
        // Reading the schema finds a damaged file here, with its name, instead
        // of at the first statement that touches it.
        run(db, name, QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master").arg(schema), {},
            &entry, files[i]);
        // SQLite may open a write-protected file for reading only, without an error, even when
        // mode=rw was asked. Testing it here reports the file by name before the WAL change below
        // tries to write. A result of 1 means read-only.
        if (sqlite3_db_readonly(handle, schemas[i]) == 1) {
            db = QSqlDatabase();
            closeConnection(name);
            throw fileFault(entry, files[i],
                            DbError(DbError::Kind::Other, QString::number(SQLITE_READONLY),
                                    QStringLiteral("aberto só para leitura")));
        }
        // The file itself keeps the WAL mode, but synchronous lasts only as long as the
        // connection, so it has to be set at each opening and for each schema.
        run(db, name, QStringLiteral("PRAGMA %1.journal_mode=WAL").arg(schema), {}, &entry,
            files[i]);
        run(db, name, QStringLiteral("PRAGMA %1.synchronous=NORMAL").arg(schema), {}, &entry,
            files[i]);
    }
    // SQLite leaves foreign keys unenforced unless each connection asks for them.
    run(db, name, QStringLiteral("PRAGMA foreign_keys=ON"));
    // By default SQLite's LIKE ignores the case of ASCII letters; this makes it tell them apart,
    // as PostgreSQL's LIKE does.
    run(db, name, QStringLiteral("PRAGMA case_sensitive_like=ON"));
    // A connection opened with createMissing may be looking at files that are still empty, so it
    // gets none of these statements. openConnection leaves out the open step for it as well.
    if (!options.createMissing) {
        for (const QString& sql : sqliteStatements())
            run(db, name, sql);
    }
    // SQLite keeps no zone: the office's is the entry's, or the desk's.
    try {
        // Done last, and the zone is checked before it is set: an opening that fails does not
        // change the office's zone.
        util::setOfficeZone(knownInstallationZone(entry));
    } catch (...) {
        db = QSqlDatabase();
        closeConnection(name);
        throw;
    }
    return db;
}

QString sanitizedApplicationName(const QString& name)
{
    QString s = name;
    // The name goes between single quotes in Qt's option string, where a semicolon separates
    // options, so everything outside the list becomes an underscore: "Caixa n.º 2; teste" turns
    // into "Caixa n._ 2_ teste". What remains is ASCII, so 60 characters are 60 bytes, under
    // PostgreSQL's limit of 63.
    s.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._ :/-]")), QStringLiteral("_"));
    return s.left(60);
}

struct PostgresFailure
{
    // Empty when the message matched no known case; openPostgres then uses the driver's own error
    // code.
    QString code;
    QString text;
};

// libpq reports a failed start in its message only; the cases the person can
// act on each get their own words and name the entry.
PostgresFailure classifyPostgresFailure(const ServerEntry& entry, const QString& message)
{
    const QString server =
        QStringLiteral("O servidor \"%1\" (%2:%3)").arg(entry.name, entry.host).arg(entry.port);
    // The tests look for English fragments, ignoring case, and the first match wins. A message in
    // another language matches none of them and is shown whole by the last return.
    auto has = [&](const char* s) {
        return message.contains(QLatin1String(s), Qt::CaseInsensitive);
    };
    if (has("timeout expired"))
        return {
            QStringLiteral("timeout"),
            QStringLiteral(
                "%1 não respondeu em %2 segundos. Verifique se o servidor está em funcionamento e "
                "se a rede o alcança.")
                .arg(server)
                .arg(entry.connectTimeoutS)};
    if (has("connection refused"))
        return {
            QStringLiteral("refused"),
            QStringLiteral(
                "%1 recusou a conexão: não há servidor de banco de dados nesse endereço e porta. "
                "Verifique se ele está em funcionamento e os valores host e port da entrada.")
                .arg(server)};
    // Comes before the database test because a message such as role "x" does not exist shares its
    // ending with the one about a missing database.
    if (has("password authentication failed") || has("role \"") || has("no pg_hba.conf entry") ||
        has("authentication failed") || has("no password supplied"))
        return {QStringLiteral("28000"),
                QStringLiteral(
                    "%1 não aceitou o usuário ou a senha da entrada. Verifique as credenciais no "
                    "arquivo de configuração.")
                    .arg(server)};
    if (has("database \"") && has("does not exist"))
        return {QStringLiteral("3D000"),
                QStringLiteral("%1 não tem o banco de dados %2.").arg(server, entry.database)};
    return {QString(),
            QStringLiteral("Não foi possível conectar ao servidor %1 (%2:%3, banco %4): %5")
                .arg(entry.name, entry.host)
                .arg(entry.port)
                .arg(entry.database, message)};
}

// "Now" on the server (LOCALTIMESTAMP) is the office's wall time: the zone the
// installation keeps with its database (or its role), one for every desk, or
// the desk's own where none is kept. Neither the server's configured zone nor
// one the desk's environment sends (PGTZ, PGOPTIONS) is the office's.
void useOfficeZone(QSqlDatabase& db, const ServerEntry& entry)
{
    // An empty result means that the database keeps no zone and the session's was left untouched;
    // otherwise both the session and the office already have the kept one.
    if (!useKeptZone(db, entry).isEmpty())
        return;
    const QTimeZone zone = knownInstallationZone(entry);
    try {
        // The last argument, false, makes the setting hold for the session and not just for the
        // current transaction. set_config is used because it accepts a bound value, which SET does
        // not.
        prepareStep(db, QStringLiteral("SELECT set_config('TimeZone', ?, false)"),
                    {QString::fromUtf8(zone.id())});
    } catch (const DbError&) {
        throw DbError(DbError::Kind::Connection, QString(),
                      QStringLiteral("O servidor \"%1\" não conhece o fuso horário %2, e o banco "
                                     "de dados não guarda um fuso próprio. Defina-o com:\n"
                                     "    trelmo --timezone ZONA")
                          .arg(entry.name, QString::fromUtf8(zone.id())));
    }
    // Reached only after the server accepted the name, so the session and the program agree on the
    // zone.
    util::setOfficeZone(zone);
}

// What every PostgreSQL connection runs once open, the first time and after
// each reconnection.
void preparePostgres(QSqlDatabase& db, const ServerEntry& entry)
{
    // Only the program's own schema is on the path, so that a table of the
    // other databases written without its prefix fails here as it should.
    prepareStep(db, QStringLiteral("SET search_path TO ensinopesquisa"));
    // The program's statements are short and interactive: compiling one with
    // JIT, as the server does once a plan's estimate is large, costs more
    // than running it (a unit's advisor candidates: 160 ms against 55).
    prepareStep(db, QStringLiteral("SET jit = off"));
    // Every wait is bounded: a row another station holds locked, and any one
    // statement, as the entry says.
    prepareStep(db,
                QStringLiteral("SELECT set_config('lock_timeout', ?, false), "
                               "set_config('statement_timeout', ?, false)"),
                {QString::number(entry.lockTimeoutMs),
                 QString::number(qint64(entry.statementTimeoutS) * 1000)});
    // Comes after the timeouts so that the zone's own catalogue query is bounded by them too.
    useOfficeZone(db, entry);
}

QSqlDatabase openPostgres(const ServerEntry& entry, const QString& name,
                          const ConnectionOptions& options)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(entry.host);
    db.setPort(entry.port);
    db.setDatabaseName(entry.database);
    const Credentials& c = entry.credentials(options.credentials);
    db.setUserName(c.user);
    db.setPassword(c.password);
    QString opts = QStringLiteral("connect_timeout=%1").arg(entry.connectTimeoutS);
    // Without a name the option is left out and the server shows whatever libpq sends by default.
    if (!options.applicationName.isEmpty())
        opts += QStringLiteral(";application_name='%1'")
                    .arg(sanitizedApplicationName(options.applicationName));
    db.setConnectOptions(opts);
    if (!db.open()) {
        const QSqlError err = db.lastError();
        // Read while the handle still exists. The SQLSTATE or word chosen by the classification
        // takes precedence over the driver's code.
        const PostgresFailure f = classifyPostgresFailure(entry, err.databaseText().trimmed());
        db = QSqlDatabase();
        failConnection(name, f.text, f.code.isEmpty() ? err.nativeErrorCode() : f.code);
    }
    try {
        preparePostgres(db, entry);
    } catch (const DbError&) {
        // Qt removes a connection only once no handle holds it.
        db = QSqlDatabase();
        closeConnection(name);
        throw;
    }
    return db;
}

} // namespace

// Returns the text for the first obstacle found to writing in the entry's folder, or an empty
// string when none is found. It creates and changes nothing, so it serves both before an opening
// and to explain a failed one.
QString sqliteFolderProblem(const ServerEntry& entry)
{
    const QString pasta = QDir::cleanPath(QFileInfo(entry.folder).absoluteFilePath());
    QString existente = pasta;
    // Climbs to the nearest ancestor that exists, since that is where missing folders would be
    // created: for /srv/dados/ano with only /srv present, it stops at /srv. The root is its own
    // parent, which ends the loop.
    while (!QFileInfo::exists(existente) && QFileInfo(existente).absolutePath() != existente)
        existente = QFileInfo(existente).absolutePath();
    const QFileInfo info(existente);
    const QString inicio =
        QStringLiteral("Não é possível gravar na pasta de dados %1 (servidor \"%2\"): ")
            .arg(pasta, entry.name);
    const QString outraPasta = QStringLiteral("ou indique outra pasta no valor folder do servidor "
                                              "\"%1\" no arquivo de configuração, ")
                                   .arg(entry.name);
    if (!info.isDir())
        return inicio +
               QStringLiteral("%1 é um arquivo, não uma pasta. Mova esse arquivo para outro lugar "
                              "%2e inicie o programa de novo.")
                   .arg(existente, outraPasta);
    const QByteArray caminho = QFile::encodeName(existente);
    struct statvfs disco
    {
    };
    // When statvfs fails, both disk tests are skipped and only the permission is judged.
    const bool temDisco = ::statvfs(caminho.constData(), &disco) == 0;
    // Must come before access, which also refuses writing on a read-only mount and would put the
    // blame on the folder's permissions.
    if (temDisco && (disco.f_flag & ST_RDONLY))
        return inicio + QStringLiteral("o disco que a guarda está montado só para leitura. Monte-o "
                                       "para gravação %1e inicie o programa de novo.")
                            .arg(outraPasta);
    // Creating files in a folder takes the search permission (x) as well as write.
    if (::access(caminho.constData(), W_OK | X_OK) != 0) {
        const QString usuario = qEnvironmentVariable("USER", QStringLiteral("atual"));
        struct stat dono
        {
        };
        // A folder of one's own: the permission is the person's to give.
        if (::stat(caminho.constData(), &dono) == 0 && dono.st_uid == ::geteuid()) {
            // Collects the owner's missing bits for the chmod hint: mode 0500 gives "w" and mode
            // 0400 gives "wx". If both bits are set and access still failed, the text falls back
            // to "w".
            QString falta;
            if (!(dono.st_mode & S_IWUSR))
                falta += QLatin1Char('w');
            if (!(dono.st_mode & S_IXUSR))
                falta += QLatin1Char('x');
            return inicio +
                   QStringLiteral("o usuário %1 não tem permissão de gravar em %2, que é uma pasta "
                                  "sua. Dê a você mesmo essa permissão (chmod u+%3 %2) %4e inicie "
                                  "o programa de novo.")
                       .arg(usuario, existente, falta.isEmpty() ? QStringLiteral("w") : falta,
                            outraPasta);
        }
        return inicio + QStringLiteral("o usuário %1 não tem permissão de gravar em %2. Peça ao "
                                       "administrador do computador essa permissão %3e inicie o "
                                       "programa de novo.")
                            .arg(usuario, existente, outraPasta);
    }
    // f_bavail counts the blocks open to ordinary users, so it can reach zero while the system
    // still holds some in reserve.
    if (temDisco && disco.f_bavail == 0)
        return inicio + QStringLiteral("o disco que a guarda está cheio. Libere espaço nele %1e "
                                       "inicie o programa de novo.")
                            .arg(outraPasta);
    return {};
}

QString sqliteMainFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("ensinopesquisa.db"));
}
QString sqliteAdminiFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("admini.db"));
}
QString sqliteBolsasFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("bolsasnovo.db"));
}

// Replaces the whole list. Connections already open are not touched; the next opening without
// createMissing runs the new statements.
void setSqliteConnectionStatements(const QStringList& statements)
{
    sqliteStatements() = statements;
}

// Each setconfig element reads name=value: in TimeZone=America/Sao_Paulo the sign is at position
// 9, so the zone starts at 10. In the catalogue a setrole or setdatabase of 0 means all of them,
// which yields levels 1 to 4, and the lowest wins. With from at 3 a role's setting (2) is passed
// over and the database's (3) is returned. An empty role stands for the session's user.
KeptZone keptZoneOf(const QSqlDatabase& c, const QString& database, const QString& role,
                    ZoneLevel from)
{
    // The server's order: the role in the database, the role, the database,
    // all roles everywhere (ALTER ROLE ALL SET).
    QSqlQuery q = prepareStep(
        c,
        QStringLiteral("SELECT z.zona, z.nivel FROM (SELECT substr(v.s, strpos(v.s, '=') + 1) "
                       "AS zona, CASE WHEN r.setdatabase <> 0 AND r.setrole <> 0 THEN 1 "
                       "WHEN r.setrole <> 0 THEN 2 WHEN r.setdatabase <> 0 THEN 3 ELSE 4 END "
                       "AS nivel FROM pg_db_role_setting r "
                       "CROSS JOIN LATERAL unnest(r.setconfig) AS v(s) "
                       "LEFT JOIN pg_database d ON d.oid = r.setdatabase "
                       "LEFT JOIN pg_roles u ON u.oid = r.setrole "
                       "WHERE lower(split_part(v.s, '=', 1)) = 'timezone' "
                       "AND (d.datname = ? OR r.setdatabase = 0) "
                       "AND (u.rolname = COALESCE(NULLIF(CAST(? AS TEXT), ''), session_user) OR "
                       "r.setrole = 0)) AS z WHERE z.nivel >= ? ORDER BY z.nivel LIMIT 1"),
        {database, role, int(from)});
    if (!q.next())
        return {};
    return {q.value(0).toString(), ZoneLevel(q.value(1).toInt())};
}

QString keptZone(const QSqlDatabase& c, const QString& database)
{
    return keptZoneOf(c, database).zone;
}

// Returns the zone's name after applying it to the session and to the office, or an empty string,
// with nothing changed, when none is kept. A zone this machine cannot load throws after the
// session was already changed, so the caller has to discard the connection.
QString useKeptZone(const QSqlDatabase& c, const ServerEntry& entry)
{
    QString kept = keptZone(c, entry.database);
    if (kept.isEmpty())
        return kept;
    // The catalogue holds the name as typed; the server gives back the
    // zone database's spelling, the one Qt reads.
    prepareStep(c, QStringLiteral("SELECT set_config('TimeZone', ?, false)"), {kept});
    kept = prepareValue(c, QStringLiteral("SELECT current_setting('TimeZone')")).toString();
    const QTimeZone zone(kept.toUtf8());
    if (!zone.isValid())
        throw DbError(DbError::Kind::Connection, QString(),
                      QStringLiteral("O fuso horário do servidor \"%1\" (%2) não é conhecido "
                                     "nesta estação: a hora do servidor não pode ser lida. "
                                     "Instale os dados de fuso horário (pacote tzdata).")
                          .arg(entry.name, kept));
    util::setOfficeZone(zone);
    return kept;
}

// An empty timezone key means the desk's zone. A refused name comes back as an invalid QTimeZone
// rather than an exception, and the caller must test isValid.
QTimeZone installationZone(const ServerEntry& entry)
{
    if (entry.timezone.isEmpty())
        return util::deskZone();
    if (!util::isZoneName(entry.timezone))
        return {};
    return QTimeZone(entry.timezone.toUtf8());
}

// Replaces the earlier step; an empty one turns it off. It applies to later openings only.
void setOpenStep(OpenStep step)
{
    openStep() = std::move(step);
}

QSqlDatabase openConnection(const ServerEntry& entry, const QString& connectionName,
                            const ConnectionOptions& options)
{
    // An earlier connection of the same name is closed and its reconnect steps are forgotten, so
    // its handles must already be gone.
    closeConnection(connectionName);
    QSqlDatabase db = entry.engine == Engine::Postgres
                          ? openPostgres(entry, connectionName, options)
                          : openSqlite(entry, connectionName, options);
    if (openStep() && !options.createMissing) {
        // The step may throw any type, and the new connection must not outlive the failure.
        try {
            openStep()(db, entry);
        } catch (...) {
            db = QSqlDatabase();
            closeConnection(connectionName);
            throw;
        }
    }
    Registry& r = Registry::instance();
    QMutexLocker lock(&r.mutex);
    // Registered only once everything has succeeded. Until then setReconnectStep finds no such
    // name and does nothing, so steps have to be added after openConnection returns.
    r.opened.insert(connectionName, Opened{entry, {}});
    return db;
}

// Leaves *entry as it was when the name is unknown; otherwise entry must point to a valid object.
bool connectionEntry(const QString& connectionName, ServerEntry* entry)
{
    const std::optional<Opened> o = Registry::instance().find(connectionName);
    if (o)
        *entry = o->entry;
    return o.has_value();
}

void setReconnectStep(const QSqlDatabase& database, const QString& key, ReconnectStep step)
{
    Registry& r = Registry::instance();
    QMutexLocker lock(&r.mutex);
    const auto it = r.opened.find(database.connectionName());
    if (it == r.opened.end())
        return;
    // Registering a key again replaces its step in place, so it keeps its turn and never runs
    // twice in one reconnection.
    for (auto& s : it->steps) {
        if (s.first == key) {
            s.second = std::move(step);
            return;
        }
    }
    it->steps.append({key, std::move(step)});
}

namespace {

// Counted per thread: only the thread running the steps sees itself as reconnecting. A counter,
// unlike a flag, stays right if scopes nest.
thread_local int t_reconnecting = 0;

struct ReconnectingScope
{
    ReconnectingScope() { ++t_reconnecting; }
    ~ReconnectingScope() { --t_reconnecting; }
    ReconnectingScope(const ReconnectingScope&) = delete;
    ReconnectingScope& operator=(const ReconnectingScope&) = delete;
};

} // namespace

bool detail::reconnecting()
{
    return t_reconnecting > 0;
}

void reconnectIfLost(const QSqlDatabase& database)
{
    if (engineOf(database) != Engine::Postgres)
        return;
    if (PGconn* conn = pgHandle(database); conn && PQstatus(conn) == CONNECTION_OK) {
        // Inside a transaction nothing is reopened: the statement itself
        // reports the loss.
        if (PQtransactionStatus(conn) != PQTRANS_IDLE)
            return;
        // A server that ended the session left its last message and the end
        // of the stream on the socket; reading what is there (without
        // waiting: one read takes the message, the next finds the end) is how
        // libpq learns that the connection is gone.
        for (int i = 0; i < 4 && PQstatus(conn) == CONNECTION_OK; ++i) {
            // A timeout of zero makes poll return at once; with nothing to read, the connection is
            // taken as alive.
            pollfd p{PQsocket(conn), POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0)
                break;
            PQconsumeInput(conn);
        }
        if (PQstatus(conn) == CONNECTION_OK)
            return;
    }
    const std::optional<Opened> opened = Registry::instance().find(database.connectionName());
    // A connection that openConnection did not make has no recipe for reopening and is left as it
    // is.
    if (!opened)
        return;
    // The program's transaction died with the session: say so, and reopen
    // only once the transaction has been ended (rolled back).
    if (Transaction(database).isRunning())
        throw DbError::fromStatement(database, QSqlError(), QString());
    QSqlDatabase db = database; // shares the driver: every holder sees the new session
    db.close();
    auto lost = [&](const QString& why) {
        db.close(); // the next action tries again
        return DbError(DbError::Kind::ConnectionLost, QStringLiteral("08006"),
                       QStringLiteral("A conexão com o servidor foi perdida e não pôde ser "
                                      "refeita: %1\n\nTente novamente em instantes; se o problema "
                                      "continuar, feche e abra o programa.")
                           .arg(why));
    };
    if (!db.open())
        throw lost(
            classifyPostgresFailure(opened->entry, db.lastError().databaseText().trimmed()).text);
    try {
        // Runs before the steps, which can then count on the schema path, the timeouts and the
        // zone. A DbError from either closes the connection, so a half-prepared session is not
        // left in use.
        preparePostgres(db, opened->entry);
        const ReconnectingScope scope;
        for (const auto& step : opened->steps)
            step.second(db);
    } catch (const DbError& e) {
        throw lost(e.text());
    }
}

void requireOpen(const QSqlDatabase& database)
{
    // Reconnecting comes first, so a lost PostgreSQL session gets its chance before the connection
    // is judged closed.
    reconnectIfLost(database);
    // Worded as the statements word a connection they find closed.
    if (!database.isOpen())
        throw DbError::fromSqlError(database, QSqlError(), QString());
}

// The random identifier keeps apart connections that share a prefix. If openConnection throws, the
// destructor does not run, but openConnection has already removed the connection.
ScopedConnection::ScopedConnection(const ServerEntry& entry, const QString& prefix,
                                   const ConnectionOptions& options)
    : m_name(prefix + QLatin1Char('_') + QUuid::createUuid().toString(QUuid::Id128))
{
    m_database = openConnection(entry, m_name, options);
}

ScopedConnection::~ScopedConnection()
{
    m_database = QSqlDatabase(); // the last handle must go before the connection is removed
    closeConnection(m_name);
}

// Forgets the name in the registry, closes the driver and removes the connection from Qt. An
// unknown name is accepted, so a repeated call has no effect. The registry's lock is released
// before Qt is called.
void closeConnection(const QString& connectionName)
{
    {
        Registry& r = Registry::instance();
        QMutexLocker lock(&r.mutex);
        r.opened.remove(connectionName);
    }
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        // Opens nothing, as the false asks. The inner block ends this handle's life before
        // removeDatabase, which needs every handle gone.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen()) {
            detail::sqliteForgetStatements(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace db
