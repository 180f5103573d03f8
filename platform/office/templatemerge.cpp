/*
 * Fills the merge fields of a zipped text document with one record's values, locks such a document
 * with a password, reads its text back, and builds a small OpenDocument file from paragraphs. An
 * XML part is parsed into a flat token list, edited there by index and written back, with separate
 * merge and protect code for OpenDocument and Word. Values come from readMergeData and then
 * firstRecord, and the names in the data and in the fields both pass through mergeKey, so they
 * must keep sharing it. Since edits insert and remove tokens, the order of edits matters
 * throughout: an index taken before a change is good only for tokens in front of it.
 */
#include "platform/office/templatemerge.h"

#include "platform/office/cp1252.h"
#include "platform/office/package.h"
#include "platform/office/xmltokens.h"
#include "platform/util/validationerror.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>

namespace office {

namespace {

// Elements are recognised by namespace URI, since a document is free to choose its prefixes; new
// elements copy a prefix found in the document.
const QString kOfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kWordNs =
    QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kContent = QStringLiteral("content.xml");
const QString kStyles = QStringLiteral("styles.xml");
const QString kWordSettings = QStringLiteral("word/settings.xml");
// The most blanks one OpenDocument count holds, as written and as read: a
// larger count read is a broken or hostile template.
constexpr int kMostBlanks = 1000;

// Keeps the colon, so that a local name can be appended directly: "text:p" gives "text:". An
// unprefixed name gives an empty string, and names built from it stay unprefixed too.
QString prefixOf(const QString& qualifiedName)
{
    const qsizetype colon = qualifiedName.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : qualifiedName.left(colon + 1);
}

// A name without a value gives an empty string, so its field is replaced by nothing rather than
// left in the document.
QString valueOf(const QHash<QString, QString>& values, const QString& name)
{
    return values.value(mergeKey(name));
}

// XML 1.0 has no place for most control characters; a writer would drop them
// or make the part unreadable.
bool allowedInXml(char32_t c)
{
    return c == 0x9 || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// A value's lines: a line feed, a carriage return (alone or before a line
// feed), a vertical tab and a form feed each end one. Characters XML cannot
// hold are left out.
QStringList valueLines(const QString& value)
{
    // Starting with one empty line means the result is never empty: "" gives one line, "a\r\nb"
    // two, and "a\n" gives "a" and an empty line.
    QStringList lines(1);
    // Whole code points are needed here: a character above U+FFFF is two surrogates in a QString,
    // and allowedInXml refuses a surrogate on its own.
    const QList<uint> codes = value.toUcs4();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const char32_t c = codes[i];
        if (c == U'\r' || c == U'\n' || c == U'\v' || c == U'\f') {
            if (c == U'\r' && i + 1 < codes.size() && codes[i + 1] == U'\n')
                ++i;
            lines.append(QString());
        } else if (allowedInXml(c)) {
            lines.last() += QString::fromUcs4(&c, 1);
        }
    }
    return lines;
}

// --- OpenDocument ---------------------------------------------------------

XmlTokens emptyElement(const QString& name, const QXmlStreamAttributes& attributes = {})
{
    return {startToken(name, attributes), endToken(name)};
}

// A reader of an OpenDocument paragraph drops a blank that follows another
// blank or starts the paragraph, and reads a tab as a blank. So a tab is
// written as its element, and a run of blanks as the element that counts
// them, but for a single blank between two other characters of the line: the
// text around a field may end or start with a blank of its own. `prefix` is
// that of the text namespace ("text:").
XmlTokens openDocumentLine(const QString& prefix, const QString& line)
{
    XmlTokens out;
    QString plain;
    auto flush = [&] {
        if (!plain.isEmpty())
            out += textToken(plain);
        plain.clear();
    };
    // A tab counts as a blank too, so a single space beside a tab is written as an element and not
    // as text.
    const auto isBlank = [&](qsizetype i) {
        return line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t');
    };
    // The loop header does not advance i; each branch must do so itself, the last one by the
    // length of the run.
    for (qsizetype i = 0; i < line.size();) {
        if (line[i] == QLatin1Char('\t')) {
            flush();
            out += emptyElement(prefix + QStringLiteral("tab"));
            ++i;
            continue;
        }
        if (line[i] != QLatin1Char(' ')) {
            plain += line[i++];
            continue;
        }
        qsizetype n = 1;
        while (i + n < line.size() && line[i + n] == QLatin1Char(' '))
            ++n;
        // Both neighbours must exist and be no blank. In "a b" the space stays text; in " a" it
        // becomes an element without a count, and in "a  b" one with a count of 2.
        if (n == 1 && i > 0 && i + 1 < line.size() && !isBlank(i - 1) && !isBlank(i + 1)) {
            plain += QLatin1Char(' ');
        } else if (prefix.isEmpty()) {
            // An unprefixed count would belong to no namespace.
            flush();
            for (qsizetype k = 0; k < n; ++k)
                out += emptyElement(QStringLiteral("s"));
        } else {
            flush();
            // A longer run is written as several counts, each one plainText reads whole.
            for (qsizetype left = n; left > 0; left -= kMostBlanks) {
                const qsizetype c = std::min<qsizetype>(left, kMostBlanks);
                QXmlStreamAttributes count;
                // A count of one is left out; plainText reads a missing count as 1.
                if (c > 1)
                    count.append(prefix + QStringLiteral("c"), QString::number(c));
                out += emptyElement(prefix + QStringLiteral("s"), count);
            }
        }
        i += n;
    }
    flush();
    return out;
}

// Replaces each database field, along with the text it was showing, by the tokens of its value.
// Line ends in the value become line-break elements within the same paragraph.
void mergeOpenDocumentPart(XmlTokens& t, const QHash<QString, QString>& values)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!t[i].isStart(kTextNs, u"database-display"))
            continue;
        const qsizetype end = matchingEnd(t, i);
        const QStringList lines = valueLines(valueOf(values, t[i].attribute(u"column-name")));
        // The column name and the prefix must be read before the removal, after which t[i] is
        // another token.
        const QString prefix = prefixOf(t[i].name);
        t.remove(i, end - i + 1);
        XmlTokens value;
        for (qsizetype n = 0; n < lines.size(); ++n) {
            if (n > 0)
                value += emptyElement(prefix + QStringLiteral("line-break"));
            value += openDocumentLine(prefix, lines[n]);
        }
        for (qsizetype n = 0; n < value.size(); ++n)
            t.insert(i + n, value[n]);
        // Steps past the inserted tokens, so a value is not scanned for fields. With three tokens
        // inserted at 10, i becomes 12 and the loop goes on at 13. An empty value inserts nothing:
        // i drops by one and the loop returns to the same index, where the token after the field
        // now stands.
        i += value.size() - 1;
    }
}

