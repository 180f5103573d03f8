#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace db {
class QueryDataSet;
}

namespace frame {

// The program's main data module: the shared statement runner of the main
// connection, whose one query QueryUtil holds the result of the last call.
class TDados : public QObject
{
    Q_OBJECT

public:
    explicit TDados(QObject* parent = nullptr);
    ~TDados() override;

    // Valid only until the next ExecutaSql.
    db::QueryDataSet* QueryUtil() const { return m_queryUtil.get(); }

    // Runs the statement on QueryUtil: as a command when execute is true,
    // else opens it as a query. Errors propagate (db::DbError).
    void ExecutaSql(const QString& sql, bool execute);

private:
    std::unique_ptr<db::QueryDataSet> m_queryUtil;
};

// The program's one instance, created at start-up.
TDados* Dados();
void setDados(TDados* dados);

} // namespace frame
