#pragma once

#include "platform/db/decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QUtf8StringView>
#include <QVariant>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

// Storage of a dataset's rows: rows read from the engine live in chunks of
// an arena (one allocation for many rows) and their values are compact typed
// cells; text stays UTF-8 until a field is read.

namespace db::detail {

// Memory handed out in order from large chunks and given back all at once.
// Rows count: the arena goes when its owner has let go and its last row is
// freed (rows and datasets live on one thread).
class Arena
{
public:
    Arena() = default;
    ~Arena();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    void* allocate(std::size_t bytes, std::size_t align = alignof(std::max_align_t))
    {
        auto at = (reinterpret_cast<std::uintptr_t>(m_next) + align - 1) & ~(align - 1);
        if (at + bytes > reinterpret_cast<std::uintptr_t>(m_end))
            return grow(bytes, align);
        m_next = reinterpret_cast<char*>(at + bytes);
        return reinterpret_cast<void*>(at);
    }
    // A copy of the bytes (never null, also for none). Inline: every text
    // read from the engine is kept here.
    const char* keep(const char* bytes, int size)
    {
        char* to = static_cast<char*>(allocate(static_cast<std::size_t>(size) + 1, 1));
        if (size > 0)
            std::memcpy(to, bytes, static_cast<std::size_t>(size));
        to[size] = '\0';
        return to;
    }

    void* allocateRow(std::size_t bytes, std::size_t align)
    {
        ++m_rows;
        return allocate(bytes, align);
    }
    void rowFreed()
    {
        if (--m_rows == 0 && m_released)
            delete this;
    }
    // For an arena made with new: the owner lets go.
    void release()
    {
        m_released = true;
        if (m_rows == 0)
            delete this;
    }

private:
    void* grow(std::size_t bytes, std::size_t align);

    static constexpr std::size_t kMaxChunk = 512 * 1024;
    std::vector<std::pair<char*, std::size_t>> m_chunks;
    char* m_next = nullptr;
    char* m_end = nullptr;
    std::size_t m_chunkSize = 8 * 1024;
    std::size_t m_rows = 0;
    bool m_released = false;
};

// The owner's hold on an arena made with new.
class ArenaOwner
{
public:
    ArenaOwner() = default;
    ~ArenaOwner() { reset(); }
    ArenaOwner(const ArenaOwner&) = delete;
    ArenaOwner& operator=(const ArenaOwner&) = delete;

    Arena* get()
    {
        if (!m_arena)
            m_arena = new Arena;
        return m_arena;
    }
    void reset()
    {
        if (m_arena)
            std::exchange(m_arena, nullptr)->release();
    }

private:
    Arena* m_arena = nullptr;
};

// One value: numbers, Booleans, dates, times and small decimals inline, text
// as UTF-8 kept in an arena, anything else in a QVariant of its own. A cell
// gives back exactly the QVariant it was given (type included).
class Cell
{
public:
    enum class Kind : quint8 {
        Null,
        Integer,
        Float,
        Boolean,
        Date,
        Time,
        DateTime,
        Decimal,
        Text,
        Boxed
    };

    Cell() = default;
    Cell(const Cell&) = delete; // a boxed value has one owner
    Cell& operator=(const Cell&) = delete;

    Kind kind() const { return m_kind; }

    void setInteger(qint64 v) { set(Kind::Integer).m_int = v; }
    void setFloat(double v) { set(Kind::Float).m_float = v; }
    void setBoolean(bool v) { set(Kind::Boolean).m_int = v ? 1 : 0; }
    void setDate(qint64 julianDay) { set(Kind::Date).m_int = julianDay; }
    void setTime(int msecs) { set(Kind::Time).m_int = msecs; }
    // A local date and time; the QDateTime is made when read.
    void setDateTime(qint64 julianDay, int msecs)
    {
        set(Kind::DateTime).m_int = julianDay;
        m_extra = static_cast<quint32>(msecs);
    }
    void setDecimal(const Decimal& v);
    // A decimal of units × 10^-scale (units as Decimal::units64 gives them).
    void setDecimal(qint64 units, int scale)
    {
        set(Kind::Decimal).m_int = units;
        m_extra = static_cast<quint32>(scale);
    }
    // UTF-8 bytes that live as long as the cell's row (an arena's).
    void setText(const char* utf8, int size)
    {
        set(Kind::Text).m_text = utf8;
        m_extra = static_cast<quint32>(size);
    }
    // A copy of the bytes, owned by the cell: a text keeps what the engine
    // stored (also bytes that are not UTF-8) when its row is copied.
    void setOwnedText(const char* bytes, int size);
    void setVariant(const QVariant& v);

