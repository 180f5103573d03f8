// Every update object of the program compares what it writes with what was
// read (db::UpdateSql::forTable), unless the place says why nothing another
// desk saves can be lost there, in a comment right above it that begins
// "Written without the check:".
//
// So does every updateRecord handler: its body is the lambda given to
// updateRecord and the function that lambda calls (or that is installed
// itself), defined in the same folder. A db::exec in that body whose
// statement updates or deletes (UPDATE or DELETE in its text, or in the
// body's when the statement is held in a variable) is found, unless the
// body writes its row through a compared write (applyUpdateObject or
// db::execOneRow: the db::exec statements beside it then write the rows
// that depend on the row, in the same save) or a comment right above it
// gives the reason. Helpers the body calls are not followed: a handler's
// own writes stand in its body.
#include "tests/support/testpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A comment block right above line n that gives a reason.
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
    return !said.join(QLatin1Char(' '))
                .section(QStringLiteral("Written without the check:"), 1)
                .trimmed()
                .isEmpty();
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

// The position of the bracket closing the one at `open`.
qsizetype closing(const QString& text, qsizetype open)
{
    const QChar o = text[open];
    const QChar c = o == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char(')');
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == o)
            ++depth;
        else if (text[i] == c && --depth == 0)
            return i;
    }
    return text.size();
}

struct Body
{
    const Source* source;
    qsizetype begin, end;
};

// The bodies of the functions named `name` defined in a source.
QList<Body> definitions(const Source& s, const QString& name)
{
    static const QStringList keywords{QStringLiteral("if"),    QStringLiteral("for"),
                                      QStringLiteral("while"), QStringLiteral("switch"),
                                      QStringLiteral("catch"), QStringLiteral("return")};
    if (keywords.contains(name) || !s.text.contains(name))
        return {};
    // A member's name after "::", or a free function's after its type at the
    // start of a line.
    const QRegularExpression definition(
        QStringLiteral(R"((?:::|^\w[\w:<>,&*\s]*\s[*&]?)%1\s*\([^;{}]*\)\s*(?:const\s*)?\{)")
            .arg(QRegularExpression::escape(name)),
        QRegularExpression::MultilineOption);
    QList<Body> found;
    for (auto it = definition.globalMatch(s.text); it.hasNext();) {
        const qsizetype open = it.next().capturedEnd() - 1;
        found.append({&s, open, closing(s.text, open)});
    }
    return found;
}