// Wraps the content of the text body in one protected section that carries the password's hash.
// Returns false, with the tokens unchanged, when no prefix is declared for the text namespace or
// there is no text body.
bool protectOpenDocument(XmlTokens& t, const QString& password)
{
    // The section's attributes need a real prefix, because an unprefixed attribute belongs to no
    // namespace; a default declaration is therefore passed over. If several prefixes are declared,
    // the last one found is used.
    QString text;
    for (const XmlToken& tok : t)
        for (const QXmlStreamNamespaceDeclaration& ns : tok.namespaces)
            if (ns.namespaceUri() == kTextNs && !ns.prefix().isEmpty())
                text = ns.prefix().toString() + QLatin1Char(':');
    if (text.isEmpty())
        return false;
    qsizetype body = -1;
    for (qsizetype i = 0; i < t.size() && body < 0; ++i)
        if (t[i].isStart(kOfficeNs, u"text"))
            body = i;
    if (body < 0)
        return false;
    // With nothing but declarations in the body, first stays at bodyEnd and the section is
    // inserted empty, after them.
    const qsizetype bodyEnd = matchingEnd(t, body);
    // Declarations, tracked changes and forms must stay direct children of the body.
    qsizetype first = bodyEnd;
    // Goes from child to child of the body, jumping over what each one contains, and stops at the
    // first element that may live inside a section.
    for (qsizetype i = body + 1; i < bodyEnd; i = matchingEnd(t, i) + 1) {
        if (t[i].type != QXmlStreamReader::StartElement)
            continue;
        const QString local = t[i].localName();
        if (!local.endsWith(QLatin1String("-decls")) && local != QLatin1String("tracked-changes") &&
            local != QLatin1String("forms")) {
            first = i;
            break;
        }
    }
    // The digest made here and the algorithm named in the attributes below must change together,
    // or the right password would no longer match.
    const QByteArray key =
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toBase64();
    QXmlStreamAttributes a;
    a.append(text + QStringLiteral("name"), QStringLiteral("Protegido"));
    a.append(text + QStringLiteral("protected"), QStringLiteral("true"));
    a.append(text + QStringLiteral("protection-key"), QString::fromLatin1(key));
    a.append(text + QStringLiteral("protection-key-digest-algorithm"),
             QStringLiteral("http://www.w3.org/2000/09/xmldsig#sha256"));
    // The end goes in first: inserting the start first would shift bodyEnd by one. When both
    // indexes are equal, the start pushes the end back and the pair still comes out in order.
    t.insert(bodyEnd, endToken(text + QStringLiteral("section")));
    t.insert(first, startToken(text + QStringLiteral("section"), a));
    return true;
}

