// Measures the dataset layer against its floors on the same connection:
//  1. reading every row of a 100,000-row query through a dataset, against a
//     forward-only QSqlQuery loop over the same SQL and against a loop over
//     the engine's own C interface (sqlite3_step, PQexec + PQgetvalue): each
//     value as a QVariant (against both), and each in its type with text in
//     place (against the C loop); and that C loop making of each value the
//     QVariant value() gives, the least a reading by QVariant can cost;
//  2. inserting 100,000 rows through cached updates and one apply, against a
//     prepared insert loop in one transaction;
//  3. applying 2,000 modified rows with the layer's check of another desk's
//     change (every column read compared, what was stored read back), against
//     the same rows applied by an update that finds them by key alone.
// Runs on SQLite (a temporary folder) and on the PostgreSQL server named by
// TRELMO_TEST_PGHOST/PGPORT/PGUSER (a temporary database, dropped at the end).
#include "bench/benchengines.h"
#include "bench/tamanho.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/driverhandle.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "schema/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <libpq-fe.h>
#include <malloc.h>
#include <memory>
#include <sqlite3.h>
#include <sys/resource.h>
#include <vector>

namespace {

const int kRows = bench::tamanho(100000, 500);
const int kReadRepeats = bench::corridas(5);
const int kInsertRepeats = bench::corridas(2);
const int kModified = bench::tamanho(2000, 50);
const int kModifyRepeats = bench::corridas(25);

const QString kSelect = QStringLiteral("SELECT Cod, Nome, Valor, Dia FROM B_ITEM ORDER BY Cod");
const QString kInsert =
    QStringLiteral("INSERT INTO B_NOVO (Cod, Nome, Valor, Dia) VALUES (:Cod, :Nome, :Valor, :Dia)");

QString nameOf(int i)
{
    return QStringLiteral("Pessoa número %1").arg(i);
}
QString amountOf(int i)
{
    return QStringLiteral("%1.%2").arg(i % 10000).arg(i % 100, 2, 10, QLatin1Char('0'));
}
QDate dayOf(int i)
{
    return QDate(2000, 1, 1).addDays(i % 9000);
}

void fail(const QSqlQuery& q)
{
    throw std::runtime_error(q.lastError().text().toStdString());
}

struct Measure
{
    std::function<void()> prepare;
    std::function<void()> run;
};

// The best of a few runs of each, in milliseconds. The runs take turns, so
// that a disturbance of the machine falls on all of them alike.
std::vector<double> bestOfEach(int repeats, const std::vector<Measure>& measures)
{
    std::vector<double> ms(measures.size(), 1e18);
    for (int r = 0; r < repeats; ++r)
        for (std::size_t m = 0; m < measures.size(); ++m) {
            measures[m].prepare();
            QElapsedTimer t;
            t.start();
            measures[m].run();
            ms[m] = std::min(ms[m], t.nsecsElapsed() / 1e6);
        }
    return ms;
}

double best(int repeats, const std::function<void()>& prepare, const std::function<void()>& run)
{
    return bestOfEach(repeats, {{prepare, run}}).front();
}

// Runs the query over the engine's C interface: perSqliteRow(statement) for
// each row SQLite steps to, perPgRow(result, row) for each row of
// PostgreSQL's result.
template <typename PerSqliteRow, typename PerPgRow>
void cApiRows(const QSqlDatabase& db, const PerSqliteRow& perSqliteRow, const PerPgRow& perPgRow)
{
    const QByteArray sql = kSelect.toUtf8();
    if (sqlite3* h = db::sqliteHandle(db)) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(h));
        while (sqlite3_step(st) == SQLITE_ROW)
            perSqliteRow(st);
        sqlite3_finalize(st);
        return;
    }
    PGresult* r = PQexec(db::pgHandle(db), sql.constData());
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        throw std::runtime_error(PQresultErrorMessage(r));
    const int rows = PQntuples(r);
    for (int i = 0; i < rows; ++i)
        perPgRow(r, i);
    PQclear(r);
}