    // Inline: grids read every shown value through it.
    QVariant toVariant() const
    {
        switch (m_kind) {
        case Kind::Null:
            return {};
        case Kind::Integer:
            return QVariant(static_cast<qlonglong>(m_int));
        case Kind::Float:
            return QVariant(m_float);
        case Kind::Date:
            return QVariant(date());
        default:
            return otherVariant();
        }
    }
    // The value of a cell of that kind, without a QVariant.
    qint64 integer() const { return m_int; }
    double floating() const { return m_float; }
    bool boolean() const { return m_int != 0; }
    QDate date() const { return QDate::fromJulianDay(m_int); }
    QTime time() const { return QTime::fromMSecsSinceStartOfDay(static_cast<int>(m_int)); }
    QDateTime dateTime() const
    {
        return QDateTime(QDate::fromJulianDay(m_int),
                         QTime::fromMSecsSinceStartOfDay(static_cast<int>(m_extra)));
    }
    Decimal decimal() const { return Decimal(m_int, static_cast<int>(m_extra)); }
    // The bytes where they are kept (never a null view).
    QUtf8StringView text() const
    {
        return QUtf8StringView(m_text, static_cast<qsizetype>(m_extra));
    }
    // The value of a boxed cell, where it is kept.
    const QVariant& boxed() const { return *m_box; }
    bool isNull() const
    {
        return m_kind == Kind::Null || (m_kind == Kind::Boxed && m_box->isNull());
    }
    // Frees a boxed value or owned text; the cell is null afterwards.
    void reset()
    {
        if (m_kind == Kind::Boxed)
            delete m_box;
        else if (m_ownsText)
            delete[] m_text;
        m_ownsText = false;
        m_kind = Kind::Null;
    }

private:
    // toVariant() of the other kinds.
    QVariant otherVariant() const;
    Cell& set(Kind kind)
    {
        reset();
        m_kind = kind;
        return *this;
    }

    union {
        qint64 m_int = 0;
        double m_float;
        const char* m_text;
        QVariant* m_box;
    };
    quint32 m_extra = 0; // text length, time of a date and time, decimal scale
    Kind m_kind = Kind::Null;
    bool m_ownsText = false; // a text's bytes were allocated for the cell
};
static_assert(sizeof(Cell) == 16);

// The values of one row, one cell per field. Cells of a row read from the
// engine sit in an arena; a copy, or a resized set, owns its cells. A copy
// never points into an arena: its texts are copies of their bytes.
class Cells
{
public:
    Cells() = default;
    // Null cells in storage the caller keeps alive (an arena's).
    Cells(Cell* storage, int size) : m_data(storage), m_size(size)
    {
        std::uninitialized_default_construct_n(storage, size);
    }
    ~Cells();
    Cells(const Cells& other);
    Cells& operator=(const Cells& other);
    Cells(Cells&& other) noexcept;
    Cells& operator=(Cells&& other) noexcept;

    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    QVariant at(int i) const { return m_data[i].toVariant(); }
    const Cell& cell(int i) const { return m_data[i]; }
    void set(int i, const QVariant& v) { m_data[i].setVariant(v); }
    // Bytes stored as a text, copied into the cell i.
    void setBytes(int i, QByteArrayView bytes)
    {
        m_data[i].setOwnedText(bytes.data(), static_cast<int>(bytes.size()));
    }
    Cell* data() { return m_data; }
    const Cell* data() const { return m_data; }
    // Drops every value and gives n null cells of its own.
    void resize(int n);
    void clear() { resize(0); }

    bool operator==(const Cells& other) const;
    bool operator!=(const Cells& other) const { return !(*this == other); }

private:
    void release();

    Cell* m_data = nullptr;
    int m_size = 0;
    bool m_owned = false;
};

// A value as the engine stored it, kept where the cell read from it cannot
// hold it exactly (a number past its column's scale, a fraction in an
// integer column, a NaN, an instant the reader does not decode): a save that
// writes the column requires it still stored so.
struct StoredForm
{
    int column = 0;
    int storage = 0;  // SQLite's storage class; 0 on PostgreSQL: its text form
    QByteArray bytes; // the text or blob, or the number's own bytes
};
using StoredForms = std::vector<StoredForm>;

// The cells of a row being read and the arena its text goes to; where the
// row keeps the forms its cells cannot hold (none: not kept).
struct RowCells
{
    Cell* cells;
    Arena* arena;
    std::unique_ptr<StoredForms>* forms = nullptr;
};

// A text's bytes as stored, handed on as a value where they are not UTF-8
// (a text migrated from a Latin-1 system, say): bound as the same bytes,
// never decoded, so that a save compares and writes what was read.
struct StoredText
{
    QByteArray bytes;
};

// The value of a cell to hand on (a bound parameter): a text that is not
// UTF-8 as its stored bytes, anything else as toVariant().
QVariant boundValue(const Cell& cell);

// Keeps a column's stored form with its row, making the row's list at the first.
inline void keepForm(std::unique_ptr<StoredForms>& forms, StoredForm form)
{
    if (!forms)
        forms = std::make_unique<StoredForms>();
    forms->push_back(std::move(form));
}

// The form kept for a column, if any.
inline const StoredForm* storedFormOf(const StoredForms* forms, int column)
{
    if (forms)
        for (const StoredForm& f : *forms)
            if (f.column == column)
                return &f;
    return nullptr;
}

} // namespace db::detail

Q_DECLARE_METATYPE(db::detail::StoredText)
