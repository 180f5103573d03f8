// Every update object of the program compares what it writes with what was
// read (db::UpdateSql::forTable), unless the place says why nothing another
// desk saves can be lost there, in a comment right above it that begins
// "Written without the check:" and names the kind of reason and the rows.
//
// So does every other statement of the program that updates or deletes rows,
// wherever it stands (a handler, a button, a dialog, a helper, a constant)
// and whatever runs it: its own condition compares the columns read
// (db::storedAsRead, or the condition of DataSet::rowAsRead, joined after its
// WHERE), it is one of a forTable update object's statements run before its
// compared row write, or the reason stands right above it, one reason for
// each statement. A condition on the key alone compares nothing, in
// db::execOneRow too, and a compared write beside it covers nothing but
// itself.
#include "tests/support/sourcetext.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The kinds of reason a write goes without the check for, each the phrase a
// reason starts with: nothing another desk saves can be lost there.
const QStringList kReasons{
    QStringLiteral("details of a compared delete"),
    QStringLiteral("a rule's effect inside the save"),
    QStringLiteral("rows this save inserted"),
    QStringLiteral("a work table"),
    QStringLiteral("a setting, last writer wins"),
    QStringLiteral("a row that is only its key"),
    QStringLiteral("rows held first"),
    QStringLiteral("rows under a row this save inserted"),
    QStringLiteral("a compared write"),
    QStringLiteral("the schema version"),
    QStringLiteral("a password replaced whole"),
};

// A comment block right above line n that gives a reason: "Written without
// the check: <kind>: <the rows, in words>".
bool saysWhy(const QStringList& lines, int n)
{
    static const QRegularExpression comment(QStringLiteral(R"(^\s*//\s?(.*)$)"));
    QStringList said;
    for (int above = n - 1; above >= 0; --above) {
        const QRegularExpressionMatch m = comment.match(lines[above]);
        if (!m.hasMatch())
            break;
        said.prepend(m.captured(1));
    }
    const QString reason = said.join(QLatin1Char(' '))
                               .section(QStringLiteral("Written without the check:"), 1)
                               .trimmed();
    return std::any_of(kReasons.cbegin(), kReasons.cend(), [&](const QString& kind) {
        return reason.startsWith(kind + QLatin1Char(':'), Qt::CaseInsensitive) &&
               !reason.mid(kind.size() + 1).trimmed().isEmpty();
    });
}

// The lines of a source that give an update object as text, or replace a
// kind's statements by text, without the comment.
QStringList uncheckedUpdateObjects(const QString& source)
{
    static const QRegularExpression asText[] = {
        // a temporary built from the statements' texts
        QRegularExpression(QStringLiteral(R"(\bdb::UpdateSql\s*\((?!\s*\)))")),
        // a variable built from them
        QRegularExpression(QStringLiteral(
            R"(\bUpdateSql\s+\w+\s*[({]\s*(QStringLiteral|QString\b|QLatin1String|u8|"))")),
        // a kind replaced by statements (an empty list writes nothing)
        QRegularExpression(
            QStringLiteral(R"(\bsetSql\(\s*(db::)?UpdateKind::\w+\s*,(?!\s*\{\s*\}\s*\)))")),
    };
    const QStringList lines = source.split(QLatin1Char('\n'));
    QStringList found;
    for (int n = 0; n < lines.size(); ++n) {
        const QString code = lines[n].section(QStringLiteral("//"), 0, 0);
        if (!std::any_of(std::begin(asText), std::end(asText),
                         [&](const QRegularExpression& r) { return r.match(code).hasMatch(); }))
            continue;
        if (!saysWhy(lines, n))
            found << QStringLiteral("%1: %2").arg(n + 1).arg(lines[n].trimmed());
    }
    return found;
}

struct Source
{
    QString path; // folder/file
    QString text;
};

const QString kWrappers[] = {QStringLiteral("QStringLiteral"),
                             QStringLiteral("QLatin1String"),
                             QStringLiteral("QLatin1StringView"),
                             QStringLiteral("QString"),
                             QStringLiteral("u8"),
                             QStringLiteral("u"),
                             QStringLiteral("L")};

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The identifier that ends just before `at` (blanks skipped), and where it begins.
QString identifierBefore(const QString& code, qsizetype at, qsizetype* begin = nullptr)
{
    qsizetype i = at;
    while (i > 0 && code[i - 1].isSpace())
        --i;
    const qsizetype end = i;
    while (i > 0 && isIdentifierChar(code[i - 1]))
        --i;
    if (begin)
        *begin = i;
    return code.mid(i, end - i);
}

// Whether the "=" at `at` assigns (not "==", "!=", "<=", ">=").
bool isAssignment(const QString& code, qsizetype at)
{
    const QChar before = at > 0 ? code[at - 1] : QChar();
    const QChar after = at + 1 < code.size() ? code[at + 1] : QChar();
    return after != QLatin1Char('=') && !QStringLiteral("=!<>").contains(before);
}

qsizetype skipBlanks(const QString& code, qsizetype at)
{
    while (at < code.size() && code[at].isSpace())
        ++at;
    return at;
}

