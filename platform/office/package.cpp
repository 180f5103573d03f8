/*
 * Unpacks a zip-based office document into a list of named parts in memory, packs such a list
 * again, and tells document types apart by the parts present. Reading inflates each part in chunks
 * and holds it to limits on size and expansion, so a small archive cannot fill the memory. The
 * type queries work on the unpacked list; those that take raw bytes unpack the whole archive
 * first.
 */
#include "platform/office/package.h"

#include "platform/util/validationerror.h"

#include <QBuffer>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace office {

namespace {

const QString kMimetype = QStringLiteral("mimetype");
constexpr qint64 kChunk = 64 * 1024;

util::ValidationError tooLarge(const QString& why)
{
    return util::ValidationError(
        QStringLiteral("O modelo de documento está corrompido ou é grande demais: ") + why);
}

// Refuses `inflated` bytes of something that takes `compressed` bytes in the
// archive; what names the part or the whole package in the message.
void checkInflated(qint64 inflated, qint64 compressed, qint64 maxSize, const QString& what)
{
    // The shift turns bytes into MB for the message: 52428800 >> 20 is 50.
    if (inflated > maxSize)
        throw tooLarge(
            QStringLiteral("%1 passa de %2 MB ao descompactar.").arg(what).arg(maxSize >> 20));
    // Small parts are exempt, since a short repetitive text may well compress beyond the ratio.
    // Dividing the inflated size, instead of multiplying the compressed one, cannot overflow.
    if (inflated > Package::kLargePart && inflated / Package::kMaxRatio > compressed)
        throw tooLarge(QStringLiteral("%1 se expande mais de %2 vezes ao descompactar.")
                           .arg(what)
                           .arg(Package::kMaxRatio));
}

// The name comes from the archive and may be very long, so the message shows its first 100
// characters.
QString partName(const QString& name)
{
    return QStringLiteral("a parte \"%1\"").arg(name.left(100));
}

util::ValidationError corrupted(const QString& part)
{
    return tooLarge(part + QStringLiteral(" não confere com o que o pacote declara."));
}

} // namespace

// An archive that cannot be opened gives nullopt, while a part that breaks a limit or fails its
// check throws ValidationError; callers have to handle both.
std::optional<Package> Package::read(const QByteArray& bytes)
{
    // QBuffer wants a pointer to a non-const array, which the parameter is not.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return std::nullopt;
    const QString whole = QStringLiteral("o pacote");
    Package package;
    qint64 total = 0;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QString name = file.getActualFileName();
        const QString part = partName(name);
        const qint64 compressed = file.csize();
        // The declared size first, then every byte as it comes: a header
        // that understates the part does not get it past the bounds.
        checkInflated(file.usize(), compressed, kMaxPartSize, part);
        Entry e{name, {}};
        for (;;) {
            const qint64 n = file.read(chunk.data(), kChunk);
            if (n < 0)
                throw corrupted(part);
            if (n == 0)
                break;
            // The limits are checked after each append, so a part exceeds its bound by at most one
            // chunk before it is refused.
            e.data.append(chunk.constData(), n);
            // The sum over all parts is measured against the size of the whole archive, which
            // stops many parts that each stay within their own limit.
            total += n;
            checkInflated(e.data.size(), compressed, kMaxPartSize, part);
            checkInflated(total, bytes.size(), kMaxTotalSize, whole);
        }
        // The part's checksum is compared on closing, so the error code has to be read after this
        // call.
        file.close();
        // Among others, a part whose header understates it ends early and fails its check.
        if (file.getZipError() != 0)
            throw corrupted(part);
        package.m_entries.append(std::move(e));
    }
    zip.close();
    if (zip.getZipError() != 0)
        return std::nullopt;
    return package;
}

// Any failure gives an empty array, never a partly written archive.
QByteArray Package::write() const
{
    QByteArray out;
    QBuffer buffer(&out);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        return {};
    auto put = [&zip](const Entry& e, bool stored) {
        QuaZipFile file(&zip);
        // Method 0 at level 0 stores the bytes as they are; method 8 at level 6 is deflate.
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(e.name), nullptr, 0, stored ? 0 : 8,
                       stored ? 0 : 6))
            return false;
        const bool ok = file.write(e.data) == e.data.size();
        file.close();
        return ok && file.getZipError() == 0;
    };
    // OpenDocument wants the mimetype part first and uncompressed, so that the type can be read at
    // a fixed place in the file. The other parts follow in their list order.
    for (const Entry& e : m_entries)
        if (e.name == kMimetype && !put(e, true))
            return {};
    for (const Entry& e : m_entries)
        if (e.name != kMimetype && !put(e, false))
            return {};
    // Closing writes the zip's central directory, without which the output is no readable archive;
    // its error counts like any other.
    zip.close();
    if (zip.getZipError() != 0)
        return {};
    return out;
}

// Names are compared exactly, case included, and the first of two equal names wins. The pointer
// leads into the entry list, so it must not be kept across a change to that list.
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
    // Trimming accepts a mimetype part that ends in a line break.
    if (mime && mime->trimmed() == "application/vnd.oasis.opendocument.text" &&
        entry(QStringLiteral("content.xml")))
        return PackageKind::OpenDocumentText;
    // Only word-processing packages count here: a spreadsheet with xl/workbook.xml is Unknown,
    // although packageExtension() answers "xlsx" for it.
    if (entry(QStringLiteral("word/document.xml")) && entry(QStringLiteral("[Content_Types].xml")))
        return PackageKind::OfficeOpenXml;
    return PackageKind::Unknown;
}

// Bytes that are no zip archive give Unknown, but the ValidationError of Package::read passes
// through to the caller.
PackageKind packageKind(const QByteArray& bytes)
{
    const auto package = Package::read(bytes);
    return package ? package->kind() : PackageKind::Unknown;
}

QString packageExtension(const QByteArray& bytes)
{
    const auto package = Package::read(bytes);
    return package ? packageExtension(*package) : QString();
}

QString packageExtension(const Package& package)
{
    // A mimetype part settles the matter: with a type not in the table the answer is empty, even
    // if Office Open XML parts are present.
    if (const QByteArray* mime = package.entry(kMimetype)) {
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
    if (!package.entry(QStringLiteral("[Content_Types].xml")))
        return {};
    if (package.entry(QStringLiteral("word/document.xml")))
        return QStringLiteral("docx");
    if (package.entry(QStringLiteral("xl/workbook.xml")))
        return QStringLiteral("xlsx");
    if (package.entry(QStringLiteral("ppt/presentation.xml")))
        return QStringLiteral("pptx");
    return {};
}

} // namespace office
