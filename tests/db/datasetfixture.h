/*
 * Builds a small, known database for dataset tests and shortens the SQL calls they make against
 * it. SetUp creates and fills the tables through the same exec helper that test bodies use, so
 * both go through db, the base fixture's connection. A test can then change rows with exec or
 * through the dataset from itemDataSet, and check the outcome with value, count or names.
 */
#pragma once

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "tests/support/testdatabase.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace datasettest {

// Small tables of the dataset tests, made in the test's own database copy:
// T_ITEM (five rows), T_MESTRE and T_DETALHE (empty), T_LOG (empty).
class DataSetTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the exec calls below go through its connection.
        DatabaseTest::SetUp();
        // Nome is unique but may be null, so a repeated name is refused while several unnamed rows
        // can coexist.
        exec("CREATE TABLE T_ITEM (Cod INTEGER NOT NULL PRIMARY KEY, Nome VARCHAR(40) UNIQUE, "
             "Valor NUMERIC(14,2), Dia DATE, Momento TIMESTAMP(3))");
        exec("CREATE TABLE T_MESTRE (Cod INTEGER NOT NULL PRIMARY KEY, Nome VARCHAR(40) NOT NULL)");
        // The master row must exist before its details. The two-column key lets Seq start again
        // under each master.
        exec("CREATE TABLE T_DETALHE (CodMestre INTEGER NOT NULL REFERENCES T_MESTRE (Cod), "
             "Seq INTEGER NOT NULL, Texto VARCHAR(40) NOT NULL, PRIMARY KEY (CodMestre, Seq))");
        exec("CREATE TABLE T_LOG (Cod INTEGER NOT NULL PRIMARY KEY, Texto VARCHAR(80) NOT NULL)");
        // Amounts are kept as text so that none passes through a double. The names mix upper case,
        // lower case and an accented initial.
        const struct
        {
            int cod;
            const char* nome;
            const char* valor;
        } rows[] = {{1, "Ana", "10.50"},
                    {2, "bruno", nullptr},
                    {3, "Carla", "0.10"},
                    {4, "Álvaro", "12345678901.23"},
                    {5, "Bernardo", "-7.05"}};
        // Dates follow from the code: row 3 gets 2024-01-03 and 08:03:00.125. A null valor is
        // bound as an empty QVariant, which stores NULL.
        for (const auto& r : rows)
            exec("INSERT INTO T_ITEM (Cod, Nome, Valor, Dia, Momento) VALUES (:C, :N, :V, :D, :M)",
                 {{"C", r.cod},
                  {"N", QString::fromUtf8(r.nome)},
                  {"V", r.valor ? QVariant(QString::fromLatin1(r.valor)) : QVariant()},
                  {"D", QDate(2024, 1, r.cod)},
                  {"M", QDateTime(QDate(2024, 1, r.cod), QTime(8, r.cod, 0, 125))}});
    }

    void exec(const char* sql, const db::Params& params = {})
    {
        db::exec(db, QString::fromUtf8(sql), params);
    }
    void exec(const QSqlDatabase& conn, const char* sql, const db::Params& params = {})
    {
        db::exec(conn, QString::fromUtf8(sql), params);
    }
    QVariant value(const char* sql, const db::Params& params = {})
    {
        return db::selectValue(db, QString::fromUtf8(sql), params);
    }
    // A null or non-numeric result also reads as 0, because toInt falls back to it.
    int count(const char* sql, const db::Params& params = {}) { return value(sql, params).toInt(); }

    // The names of a query's rows in order, joined by commas.
    static QString names(db::DataSet& ds, const char* field = "Nome")
    {
        // Rewinds first, so the starting position does not matter, and leaves the dataset at its
        // end.
        QStringList out;
        ds.first();
        while (!ds.eof()) {
            out.append(ds.field(QString::fromLatin1(field)).asString());
            ds.next();
        }
        return out.join(QLatin1Char(','));
    }

    // A cached-update dataset over T_ITEM with an update object that finds the
    // row by its old key.
    std::unique_ptr<db::QueryDataSet> itemDataSet(const char* where = "")
    {
        // The where text must bring its own WHERE keyword, since it is placed as it stands between
        // the table and ORDER BY. Left empty, it selects every row.
        auto ds = std::make_unique<db::QueryDataSet>(
            db, QStringLiteral("SELECT Cod, Nome, Valor, Dia, Momento FROM T_ITEM %1 ORDER BY Cod")
                    .arg(QString::fromUtf8(where)));
        ds->setCachedUpdates(true);
        // Changing Cod from 3 to 9 still updates row 3: :Cod carries 9 and :OLD_Cod carries 3.
        ds->setUpdateObject(db::UpdateSql(
            QStringLiteral(
                "UPDATE T_ITEM SET Cod = :Cod, Nome = :Nome, Valor = :Valor, Dia = :Dia, "
                "Momento = :Momento WHERE Cod = :OLD_Cod"),
            QStringLiteral("INSERT INTO T_ITEM (Cod, Nome, Valor, Dia, Momento) "
                           "VALUES (:Cod, :Nome, :Valor, :Dia, :Momento)"),
            QStringLiteral("DELETE FROM T_ITEM WHERE Cod = :OLD_Cod")));
        return ds;
    }
};

} // namespace datasettest

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