// The expression a statement's text stands in: the literal with what is
// joined to it (the macro around it, "+" terms, ".arg(...)"), up to the comma,
// semicolon or bracket that ends the argument, element or initialiser.
std::pair<qsizetype, qsizetype> expressionAround(const QString& code, qsizetype begin,
                                                 qsizetype end)
{
    // Out of the string macros around the literal.
    for (;;) {
        qsizetype open = begin;
        while (open > 0 && code[open - 1].isSpace())
            --open;
        if (open == 0 || code[open - 1] != QLatin1Char('('))
            break;
        qsizetype name = 0;
        const QString wrapper = identifierBefore(code, open - 1, &name);
        const qsizetype close = skipBlanks(code, end);
        if (!std::count(std::begin(kWrappers), std::end(kWrappers), wrapper) ||
            close >= code.size() || code[close] != QLatin1Char(')'))
            break;
        begin = name;
        end = close + 1;
    }
    // Backwards to the start of the expression.
    int depth = 0;
    qsizetype from = begin;
    for (qsizetype i = begin - 1; i >= 0; --i) {
        const QChar c = code[i];
        if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}'))
            ++depth;
        else if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) {
            if (--depth < 0)
                break;
        } else if (depth == 0 && (c == QLatin1Char(',') || c == QLatin1Char(';') ||
                                  (c == QLatin1Char('=') && isAssignment(code, i))))
            break;
        if (!c.isSpace())
            from = i;
    }
    // Forwards to its end.
    depth = 0;
    qsizetype to = end;
    for (qsizetype i = end; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
            if (--depth < 0)
                break;
        } else if (depth == 0 && (c == QLatin1Char(',') || c == QLatin1Char(';')))
            break;
        to = i + 1;
    }
    return {from, to};
}

// Where the C++ statement holding `at` begins: after the semicolon or block
// bracket before it (an initialiser list's or an argument's bracket does not
// end it).
qsizetype statementStart(const QString& code, qsizetype at)
{
    int depth = 0;
    for (qsizetype i = at - 1; i >= 0; --i) {
        const QChar c = code[i];
        if (c == QLatin1Char(')') || c == QLatin1Char(']'))
            ++depth;
        else if (c == QLatin1Char('(') || c == QLatin1Char('['))
            --depth;
        else if (c == QLatin1Char('}')) {
            // A list's bracket is followed by "," or ")"; a block's ends a statement.
            const qsizetype next = skipBlanks(code, i + 1);
            const bool list = next < code.size() &&
                              (code[next] == QLatin1Char(',') || code[next] == QLatin1Char(')'));
            if (depth <= 0 && !list)
                return skipBlanks(code, i + 1);
            ++depth;
        } else if (c == QLatin1Char('{')) {
            if (depth > 0) {
                --depth;
                continue;
            }
            // A block's bracket follows ")", "]", ";", "}", "else",
            // "try", "do" or a "namespace" name; a list's follows anything else.
            qsizetype p = i;
            while (p > 0 && code[p - 1].isSpace())
                --p;
            const QChar before = p > 0 ? code[p - 1] : QLatin1Char(';');
            const QString word = identifierBefore(code, p);
            if (QStringLiteral(")];}").contains(before) || word == QLatin1String("else") ||
                word == QLatin1String("try") || word == QLatin1String("do") ||
                identifierBefore(code, p - word.size()) == QLatin1String("namespace"))
                return skipBlanks(code, i + 1);
        } else if (c == QLatin1Char(';') && depth <= 0)
            return skipBlanks(code, i + 1);
    }
    return skipBlanks(code, 0);
}

// The code with each text's characters replaced by quotes (offsets and line
// ends kept), so that a bracket, comma or word inside a statement's text is
// never taken as code.
QString textsBlanked(const testsupport::SourceText& text)
{
    QString bare = text.code;
    for (const testsupport::SourceText::Literal& l : text.literals)
        for (qsizetype i = l.begin; i < l.end; ++i)
            if (bare[i] != QLatin1Char('\n'))
                bare[i] = QLatin1Char('"');
    return bare;
}

// Where the call whose arguments hold `at` opens its bracket, through a
// list's brackets ("before(" in ".before(kind, {...})"); -1 if none.
qsizetype enclosingCall(const QString& code, qsizetype at)
{
    int depth = 0;
    for (qsizetype i = at - 1; i >= 0; --i) {
        const QChar c = code[i];
        if (c == QLatin1Char(')') || c == QLatin1Char('}'))
            ++depth;
        else if (c == QLatin1Char('{') && depth-- == 0)
            depth = 0; // an initialiser list: go on out of it
        else if (c == QLatin1Char('(') && depth-- == 0)
            return i;
        else if (c == QLatin1Char(';'))
            break;
    }
    return -1;
}

// The bracket that opens the one that closes at `close`; -1 if none.
qsizetype openingBracket(const QString& code, qsizetype close)
{
    int depth = 0;
    for (qsizetype i = close; i >= 0; --i) {
        const QChar c = code[i];
        if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}'))
            ++depth;
        else if ((c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) &&
                 --depth == 0)
            return i;
    }
    return -1;
}

// Whether `at` starts forTable's update object: "db::UpdateSql::forTable(".
bool startsWithForTable(const QString& code, qsizetype at)
{
    static const QRegularExpression forTable(
        QStringLiteral(R"(\s*(db\s*::\s*)?UpdateSql\s*::\s*forTable\s*\()"));
    return forTable
        .match(code, at, QRegularExpression::NormalMatch,
               QRegularExpression::AnchorAtOffsetMatchOption)
        .hasMatch();
}

