#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace office {

class Package;

// The key a merge field is looked up by: trimmed, "." and " " as "_", upper case,
// as the header line of the merge data file names its columns.
QString mergeKey(const QString& name);

// The records of a merge data file (comma-separated, fields in double quotes
// with inner quotes doubled, Windows-1252); the first record is the header.
QList<QStringList> readMergeData(const QByteArray& bytes);
// The first data record by mergeKey of its column name (empty without one).
QHash<QString, QString> firstRecord(const QList<QStringList>& records);

// Replaces the merge fields of an OpenDocument text or Office Open XML package
// by the values of their names (a field without a value becomes empty); the
// rest of the package is kept. Throws util::ValidationError when the bytes are
// not such a package, or are beyond Package::read's bounds.
QByteArray mergeFields(const QByteArray& package, const QHash<QString, QString>& values);
// The same on a package already read, whose parts are edited in place: each
// part is parsed once.
QByteArray mergeFields(Package& package, const QHash<QString, QString>& values);

// Recommends read-only opening and allows only comments unless the password is
// given. False, leaving the bytes alone, when the package cannot carry that.
bool protectPackage(QByteArray& package, const QString& password);
// The same on a package already read (its parts may be edited even when it
// fails): the protected package's bytes, empty when it cannot carry that.
QByteArray protectPackage(Package& package, const QString& password);

// The text of the document's body, one line per paragraph (empty when the
// bytes are not a text-document package).
QString plainText(const QByteArray& package);

// A small OpenDocument text: one paragraph per entry, where «Name» stands for
// a merge field named Name.
QByteArray buildOpenDocumentText(const QStringList& paragraphs);

} // namespace office
