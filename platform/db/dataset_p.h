#pragma once

// Internal helpers of the dataset's source files.

#include "platform/db/dberror.h"

#include <QString>

namespace db::detail {

// A dataset misuse: an error of kind Other with the given text.
[[noreturn]] inline void fail(const QString& text)
{
    throw DbError(DbError::Kind::Other, QString(), text);
}

// Sets a variable for the life of a scope.
template <typename T> class Restore
{
public:
    Restore(T& ref, T value) : m_ref(ref), m_old(ref) { m_ref = value; }
    ~Restore() { m_ref = m_old; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& m_ref;
    T m_old;
};

} // namespace db::detail
