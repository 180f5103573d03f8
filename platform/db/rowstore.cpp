/*
 * Holds the rows of a dataset in compact form: an Arena hands out memory from growing chunks, a
 * Cell stores one value and Cells is the array for one row. Numbers, dates and times sit inside
 * the cell, text is a pointer to bytes in an arena or in the cell's own copy, and what fits
 * neither is boxed as a QVariant. Copying Cells therefore duplicates texts and boxes, while moving
 * hands over the array. Chunks of a destroyed arena may pass through a per-thread list to the next
 * one.
 */
#include "platform/db/rowstore.h"

#include "platform/db/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace db::detail {

namespace {

// Chunks of arenas that went, kept for the next open on this thread: fresh
// memory costs a page fault per page on first touch.
// Set when the list is gone: arenas freed later in the thread's exit free
// their chunks.
thread_local bool spareGone = false;
struct SpareChunks
{
    static constexpr std::size_t kKeepBytes = 64 * 1024 * 1024;
    std::vector<std::pair<char*, std::size_t>> chunks;
    std::size_t bytes = 0;
    ~SpareChunks()
    {
        for (const auto& c : chunks)
            std::free(c.first);
        // The flag is a plain bool with no destructor, so it can still be read after this list is
        // destroyed.
        spareGone = true;
    }
};
thread_local SpareChunks spare;

} // namespace

Arena::~Arena()
{
    for (const auto& c : m_chunks) {
        // The list takes chunks of exactly kMaxChunk, so grow can use whichever is last without
        // checking its size.
        if (!spareGone && c.second == kMaxChunk &&
            spare.bytes + c.second <= SpareChunks::kKeepBytes) {
            spare.chunks.push_back(c);
            spare.bytes += c.second;
        } else {
            std::free(c.first);
        }
    }
}

// Starts a new chunk and takes the requested bytes from it; what was left of the previous chunk
// stays unused until the arena goes.
void* Arena::grow(std::size_t bytes, std::size_t align)
{
    // Chunks grow with the rows read; full-size ones are kept for reuse.
    m_chunkSize = std::min(m_chunkSize * 2, kMaxChunk);
    // The added align leaves room for padding, so the allocate call at the end fits in this chunk.
    // If the doubled size is 65536, a request for 100000 bytes aligned to 8 gets a chunk of
    // 100008.
    std::size_t size = std::max(m_chunkSize, bytes + align);
    char* chunk = nullptr;
    if (!spareGone && size == kMaxChunk && !spare.chunks.empty()) {
        chunk = spare.chunks.back().first;
        spare.chunks.pop_back();
        spare.bytes -= kMaxChunk;
    } else {
        chunk = static_cast<char*>(std::malloc(size));
        if (!chunk)
            throw std::bad_alloc();
    }
    m_chunks.emplace_back(chunk, size);
    m_next = chunk;
    m_end = chunk + size;
    return allocate(bytes, align);
}

// --- Cell

void Cell::setDecimal(const Decimal& v)
{
    // Units that fit 64 bits are stored in the cell with their scale; larger ones need the boxed
    // form, which costs an allocation.
    if (const std::optional<qint64> units = v.units64()) {
        setDecimal(*units, v.scale());
        return;
    }
    set(Kind::Boxed).m_box = new QVariant(QVariant::fromValue(v));
}

// Copies the bytes before touching the cell, so they may come from the text it holds now. An empty
// text still gets one byte for its terminator, and m_ownsText tells this copy from text lying in
// an arena.
void Cell::setOwnedText(const char* bytes, int size)
{
    char* copy = new char[static_cast<std::size_t>(size) + 1];
    if (size > 0)
        std::memcpy(copy, bytes, static_cast<std::size_t>(size));
    copy[size] = '\0';
    setText(copy, size);
    m_ownsText = true;
}

