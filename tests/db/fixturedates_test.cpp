// Test and benchmark fixtures write date-times as the program does: a
// midnight as the bare date. Written with its time ("2024-03-10 00:00:00.000",
// the form of an older build) it sorts after the same day as the program
// writes it on SQLite, and the fixture tests something the program never does.
#include "tests/support/testpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(FixtureDates, NoFixtureWritesAMidnightWithItsTime)
{
    const QDir source(testsupport::testPath("TRELMO_SOURCE_DIR"));
    // The older build's form on purpose: the fixture of its conversion, and this test.
    const QStringList allowed{QStringLiteral("tests/schema/upgrade_test.cpp"),
                              QStringLiteral("tests/db/fixturedates_test.cpp")};
    const QRegularExpression oldForms[] = {
        // a midnight date-time in a literal or a bound text
        QRegularExpression(QStringLiteral(R"(\d{4}-\d\d-\d\d 00:00(:00(\.0+)?)?['"])")),
        // a midnight time closing an SQL literal ('%1 00:00:00.000', split texts)
        QRegularExpression(QStringLiteral(R"([ "]00:00(:00(\.0+)?)?')")),
        // a date format that writes every date so
        QRegularExpression(QStringLiteral(R"(yyyy-MM-dd[ T]00:00)")),
    };
    QStringList found;
    for (const char* folder : {"tests", "bench"}) {
        QDirIterator it(source.filePath(QLatin1String(folder)),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = source.relativeFilePath(it.next());
            if (allowed.contains(path))
                continue;
            QFile f(it.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString text = QString::fromUtf8(f.readAll());
            for (const QRegularExpression& re : oldForms) {
                for (const QRegularExpressionMatch& m : re.globalMatch(text)) {
                    // A case that stands for another program's writing says so on its line.
                    const qsizetype inicio = text.lastIndexOf(u'\n', m.capturedStart()) + 1;
                    const qsizetype fim = text.indexOf(u'\n', m.capturedEnd());
                    if (text.mid(inicio, fim < 0 ? -1 : fim - inicio)
                            .contains(QLatin1String("another program's form")))
                        continue;
                    const qsizetype line = text.left(m.capturedStart()).count(u'\n') + 1;
                    found << QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(m.captured());
                }
            }
        }
    }
    EXPECT_TRUE(found.isEmpty())
        << "write date-times through db::Dialect::formatDateTime (a midnight is the bare date):\n"
        << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace
