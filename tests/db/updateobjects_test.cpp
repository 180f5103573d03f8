// Every update object of the program compares what it writes with what was
// read (db::UpdateSql::forTable), unless the place says why nothing another
// desk saves can be lost there, in a comment right above it that begins
// "Written without the check:".
#include "tests/support/testpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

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
    static const QRegularExpression comment(QStringLiteral(R"(^\s*//\s?(.*)$)"));
    const QStringList lines = source.split(QLatin1Char('\n'));
    QStringList found;
    for (int n = 0; n < lines.size(); ++n) {
        const QString code = lines[n].section(QStringLiteral("//"), 0, 0);
        if (!std::any_of(std::begin(asText), std::end(asText),
                         [&](const QRegularExpression& r) { return r.match(code).hasMatch(); }))
            continue;
        // The comment block right above the statement.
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
        if (reason.isEmpty())
            found << QStringLiteral("%1: %2").arg(n + 1).arg(lines[n].trimmed());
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

TEST(UpdateObjects, EveryUncheckedOneOfTheProgramSaysWhy)
{
    const QDir root(testsupport::testPath("TRELMO_SOURCE_DIR"));
    const QStringList skipped{QStringLiteral("tests"), QStringLiteral("bench"),
                              QStringLiteral("docs"), QStringLiteral("scripts"),
                              QStringLiteral("cmake")};
    QStringList found;
    int files = 0;
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (skipped.contains(folder) || folder.startsWith(QLatin1String("build")))
            continue;
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = root.relativeFilePath(it.next());
            QFile f(it.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
            ++files;
            for (const QString& line : uncheckedUpdateObjects(QString::fromUtf8(f.readAll())))
                found << path + QLatin1Char(':') + line;
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(found.isEmpty())
        << "update objects given as text without a \"Written without the check:\" reason:\n"
        << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace
