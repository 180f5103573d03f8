#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace db {

struct RecordedStatement
{
    QString sql;
    QVariantMap params;
};

// While alive, notes every statement this thread's reads run (the dataset
// readers and db::select, db::exec and their kin), with its values, so a
// measurement can run a window's very statements again by a bare query.
// Nests: the innermost recorder alone receives.
class StatementRecorder
{
public:
    StatementRecorder();
    ~StatementRecorder();
    StatementRecorder(const StatementRecorder&) = delete;
    StatementRecorder& operator=(const StatementRecorder&) = delete;

    const QList<RecordedStatement>& statements() const { return m_statements; }
    void clear() { m_statements.clear(); }

    // Called by the layer before a statement runs; nothing when no recorder
    // is alive.
    static void note(const QString& sql, const QVariantMap& params);

    // Called when a transaction of this thread has committed: a measurement
    // ends a save there, before the window shows its new state.
    void onCommit(std::function<void()> notice) { m_onCommit = std::move(notice); }
    static void committed();

private:
    QList<RecordedStatement> m_statements;
    std::function<void()> m_onCommit;
    StatementRecorder* m_previous;
};

} // namespace db
