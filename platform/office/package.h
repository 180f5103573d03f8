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

    // Nothing when the bytes are not a zip archive.
    static std::optional<Package> read(const QByteArray& bytes);
    // The "mimetype" entry goes first and uncompressed, as OpenDocument asks.
    QByteArray write() const;

    PackageKind kind() const;
    // nullptr when the package has no such entry.
    QByteArray* entry(const QString& name);
    const QByteArray* entry(const QString& name) const;
    void add(const QString& name, const QByteArray& data) { m_entries.append({name, data}); }
    const QList<Entry>& entries() const { return m_entries; }

private:
    QList<Entry> m_entries;
};

// What kind of text document the bytes hold (Unknown for anything else).
PackageKind packageKind(const QByteArray& bytes);
// The file extension of an office package ("odt", "ods", "docx", "xlsx", ...),
// empty for anything else.
QString packageExtension(const QByteArray& bytes);

} // namespace office
