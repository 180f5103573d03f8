// Measures the dataset layer against its floors on the same connection:
//  1. reading every row of a 100,000-row query through a dataset, against a
//     forward-only QSqlQuery loop over the same SQL and against a loop over
//     the engine's own C interface that reads as the dataset's readers do
//     (each column once, through the same calls): each value as a QVariant
//     (against both), each in its type with text in place, and each in its
//     type with text as a QString (against the C loop); and that C loop
//     making of each value the QVariant value() gives, the least a reading
//     by QVariant can cost;
//  2. inserting 100,000 rows through cached updates and one apply, against a
//     prepared insert loop in one transaction;
//  3. applying 20,000 modified rows with the layer's check of another desk's
//     change (every column read compared, what was stored read back), against
//     the same rows applied by an update that finds them by key alone.
// Each figure is the median of several runs, taken in turns.
// Runs on SQLite (a temporary folder) and on the PostgreSQL server named by
// TRELMO_TEST_PGHOST/PGPORT/PGUSER (a temporary database, dropped at the end).
#include "bench/benchengines.h"
#include "bench/medidas.h"
#include "bench/tamanho.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/driverhandle.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "platform/db/vectorstate.h"
#include "platform/util/walltime.h"
#include "schema/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <charconv>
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
// Each reading runs five times in every place of the turn.
const int kReadRepeats = bench::corridas(30);
const int kInsertRepeats = bench::corridas(4);
const int kModified = bench::tamanho(20000, 50);
const int kModifyRepeats = bench::corridas(10);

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

// What is timed (run) and what is not: the work before it and the check
// after it.
struct Measure
{
    std::function<void()> prepare;
    std::function<void()> run;
    std::function<void()> check = [] {};
};

// The median of several runs of each, in milliseconds. The runs take turns
// in an order that rotates from one repetition to the next, so that each
// takes every place of the turn alike: what the run before leaves behind
// (freed memory, a warm cache) and a disturbance of the machine fall on all.
std::vector<double> medianOfEach(int repeats, const std::vector<Measure>& measures)
{
    const std::size_t n = measures.size();
    std::vector<QList<double>> ms(n);
    for (int r = 0; r < repeats; ++r)
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t m = (k + static_cast<std::size_t>(r)) % n;
            measures[m].prepare();
            QElapsedTimer t;
            t.start();
            measures[m].run();
            ms[m].append(t.nsecsElapsed() / 1e6);
            measures[m].check();
        }
    std::vector<double> medians;
    for (const QList<double>& times : ms)
        medians.push_back(bench::median(times));
    return medians;
}

// Runs the query over the engine's C interface as the dataset's readers do:
// perSqliteRow(values) for each row SQLite steps to, each column's value
// taken once (the sqlite3_value_* calls skip the checks each
// sqlite3_column_* call repeats); perPgRow(result, row) for each row of
// PostgreSQL's result. The vector state is cleared at each step, as there.
template <typename PerSqliteRow, typename PerPgRow>
void cApiRows(const QSqlDatabase& db, const PerSqliteRow& perSqliteRow, const PerPgRow& perPgRow)
{
    const QByteArray sql = kSelect.toUtf8();
    if (sqlite3* h = db::sqliteHandle(db)) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(h));
        while (sqlite3_step(st) == SQLITE_ROW) {
            db::detail::clearUpperVectorState();
            sqlite3_value* const values[] = {
                sqlite3_column_value(st, 0), sqlite3_column_value(st, 1),
                sqlite3_column_value(st, 2), sqlite3_column_value(st, 3)};
            perSqliteRow(values);
        }
        sqlite3_finalize(st);
        return;
    }
    PGresult* r = PQexec(db::pgHandle(db), sql.constData());
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        throw std::runtime_error(PQresultErrorMessage(r));
    const int rows = PQntuples(r);
    for (int i = 0; i < rows; ++i) {
        db::detail::clearUpperVectorState();
        perPgRow(r, i);
    }
    PQclear(r);
}

// A PostgreSQL value read once, as the dataset's reader reads it: null is
// asked first, then the text and its length.
struct PgValue
{
    const char* text = nullptr;
    int size = 0;
    PgValue(const PGresult* r, int row, int column)
    {
        if (!PQgetisnull(r, row, column)) {
            text = PQgetvalue(r, row, column);
            size = PQgetlength(r, row, column);
        }
    }
    bool isNull() const { return text == nullptr; }
    template <typename T> T number() const
    {
        T v{};
        std::from_chars(text, text + size, v);
        return v;
    }
};