// --- Office Open XML ------------------------------------------------------

QString mergeFieldName(const QString& instruction)
{
    // Takes a quoted name, which may contain blanks, or else a single word: MERGEFIELD "First
    // Name" \* MERGEFORMAT gives First Name, and MERGEFIELD City gives City. Other instructions,
    // such as PAGE, give an empty name, which mergeWordPart takes as a field to leave alone.
    static const QRegularExpression re(QStringLiteral("^\\s*MERGEFIELD\\s+(?:\"([^\"]*)\"|(\\S+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(instruction);
    if (!m.hasMatch())
        return {};
    return m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
}

// The run properties of the first run inside [from, to], for the value to keep
// the field's look.
XmlTokens runProperties(const XmlTokens& t, qsizetype from, qsizetype to)
{
    // Copies the whole rPr element, start to end. Without one the list is empty and the new run
    // has no properties of its own.
    for (qsizetype i = from; i <= to; ++i)
        if (t[i].isStart(kWordNs, u"rPr"))
            return t.mid(i, matchingEnd(t, i) - i + 1);
    return {};
}

// Builds one run with the field's look, its lines separated by br elements. The properties must
// stand before the text in a run. An empty value still gives a run, with an empty text element.
XmlTokens valueRun(const QString& w, const XmlTokens& rPr, const QString& value)
{
    XmlTokens run{startToken(w + QStringLiteral("r"))};
    run += rPr;
    QXmlStreamAttributes a;
    // Without this attribute, Word may drop blanks at the start or end of the text.
    a.append(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    const QStringList lines = valueLines(value);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (n > 0)
            run += {startToken(w + QStringLiteral("br")), endToken(w + QStringLiteral("br"))};
        run += {startToken(w + QStringLiteral("t"), a), textToken(lines[n]),
                endToken(w + QStringLiteral("t"))};
    }
    run += endToken(w + QStringLiteral("r"));
    return run;
}

// Tokens from to to, both included, are to give way to the new ones. The edits are collected first
// and applied after the scan, so that the indexes held while scanning stay true.
struct Replacement
{
    qsizetype from = 0;
    qsizetype to = 0;
    XmlTokens tokens;
};

// Handles both ways Word stores a field: a fldSimple element that encloses it, and a sequence of
// runs in which fldChar markers stand for begin, separate and end, with the instruction before the
// separator and the shown result after it. The scan follows one outermost field at a time in f and
// notes what to replace; fields other than MERGEFIELD stay as they are.
void mergeWordPart(XmlTokens& t, const QHash<QString, QString>& values)
{
    QList<Replacement> replacements;
    // A field being read: begin run, instruction, result.
    struct Open
    {
        // begin is the index of the run that opens the field and depth the element depth there;
        // nesting counts the fields now open, 0 meaning none; result is the first run of the shown
        // result, or -1 until one is found.
        qsizetype begin = -1;
        int depth = 0;
        int nesting = 0;
        bool separated = false;
        qsizetype result = -1;
        QString instruction;
    } f;
    // Counts the elements open around the current token. Runs, and simple fields outside another
    // field, are jumped over whole and so do not alter it.
    int depth = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const XmlToken& tok = t[i];
        // Inside an open field, a simple field is not replaced by itself, which would make two
        // replacements overlap; it is walked through like any other element.
        if (tok.isStart(kWordNs, u"fldSimple") && f.nesting == 0) {
            const qsizetype end = matchingEnd(t, i);
            const QString name = mergeFieldName(tok.attribute(u"instr"));
            if (!name.isEmpty())
                replacements.append({i, end,
                                     valueRun(prefixOf(tok.name), runProperties(t, i, end),
                                              valueOf(values, name))});
            i = end;
            continue;
        }
        if (tok.isStart(kWordNs, u"r")) {
            const qsizetype end = matchingEnd(t, i);
            bool marker = false;
            // A single run may hold several markers as well as instruction text, so its tokens are
            // all looked at, in order.
            for (qsizetype j = i; j <= end; ++j) {
                if (t[j].isStart(kWordNs, u"fldChar")) {
                    marker = true;
                    const QString type = t[j].attribute(u"fldCharType");
                    if (type == QLatin1String("begin")) {
                        // An outermost begin resets the whole state, with nesting set to 1. A
                        // begin inside an open field just raises the count, so the outer field
                        // keeps its own instruction and start.
                        if (f.nesting++ == 0)
                            f = {i, depth, 1, false, -1, {}};
                    } else if (type == QLatin1String("separate") && f.nesting == 1) {
                        f.separated = true;
                    } else if (type == QLatin1String("end") && f.nesting > 0 && --f.nesting == 0) {
                        const QString name = mergeFieldName(f.instruction);
                        // Begin and end must lie at the same element depth: cutting between
                        // different depths would remove a start tag without its end tag, or the
                        // reverse. Such a field is left in place.
                        if (!name.isEmpty() && f.depth == depth) {
                            // The look comes from the shown result if there is one, otherwise from
                            // the run with the begin marker.
                            const qsizetype look = f.result >= 0 ? f.result : f.begin;
                            replacements.append(
                                {f.begin, end,
                                 valueRun(prefixOf(tok.name),
                                          runProperties(t, look, matchingEnd(t, look)),
                                          valueOf(values, name))});
                        }
                    }
                } else if (t[j].isStart(kWordNs, u"instrText") && f.nesting == 1 && !f.separated &&
                           j + 1 <= end && t[j + 1].type == QXmlStreamReader::Characters) {
                    // Word may split an instruction over several runs, so the pieces are joined: "
                    // MERGEFIELD Ci" and "ty " together name City. Text of inner fields and text
                    // after the separator is not taken.
                    f.instruction += t[j + 1].text;
                }
            }
            // The first run after the separator that carries no marker is the start of the result.
            if (!marker && f.nesting == 1 && f.separated && f.result < 0)
                f.result = i;
            i = end;
            continue;
        }
        if (tok.type == QXmlStreamReader::StartElement)
            ++depth;
        else if (tok.isEnd())
            --depth;
    }
    // Works from the last replacement to the first, since the list is in document order without
    // overlaps. With ranges 10 to 20 and 30 to 35, changing the second first leaves 10 and 20
    // pointing at the right tokens.
    for (qsizetype k = replacements.size() - 1; k >= 0; --k) {
        const Replacement& r = replacements[k];
        t.remove(r.from, r.to - r.from + 1);
        for (qsizetype n = 0; n < r.tokens.size(); ++n)
            t.insert(r.from + n, r.tokens[n]);
    }
}

// Hashes the salt followed by the password, then rehashes spinCount times, each time with the
// round number appended as four little-endian bytes. A reader repeats these steps from the
// attributes protectWord writes, so the order of the parts and the number of rounds must agree
// with them.
QByteArray wordPasswordHash(const QString& password, const QByteArray& salt, int spinCount)
{
    QByteArray utf16(reinterpret_cast<const char*>(password.utf16()), password.size() * 2);
    // The hash is defined over UTF-16 in little-endian order, so the bytes of each unit are
    // swapped on a big-endian machine.
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
        for (qsizetype i = 0; i + 1 < utf16.size(); i += 2)
            std::swap(utf16[i], utf16[i + 1]);
    QByteArray h = QCryptographicHash::hash(salt + utf16, QCryptographicHash::Sha512);
    for (int i = 0; i < spinCount; ++i) {
        char n[4];
        qToLittleEndian<quint32>(static_cast<quint32>(i), n);
        h = QCryptographicHash::hash(h + QByteArray(n, 4), QCryptographicHash::Sha512);
    }
    return h;
}

// Writes a password-backed documentProtection and a writeProtection into the settings. Returns
// false, with nothing changed, when there is no settings element.
bool protectWord(XmlTokens& t, const QString& password)
{
    qsizetype root = -1;
    for (qsizetype i = 0; i < t.size() && root < 0; ++i)
        if (t[i].isStart(kWordNs, u"settings"))
            root = i;
    if (root < 0)
        return false;
    const QString w = prefixOf(t[root].name);
    // Drop what protection the template had; ours replaces it.
    for (qsizetype i = root + 1; i < matchingEnd(t, root);) {
        if (t[i].isStart(kWordNs, u"writeProtection") ||
            t[i].isStart(kWordNs, u"documentProtection"))
            t.remove(i, matchingEnd(t, i) - i + 1);
        else
            i = t[i].type == QXmlStreamReader::StartElement ? matchingEnd(t, i) + 1 : i + 1;
    }
    // The settings that the schema puts before the document protection.
    static const QStringList before = {QStringLiteral("writeProtection"),
                                       QStringLiteral("view"),
                                       QStringLiteral("zoom"),
                                       QStringLiteral("removePersonalInformation"),
                                       QStringLiteral("removeDateAndTime"),
                                       QStringLiteral("doNotDisplayPageBoundaries"),
                                       QStringLiteral("displayBackgroundShape"),
                                       QStringLiteral("printPostScriptOverText"),
                                       QStringLiteral("printFractionalCharacterWidth"),
                                       QStringLiteral("printFormsData"),
                                       QStringLiteral("embedTrueTypeFonts"),
                                       QStringLiteral("embedSystemFonts"),
                                       QStringLiteral("saveSubsetFonts"),
                                       QStringLiteral("saveFormsData"),
                                       QStringLiteral("mirrorMargins"),
                                       QStringLiteral("alignBordersAndEdges"),
                                       QStringLiteral("bordersDoNotSurroundHeader"),
                                       QStringLiteral("bordersDoNotSurroundFooter"),
                                       QStringLiteral("gutterAtTop"),
                                       QStringLiteral("hideSpellingErrors"),
                                       QStringLiteral("hideGrammaticalErrors"),
                                       QStringLiteral("activeWritingStyle"),
                                       QStringLiteral("proofState"),
                                       QStringLiteral("formsDesign"),
                                       QStringLiteral("attachedTemplate"),
                                       QStringLiteral("linkStyles"),
                                       QStringLiteral("stylePaneFormatFilter"),
                                       QStringLiteral("stylePaneSortMethod"),
                                       QStringLiteral("documentType"),
                                       QStringLiteral("mailMerge"),
                                       QStringLiteral("revisionView"),
                                       QStringLiteral("trackRevisions"),
                                       QStringLiteral("doNotTrackMoves"),
                                       QStringLiteral("doNotTrackFormatting")};
    const qsizetype rootEnd = matchingEnd(t, root);
    // Insertion goes before the first child that is not in the list, or at the end of the root if
    // all of them are. With zoom, trackRevisions and defaultTabStop, it goes before
    // defaultTabStop.
    qsizetype at = rootEnd;
    for (qsizetype i = root + 1; i < rootEnd; i = matchingEnd(t, i) + 1) {
        if (t[i].type != QXmlStreamReader::StartElement)
            continue;
        if (!before.contains(t[i].localName())) {
            at = i;
            break;
        }
    }
    // The same count goes into the hash and into the spinCount attribute; a difference would make
    // the password fail.
    const int spinCount = 100000;
    QByteArray salt(16, '\0');
    // Four 32-bit values fill the 16 bytes exactly; a change of the salt's size needs a change of
    // this count.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), 4);
    QXmlStreamAttributes a;
    // Leaves comments as the one kind of edit allowed while the protection is enforced.
    a.append(w + QStringLiteral("edit"), QStringLiteral("comments"));
    a.append(w + QStringLiteral("enforcement"), QStringLiteral("1"));
    a.append(w + QStringLiteral("algorithmName"), QStringLiteral("SHA-512"));
    a.append(w + QStringLiteral("hashValue"),
             QString::fromLatin1(wordPasswordHash(password, salt, spinCount).toBase64()));
    a.append(w + QStringLiteral("saltValue"), QString::fromLatin1(salt.toBase64()));
    a.append(w + QStringLiteral("spinCount"), QString::number(spinCount));
    // Both tokens go in at the same index, the end first, so that the start lands in front of it.
    t.insert(at, endToken(w + QStringLiteral("documentProtection")));
    t.insert(at, startToken(w + QStringLiteral("documentProtection"), a));
    QXmlStreamAttributes recommended;
    recommended.append(w + QStringLiteral("recommended"), QStringLiteral("1"));
    // writeProtection comes first in the schema, hence directly after the root's start. It is
    // inserted last because it would have shifted at by two.
    t.insert(root + 1, endToken(w + QStringLiteral("writeProtection")));
    t.insert(root + 1, startToken(w + QStringLiteral("writeProtection"), recommended));
    return true;
}

bool isWordStoryPart(const QString& name)
{
    // Accepts the parts that hold document text, such as word/document.xml and word/header2.xml.
    // Fields in other parts, for example word/comments.xml, are not merged.
    static const QRegularExpression re(
        QStringLiteral("^word/(document|header\\d*|footer\\d*|footnotes|endnotes)\\.xml$"));
    return re.match(name).hasMatch();
}

// Applies the edit to the XML entry; false when the entry is not well formed.
template <typename Edit> bool editPart(QByteArray& part, Edit edit)
{
    XmlTokens tokens;
    if (!parseXml(part, &tokens))
        return false;
    // What the edit returns is not looked at: a well-formed part is rewritten even if nothing in
    // it changed. An edit that can fail has to report it through a captured variable, as
    // protectPackage does with done.
    edit(tokens);
    part = writeXml(tokens);
    return true;
}

util::ValidationError notATextDocument()
{
    return util::ValidationError(QStringLiteral(
        "O conteúdo do modelo não é um documento de texto OpenDocument (.odt) ou Office "
        "Open XML (.docx)."));
}

} // namespace