// Picks the compact kind when it can hold the value in full and boxes the rest, strings included.
// An invalid variant becomes Null, but a null that has a type is boxed so that the type survives.
void Cell::setVariant(const QVariant& v)
{
    if (!v.isValid()) {
        reset();
        return;
    }
    if (!v.isNull()) {
        switch (v.typeId()) {
        case QMetaType::LongLong:
            setInteger(v.toLongLong());
            return;
        case QMetaType::Double:
            setFloat(v.toDouble());
            return;
        case QMetaType::Bool:
            setBoolean(v.toBool());
            return;
        case QMetaType::QDate:
            if (const QDate d = v.toDate(); d.isValid()) {
                setDate(d.toJulianDay());
                return;
            }
            break;
        case QMetaType::QTime:
            if (const QTime t = v.toTime(); t.isValid()) {
                setTime(t.msecsSinceStartOfDay());
                return;
            }
            break;
        case QMetaType::QDateTime:
            // The cell keeps just a day and the milliseconds within it, so a UTC or offset time
            // would lose its time spec; such values are boxed.
            if (const QDateTime dt = v.toDateTime();
                dt.isValid() && dt.timeSpec() == Qt::LocalTime) {
                setDateTime(dt.date().toJulianDay(), dt.time().msecsSinceStartOfDay());
                return;
            }
            break;
        default:
            if (v.typeId() == qMetaTypeId<Decimal>()) {
                setDecimal(v.value<Decimal>());
                return;
            }
            break;
        }
    }
    QVariant* box = new QVariant(v);
    set(Kind::Boxed).m_box = box;
}

QVariant Cell::otherVariant() const
{
    switch (m_kind) {
    // toVariant must handle these four kinds by itself: if it sent one of them here, the two would
    // call each other without end.
    case Kind::Null:
    case Kind::Integer:
    case Kind::Float:
    case Kind::Date:
        return toVariant();
    case Kind::Boolean:
        return QVariant(boolean());
    case Kind::Time:
        return QVariant(time());
    case Kind::DateTime:
        return QVariant(dateTime());
    case Kind::Decimal:
        return QVariant::fromValue(decimal());
    case Kind::Text: {
        // Moved into the variant: copying would count references twice. A
        // fresh variant holds its string alone, so it is written through
        // constData() without the detach check of data().
        QVariant v{QString()};
        *static_cast<QString*>(const_cast<void*>(v.constData())) =
            QString::fromUtf8(m_text, static_cast<qsizetype>(m_extra));
        return v;
    }
    case Kind::Boxed:
        return *m_box;
    }
    return {};
}

// Decoding invalid UTF-8 into a QString puts replacement characters in place of the bad bytes, and
// the bound value would no longer equal the stored one. Such text therefore travels as raw bytes.
QVariant boundValue(const Cell& cell)
{
    if (cell.kind() == Cell::Kind::Text && !cell.text().isValidUtf8())
        return QVariant::fromValue(StoredText{QByteArray(cell.text().data(), cell.text().size())});
    return cell.toVariant();
}

// --- Cells

Cells::~Cells()
{
    release();
}

// Each cell is reset first, since it may own a text or a box even when the array itself belongs to
// someone else; the array is deleted only if owned.
void Cells::release()
{
    for (int i = 0; i < m_size; ++i)
        m_data[i].reset();
    if (m_owned)
        delete[] m_data;
    m_data = nullptr;
    m_size = 0;
    m_owned = false;
}

// Old values are not carried over: the row is emptied first, and a count of zero or less leaves it
// empty.
void Cells::resize(int n)
{
    release();
    if (n <= 0)
        return;
    m_data = new Cell[static_cast<std::size_t>(n)];
    m_size = n;
    m_owned = true;
}

Cells::Cells(const Cells& other)
{
    *this = other;
}

Cells& Cells::operator=(const Cells& other)
{
    if (this == &other)
        return *this;
    // Into storage of its own: the other's texts may sit in an arena that
    // goes before this copy.
    if (!m_owned || m_size != other.m_size)
        resize(other.m_size);
    for (int i = 0; i < m_size; ++i) {
        const Cell& c = other.m_data[i];
        if (c.kind() == Cell::Kind::Text)
            m_data[i].setOwnedText(c.text().data(), static_cast<int>(c.text().size()));
        else if (c.kind() == Cell::Kind::Boxed)
            m_data[i].setVariant(c.toVariant());
        else {
            // The reset frees what the target cell held, as memcpy would overwrite its pointer. A
            // raw copy is enough for the remaining kinds, which own nothing outside the cell.
            m_data[i].reset();
            std::memcpy(static_cast<void*>(&m_data[i]), &c, sizeof(Cell));
        }
    }
    return *this;
}

// The source is left empty and not owning, so its destructor does not free the array that has
// moved.
Cells::Cells(Cells&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_owned(std::exchange(other.m_owned, false))
{
}

Cells& Cells::operator=(Cells&& other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_owned = std::exchange(other.m_owned, false);
    }
    return *this;
}

bool Cells::operator==(const Cells& other) const
{
    // Checking the sizes first also keeps the index within both rows in the loop below.
    if (m_size != other.m_size)
        return false;
    for (int i = 0; i < m_size; ++i)
        if (at(i) != other.at(i))
            return false;
    return true;
}

} // namespace db::detail