const char* sqliteText(sqlite3_value* v)
{
    return reinterpret_cast<const char*>(sqlite3_value_text(v));
}

// Reads every value of the query as a C program would: numbers converted,
// texts used in place.
void cApiLoop(const QSqlDatabase& db, qlonglong* sink)
{
    cApiRows(
        db,
        [sink](sqlite3_value* const* v) {
            if (sqlite3_value_type(v[0]) != SQLITE_NULL)
                *sink += sqlite3_value_int64(v[0]);
            if (sqlite3_value_type(v[1]) != SQLITE_NULL)
                *sink += sqlite3_value_bytes(v[1]) + (sqliteText(v[1]) != nullptr);
            if (sqlite3_value_type(v[2]) != SQLITE_NULL)
                *sink += static_cast<qlonglong>(sqlite3_value_double(v[2]));
            if (sqlite3_value_type(v[3]) != SQLITE_NULL)
                *sink += sqlite3_value_bytes(v[3]) + (sqliteText(v[3]) != nullptr);
        },
        [sink](const PGresult* r, int i) {
            const PgValue cod(r, i, 0), nome(r, i, 1), valor(r, i, 2), dia(r, i, 3);
            *sink += cod.isNull() ? 0 : cod.number<qlonglong>();
            *sink += nome.size + !nome.isNull();
            *sink += valor.isNull() ? 0 : static_cast<qlonglong>(valor.number<double>());
            *sink += dia.size + !dia.isNull();
        });
}

// The QVariant value() gives for a value (none for null, else make()'s),
// asked isNull as the reading measured asks it.
template <typename Make> bool variantIsNull(bool null, const Make& make)
{
    return (null ? QVariant() : make()).isNull();
}