// Makes names comparable despite case, outer blanks, and dots or blanks used for underscores: "
// end.rua " and "End Rua" both give END_RUA. Columns that differ in nothing else therefore share
// one key.
QString mergeKey(const QString& name)
{
    QString key = name.trimmed().toUpper();
    key.replace(QLatin1Char('.'), QLatin1Char('_'));
    key.replace(QLatin1Char(' '), QLatin1Char('_'));
    return key;
}

// Splits comma-separated text in Windows-1252 into records, one character at a time. Between
// quotes, commas and line ends belong to the cell. A blank line is not skipped but gives a record
// with one empty cell.
QList<QStringList> readMergeData(const QByteArray& bytes)
{
    const QString text = fromWindows1252(bytes);
    QList<QStringList> records;
    QStringList record;
    QString cell;
    bool quoted = false;
    // Tells whether the current record has begun, for a last record without a line end: "a," at
    // the end of the data still gives "a" and an empty cell, while data that ends with a line
    // break gets no extra record.
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quotes stands for one quote: "say ""hi""" gives say "hi".
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            // A quote also opens a quoted stretch in the middle of a cell: ab"c,d" is the single
            // cell abc,d.
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            record.append(cell);
            cell.clear();
            any = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            record.append(cell);
            records.append(record);
            record.clear();
            cell.clear();
            any = false;
        } else {
            cell += c;
            any = true;
        }
    }
    if (any || !cell.isEmpty()) {
        record.append(cell);
        records.append(record);
    }
    return records;
}