// Whether a function of this source named `name` returns forTable's object
// ("db::UpdateSql tabela(...) { return db::UpdateSql::forTable(...); }").
bool returnsForTable(const QString& code, const QString& name)
{
    const QRegularExpression definition(QStringLiteral(R"(\bUpdateSql\s+%1\s*\()").arg(name));
    static const QRegularExpression returns(QStringLiteral(R"(\s*\{\s*return\b)"));
    for (QRegularExpressionMatchIterator it = definition.globalMatch(code); it.hasNext();) {
        qsizetype close = it.next().capturedEnd() - 1;
        for (int depth = 0; close < code.size(); ++close) {
            if (code[close] == QLatin1Char('('))
                ++depth;
            else if (code[close] == QLatin1Char(')') && --depth == 0)
                break;
        }
        const QRegularExpressionMatch body =
            returns.match(code, close + 1, QRegularExpression::NormalMatch,
                          QRegularExpression::AnchorAtOffsetMatchOption);
        if (body.hasMatch() && startsWithForTable(code, body.capturedEnd()))
            return true;
    }
    return false;
}

// Whether what `at` starts is an update object forTable made: its call, or
// a call of a function of this source that returns it.
bool makesForTable(const QString& code, qsizetype at)
{
    static const QRegularExpression call(QStringLiteral(R"(\s*(\w+)\s*\()"));
    const QRegularExpressionMatch m = call.match(code, at, QRegularExpression::NormalMatch,
                                                 QRegularExpression::AnchorAtOffsetMatchOption);
    return startsWithForTable(code, at) || (m.hasMatch() && returnsForTable(code, m.captured(1)));
}

// Whether the object whose member is called at `dot` (its "." or "->") is an
// update object forTable made: a chain of calls on forTable(...) or on a
// function that returns it, or a variable last made by one of those.
bool madeByForTable(const QString& code, qsizetype dot)
{
    for (;;) {
        qsizetype p = dot;
        while (p > 0 && code[p - 1].isSpace())
            --p;
        const bool called = p > 0 && code[p - 1] == QLatin1Char(')');
        if (called && (p = openingBracket(code, p - 1)) < 0)
            return false;
        qsizetype begin = 0;
        const QString name = identifierBefore(code, p, &begin);
        if (name.isEmpty())
            return false;
        // Its qualifier ("db::UpdateSql::forTable").
        qsizetype first = begin;
        for (;;) {
            qsizetype q = first;
            while (q > 0 && code[q - 1].isSpace())
                --q;
            if (q < 2 || code[q - 1] != QLatin1Char(':') || code[q - 2] != QLatin1Char(':'))
                break;
            first = q - 2;
            identifierBefore(code, first, &first);
        }
        qsizetype q = first;
        while (q > 0 && code[q - 1].isSpace())
            --q;
        if (q > 0 && code[q - 1] == QLatin1Char('.')) {
            dot = q - 1; // a link of a chain: on to the one before
            continue;
        }
        if (q > 1 && code[q - 1] == QLatin1Char('>') && code[q - 2] == QLatin1Char('-')) {
            dot = q - 2;
            continue;
        }
        if (called)
            return makesForTable(code, first);
        // A variable: what it was last made from or given before here.
        const QRegularExpression made(QStringLiteral(R"(\b%1\s*(=(?!=)|\(|\{))").arg(name));
        qsizetype from = -1;
        for (QRegularExpressionMatchIterator it = made.globalMatch(code.left(first)); it.hasNext();)
            from = it.next().capturedEnd();
        return from >= 0 && makesForTable(code, from);
    }
}

// Whether `at` stands in the statements that a forTable update object's
// `before` runs ahead of its compared row write.
bool beforeOfForTable(const QString& code, qsizetype at)
{
    const qsizetype open = enclosingCall(code, at);
    qsizetype name = 0;
    if (open < 0 || identifierBefore(code, open, &name) != QLatin1String("before"))
        return false;
    while (name > 0 && code[name - 1].isSpace())
        --name;
    if (name > 0 && code[name - 1] == QLatin1Char('.'))
        return madeByForTable(code, name - 1);
    if (name > 1 && code[name - 1] == QLatin1Char('>') && code[name - 2] == QLatin1Char('-'))
        return madeByForTable(code, name - 2);
    return false;
}

// Whether code between or around an expression's texts joins a value to
// them (a name, a call, another text), not only the string macros and the
// literals' prefixes.
bool holdsValue(const QString& code)
{
    static const QRegularExpression word(QStringLiteral(R"(\w+)"));
    static const QStringList prefixes{QStringLiteral("U"),   QStringLiteral("R"),
                                      QStringLiteral("u8R"), QStringLiteral("uR"),
                                      QStringLiteral("UR"),  QStringLiteral("LR")};
    if (code.contains(QLatin1Char('"')))
        return true; // a text of its own, as an argument
    for (QRegularExpressionMatchIterator it = word.globalMatch(code); it.hasNext();) {
        const QString w = it.next().captured();
        if (!std::count(std::begin(kWrappers), std::end(kWrappers), w) && !prefixes.contains(w))
            return true;
    }
    return false;
}

// One expression's statement text: its texts in order, with " _ " where a
// value is joined between or around them (a table's name in a variable, an
// ".arg(...)"), so that "UPDATE" + t + " SET" reads as "UPDATE _ SET"; and
// for each character the index (in `literals`) of the text it comes from.
struct Joined
{
    QString text;
    QList<int> from;
};