// The least any reading by QVariant can cost: the C loop making of each
// value the QVariant a dataset's value() gives (number, QString, decimal,
// QDate) from the value read as the dataset's reader reads it.
void cApiVariantLoop(const QSqlDatabase& db, qlonglong* sink)
{
    cApiRows(
        db,
        [sink](sqlite3_value* const* v) {
            *sink += variantIsNull(sqlite3_value_type(v[0]) == SQLITE_NULL, [&] {
                return QVariant(static_cast<qlonglong>(sqlite3_value_int64(v[0])));
            });
            *sink += variantIsNull(sqlite3_value_type(v[1]) == SQLITE_NULL, [&] {
                return QVariant(QString::fromUtf8(sqliteText(v[1]), sqlite3_value_bytes(v[1])));
            });
            // NUMERIC(12,2) keeps a whole amount as an integer, others as REAL.
            const int valor = sqlite3_value_type(v[2]);
            *sink += variantIsNull(valor == SQLITE_NULL, [&] {
                return QVariant::fromValue(
                    valor == SQLITE_INTEGER
                        ? db::Decimal::fromInteger(sqlite3_value_int64(v[2])).rounded(2)
                        : db::Decimal(
                              db::Decimal::unitsOfDouble(sqlite3_value_double(v[2]), 2).value_or(0),
                              2));
            });
            *sink += variantIsNull(sqlite3_value_type(v[3]) == SQLITE_NULL, [&] {
                return QVariant(
                    db::Dialect::decodeDate(sqliteText(v[3]), sqlite3_value_bytes(v[3])));
            });
        },
        [sink](const PGresult* r, int i) {
            const PgValue cod(r, i, 0), nome(r, i, 1), valor(r, i, 2), dia(r, i, 3);
            *sink += variantIsNull(cod.isNull(), [&] { return QVariant(cod.number<qlonglong>()); });
            *sink += variantIsNull(
                nome.isNull(), [&] { return QVariant(QString::fromUtf8(nome.text, nome.size)); });
            *sink += variantIsNull(valor.isNull(), [&] {
                return QVariant::fromValue(
                    db::Decimal::parse(valor.text, static_cast<std::size_t>(valor.size))
                        .value_or(db::Decimal()));
            });
            *sink += variantIsNull(dia.isNull(), [&] {
                return QVariant(db::Dialect::decodeDate(dia.text, dia.size));
            });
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
    // Every value in its type, as the C loop reads it, the text through
    // readText: in place, or as the QString windows and reports read.
    const auto typedReadWith = [&](const auto& readText) {
        return readAll([&, readText](const db::Field* fields) {
            sink += fields[0].asInteger();
            const auto nome = readText(fields[1]);
            sink += nome.size() + !nome.isNull();
            sink += fields[2].asDecimal().units64().value_or(0);
            sink += fields[3].asDate().toJulianDay();
        });
    };
    const auto typedRead = typedReadWith([](const db::Field& f) { return f.asUtf8(); });
    const auto textRead = typedReadWith([](const db::Field& f) { return f.asString(); });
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
        medianOfEach(kReadRepeats, {{none, plainRead},
                                    {none, [&] { cApiLoop(db, &sink); }},
                                    {release, variantRead},
                                    {release, typedRead},
                                    {none, [&] { cApiVariantLoop(db, &sink); }},
                                    {release, textRead}});
    kept.reset();
    const double plain = reads[0];
    const double cApi = reads[1];
    const double viaDataSet = reads[2];
    const double typed = reads[3];
    const double cApiVariants = reads[4];
    const double text = reads[5];
    std::printf("read %s: C API %.1f ms, QSqlQuery %.1f ms, dataset %.1f ms, dataset typed %.1f "
                "ms, dataset typed with text as QString %.1f ms (%d rows)\n",
                qPrintable(engine), cApi, plain, viaDataSet, typed, text, kRows);
    std::printf(
        "memory %s read: %.0f minor and %.0f major page faults per 100k rows and open, peak %ld "
        "kB\n",
        qPrintable(engine), double(after.minor - before.minor) * 100000.0 / kRows / kReadRepeats,
        double(after.major - before.major) * 100000.0 / kRows / kReadRepeats, after.maxRssKb);
    std::printf("ratio %s read: %.2f\n", qPrintable(engine), viaDataSet / plain);
    std::printf("ratio %s read-capi-variant: %.2f\n", qPrintable(engine), viaDataSet / cApi);
    std::printf("ratio %s read-capi: %.2f\n", qPrintable(engine), typed / cApi);
    std::printf("ratio %s read-capi-text: %.2f\n", qPrintable(engine), text / cApi);
    std::printf("read %s: C API making each value's QVariant %.1f ms\n", qPrintable(engine),
                cApiVariants);
    std::printf("ratio %s read-capi-variant-floor: %.2f\n", qPrintable(engine),
                cApiVariants / cApi);
    std::printf("ratio %s read-variant-floor: %.2f\n", qPrintable(engine),
                viaDataSet / cApiVariants);

    // Inserting.
    const auto empty = [&] { db::exec(db, QStringLiteral("DELETE FROM B_NOVO")); };
    const auto cachedInsert = [&] {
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
    };
    const std::vector<double> inserts = medianOfEach(
        kInsertRepeats,
        {{empty, [&] { insertLoop(db, QStringLiteral("B_NOVO")); }},
         {empty, cachedInsert, [&] {
              if (db::selectValue(db, QStringLiteral("SELECT COUNT(*) FROM B_NOVO")).toInt() !=
                  kRows)
                  throw std::runtime_error("cached insert wrote a wrong number of rows");
          }}});
    const double loop = inserts[0];
    const double cached = inserts[1];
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
    // The control: the same save by key in a third slot of the same turns.
    // What it differs from the first by is what the slots alone make of
    // one save; the check's cost is read against both.
    const std::vector<double> modifies =
        medianOfEach(kModifyRepeats, {modify(byKey), modify(checked), modify(byKey)});
    kept.reset();
    std::printf("modify %s: by key %.1f ms, checked %.1f ms, by key again %.1f ms (%d rows)\n",
                qPrintable(engine), modifies[0], modifies[1], modifies[2], kModified);
    std::printf("ratio %s modify-check: %.2f\n", qPrintable(engine), modifies[1] / modifies[0]);
    std::printf("ratio %s modify-control: %.2f\n", qPrintable(engine), modifies[2] / modifies[0]);
    std::printf("ratio %s modify-check-controlled: %.2f\n", qPrintable(engine),
                modifies[1] / ((modifies[0] + modifies[2]) / 2));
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
    util::holdWallTimes();
    return bench::runOnEngines("bench_dataset", runEngine);
}