// The UPDATE and DELETE statements that updateRecord handlers run through
// db::exec with neither a compared write in the handler nor a reason.
QStringList uncheckedHandlerWrites(const QList<Source>& sources)
{
    static const QRegularExpression installed(QStringLiteral(R"(\bupdateRecord\s*=\s*)"));
    static const QRegularExpression named(QStringLiteral(R"(^&?(?:\w+::)*(\w+))"));
    static const QRegularExpression called(QStringLiteral(R"((?<![\w.>:])([A-Za-z_]\w*)\s*\()"));
    static const QRegularExpression exec(QStringLiteral(R"(\bdb::exec\s*\()"));
    static const QRegularExpression compared(
        QStringLiteral(R"(\bapplyUpdateObject\s*\(|\bexecOneRow\s*\()"));
    static const QRegularExpression writes(QStringLiteral(R"(\b(UPDATE|DELETE)\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto folder = [](const Source& s) { return s.path.section(QLatin1Char('/'), 0, 0); };
    QStringList found;
    for (const Source& s : sources) {
        for (auto it = installed.globalMatch(s.text); it.hasNext();) {
            const qsizetype at = it.next().capturedEnd();
            QList<Body> bodies;
            QStringList names;
            if (s.text.mid(at, 1) == QLatin1String("[")) {
                const qsizetype open = s.text.indexOf(QLatin1Char('{'), at);
                if (open < 0)
                    continue;
                bodies.append({&s, open, closing(s.text, open)});
                for (auto c = called.globalMatch(s.text.mid(open, bodies[0].end - open));
                     c.hasNext();)
                    names << c.next().captured(1);
            } else if (const auto m = named.match(s.text.mid(at)); m.hasMatch()) {
                names << m.captured(1);
            }
            // The function named, defined in this source or else in its folder.
            for (const QString& name : names) {
                QList<Body> here = definitions(s, name);
                for (const Source& other : sources)
                    if (here.isEmpty() && &other != &s && folder(other) == folder(s))
                        here += definitions(other, name);
                bodies += here;
            }
            const auto writesCompared = [&](const Body& b) {
                return compared.match(b.source->text.mid(b.begin, b.end - b.begin)).hasMatch();
            };
            if (std::any_of(bodies.cbegin(), bodies.cend(), writesCompared))
                continue;
            for (const Body& b : bodies) {
                const QString body = b.source->text.mid(b.begin, b.end - b.begin);
                for (auto e = exec.globalMatch(body); e.hasNext();) {
                    const QRegularExpressionMatch m = e.next();
                    const qsizetype start = b.begin + m.capturedStart();
                    const QString call = b.source->text.mid(
                        start, closing(b.source->text, b.begin + m.capturedEnd() - 1) - start);
                    const QString statement = call.contains(QLatin1Char('"')) ? call : body;
                    if (!writes.match(statement).hasMatch())
                        continue;
                    const QStringList lines = b.source->text.split(QLatin1Char('\n'));
                    const int line = int(b.source->text.left(start).count(QLatin1Char('\n')));
                    if (!saysWhy(lines, line))
                        found << QStringLiteral("%1:%2: %3")
                                     .arg(b.source->path)
                                     .arg(line + 1)
                                     .arg(lines[line].trimmed());
                }
            }
        }
    }
    found.removeDuplicates();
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
         "// Written without the check: the save holds the rows\n"
         "// as read before this write.\n"
         "q.setUpdateObject(db::UpdateSql(QStringLiteral(\"UPDATE T\"), {}, {}));",
         0},
        {"the words without a reason",
         "// Written without the check:\nu.setSql(db::UpdateKind::Delete, {kTexto});", 1},
        {"a reason not right above",
         "// Written without the check: held before.\n\n"
         "u.setSql(db::UpdateKind::Delete, {kTexto});",
         1},
        {"a function returning one", "db::UpdateSql Atualizacao(const db::Dialect& dialect);", 0},
        {"a text named in a comment", "// db::UpdateSql(modify, insert, delete) is not used", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uncheckedUpdateObjects(QString::fromUtf8(c.source)).size(), c.found) << c.name;
}

TEST(UpdateObjects, TheScanFindsAHandWrittenSaveWithoutTheCheck)
{
    const char* const lambda =
        "q.events().updateRecord = [this](db::DataSet& d, db::UpdateKind k) {\n%1\n"
        "    return db::UpdateAction::Applied;\n};\n";
    struct Case
    {
        const char* name;
        QString source;
        int found;
    };
    const auto inLambda = [&](const char* body) {
        return QString::fromLatin1(lambda).arg(QString::fromUtf8(body));
    };
    const Case cases[] = {
        {"an update by key",
         inLambda("    db::exec(db, QStringLiteral(\"UPDATE T SET A = :A WHERE K = :K\"), p);"), 1},
        {"a delete by key, lower case",
         inLambda("    db::exec(db,\n        QStringLiteral(\"delete from T where K = :K\"), p);"),
         1},
        {"with a reason right above",
         inLambda("    // Written without the check: the save holds the version\n"
                  "    // compared before this write.\n"
                  "    db::exec(db, QStringLiteral(\"UPDATE T SET A = :A WHERE K = :K\"), p);"),
         0},
        {"the words without a reason",
         inLambda("    // Written without the check:\n"
                  "    db::exec(db, QStringLiteral(\"DELETE FROM T WHERE K = :K\"), p);"),
         1},
        {"an insert only",
         inLambda("    db::exec(db, QStringLiteral(\"INSERT INTO T (K, A) VALUES (:K, :A)\"), p);"),
         0},
        {"a compared write",
         inLambda("    db::execOneRow(db, QStringLiteral(\"UPDATE T SET A = :A WHERE K = :K AND \")"
                  " + storedAsRead(dialect, a), p);"),
         0},
        {"dependent rows before the update object's write",
         inLambda("    db::exec(db, QStringLiteral(\"DELETE FROM D WHERE K = :K\"), p);\n"
                  "    d.applyUpdateObject(k);"),
         0},
        {"dependent rows after it",
         inLambda("    d.applyUpdateObject(k);\n"
                  "    db::exec(db, QStringLiteral(\"UPDATE D SET A = 1 WHERE K = :K\"), p);"),
         0},
        {"dependent rows before a compared statement",
         inLambda(
             "    db::exec(db, QStringLiteral(\"DELETE FROM D WHERE K = :K\"), p);\n"
             "    db::execOneRow(db, QStringLiteral(\"DELETE FROM T WHERE K = :K AND A = :OLD_A\"),"
             " p);"),
         0},
        {"the statement in a variable",
         inLambda("    const QString sql = QStringLiteral(\"DELETE FROM T WHERE K = :K\");\n"
                  "    db::exec(db, sql, p);"),
         1},
        {"a member function the lambda calls",
         QStringLiteral("q.events().updateRecord = [this](db::DataSet& d, db::UpdateKind k) {\n"
                        "    return Grava(d, k);\n};\n"
                        "db::UpdateAction TForm::Grava(db::DataSet& d, db::UpdateKind k)\n{\n"
                        "    db::exec(db, QStringLiteral(\"UPDATE T SET A = :A\"), p);\n"
                        "    return db::UpdateAction::Applied;\n}\n"),
         1},
        {"a function installed itself",
         QStringLiteral("q.events().updateRecord = &Grava;\n"
                        "db::UpdateAction Grava(db::DataSet& d, db::UpdateKind k)\n{\n"
                        "    db::exec(db, QStringLiteral(\"DELETE FROM T WHERE K = :K\"), p);\n"
                        "    return db::UpdateAction::Applied;\n}\n"),
         1},
        {"another hook",
         QStringLiteral("q.events().afterPost = [this](db::DataSet& d) {\n"
                        "    db::exec(db, QStringLiteral(\"UPDATE T SET A = 1\"));"
                        "\n};\n"),
         0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uncheckedHandlerWrites({{QStringLiteral("x/x.cpp"), c.source}}).size(), c.found)
            << c.name;

    // The function may be defined in another source of the folder.
    const QList<Source> twoFiles{
        {QStringLiteral("x/janela.cpp"),
         QStringLiteral("q.events().updateRecord = [this](db::DataSet& d, db::UpdateKind k) "
                        "{ return aplica(d, k); };\n")},
        {QStringLiteral("x/regras.cpp"),
         QStringLiteral("db::UpdateAction TJanela::aplica(db::DataSet& d, db::UpdateKind k)\n{\n"
                        "    db::exec(db, QStringLiteral(\"DELETE FROM T WHERE K = :K\"), p);\n"
                        "    return db::UpdateAction::Applied;\n}\n")}};
    EXPECT_EQ(uncheckedHandlerWrites(twoFiles),
              QStringList{QStringLiteral("x/regras.cpp:3: db::exec(db, "
                                         "QStringLiteral(\"DELETE FROM T WHERE K = "
                                         ":K\"), p);")});
}

// The program's sources: the subsystem folders' .cpp and .h files.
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

TEST(UpdateObjects, EveryHandWrittenSaveOfTheProgramComparesOrSaysWhy)
{
    const QStringList found = uncheckedHandlerWrites(programSources());
    EXPECT_TRUE(found.isEmpty())
        << "updateRecord handlers that update or delete through db::exec with neither a "
           "compared write in the handler nor a \"Written without the check:\" reason:\n"
        << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace
