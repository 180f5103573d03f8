#include "platform/office/package.h"

#include <QBuffer>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace office {

namespace {
const QString kMimetype = QStringLiteral("mimetype");
}

std::optional<Package> Package::read(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return std::nullopt;
    Package package;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        Entry e{file.getActualFileName(), file.readAll()};
        file.close();
        if (file.getZipError() != 0)
            return std::nullopt;
        package.m_entries.append(std::move(e));
    }
    zip.close();
    if (zip.getZipError() != 0)
        return std::nullopt;
    return package;
}

QByteArray Package::write() const
{
    QByteArray out;
    QBuffer buffer(&out);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        return {};
    auto put = [&zip](const Entry& e, bool stored) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(e.name), nullptr, 0, stored ? 0 : 8,
                       stored ? 0 : 6))
            return false;
        const bool ok = file.write(e.data) == e.data.size();
        file.close();
        return ok && file.getZipError() == 0;
    };
    for (const Entry& e : m_entries)
        if (e.name == kMimetype && !put(e, true))
            return {};
    for (const Entry& e : m_entries)
        if (e.name != kMimetype && !put(e, false))
            return {};
    zip.close();
    if (zip.getZipError() != 0)
        return {};
    return out;
}

QByteArray* Package::entry(const QString& name)
{
    for (Entry& e : m_entries)
        if (e.name == name)
            return &e.data;
    return nullptr;
}

const QByteArray* Package::entry(const QString& name) const
{
    return const_cast<Package*>(this)->entry(name);
}

PackageKind Package::kind() const
{
    const QByteArray* mime = entry(kMimetype);
    if (mime && mime->trimmed() == "application/vnd.oasis.opendocument.text" &&
        entry(QStringLiteral("content.xml")))
        return PackageKind::OpenDocumentText;
    if (entry(QStringLiteral("word/document.xml")) && entry(QStringLiteral("[Content_Types].xml")))
        return PackageKind::OfficeOpenXml;
    return PackageKind::Unknown;
}

PackageKind packageKind(const QByteArray& bytes)
{
    const auto package = Package::read(bytes);
    return package ? package->kind() : PackageKind::Unknown;
}

QString packageExtension(const QByteArray& bytes)
{
    const auto package = Package::read(bytes);
    if (!package)
        return {};
    if (const QByteArray* mime = package->entry(kMimetype)) {
        static const QList<std::pair<QByteArray, QString>> odf = {
            {"application/vnd.oasis.opendocument.text", QStringLiteral("odt")},
            {"application/vnd.oasis.opendocument.spreadsheet", QStringLiteral("ods")},
            {"application/vnd.oasis.opendocument.presentation", QStringLiteral("odp")},
            {"application/vnd.oasis.opendocument.graphics", QStringLiteral("odg")}};
        for (const auto& [type, extension] : odf)
            if (mime->trimmed() == type)
                return extension;
        return {};
    }
    if (!package->entry(QStringLiteral("[Content_Types].xml")))
        return {};
    if (package->entry(QStringLiteral("word/document.xml")))
        return QStringLiteral("docx");
    if (package->entry(QStringLiteral("xl/workbook.xml")))
        return QStringLiteral("xlsx");
    if (package->entry(QStringLiteral("ppt/presentation.xml")))
        return QStringLiteral("pptx");
    return {};
}

} // namespace office