Joined joinedText(const testsupport::SourceText& text, const QString& bare, qsizetype from,
                  qsizetype to, const QList<int>& literals)
{
    Joined j;
    const auto value = [&](qsizetype a, qsizetype b, int literal) {
        if (holdsValue(bare.mid(a, b - a))) {
            j.text += QStringLiteral(" _ ");
            j.from << literal << literal << literal;
        }
    };
    qsizetype end = from;
    for (const int k : literals) {
        const testsupport::SourceText::Literal& l = text.literals[k];
        value(end, l.begin, k);
        j.text += l.text;
        j.from.append(QList<int>(l.text.size(), k));
        end = l.end;
    }
    value(end, to, literals.last());
    return j;
}

// The statement's SQL comments ("/* ... */", "-- ..." to the line's end, a
// "\n" written in the text ending it too) and its escaped line ends and tabs
// blanked, offsets kept: words inside a comment never run, and a comment or
// a line end between the words of a write does not hide it.
QString sqlBlanked(QString sql)
{
    static const QRegularExpression blanks(
        QStringLiteral(R"(/\*.*?\*/|--([^\n\\]|\\(?![nr]))*|\\[nrt])"),
        QRegularExpression::DotMatchesEverythingOption);
    QList<std::pair<qsizetype, qsizetype>> spans;
    for (QRegularExpressionMatchIterator it = blanks.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        spans.append({m.capturedStart(), m.capturedEnd()});
    }
    for (const auto& [from, to] : spans)
        for (qsizetype i = from; i < to; ++i)
            if (sql[i] != QLatin1Char('\n'))
                sql[i] = QLatin1Char(' ');
    return sql;
}

// Where the WHERE of the statement whose text starts at `at` stands (not a
// subquery's, inside brackets); -1 if it has none.
qsizetype ownWhere(const QString& statement, qsizetype at)
{
    static const QRegularExpression where(QStringLiteral(R"(\bwhere\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (QRegularExpressionMatchIterator it = where.globalMatch(statement, at); it.hasNext();) {
        const qsizetype w = it.next().capturedStart();
        const QStringView before = QStringView(statement).mid(at, w - at);
        if (before.count(QLatin1Char('(')) == before.count(QLatin1Char(')')))
            return w;
    }
    return -1;
}

// Whether the expression [from, to) compares the row as read in its own
// condition: storedAsRead(...) or a .asRead joined to it after `after` (the
// end of the text that holds its WHERE), not inside a call or a bracket, and
// no "?:" that may give another text in its place.
bool comparesInItsCondition(const QString& bare, qsizetype from, qsizetype to, qsizetype after)
{
    static const QRegularExpression compared(
        QStringLiteral(R"(\bstoredAsRead\s*\(|\.\s*asRead\b)"));
    int depth = 0;
    bool found = false;
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = bare[i];
        if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}'))
            --depth;
        else if (depth == 0 && c == QLatin1Char('?'))
            return false;
        else if (depth == 0 && i >= after &&
                 compared
                     .match(bare, i, QRegularExpression::NormalMatch,
                            QRegularExpression::AnchorAtOffsetMatchOption)
                     .hasMatch())
            found = true;
    }
    return found;
}

// Every statement text of the program's sources that updates, replaces or
// deletes rows (UPDATE ... SET, an alias, ONLY or a conflict clause (OR
// REPLACE...) in it, DELETE FROM, DO UPDATE SET, REPLACE INTO, INSERT OR
// REPLACE, MERGE INTO, TRUNCATE, or the word joined to a table's name, in any
// case, SQL comments or escaped line ends anywhere between its words) whose
// own condition does not compare the columns read (db::storedAsRead, or a
// DataSet::rowAsRead condition, joined after its WHERE) and that is not one
// of a forTable update object's own
// (its statements run before its compared row write), unless a comment right
// above the statement or the text gives the reason; a reason covers one
// statement, the first below it. Wherever it stands and whatever runs it:
// db::exec, db::execOneRow (a key alone compares nothing there either),
// db::execMany, a batch or list run later, a variable or a constant.
QStringList uncomparedWrites(const QList<Source>& sources)
{
    const auto ci = QRegularExpression::CaseInsensitiveOption;
    static const QRegularExpression writes[] = {
        QRegularExpression(
            QStringLiteral(R"(\bupdate\s+(or\s+(rollback|abort|replace|fail|ignore)\s+)?(only\s+)?)"
                           R"([\w."%]+\s*\*?(\s+(as\s+)?[\w"]+)?\s+set\b)"),
            ci),
        QRegularExpression(QStringLiteral(R"(\bdelete\s+from\b)"), ci),
        QRegularExpression(QStringLiteral(R"(\bdo\s+update\s+set\b)"), ci),
        QRegularExpression(QStringLiteral(R"(\breplace\s+into\b|\binsert\s+or\s+replace\b)"), ci),
        QRegularExpression(QStringLiteral(R"(\bmerge\s+into\b)"), ci),
        QRegularExpression(QStringLiteral(R"(\btruncate\s+(table\s+)?(only\s+)?[\w."%])"), ci),
        QRegularExpression(QStringLiteral(R"(^\s*(update|delete)\s+(only\s+)?([\w."%]+\s*){0,3}$)"),
                           ci),
    };
    QStringList found;
    for (const Source& s : sources) {
        const testsupport::SourceText text = testsupport::readSource(s.text);
        const QString bare = textsBlanked(text);
        const QStringList lines = s.text.split(QLatin1Char('\n'));
        // The texts of one expression are judged together.
        QMap<std::pair<qsizetype, qsizetype>, QList<int>> expressions;
        for (int k = 0; k < text.literals.size(); ++k)
            expressions[expressionAround(bare, text.literals[k].begin, text.literals[k].end)] << k;
        QSet<qsizetype> statements; // each C++ statement that held a write before
        QSet<int> reasons;          // each line below a reason that covered a write
        const auto coveredBy = [&](int line) {
            if (reasons.contains(line) || !saysWhy(lines, line))
                return false;
            reasons.insert(line);
            return true;
        };
        for (auto e = expressions.cbegin(); e != expressions.cend(); ++e) {
            const auto [from, to] = e.key();
            Joined j = joinedText(text, bare, from, to, e.value());
            j.text = sqlBlanked(j.text);
            qsizetype at = -1;
            for (const QRegularExpression& r : writes) {
                const QRegularExpressionMatch m = r.match(j.text);
                if (m.hasMatch() && (at < 0 || m.capturedStart() < at))
                    at = m.capturedStart();
            }
            if (at < 0)
                continue;
            const qsizetype start = statementStart(bare, from);
            const bool firstOfStatement = !statements.contains(start);
            statements.insert(start);
            const qsizetype condition = ownWhere(j.text, at);
            if ((condition >= 0 &&
                 comparesInItsCondition(bare, from, to, text.literals[j.from[condition]].end)) ||
                beforeOfForTable(bare, from))
                continue;
            const int line = text.literals[j.from[at]].lines.value(0) - 1;
            const int startLine = int(text.code.left(start).count(u'\n'));
            if (coveredBy(line) || (firstOfStatement && coveredBy(startLine)))
                continue;
            found
                << QStringLiteral("%1:%2: %3").arg(s.path).arg(line + 1).arg(lines[line].trimmed());
        }
    }
    return found;
}

