/*
 * Walks C++ source text once from left to right, yielding the code with comments blanked and the
 * string literals gathered. Each branch of the loop consumes one construct and hands its
 * characters to advance, which writes one character for each it takes, so offsets in the code
 * match those in the source. The joinsPrevious flag, carried from one turn to the next, decides
 * whether a literal extends the last one stored.
 */
#include "tests/support/sourcetext.h"

namespace testsupport {

SourceText readSource(const QString& s)
{
    SourceText f;
    f.code.reserve(s.size());
    int line = 1;
    bool joinsPrevious = false; // only blanks, comments and a prefix since the last literal
    auto advance = [&](QChar c, bool comment) {
        f.code += comment && c != QLatin1Char('\n') ? QLatin1Char(' ') : c;
        if (c == QLatin1Char('\n'))
            ++line;
    };
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                advance(s[i++], true);
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            advance(s[i++], true);
            advance(s[i++], true);
            while (i < n &&
                   !(s[i] == QLatin1Char('*') && i + 1 < n && s[i + 1] == QLatin1Char('/')))
                advance(s[i++], true);
            for (int k = 0; k < 2 && i < n; ++k)
                advance(s[i++], true);
            continue;
        }
        const bool afterIdentifier =
            i > 0 && (s[i - 1].isLetterOrNumber() || s[i - 1] == QLatin1Char('_'));
        if (c == QLatin1Char('\'') && !afterIdentifier) {
            // A character literal ('"' must not open a string); a quote after
            // a digit is a digit separator.
            advance(s[i++], false);
            while (i < n && s[i] != QLatin1Char('\'') && s[i] != QLatin1Char('\n')) {
                // A backslash takes the next character with it, so the escaped quote in '\'' does
                // not end the literal.
                if (s[i] == QLatin1Char('\\') && i + 1 < n)
                    advance(s[i++], false);
                advance(s[i++], false);
            }
            if (i < n)
                advance(s[i++], false);
            joinsPrevious = false;
            continue;
        }
        if (c == QLatin1Char('"')) {
            // The prefix (u8, L, R...) was copied as code; a raw literal runs
            // to its closing delimiter.
            const bool raw = i > 0 && s[i - 1] == QLatin1Char('R');
            SourceText::Literal literal;
            literal.begin = i;
            // Taking the stored literal back keeps its begin: "a" "b" becomes one entry with text
            // ab, ending past the second quote.
            if (joinsPrevious && !f.literals.isEmpty())
                literal = f.literals.takeLast();
            advance(s[i++], false);
            if (raw) {
                const qsizetype open = s.indexOf(QLatin1Char('('), i);
                // For R"x(a)x" the delimiter is x, so the text runs up to )x" and quotes or line
                // ends inside it are plain text.
                const QString close = QLatin1Char(')') + s.mid(i, open - i) + QLatin1Char('"');
                while (i <= open)
                    advance(s[i++], false);
                while (i < n && s.mid(i, close.size()) != close) {
                    // Text and line are recorded before advance, which raises the line count when
                    // the character is a line end.
                    literal.text += s[i];
                    literal.lines += line;
                    advance(s[i++], false);
                }
                for (qsizetype k = 0; k < close.size() && i < n; ++k)
                    advance(s[i++], false);
            } else {
                while (i < n && s[i] != QLatin1Char('"') && s[i] != QLatin1Char('\n')) {
                    // Escapes stay as written: \n adds two characters to the text, and an escaped
                    // quote does not close it.
                    if (s[i] == QLatin1Char('\\') && i + 1 < n) {
                        literal.text += s[i];
                        literal.lines += line;
                        advance(s[i++], false);
                    }
                    literal.text += s[i];
                    literal.lines += line;
                    advance(s[i++], false);
                }
                if (i < n)
                    advance(s[i++], false);
            }
            literal.end = i;
            f.literals.append(literal);
            joinsPrevious = true;
            continue;
        }
        // In "a" u8R"(b)" each prefix character is followed by another or by the quote, so the
        // join survives; the + in "a" + "b" ends it.
        const bool prefix = QStringLiteral("uUL8R").contains(c) && i + 1 < n &&
                            (QStringLiteral("uUL8R\"").contains(next));
        if (!c.isSpace() && !prefix)
            joinsPrevious = false;
        advance(s[i++], false);
    }
    return f;
}

} // namespace testsupport
