#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QXmlStreamAttributes>
#include <QXmlStreamNamespaceDeclarations>
#include <QXmlStreamReader>

namespace office {

// One token of an XML part, kept with its prefixes as written, so that a part
// can be edited as a list and written back without touching the rest.
struct XmlToken
{
    QXmlStreamReader::TokenType type = QXmlStreamReader::NoToken;
    QString name;         // qualified name ("w:t")
    QString namespaceUri; // of the element
    QXmlStreamAttributes attributes;
    QXmlStreamNamespaceDeclarations namespaces;
    QString text; // characters, comment, processing-instruction data
    QString target;

    bool isStart(QStringView uri, QStringView local) const;
    bool isEnd() const { return type == QXmlStreamReader::EndElement; }
    QString localName() const { return name.mid(name.indexOf(QLatin1Char(':')) + 1); }
    // The value of the attribute whose local name is given, whatever its prefix.
    QString attribute(QStringView local) const;
};

using XmlTokens = QList<XmlToken>;

// False when the bytes are not well-formed XML.
bool parseXml(const QByteArray& bytes, XmlTokens* tokens);
QByteArray writeXml(const XmlTokens& tokens);
// Index of the end token that closes the element starting at start.
qsizetype matchingEnd(const XmlTokens& tokens, qsizetype start);

XmlToken startToken(const QString& name, const QXmlStreamAttributes& attributes = {});
XmlToken endToken(const QString& name);
XmlToken textToken(const QString& text);

} // namespace office
