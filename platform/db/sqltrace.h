#pragma once

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QString>
#include <QVariantMap>

// Every statement the layer runs, with the kinds of its bound values and the
// time it took, as debug messages of this category; off unless turned on
// (QT_LOGGING_RULES="trelmo.db.sql.debug=true"). Values are never printed:
// they may hold passwords.
Q_DECLARE_LOGGING_CATEGORY(lcSql)

namespace db::detail {

// The kinds of the values, "Nome:text, Cod:int", in the map's order.
QString parameterKinds(const QVariantMap& params);

// Times one statement from construction to destruction and then prints it,
// when the category is on; costs one test when it is off.
class StatementTrace
{
public:
    StatementTrace(const QString& sql, const QVariantMap& params)
    {
        if (lcSql().isDebugEnabled()) {
            m_on = true;
            m_sql = sql;
            m_kinds = parameterKinds(params);
            m_timer.start();
        }
    }
    ~StatementTrace()
    {
        if (m_on)
            print();
    }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

private:
    void print() const;
    bool m_on = false;
    QString m_sql;
    QString m_kinds;
    QElapsedTimer m_timer;
};

} // namespace db::detail