// The first record holds the column names and the second the values; later records are ignored.
// With fewer than two there are no values, and merging then empties the fields.
QHash<QString, QString> firstRecord(const QList<QStringList>& records)
{
    QHash<QString, QString> values;
    if (records.size() < 2)
        return values;
    // A short second record gives empty values for the columns it lacks, and its cells beyond the
    // last name are dropped. When two names have the same key, the later column wins.
    for (qsizetype c = 0; c < records[0].size(); ++c)
        values.insert(mergeKey(records[0][c]), records[1].value(c));
    return values;
}

QByteArray mergeFields(const QByteArray& bytes, const QHash<QString, QString>& values)
{
    auto package = Package::read(bytes);
    if (!package)
        throw notATextDocument();
    return mergeFields(*package, values);
}

// Edits the caller's package in place, entry by entry, so after an exception it may hold some
// parts already merged. Entries without mergeable text go through unchanged.
QByteArray mergeFields(Package& package, const QHash<QString, QString>& values)
{
    const PackageKind kind = package.kind();
    if (kind == PackageKind::Unknown)
        throw notATextDocument();
    for (Package::Entry& e : package.entries()) {
        bool ok = true;
        if (kind == PackageKind::OpenDocumentText && (e.name == kContent || e.name == kStyles))
            ok = editPart(e.data, [&](XmlTokens& t) { mergeOpenDocumentPart(t, values); });
        else if (kind == PackageKind::OfficeOpenXml && isWordStoryPart(e.name))
            ok = editPart(e.data, [&](XmlTokens& t) { mergeWordPart(t, values); });
        if (!ok)
            throw notATextDocument();
    }
    const QByteArray out = package.write();
    // An empty result from write is taken as a failure, so the caller gets either a document or an
    // exception.
    if (out.isEmpty())
        throw util::ValidationError(QStringLiteral("Não foi possível montar o documento."));
    return out;
}

