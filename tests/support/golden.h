#pragma once

// Golden files of reports: a report's page-model dump compared with a file kept
// beside its test, in the test folder's golden/ (TRELMO_GOLDEN_DIR, set for
// every test run). A missing file, or TRELMO_UPDATE_GOLDEN=1, writes the
// dump as the new golden; the test says so, and a missing one fails, so that a
// run never passes on a golden nobody has looked at.
//
//   testsupport::GoldenClock relogio; // before the report is built: headers read the clock then
//   MyReport rel(db);
//   testsupport::ExpectGolden(rel, QStringLiteral("myreport"));

#include "platform/db/clock.h"
#include "platform/report/pagemodel.h"
#include "platform/report/report.h"
#include "tests/support/fixedclock.h"
#include "tests/support/goldenlayout.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <gtest/gtest.h>

namespace testsupport {

// The moment every golden report is made at.
inline QDateTime goldenNow()
{
    return QDateTime(QDate(2024, 3, 5), QTime(14, 30));
}

// The fixed clock of golden reports for the scope's lifetime.
class GoldenClock
{
public:
    GoldenClock() : m_previous(db::Clock::setInstance(std::make_unique<FixedClock>(goldenNow()))) {}
    ~GoldenClock() { db::Clock::setInstance(std::move(m_previous)); }
    GoldenClock(const GoldenClock&) = delete;
    GoldenClock& operator=(const GoldenClock&) = delete;

private:
    std::unique_ptr<db::Clock> m_previous;
};

inline QString goldenPath(const QString& name)
{
    return testPath("TRELMO_GOLDEN_DIR") + QLatin1Char('/') + name + QStringLiteral(".txt");
}

// Compares the document's dump with the golden file at path; a layout fault
// of the report (tests/support/goldenlayout.h) fails it too, so no golden is
// written from a report whose captions run into their values.
inline void ExpectGoldenFile(const report::Document& document, const QString& path)
{
    const QString dump = report::dump(document);
    for (const QString& fault : LayoutFaults(dump))
        ADD_FAILURE() << path.toStdString() << ": " << fault.toStdString();
    const bool update = qEnvironmentVariable("TRELMO_UPDATE_GOLDEN") == QLatin1String("1");
    const bool missing = !QFile::exists(path);
    if (update || missing) {
        QDir().mkpath(QFileInfo(path).path());
        QSaveFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(dump.toUtf8()) >= 0 && out.commit())
            << "golden " << path.toStdString()
            << " not written: " << out.errorString().toStdString();
        if (missing && !update)
            ADD_FAILURE() << "new golden " << path.toStdString()
                          << " written from this run: check it, add it and run again";
        else
            std::printf("golden %s written from this run\n", qPrintable(path));
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    const QStringList expected = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    const QStringList actual = dump.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const QString e = expected.value(i, QStringLiteral("<end>"));
        const QString a = actual.value(i, QStringLiteral("<end>"));
        if (e != a) {
            ADD_FAILURE() << path.toStdString() << ":" << i + 1
                          << " differs\n  golden: " << e.toStdString()
                          << "\n  report: " << a.toStdString()
                          << "\n(TRELMO_UPDATE_GOLDEN=1 writes the report's dump as the golden)";
            return;
        }
    }
}

// Compares the document's dump with the golden file name (no extension).
inline void ExpectGolden(const report::Document& document, const QString& name)
{
    ExpectGoldenFile(document, goldenPath(name));
}

// Lays the report out under the golden clock's time and compares it.
inline void ExpectGolden(report::Report& relatorio, const QString& name)
{
    ASSERT_EQ(db::Clock::instance().now(), goldenNow())
        << "build and lay out a golden report under testsupport::GoldenClock";
    ExpectGolden(report::layOut(relatorio), name);
}

} // namespace testsupport
