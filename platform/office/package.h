#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace office {

enum class PackageKind { Unknown, OpenDocumentText, OfficeOpenXml };

// A zip package of a text document, read whole into memory.
class Package
{
public:
    struct Entry
    {
        QString name;
        QByteArray data;
    };

    // Bounds on what a package may inflate to, far above any real document:
    // a part of more than kMaxPartSize, or one over kLargePart that inflates
    // more than kMaxRatio times its compressed size, is refused; so is a
    // package whose parts together break the same bounds (kMaxTotalSize, and
    // kMaxRatio times the package's own size once over kLargePart).
    static constexpr qint64 kMaxPartSize = 64LL << 20;
    static constexpr qint64 kMaxTotalSize = 256LL << 20;
    static constexpr qint64 kLargePart = 1LL << 20;
    static constexpr qint64 kMaxRatio = 200;

    // Nothing when the bytes are not a zip archive. Throws
    // util::ValidationError when a part breaks the bounds above, whether by
    // its declared size or by the bytes it actually inflates to (reading
    // stops there, so memory stays within the bounds), or when a part cannot
    // be read whole as declared.
    static std::optional<Package> read(const QByteArray& bytes);
    // The "mimetype" entry goes first and uncompressed, as OpenDocument asks.
    QByteArray write() const;

    PackageKind kind() const;
    // nullptr when the package has no such entry.
    QByteArray* entry(const QString& name);
    const QByteArray* entry(const QString& name) const;
    void add(const QString& name, const QByteArray& data) { m_entries.append({name, data}); }
    const QList<Entry>& entries() const { return m_entries; }
    QList<Entry>& entries() { return m_entries; }

private:
    QList<Entry> m_entries;
};

// What kind of text document the bytes hold (Unknown for anything else).
// Like Package::read, these throw util::ValidationError for a package beyond
// its bounds.
PackageKind packageKind(const QByteArray& bytes);
// The file extension of an office package ("odt", "ods", "docx", "xlsx", ...),
// empty for anything else.
QString packageExtension(const QByteArray& bytes);
QString packageExtension(const Package& package);

} // namespace office
