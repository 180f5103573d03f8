#pragma once

#include "platform/db/dataset.h"
#include "platform/db/driverhandle.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

namespace db {

namespace detail {
class RowReader;
}

// How a query's rows are read.
enum class FetchMode {
    All, // every row at open
    Lazy // in packets as the program moves or a grid scrolls: SQLite steps
         // the statement; PostgreSQL reads a server-side cursor (all rows at
         // open when a transaction is running, where a cursor would not
         // outlive a rollback)
};

// A dataset over SQL text with named parameters (":Codigo"). Parameter names
// are ASCII and matched without regard to case; values are bound, with their
// type (QDate, qlonglong, QString, ...).
class QueryDataSet : public DataSet
{
public:
    explicit QueryDataSet(QSqlDatabase database = {}, const QString& sql = {});
    ~QueryDataSet() override;

    // Closes the dataset; parameters of the same name keep their values.
    void setSql(const QString& sql);
    QString sql() const { return m_sql; }

    QStringList paramNames() const { return m_paramNames; }
    // Throws DbError for a name the statement does not have. Every
    // parameter needs a value (null included) before open.
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    void clearParams();

    void setFetchMode(FetchMode mode) { m_fetchMode = mode; }
    FetchMode fetchMode() const { return m_fetchMode; }
    void setPacketRows(int rows) { m_packetRows = rows > 0 ? rows : 1; }
    int packetRows() const { return m_packetRows; }

    // Stops this dataset's query while it runs (from another thread); the
    // open or fetch then throws DbError of kind Canceled.
    QueryCanceller cancelHandle() const;

protected:
    void doOpen() override;
    void doClose() override;
    int doFetch(int max) override;
    bool doHasMore() const override;
    bool doReadRow(const QStringList& keyFields, const QVariantList& keys, detail::Cells* cells,
                   std::unique_ptr<detail::StoredForms>* forms) override;
    void masterChanged() override;
    void masterLinkValueChanged(const QString& param, const QVariant& value) override;

private:
    QString paramKey(const QString& name) const; // the statement's spelling, or empty
    QVariantMap boundParams() const;

    QString m_sql;
    QStringList m_paramNames;
    QVariantMap m_params;
    FetchMode m_fetchMode = FetchMode::All;
    int m_packetRows = 500;
    std::unique_ptr<detail::RowReader> m_reader;
    bool m_reopening = false;
};

} // namespace db
