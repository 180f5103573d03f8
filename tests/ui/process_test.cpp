/*
 * Starts real programs through ui::QtProcessLauncher and ui::DesktopOpener, then makes the same
 * kinds of call through the recording fakes. The tests hold no handle to a started program, so a
 * shell script writes what it received to a file, and the test waits for that file and splits it
 * at the NULs. The fakes sit behind instance() for one scope and are read back through the seam
 * object. PATH belongs to the whole process, and the opener test changes it and puts it back at
 * its end.
 */
#include "platform/ui/opener.h"
#include "platform/ui/process.h"
#include "platform/util/seam.h"
#include "tests/support/deskevening.h"
#include "tests/support/seamfakes.h"
#include "tests/ui/printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using ui::ProcessLauncher;

// Writes its working folder and then every argument, each ended by a NUL, so
// that any argument text comes back exactly; written under another name and
// renamed so that the reader never sees half a file.
const QString Recorder = QStringLiteral(
    "out=$1; shift; printf '%s\\0' \"$(pwd)\" \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"");

TEST(QtProcessLauncher, PassesEveryArgumentUntouched)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString output = dir.filePath(QStringLiteral("args"));
    const QString workingDirectory = dir.filePath(QStringLiteral("pasta de trabalho"));
    ASSERT_TRUE(QDir().mkpath(workingDirectory));

    // A shell that parsed these on the way would split, expand or drop them; the null QString must
    // come back as an empty argument in its place.
    const QStringList arguments{QStringLiteral("com espaços"),
                                QStringLiteral("aspas \" e ' juntas"),
                                QStringLiteral("a;b && c | d"),
                                QStringLiteral("$HOME `id` $(id)"),
                                QString(),
                                QStringLiteral("*"),
                                QStringLiteral("linha\nquebrada"),
                                QStringLiteral("\\barra\\")};

    ui::QtProcessLauncher launcher;
    // sh -c takes the word after the script as $0, here "sh", and the next as $1, the output path.
    // The script shifts that one away, so "$@" holds just the eight items above.
    ASSERT_TRUE(launcher.startDetached(
        QStringLiteral("/bin/sh"),
        QStringList{QStringLiteral("-c"), Recorder, QStringLiteral("sh"), output} + arguments,
        workingDirectory));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(output); }, 10000));

    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One folder and eight arguments, each ended by a NUL, split into ten pieces, the last of them
    // empty.
    QStringList received = QString::fromUtf8(file.readAll()).split(QChar(u'\0'));
    ASSERT_EQ(received.takeLast(), QString()); // after the last NUL
    ASSERT_FALSE(received.isEmpty());
    // canonicalPath() resolves symbolic links in the temporary folder's path, so the comparison is
    // with the resolved form.
    EXPECT_EQ(received.takeFirst(), QDir(workingDirectory).canonicalPath());
    EXPECT_EQ(received, arguments);
}

TEST(QtProcessLauncher, AProgramThatCannotStartIsAFalseResult)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile notExecutable(dir.filePath(QStringLiteral("TrelmoSETUP")));
    ASSERT_TRUE(notExecutable.open(QIODevice::WriteOnly));
    notExecutable.close();

    // An empty name, a path that does not exist, a bare name to be looked up in PATH, and a file
    // that exists but was created without the execute permission.
    const QString programs[] = {
        QString(),
        dir.filePath(QStringLiteral("nao-existe")),
        QStringLiteral("trelmo-programa-que-nao-existe"),
        notExecutable.fileName(),
    };
    ui::QtProcessLauncher real;
    ProcessLauncher& launcher = real;
    for (const QString& program : programs)
        EXPECT_FALSE(launcher.startDetached(program, {QStringLiteral("x")}))
            << program.toStdString();
}

TEST(DesktopOpener, StartsTheDesktopsOpenerInTheDeskZone)
{
    if (!testsupport::atDeskEvening())
        return;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString output = dir.filePath(QStringLiteral("recebido"));
    // The desktop's opener, first in PATH: writes the TZ it got and its
    // argument, each ended by a NUL.
    QFile opener(dir.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    // arg() replaces each %1 with the output path and leaves %s alone, since only a percent sign
    // followed by a digit is a place marker. ${TZ-} gives an empty text when TZ is unset.
    opener.write(QStringLiteral(
                     "#!/bin/sh\nprintf '%s\\0' \"${TZ-}\" \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                     .arg(output)
                     .toUtf8());
    // Closed before it is run: the text must be on disk, and Linux refuses to execute a file still
    // open for writing.
    opener.close();
    ASSERT_TRUE(opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    // The old PATH stays behind the new folder because the script still has to find mv.
    qputenv("PATH", dir.path().toLocal8Bit() + ':' + path);

    // The blank, the percent sign and the # would show up as escapes if the opener were handed an
    // encoded URL; a local file is expected as its plain path.
    const QString file = dir.filePath(QStringLiteral("Ata de 10% #1.odt"));
    const struct
    {
        QUrl url;
        QString argument;
    } cases[] = {
        {QUrl::fromLocalFile(file), file},
        {QUrl(QStringLiteral("https://www.example.org/pos?a=1&b=2")),
         QStringLiteral("https://www.example.org/pos?a=1&b=2")},
    };
    for (const auto& c : cases) {
        // Without this the second round would find the first round's file and stop waiting at
        // once.
        QFile::remove(output);
        EXPECT_TRUE(ui::DesktopOpener().openUrl(c.url));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(output); }, 10000))
            << c.argument.toStdString();
        QFile received(output);
        ASSERT_TRUE(received.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(received.readAll()).split(QChar(u'\0')),
                  (QStringList{QStringLiteral("America/Sao_Paulo"), c.argument, QString()}));
    }
    qputenv("PATH", path);
}

TEST(RecordingProcessLauncher, RecordsProgramAndArgumentsAndReturnsTheScriptedResult)
{
    util::ScopedSeam<ProcessLauncher, ui::RecordingProcessLauncher> launcher;
    // A refused start is recorded like any other, so the result and the record are checked apart.
    launcher->setResult(false);
    const QStringList args{QStringLiteral("--new user"), QStringLiteral("a;b")};
    EXPECT_FALSE(ProcessLauncher::instance().startDetached(QStringLiteral("/opt/trelmo/trelmo"),
                                                           args, QStringLiteral("/opt/trelmo")));
    const QList<ui::LaunchedProcess> expected{
        {QStringLiteral("/opt/trelmo/trelmo"), args, QStringLiteral("/opt/trelmo")}};
    EXPECT_TRUE(launcher->launched() == expected);
}

TEST(RecordingOpener, OpensFilesAsLocalFileUrls)
{
    util::ScopedSeam<ui::Opener, ui::RecordingOpener> opener;
    ui::Opener& o = ui::Opener::instance();
    EXPECT_TRUE(o.openUrl(QUrl(QStringLiteral("https://www.example.org/pos?a=1&b=2"))));
    opener->setResult(false);
    EXPECT_FALSE(o.openFile(QStringLiteral("/tmp/Relatório #1 de 50%.pdf")));

    ASSERT_EQ(opener->opened().size(), 2);
    EXPECT_EQ(opener->opened().at(0).toString(),
              QStringLiteral("https://www.example.org/pos?a=1&b=2"));
    // Parsed as URL text, the # would begin a fragment and cut the path short.
    EXPECT_TRUE(opener->opened().at(1).isLocalFile());
    EXPECT_EQ(opener->opened().at(1).toLocalFile(), QStringLiteral("/tmp/Relatório #1 de 50%.pdf"));
}

} // namespace