TEST(UpdateObjects, TheScanFindsTextWithoutAReason)
{
    struct Case
    {
        const char* name;
        const char* source;
        int found;
    };
    const Case cases[] = {
        {"checked", "q.setUpdateObject(db::UpdateSql::forTable(d, T, {K}, {A}));", 0},
        {"checked, a kind's columns",
         "q.setUpdateObject(db::UpdateSql::forTable(d, T, {K}, {A})\n"
         "    .writes(db::UpdateKind::Modify, {A}));",
         0},
        {"text", "q.setUpdateObject(db::UpdateSql(\n    QStringLiteral(\"UPDATE T\"), {}, {}));",
         1},
        {"text in a variable", "db::UpdateSql u(QStringLiteral(\"UPDATE T SET A = :A\"), {}, {});",
         1},
        {"a kind replaced", "u.setSql(db::UpdateKind::Modify,\n    {QStringLiteral(\"UPDATE\")});",
         1},
        {"a kind left out", "u.setSql(db::UpdateKind::Insert, {});", 0},
        {"a reason above",
         "// Written without the check: rows held first: the save holds the rows\n"
         "// as read before this write.\n"
         "q.setUpdateObject(db::UpdateSql(QStringLiteral(\"UPDATE T\"), {}, {}));",
         0},
        {"the words without a reason",
         "// Written without the check:\nu.setSql(db::UpdateKind::Delete, {kTexto});", 1},
        {"a reason of no kind",
         "// Written without the check: it is fine.\nu.setSql(db::UpdateKind::Delete, {kTexto});",
         1},
        {"a kind without its rows",
         "// Written without the check: a work table:\nu.setSql(db::UpdateKind::Delete, {kTexto});",
         1},
        {"a reason not right above",
         "// Written without the check: rows held first: held before.\n\n"
         "u.setSql(db::UpdateKind::Delete, {kTexto});",
         1},
        {"a function returning one", "db::UpdateSql Atualizacao(const db::Dialect& dialect);", 0},
        {"a text named in a comment", "// db::UpdateSql(modify, insert, delete) is not used", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uncheckedUpdateObjects(QString::fromUtf8(c.source)).size(), c.found) << c.name;
}

TEST(UpdateObjects, TheScanFindsEveryWriteThatComparesNothing)
{
    struct Case
    {
        const char* name;
        const char* source;
        int found;
    };
    const Case cases[] = {
        // Found wherever it stands and whatever runs it.
        {"a button's handler",
         "void TAba::ExcluiClick()\n{\n    db::save(m_db, [&] {\n        db::exec(m_db, "
         "QStringLiteral(\"DELETE FROM T WHERE K = :K\"), chave);\n    });\n}\n",
         1},
        {"a helper of a handler",
         "void gravaVersao(const QSqlDatabase& db, const db::Params& p)\n{\n"
         "    db::exec(db, QStringLiteral(\"UPDATE T SET A = :A WHERE K = :K\"), p);\n}\n",
         1},
        {"beside the update object's compared write",
         "q.events().updateRecord = [this](db::DataSet& d, db::UpdateKind k) {\n"
         "    d.applyUpdateObject(k);\n"
         "    db::exec(m_db, QStringLiteral(\"UPDATE T SET A = 1 WHERE K = :K\"), p);\n"
         "    return db::UpdateAction::Applied;\n};\n",
         1},
        {"a variable run with its parameters written inline",
         "const QString sql = QStringLiteral(\"DELETE FROM T \"\n"
         "                                   \"WHERE K = :K\");\n"
         "db::exec(m_db, sql, {{QStringLiteral(\"K\"), k}});\n",
         1},
        {"execOneRow by the key alone",
         "db::execOneRow(m_db, QStringLiteral(\"UPDATE T SET A = :A WHERE K = :K\"), p);", 1},
        {"execMany", "db::execMany(m_db, QStringLiteral(\"delete from T where K = :K\"), linhas);",
         1},
        {"a list run later",
         "lote << db::Statement{QStringLiteral(\"UPDATE T SET A = 0 WHERE K = :K\"), p}\n"
         "     << db::Statement{QStringLiteral(\"DELETE FROM D WHERE K = :K\"), p};\n"
         "db::runBatch(m_db, lote);\n",
         2},
        {"a constant built from another",
         "const QString kApaga = QStringLiteral(\"DELETE FROM \") + kTabela + "
         "QStringLiteral(\" WHERE K = :K\");",
         1},
        {"a table named by its arguments",
         "db::exec(db, QStringLiteral(\"UPDATE %1.%2 SET %3 = 0\").arg(s, t, c));", 1},
        {"a table's name joined",
         "db::exec(db, QStringLiteral(\"UPDATE \") + t + "
         "QStringLiteral(\" SET A = 1\"));",
         1},
        {"an upsert",
         "db::exec(db, QStringLiteral(\"INSERT INTO T (K) VALUES (:K) ON CONFLICT (K) "
         "DO UPDATE SET A = 1\"));",
         1},
        {"a compared write beside does not cover it",
         "db::execOneRow(db, QStringLiteral(\"UPDATE T SET A = :A WHERE \") + lida.asRead, p);\n"
         "db::exec(db, QStringLiteral(\"DELETE FROM D WHERE K = :K\"), p);\n",
         1},
        // A row replaced or a table emptied writes rows too.
        {"a row replaced",
         "db::exec(db, QStringLiteral(\"REPLACE INTO T (K, A) VALUES (:K, :A)\"), p);", 1},
        {"a row replaced, in lower case",
         "db::exec(db, QStringLiteral(\"insert or replace into T (K, A) values (:K, :A)\"), p);",
         1},
        {"a row replaced by an update",
         "db::exec(db, QStringLiteral(\"UPDATE OR REPLACE T SET A = :A WHERE K = :K\"), p);", 1},
        {"an update that ignores a conflict, the table joined",
         "db::exec(db, QStringLiteral(\"update or ignore \") + t + QStringLiteral(\" set A = "
         "1\"));",
         1},
        {"a merge",
         "db::exec(db, QStringLiteral(\"MERGE INTO T USING U ON T.K = U.K WHEN MATCHED THEN \"\n"
         "                            \"DELETE\"));",
         1},
        {"a table emptied", "db::exec(db, QStringLiteral(\"TRUNCATE TABLE T\"));", 1},
        {"a table emptied, its name joined", "db::exec(db, QStringLiteral(\"truncate \") + t);", 1},
        // However the table is named.
        {"an alias", "db::exec(db, QStringLiteral(\"UPDATE T AS a SET A = 1 WHERE a.K = :K\"), p);",
         1},
        {"ONLY", "db::exec(db, QStringLiteral(\"UPDATE ONLY T SET A = 1 WHERE K = :K\"), p);", 1},
        {"the word in lower case, the table in a variable",
         "db::exec(db, QStringLiteral(\"update \") + tabela + QStringLiteral(\" set A = 1 where "
         "K = :K\"), p);",
         1},
        {"the table an argument, SET in the next text",
         "db::exec(db, QStringLiteral(\"UPDATE %1\").arg(t) + QStringLiteral(\" SET A = 1\"));", 1},
        {"the table a placeholder, SET in the next text",
         "db::exec(db, (QStringLiteral(\"UPDATE %1\") + QStringLiteral(\" SET A = 1\")).arg(t));",
         1},
        {"no blank after the word",
         "db::exec(db, QStringLiteral(\"UPDATE\") + t + QStringLiteral(\" SET A = 1\"));", 1},
        // Whatever comment its text holds.
        {"a comment between its words",
         "db::exec(db, QStringLiteral(\"DELETE /* the old rows */ FROM T WHERE K = :K\"), p);", 1},
        {"a comment before the table",
         "db::exec(db, QStringLiteral(\"UPDATE /*+ a hint */ T SET A = 1 WHERE K = :K\"), p);", 1},
        {"its words on two lines",
         "db::exec(db, QStringLiteral(\"UPDATE T\\n\"\n"
         "                            \"SET A = 1 WHERE K = :K\"), p);",
         1},
        {"a comment at a line's end",
         "db::exec(db, QStringLiteral(\"UPDATE T -- the totals\\n\"\n"
         "                            \"SET A = 1 WHERE K = :K\"), p);",
         1},
        // A reason covers the one statement right below it.
        {"a reason above a list of statements",
         "// Written without the check: a work table: this desk's report rows.\n"
         "const QStringList apaga{QStringLiteral(\"DELETE FROM TMP WHERE Sessao = :S\"),\n"
         "                        QStringLiteral(\"DELETE FROM TMP2 WHERE Sessao = :S\")};\n",
         1},
        {"a reason above two statements on one line",
         "// Written without the check: a work table: this desk's report rows.\n"
         "db::exec(db, QStringLiteral(\"DELETE FROM TMP\")); db::exec(db, "
         "QStringLiteral(\"DELETE FROM TMP2\"));\n",
         1},
        // The comparison stands in the statement's own condition.
        {"compared in one branch only",
         "db::execOneRow(db, QStringLiteral(\"DELETE FROM T WHERE \") +\n"
         "    (lida.valida ? lida.asRead : QStringLiteral(\"K = :K\")), p);",
         1},
        {"another text given by a branch",
         "db::execOneRow(db, todas ? QStringLiteral(\"DELETE FROM T WHERE \") + lida.asRead\n"
         "                         : QStringLiteral(\"DELETE FROM T WHERE K = :K\"), p);",
         1},
        {"compared in a subquery",
         "db::execOneRow(db, QStringLiteral(\"UPDATE T SET A = (SELECT MAX(B) FROM U WHERE \") +\n"
         "    lida.asRead + QStringLiteral(\") WHERE K = :K\"), p);",
         1},
        {"compared in its SET",
         "db::execOneRow(db, QStringLiteral(\"UPDATE T SET A = \") + lida.asRead +\n"
         "    QStringLiteral(\" WHERE K = :K\"), p);",
         1},
        {"the comparison named in its text",
         "db::exec(db, QStringLiteral(\"DELETE FROM T WHERE K = :K -- lida.asRead\"), p);", 1},
        // Only a forTable update object runs its statements before its compared write.
        {"before of another object",
         "q.before(db::UpdateKind::Delete,\n"
         "         {QStringLiteral(\"DELETE FROM D WHERE K = :OLD_K\")});",
         1},
        {"before of an update object made otherwise",
         "db::UpdateSql u = outroObjeto();\n"
         "u.before(db::UpdateKind::Delete, {QStringLiteral(\"DELETE FROM D WHERE K = :OLD_K\")});",
         1},
        // Compared, or a reason given.
        {"storedAsRead in its condition",
         "db::execOneRow(db, QStringLiteral(\"UPDATE T SET A = :A WHERE K = :K AND \") +\n"
         "    db::storedAsRead(dialeto, {QStringLiteral(\"A\"), QStringLiteral(\"A\"), tipo}), p);",
         0},
        {"a row's condition as read",
         "const db::RowAsRead lida = q.rowAsRead(QStringLiteral(\"T\"), {QStringLiteral(\"K\")});\n"
         "db::execOneRow(db, QStringLiteral(\"DELETE FROM T WHERE \") + lida.asRead, p);",
         0},
        {"a row written as read",
         "const db::RowWrite w = q.writeAsRead(QStringLiteral(\"T\"), {QStringLiteral(\"K\")}, "
         "v);\n"
         "db::execOneRow(db, QStringLiteral(\"UPDATE T SET \") + w.set + QStringLiteral(\" WHERE "
         "\") "
         "+\n    w.asRead, w.params);",
         0},
        // db::writeOrHold's own statement: a table given, the caller's
        // conditions joined before the row's.
        {"a row written as read, the table given",
         "db::execOneRow(database, QStringLiteral(\"UPDATE \") + table + QStringLiteral(\" SET \") "
         "+\n    write.set + QStringLiteral(\" WHERE \") + where + write.asRead, params);",
         0},
        {"the table given, the caller's conditions alone",
         "db::execOneRow(database, QStringLiteral(\"UPDATE \") + table + QStringLiteral(\" SET \") "
         "+\n    write.set + QStringLiteral(\" WHERE \") + where, params);",
         1},
        {"a table given, its row's condition as read",
         "db::execOneRow(m_db, QStringLiteral(\"DELETE FROM %1 WHERE \").arg(t) + lida.asRead, p);",
         0},
        {"an update object's statement before its compared write",
         "db::UpdateSql u = db::UpdateSql::forTable(d, T, {K}, {A});\n"
         "u.before(db::UpdateKind::Delete,\n"
         "         {QStringLiteral(\"DELETE FROM D WHERE \") + db::keyAsRead(d, chave)});",
         0},
        {"chained on forTable",
         "q.setUpdateObject(db::UpdateSql::forTable(d, T, {K}, {A})\n"
         "                      .writes(db::UpdateKind::Modify, {A})\n"
         "                      .before(db::UpdateKind::Delete,\n"
         "                              {QStringLiteral(\"DELETE FROM D WHERE K = :OLD_K\")}));",
         0},
        {"chained on a function that returns forTable's",
         "db::UpdateSql tabela(const db::Dialect& d)\n{\n"
         "    return db::UpdateSql::forTable(d, T, {K}, {A});\n}\n"
         "void TJanela::monta()\n{\n"
         "    q.setUpdateObject(tabela(d).before(db::UpdateKind::Delete,\n"
         "                                       {QStringLiteral(\"DELETE FROM D WHERE K = "
         ":OLD_K\")}));\n}\n",
         0},
        {"a reason right above",
         "// Written without the check: a work table: this desk's report rows.\n"
         "db::exec(db, QStringLiteral(\"DELETE FROM TMP WHERE Sessao = :S\"), p);",
         0},
        {"a reason above the statement the text stands in",
         "// Written without the check: rows this save inserted: the rows\n"
         "// of T made above.\n"
         "db::exec(db,\n"
         "         QStringLiteral(\"UPDATE T SET A = 1 WHERE K = :K\"), p);",
         0},
        {"a reason above each statement of a list",
         "const QStringList apaga{\n"
         "    // Written without the check: a work table: this desk's report rows.\n"
         "    QStringLiteral(\"DELETE FROM TMP WHERE Sessao = :S\"),\n"
         "    // Written without the check: a work table: their totals.\n"
         "    QStringLiteral(\"DELETE FROM TMP2 WHERE Sessao = :S\")};\n",
         0},
        {"the words without a reason",
         "// Written without the check:\n"
         "db::exec(db, QStringLiteral(\"DELETE FROM T WHERE K = :K\"), p);",
         1},
        {"a reason not right above",
         "// Written without the check: a work table: the report's rows.\n\n"
         "db::exec(db, QStringLiteral(\"DELETE FROM T WHERE K = :K\"), p);",
         1},
        {"an insert", "db::exec(db, QStringLiteral(\"INSERT INTO T (K, A) VALUES (:K, :A)\"), p);",
         0},
        {"a row held",
         "db::select(db, QStringLiteral(\"SELECT K FROM T WHERE K = :K FOR UPDATE\"));", 0},
        {"a trigger's rule",
         "QStringLiteral(\"CREATE TABLE T (K INTEGER REFERENCES M ON DELETE CASCADE)\")", 0},
        {"a statement named in a comment", "// DELETE FROM T WHERE K = :K is never run", 0},
        {"a statement named in a comment of a text",
         "db::select(db, QStringLiteral(\"SELECT K FROM T /* DELETE FROM T */ WHERE K = :K\"));",
         0},
        {"compared, a comment in its text",
         "db::execOneRow(db, QStringLiteral(\"UPDATE T /* the total */ SET A = :A WHERE \") +\n"
         "    lida.asRead, p);",
         0},
        {"the word in code", "if (sql.startsWith(QLatin1String(\"DELETE\")))", 0},
        {"a message", "informa(QStringLiteral(\"Exclusão (delete) não permitida.\"));", 0},
    };
    // Alone, and planted in a source of the program's that writes rows.
    const QString path = QStringLiteral("seguranca/formusuarios.cpp");
    QFile f(QDir(testsupport::testPath("TRELMO_SOURCE_DIR")).filePath(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString program = QString::fromUtf8(f.readAll());
    ASSERT_TRUE(program.contains(QLatin1String("DELETE FROM")));
    const qsizetype before = uncomparedWrites({{path, program}}).size();
    for (const Case& c : cases) {
        const QString source = QString::fromUtf8(c.source);
        EXPECT_EQ(uncomparedWrites({{QStringLiteral("x/x.cpp"), source}}).size(), c.found)
            << c.name;
        EXPECT_EQ(uncomparedWrites({{path, program + QLatin1Char('\n') + source}}).size(),
                  before + c.found)
            << c.name << " planted";
    }

    // Each is named by its file and line.
    EXPECT_EQ(uncomparedWrites({{QStringLiteral("x/y.h"),
                                 QStringLiteral("int a;\n"
                                                "const char* k = \"DELETE FROM T\";\n")}}),
              QStringList{QStringLiteral("x/y.h:2: const char* k = \"DELETE FROM T\";")});
}

// The program's sources: every folder's .cpp and .h files.
QList<Source> programSources()
{
    const QDir root(testsupport::testPath("TRELMO_SOURCE_DIR"));
    const QStringList skipped{QStringLiteral("tests"), QStringLiteral("bench"),
                              QStringLiteral("docs"), QStringLiteral("scripts"),
                              QStringLiteral("cmake")};
    QList<Source> sources;
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (skipped.contains(folder) || folder.startsWith(QLatin1String("build")))
            continue;
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = root.relativeFilePath(it.next());
            QFile f(it.filePath());
            if (!f.open(QIODevice::ReadOnly))
                ADD_FAILURE() << path.toStdString();
            sources.append({path, QString::fromUtf8(f.readAll())});
        }
    }
    return sources;
}

TEST(UpdateObjects, EveryUncheckedOneOfTheProgramSaysWhy)
{
    const QList<Source> sources = programSources();
    QStringList found;
    for (const Source& s : sources)
        for (const QString& line : uncheckedUpdateObjects(s.text))
            found << s.path + QLatin1Char(':') + line;
    EXPECT_GT(sources.size(), 100);
    EXPECT_TRUE(found.isEmpty())
        << "update objects given as text without a \"Written without the check:\" reason:\n"
        << found.join(QLatin1Char('\n')).toStdString();
}

TEST(UpdateObjects, EveryWriteOfTheProgramComparesOrSaysWhy)
{
    // Two places write rows no window has read: the update object's own
    // statements, whose condition is the compared one (platform/db/updatesql.cpp),
    // and the demonstration data, written while its database is made.
    QList<Source> sources = programSources();
    const qsizetype all = sources.size();
    sources.removeIf([](const Source& s) {
        return s.path == QLatin1String("platform/db/updatesql.cpp") ||
               (s.path.startsWith(QLatin1String("schema/demo")) &&
                s.path.endsWith(QLatin1String(".cpp")));
    });
    EXPECT_GT(all - sources.size(), 10);
    const QStringList found = uncomparedWrites(sources);
    EXPECT_TRUE(found.isEmpty())
        << "statements that update or delete rows with neither a compared condition "
           "(storedAsRead, rowAsRead) nor a \"Written without the check:\" reason:\n"
        << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace
