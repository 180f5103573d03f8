/*
 * Turns an XML part into a flat list of tokens and back, so that callers can edit it by index.
 * parseXml fills the list from a stream reader, writeXml replays it through a stream writer with
 * qualified names as they stand, and matchingEnd finds where an element closes. Tokens from the
 * small makers at the end can be spliced in, but each start token needs its own end token, because
 * the writer closes elements purely by token order.
 */
#include "platform/office/xmltokens.h"

#include <QXmlStreamWriter>

namespace office {

// parseXml fills namespaceUri for start elements, while startToken leaves it empty, so a token
// made there does not match a non-empty uri.
bool XmlToken::isStart(QStringView uri, QStringView local) const
{
    return type == QXmlStreamReader::StartElement && namespaceUri == uri && localName() == local;
}

// With two attributes such as a:id and b:id, the first in document order wins.
QString XmlToken::attribute(QStringView local) const
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == local)
            return a.value().toString();
    return {};
}

// On failure the list still holds the tokens read before the error, so its content counts only
// when the result is true.
bool parseXml(const QByteArray& bytes, XmlTokens* tokens)
{
    QXmlStreamReader reader(bytes);
    tokens->clear();
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            return false;
        XmlToken t;
        t.type = reader.tokenType();
        switch (t.type) {
        case QXmlStreamReader::StartElement:
            t.name = reader.qualifiedName().toString();
            t.namespaceUri = reader.namespaceUri().toString();
            t.attributes = reader.attributes();
            t.namespaces = reader.namespaceDeclarations();
            break;
        case QXmlStreamReader::EndElement:
            t.name = reader.qualifiedName().toString();
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::DTD:
            t.text = reader.text().toString();
            // The mark lets writeXml put the text back as a CDATA section instead of escaped
            // characters.
            if (t.type == QXmlStreamReader::Characters && reader.isCDATA())
                t.target = QStringLiteral("CDATA");
            break;
        case QXmlStreamReader::ProcessingInstruction:
            t.target = reader.processingInstructionTarget().toString();
            t.text = reader.processingInstructionData().toString();
            break;
        case QXmlStreamReader::StartDocument:
            t.text = reader.documentVersion().toString();
            t.target = reader.isStandaloneDocument() ? QStringLiteral("yes") : QString();
            break;
        default:
            // Goes on with the while loop, past the append. The end of the document is dropped
            // this way, since writeXml ends the document itself.
            continue;
        }
        tokens->append(std::move(t));
    }
    return !reader.hasError();
}

QByteArray writeXml(const XmlTokens& tokens)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    // Names are written as read, prefixes included: no namespace processing.
    for (const XmlToken& t : tokens) {
        switch (t.type) {
        case QXmlStreamReader::StartDocument:
            if (t.target.isEmpty())
                w.writeStartDocument(t.text.isEmpty() ? QStringLiteral("1.0") : t.text);
            else
                w.writeStartDocument(t.text.isEmpty() ? QStringLiteral("1.0") : t.text, true);
            break;
        case QXmlStreamReader::StartElement:
            w.writeStartElement(t.name);
            for (const QXmlStreamNamespaceDeclaration& ns : t.namespaces)
                w.writeAttribute(ns.prefix().isEmpty()
                                     ? QStringLiteral("xmlns")
                                     : QStringLiteral("xmlns:") + ns.prefix().toString(),
                                 ns.namespaceUri().toString());
            for (const QXmlStreamAttribute& a : t.attributes)
                w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            break;
        case QXmlStreamReader::EndElement:
            w.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (t.target == QLatin1String("CDATA"))
                w.writeCDATA(t.text);
            else
                w.writeCharacters(t.text);
            break;
        case QXmlStreamReader::Comment:
            w.writeComment(t.text);
            break;
        case QXmlStreamReader::DTD:
            w.writeDTD(t.text);
            break;
        case QXmlStreamReader::ProcessingInstruction:
            w.writeProcessingInstruction(t.target, t.text);
            break;
        default:
            break;
        }
    }
    // Also closes elements whose end tokens are missing from the list.
    w.writeEndDocument();
    return out;
}

// Counts nesting from start, which must be a start token: for a, b, /b, /a the depth runs 1, 2, 1,
// 0 and the result is start + 3. Without a matching end it gives the last index, which is -1 for
// an empty list.
qsizetype matchingEnd(const XmlTokens& tokens, qsizetype start)
{
    int depth = 0;
    for (qsizetype i = start; i < tokens.size(); ++i) {
        if (tokens[i].type == QXmlStreamReader::StartElement)
            ++depth;
        else if (tokens[i].type == QXmlStreamReader::EndElement && --depth == 0)
            return i;
    }
    return tokens.size() - 1;
}

// Carries no namespace declarations, so a prefix in name must already be declared by an enclosing
// element.
XmlToken startToken(const QString& name, const QXmlStreamAttributes& attributes)
{
    XmlToken t;
    t.type = QXmlStreamReader::StartElement;
    t.name = name;
    t.attributes = attributes;
    return t;
}

XmlToken endToken(const QString& name)
{
    XmlToken t;
    t.type = QXmlStreamReader::EndElement;
    t.name = name;
    return t;
}

XmlToken textToken(const QString& text)
{
    XmlToken t;
    t.type = QXmlStreamReader::Characters;
    t.text = text;
    return t;
}

} // namespace office
