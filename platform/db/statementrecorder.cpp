/*
 * Keeps a stack of recorders per thread, linked through m_previous, and passes statements and
 * commits to the top one.
 */
#include "platform/db/statementrecorder.h"

namespace db {

namespace {
thread_local StatementRecorder* t_current = nullptr;
}

StatementRecorder::StatementRecorder() : m_previous(t_current)
{
    t_current = this;
}

StatementRecorder::~StatementRecorder()
{
    // Right only when recorders die in reverse order of their creation.
    t_current = m_previous;
}

void StatementRecorder::note(const QString& sql, const QVariantMap& params)
{
    if (t_current)
        t_current->m_statements.append({sql, params});
}

void StatementRecorder::committed()
{
    if (t_current && t_current->m_onCommit)
        t_current->m_onCommit();
}

} // namespace db
