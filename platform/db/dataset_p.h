#pragma once

// Internal helpers of the dataset's source files.

namespace db::detail {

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