// Replaces bytes only once the protected package has been built; on false they are as they were. A
// package beyond the bounds of Package::read throws instead.
bool protectPackage(QByteArray& bytes, const QString& password)
{
    auto package = Package::read(bytes);
    if (!package)
        return false;
    const QByteArray out = protectPackage(*package, password);
    if (out.isEmpty())
        return false;
    bytes = out;
    return true;
}

// An empty result means not protected: no password, another kind of package, no settings part, a
// part that is not well formed, or no place found for the protection. On success the given package
// is itself changed too.
QByteArray protectPackage(Package& package, const QString& password)
{
    if (password.isEmpty())
        return {};
    // Set from inside the edit, so it stays false when the part cannot be parsed and the edit does
    // not run.
    bool done = false;
    if (package.kind() == PackageKind::OpenDocumentText) {
        QByteArray* content = package.entry(kContent);
        editPart(*content, [&](XmlTokens& t) { done = protectOpenDocument(t, password); });
    } else if (package.kind() == PackageKind::OfficeOpenXml) {
        if (QByteArray* settings = package.entry(kWordSettings))
            editPart(*settings, [&](XmlTokens& t) { done = protectWord(t, password); });
    }
    return done ? package.write() : QByteArray();
}

// Gives the text of the main part alone, without headers or footers, one line per paragraph. Bytes
// that are no archive, another kind of package and a malformed part all give an empty string.
QString plainText(const QByteArray& bytes)
{
    const auto package = Package::read(bytes);
    if (!package)
        return {};
    const PackageKind kind = package->kind();
    const QByteArray* part = kind == PackageKind::OpenDocumentText ? package->entry(kContent)
                             : kind == PackageKind::OfficeOpenXml
                                 ? package->entry(QStringLiteral("word/document.xml"))
                                 : nullptr;
    XmlTokens t;
    if (!part || !parseXml(*part, &t))
        return {};
    const bool odf = kind == PackageKind::OpenDocumentText;
    const QString& ns = odf ? kTextNs : kWordNs;
    QString out;
    int inText = 0; // inside a paragraph (ODF) or a w:t (Word)
    // OpenDocument: white space in a paragraph reads as one blank, none at its
    // start; its blank, tab and line break elements are kept as they are.
    bool dropBlank = true;
    for (const XmlToken& tok : t) {
        if (tok.type == QXmlStreamReader::StartElement && tok.namespaceUri == ns) {
            const QString local = tok.localName();
            if (odf && (local == QLatin1String("p") || local == QLatin1String("h"))) {
                ++inText;
                dropBlank = true;
            } else if (!odf && local == QLatin1String("t")) {
                // Word text counts only inside a t element, which keeps field instructions out of
                // the result.
                ++inText;
            } else if (local == QLatin1String("s")) {
                // A count beyond any line's width is a broken template.
                const int count = std::clamp(tok.attribute(u"c").toInt(), 1, kMostBlanks);
                out += QString(count, QLatin1Char(' '));
                dropBlank = false;
            } else if (local == QLatin1String("tab")) {
                out += QLatin1Char('\t');
                dropBlank = false;
            } else if (local == QLatin1String(odf ? "line-break" : "br")) {
                out += QLatin1Char('\n');
                dropBlank = false;
            }
        } else if (tok.isEnd()) {
            const QString local = tok.localName();
            if (odf && (local == QLatin1String("p") || local == QLatin1String("h"))) {
                --inText;
                out += QLatin1Char('\n');
            } else if (!odf && local == QLatin1String("t") &&
                       tok.name.startsWith(QLatin1String("w:"))) {
                --inText;
            } else if (!odf && local == QLatin1String("p") &&
                       tok.name.startsWith(QLatin1String("w:"))) {
                out += QLatin1Char('\n');
            }
        } else if (tok.type == QXmlStreamReader::Characters && inText > 0 && !odf) {
            out += tok.text;
        } else if (tok.type == QXmlStreamReader::Characters && inText > 0) {
            // Collapses white space over token borders, since dropBlank outlives the token: a
            // blank that ends one span and another that starts the next give a single blank.
            for (const QChar c : tok.text) {
                const bool blank = c == QLatin1Char(' ') || c == QLatin1Char('\t') ||
                                   c == QLatin1Char('\n') || c == QLatin1Char('\r');
                if (blank && dropBlank)
                    continue;
                out += blank ? QChar(QLatin1Char(' ')) : c;
                dropBlank = blank;
            }
        }
    }
    // The first paragraph's blanks are text; only empty lines around are not.
    qsizetype first = 0;
    // Trims line feeds from both ends, leaving blanks and tabs; a text of nothing but line feeds
    // becomes empty.
    while (first < out.size() && out[first] == QLatin1Char('\n'))
        ++first;
    qsizetype last = out.size();
    while (last > first && out[last - 1] == QLatin1Char('\n'))
        --last;
    return out.mid(first, last - first);
}