// Reads every value of the query as a C program would: numbers converted,
// texts used in place.
void cApiLoop(const QSqlDatabase& db, qlonglong* sink)
{
    cApiRows(
        db,
        [sink](sqlite3_stmt* st) {
            *sink += sqlite3_column_int64(st, 0);
            *sink += sqlite3_column_bytes(st, 1) + (sqlite3_column_text(st, 1) != nullptr);
            *sink += static_cast<qlonglong>(sqlite3_column_double(st, 2));
            *sink += sqlite3_column_bytes(st, 3) + (sqlite3_column_text(st, 3) != nullptr);
        },
        [sink](PGresult* r, int i) {
            *sink += std::strtoll(PQgetvalue(r, i, 0), nullptr, 10);
            *sink += PQgetlength(r, i, 1) + (PQgetvalue(r, i, 1) != nullptr);
            *sink += static_cast<qlonglong>(std::strtod(PQgetvalue(r, i, 2), nullptr));
            *sink += PQgetlength(r, i, 3) + (PQgetvalue(r, i, 3) != nullptr);
        });
}

// The least any reading by QVariant can cost: the C loop making of each
// value the QVariant a dataset's value() gives (number, QString, decimal,
// QDate) and asking it isNull, as the dataset's reading does.
void cApiVariantLoop(const QSqlDatabase& db, qlonglong* sink)
{
    const auto text = [](sqlite3_stmt* st, int i) {
        return reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    };
    cApiRows(
        db,
        [&](sqlite3_stmt* st) {
            *sink += QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, 0))).isNull();
            *sink += QVariant(QString::fromUtf8(text(st, 1), sqlite3_column_bytes(st, 1))).isNull();
            const double valor = sqlite3_column_double(st, 2);
            *sink += QVariant::fromValue(
                         db::Decimal(db::Decimal::unitsOfDouble(valor, 2).value_or(0), 2))
                         .isNull();
            *sink += QVariant(db::Dialect::decodeDate(text(st, 3), sqlite3_column_bytes(st, 3)))
                         .isNull();
        },
        [sink](PGresult* r, int i) {
            *sink += QVariant(std::strtoll(PQgetvalue(r, i, 0), nullptr, 10)).isNull();
            *sink +=
                QVariant(QString::fromUtf8(PQgetvalue(r, i, 1), PQgetlength(r, i, 1))).isNull();
            const auto valor = static_cast<std::size_t>(PQgetlength(r, i, 2));
            *sink += QVariant::fromValue(
                         db::Decimal::parse(PQgetvalue(r, i, 2), valor).value_or(db::Decimal()))
                         .isNull();
            *sink += QVariant(db::Dialect::decodeDate(PQgetvalue(r, i, 3), PQgetlength(r, i, 3)))
                         .isNull();
        });
}

struct Usage
{
    long minor = 0, major = 0, maxRssKb = 0;
    static Usage now()
    {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return {u.ru_minflt, u.ru_majflt, u.ru_maxrss};
    }
};

void insertLoop(const QSqlDatabase& db, const QString& table)
{
    db::TransactionGuard tx(db);
    QSqlQuery q(db);
    if (!q.prepare(QString(kInsert).replace(QStringLiteral("B_NOVO"), table)))
        fail(q);
    for (int i = 1; i <= kRows; ++i) {
        q.bindValue(QStringLiteral(":Cod"), i);
        q.bindValue(QStringLiteral(":Nome"), nameOf(i));
        q.bindValue(QStringLiteral(":Valor"), amountOf(i));
        q.bindValue(QStringLiteral(":Dia"), db::Dialect::bindValue(dayOf(i)));
        if (!q.exec())
            fail(q);
    }
    tx.commit();
}

void runEngine(const QSqlDatabase& db)
{
    const QString engine = db::engineName(db::engineOf(db));
    db::exec(db, QStringLiteral(
                     "CREATE TABLE B_ITEM (Cod INTEGER NOT NULL PRIMARY KEY, Nome VARCHAR(60), "
                     "Valor NUMERIC(12,2), Dia DATE)"));
    db::exec(db, QStringLiteral(
                     "CREATE TABLE B_NOVO (Cod INTEGER NOT NULL PRIMARY KEY, Nome VARCHAR(60), "
                     "Valor NUMERIC(12,2), Dia DATE)"));
    insertLoop(db, QStringLiteral("B_ITEM"));
    // A settled table: otherwise the server's own vacuum of the fresh rows
    // runs during whichever reads come after it.
    if (db::engineOf(db) == db::Engine::Postgres)
        db::exec(db, QStringLiteral("VACUUM ANALYZE B_ITEM"));

    // Reading.
    qlonglong sink = 0;
    const auto plainRead = [&] {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.exec(kSelect))
            fail(q);
        while (q.next())
            for (int i = 0; i < 4; ++i)
                sink += q.value(i).isNull() ? 0 : 1;
    };
    // Freeing the rows afterwards is not reading them: the dataset of a run
    // goes away before the next one starts, outside the clock.
    std::unique_ptr<db::QueryDataSet> kept;
    const auto readAll = [&](const auto& readRow) {
        return [&, readRow] {
            kept = std::make_unique<db::QueryDataSet>(db, kSelect);
            db::QueryDataSet& ds = *kept;
            ds.open();
            const db::Field fields[] = {ds.field(0), ds.field(1), ds.field(2), ds.field(3)};
            for (ds.first(); !ds.eof(); ds.next())
                readRow(fields);
        };
    };
    // Every value as a QVariant, as QSqlQuery gives it.
    const auto variantRead = readAll([&](const db::Field* fields) {
        for (int i = 0; i < 4; ++i)
            sink += fields[i].value().isNull() ? 0 : 1;
    });
    // Every value in its type, as the C loop reads it: text in place.
    const auto typedRead = readAll([&](const db::Field* fields) {
        sink += fields[0].asInteger();
        const QUtf8StringView nome = fields[1].asUtf8();
        sink += nome.size() + !nome.isNull();
        sink += fields[2].asDecimal().units64().value_or(0);
        sink += fields[3].asDate().toJulianDay();
    });
    // The memory the dataset's opens cost, counted apart from the clock.
    const Usage before = Usage::now();
    for (int r = 0; r < kReadRepeats; ++r) {
        kept.reset();
        variantRead();
    }
    kept.reset();
    const Usage after = Usage::now();
    const auto none = [] {};
    const auto release = [&] { kept.reset(); };
    const std::vector<double> reads =
        bestOfEach(kReadRepeats, {{none, plainRead},
                                  {none, [&] { cApiLoop(db, &sink); }},
                                  {release, variantRead},
                                  {release, typedRead},
                                  {none, [&] { cApiVariantLoop(db, &sink); }}});
    kept.reset();
    const double plain = reads[0];
    const double cApi = reads[1];
    const double viaDataSet = reads[2];
    const double typed = reads[3];
    const double cApiVariants = reads[4];
    std::printf("read %s: C API %.1f ms, QSqlQuery %.1f ms, dataset %.1f ms, dataset typed %.1f "
                "ms (%d rows)\n",
                qPrintable(engine), cApi, plain, viaDataSet, typed, kRows);
    std::printf(
        "memory %s read: %.0f minor and %.0f major page faults per 100k rows and open, peak %ld "
        "kB\n",
        qPrintable(engine), double(after.minor - before.minor) * 100000.0 / kRows / kReadRepeats,
        double(after.major - before.major) * 100000.0 / kRows / kReadRepeats, after.maxRssKb);
    std::printf("ratio %s read: %.2f\n", qPrintable(engine), viaDataSet / plain);
    std::printf("ratio %s read-capi-variant: %.2f\n", qPrintable(engine), viaDataSet / cApi);
    std::printf("ratio %s read-capi: %.2f\n", qPrintable(engine), typed / cApi);
    std::printf("read %s: C API making each value's QVariant %.1f ms\n", qPrintable(engine),
                cApiVariants);
    std::printf("ratio %s read-capi-variant-floor: %.2f\n", qPrintable(engine),
                cApiVariants / cApi);
    std::printf("ratio %s read-variant-floor: %.2f\n", qPrintable(engine),
                viaDataSet / cApiVariants);

    // Inserting.
    const auto empty = [&] { db::exec(db, QStringLiteral("DELETE FROM B_NOVO")); };
    const double loop =
        best(kInsertRepeats, empty, [&] { insertLoop(db, QStringLiteral("B_NOVO")); });
    const double cached = best(kInsertRepeats, empty, [&] {
        db::QueryDataSet ds(db,
                            QStringLiteral("SELECT Cod, Nome, Valor, Dia FROM B_NOVO WHERE 1 = 0"));
        ds.setCachedUpdates(true);
        ds.setUpdateObject(db::UpdateSql(QString(), kInsert, QString()));
        ds.open();
        const db::Field cod = ds.field(0), nome = ds.field(1), valor = ds.field(2),
                        dia = ds.field(3);
        for (int i = 1; i <= kRows; ++i) {
            ds.append();
            cod.setValue(i);
            nome.setValue(nameOf(i));
            valor.setValue(amountOf(i));
            dia.setValue(dayOf(i));
            ds.post();
        }
        db::saveUpdates(db, {&ds});
    });
    if (db::selectValue(db, QStringLiteral("SELECT COUNT(*) FROM B_NOVO")).toInt() != kRows)
        throw std::runtime_error("cached insert wrote a wrong number of rows");
    std::printf("insert %s: prepared loop %.1f ms, cached updates %.1f ms (%d rows)\n",
                qPrintable(engine), loop, cached, kRows);
    std::printf("ratio %s insert: %.2f\n", qPrintable(engine), cached / loop);

    // Modifying: the same rows and changes saved with and without the check.
    const QString modified =
        QStringLiteral("SELECT Cod, Nome, Valor, Dia FROM B_ITEM WHERE Cod <= %1 ORDER BY Cod")
            .arg(kModified);
    const db::UpdateSql byKey(QStringLiteral("UPDATE B_ITEM SET Cod = :Cod, Nome = :Nome, Valor = "
                                             ":Valor, Dia = :Dia WHERE Cod = :OLD_Cod"),
                              QString(), QString());
    const db::UpdateSql checked = db::UpdateSql::forTable(
        db::Dialect(db::engineOf(db)), QStringLiteral("B_ITEM"), {QStringLiteral("Cod")},
        {QStringLiteral("Nome"), QStringLiteral("Valor"), QStringLiteral("Dia")});
    int round = 0;
    const auto modify = [&](const db::UpdateSql& update) {
        return Measure{
            [&, update] {
                kept = std::make_unique<db::QueryDataSet>(db, modified);
                kept->setCachedUpdates(true);
                kept->setUpdateObject(update);
                kept->open();
                ++round;
                const db::Field cod = kept->field(0), nome = kept->field(1), valor = kept->field(2);
                for (kept->first(); !kept->eof(); kept->next()) {
                    kept->edit();
                    nome.setValue(nameOf(round * kRows + static_cast<int>(cod.asInteger())));
                    valor.setValue(amountOf(round));
                    kept->post();
                }
            },
            [&] { db::saveUpdates(db, {kept.get()}); }};
    };
    const std::vector<double> modifies =
        bestOfEach(kModifyRepeats, {modify(byKey), modify(checked)});
    kept.reset();
    std::printf("modify %s: by key %.1f ms, checked %.1f ms (%d rows)\n", qPrintable(engine),
                modifies[0], modifies[1], kModified);
    std::printf("ratio %s modify-check: %.2f\n", qPrintable(engine), modifies[1] / modifies[0]);
    if (sink == 42)
        std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    // Freed row memory stays with the process: reopening a dataset reuses it
    // instead of faulting fresh pages in (as the program's main does).
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    QCoreApplication app(argc, argv);
    return bench::runOnEngines("bench_dataset", runEngine);
}
