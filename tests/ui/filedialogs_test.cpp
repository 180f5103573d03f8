/*
 * Checks the choice of files and of a printer, with scripted providers and with the Qt file dialog
 * itself. The scripted ones hand out queued answers in order, treat an empty queue as a cancel and
 * keep each request for comparison. The Qt provider's dialog goes through DialogRunner, so a
 * scripted runner can read its list, type a name and press Return before the call gives back the
 * path.
 */
#include "platform/ui/dialogs.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/printdialog.h"
#include "platform/util/seam.h"
#include "tests/support/deskevening.h"
#include "tests/support/seamfakes.h"
#include "tests/ui/printers.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {

using ui::FileDialogKind;
using ui::FileDialogProvider;
using ui::FileDialogRequest;
using ui::PrintDialogProvider;
using ui::PrintSettings;

// Four calls meet three answers. The path, the cancel and the folder are used up in turn, and the
// fourth call gets the same empty string as a cancel.
TEST(ScriptedFileDialogProvider, AnswersInOrderAndKeepsWhatWasAsked)
{
    util::ScopedSeam<FileDialogProvider, ui::ScriptedFileDialogProvider> files;
    files->answer(QStringLiteral("/home/ana/Relatório final.pdf"));
    files->answer(QString()); // cancelled
    files->answer(QStringLiteral("/home/ana/exportação"));

    FileDialogProvider& provider = FileDialogProvider::instance();
    EXPECT_EQ(provider.saveFileName(QStringLiteral("Salvar"), QStringLiteral("/home/ana"),
                                    QStringLiteral("PDF (*.pdf)")),
              QStringLiteral("/home/ana/Relatório final.pdf"));
    EXPECT_EQ(provider.openFileName(QStringLiteral("Abrir")), QString());
    EXPECT_EQ(provider.existingDirectory(QStringLiteral("Pasta")),
              QStringLiteral("/home/ana/exportação"));
    // Nothing left in the script: cancelled.
    EXPECT_EQ(provider.openFileName(QStringLiteral("Abrir de novo")), QString());

    // Arguments left out of a call are expected as empty strings, and the call that found no
    // answer is listed too.
    const QList<FileDialogRequest> expected{
        {FileDialogKind::Save, QStringLiteral("Salvar"), QStringLiteral("/home/ana"),
         QStringLiteral("PDF (*.pdf)")},
        {FileDialogKind::Open, QStringLiteral("Abrir"), {}, {}},
        {FileDialogKind::Folder, QStringLiteral("Pasta"), {}, {}},
        {FileDialogKind::Open, QStringLiteral("Abrir de novo"), {}, {}},
    };
    EXPECT_TRUE(files->requests() == expected);
}

// The time the dialog lists beside a file, once it has read the folder.
QString listedTime(QDialog& dialog, const QString& name)
{
    auto* view = dialog.findChild<QTreeView*>();
    if (!view)
        return {};
    // Polled with events running, for up to ten seconds, because the rows may arrive after the
    // dialog opens. On a timeout the text stays empty and the caller's comparison fails.
    QString listed;
    (void)QTest::qWaitFor(
        [&] {
            // Model and root index are fetched again at each poll, since both may change while the
            // folder loads. The name is read from column 0 and the time from column 3.
            const QAbstractItemModel* model = view->model();
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
                if (model->index(row, 0, view->rootIndex()).data().toString() == name)
                    listed = model->index(row, 3, view->rootIndex()).data().toString();
            return !listed.isEmpty();
        },
        10000);
    return listed;
}

TEST(QtFileDialogProvider, ListsFileTimesInTheDeskZone)
{
    // When this answers false the test ends here and nothing below is checked.
    if (!testsupport::atDeskEvening())
        return;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile ata(dir.filePath(QStringLiteral("ata.txt")));
    ASSERT_TRUE(ata.open(QIODevice::WriteOnly));
    ata.write("reunião");
    // The bytes go out before the time is set: written later, at close(), they would move the
    // modification time to the present.
    ASSERT_TRUE(ata.flush());
    ASSERT_TRUE(
        ata.setFileTime(QDateTime(testsupport::DeskEvening.date(), testsupport::DeskEvening.time(),
                                  QTimeZone(testsupport::DeskEveningZone)),
                        QFileDevice::FileModificationTime));
    ata.close();

    // Opening needs the name of the existing file, while saving types a new one, so no question
    // about overwriting comes up.
    const struct
    {
        std::function<QString(FileDialogProvider&)> ask;
        QString typed;
    } cases[] = {
        {[&](FileDialogProvider& p) { return p.openFileName(QStringLiteral("Abrir"), dir.path()); },
         QStringLiteral("ata.txt")},
        {[&](FileDialogProvider& p) {
             return p.saveFileName(QStringLiteral("Salvar"), dir.path());
         },
         QStringLiteral("nova ata.txt")},
    };
    for (const auto& c : cases) {
        util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogs;
        QString listed;
        // The time is read before the typing because Return ends the dialog. A failed ASSERT_NE
        // leaves only this lambda, and the checks after the call still run.
        dialogs->addScript([&](QDialog& dialog) {
            listed = listedTime(dialog, QStringLiteral("ata.txt"));
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            QTest::keyClicks(name, c.typed);
            QTest::keyClick(name, Qt::Key_Return);
        });
        ui::QtFileDialogProvider provider;
        EXPECT_EQ(c.ask(provider), dir.filePath(c.typed));
        EXPECT_EQ(listed, QStringLiteral("10/03/2026 21:40")) << c.typed.toStdString();
    }
}

TEST(ScriptedPrintDialogProvider, PrintsWithTheScriptedChoiceOrLeavesTheProposal)
{
    util::ScopedSeam<PrintDialogProvider, ui::ScriptedPrintDialogProvider> printing;
    // Differs from the proposal in all four fields, so a field that was not carried over shows up.
    const PrintSettings chosen{QStringLiteral("Secretaria"), 2, 3, 5};
    printing->answerPrint(chosen);
    printing->answerCancel();

    const PrintSettings proposal{{}, 1, 0, 0};
    PrintSettings settings = proposal;
    EXPECT_TRUE(PrintDialogProvider::instance().choosePrinter(settings, 12));
    EXPECT_EQ(settings, chosen);

    // The first call left the chosen settings here; without this reset the comparison after the
    // cancel would fail.
    settings = proposal;
    EXPECT_FALSE(PrintDialogProvider::instance().choosePrinter(settings, 12));
    EXPECT_EQ(settings, proposal);
    // Unscripted: cancelled.
    EXPECT_FALSE(PrintDialogProvider::instance().choosePrinter(settings, 4));
    EXPECT_EQ(settings, proposal);

    ASSERT_EQ(printing->requests().size(), 3);
    EXPECT_EQ(printing->requests().at(0).pageCount, 12);
    EXPECT_EQ(printing->requests().at(2).pageCount, 4);
    // The settings passed in were overwritten by the answer, so the request must hold them as they
    // were before it.
    EXPECT_EQ(printing->requests().at(0).proposed, proposal);
}

} // namespace