// Writes each string as one paragraph and turns a name between « and » into a database field, the
// same element that mergeOpenDocumentPart later replaces.
QByteArray buildOpenDocumentText(const QStringList& paragraphs)
{
    // At least one character is needed between the marks, so «» stays plain text.
    static const QRegularExpression field(QStringLiteral("«([^»]+)»"));
    QString body;
    for (const QString& p : paragraphs) {
        body += QStringLiteral("<text:p text:style-name=\"Standard\">");
        // The end of the last field handled; the text from here to the next field is still to be
        // written.
        qsizetype at = 0;
        for (auto it = field.globalMatch(p); it.hasNext();) {
            const auto m = it.next();
            body += p.mid(at, m.capturedStart() - at).toHtmlEscaped();
            // Escaping covers quotes as well as angle brackets and ampersands, because the name is
            // used both in an attribute and as text.
            const QString name = m.captured(1).toHtmlEscaped();
            // Both %1 places receive the name, so «City» is a field for column City that shows
            // <City> until it is merged.
            body += QStringLiteral("<text:database-display text:table-name=\"\" "
                                   "text:table-type=\"table\" text:column-name=\"%1\" "
                                   "text:database-name=\"\">&lt;%1&gt;</text:database-display>")
                        .arg(name);
            at = m.capturedEnd();
        }
        body += p.mid(at).toHtmlEscaped() + QStringLiteral("</text:p>");
    }
    const QString ns =
        QStringLiteral(" xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
                       " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
                       " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
                       " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
                       " office:version=\"1.3\"");
    const QString content =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content") +
        ns + QStringLiteral("><office:body><office:text>") + body +
        QStringLiteral("</office:text></office:body></office:document-content>");
    // Defines the Standard style that the paragraphs above refer to by name.
    const QString styles =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles") + ns +
        QStringLiteral("><office:styles><style:style style:name=\"Standard\" "
                       "style:family=\"paragraph\"/></office:styles></office:document-styles>");
    // Lists the parts of the package; a part added below needs an entry here as well. The media
    // type of "/" has to agree with the mimetype entry.
    const QString manifest = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.3\">"
        "<manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>");
    Package package;
    package.add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text");
    package.add(QStringLiteral("META-INF/manifest.xml"), manifest.toUtf8());
    package.add(kContent, content.toUtf8());
    package.add(kStyles, styles.toUtf8());
    return package.write();
}

} // namespace office
