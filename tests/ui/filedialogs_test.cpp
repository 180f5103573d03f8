#include "platform/ui/filedialogs.h"
#include "platform/ui/printdialog.h"
#include "platform/util/seam.h"
#include "tests/support/seamfakes.h"
#include "tests/ui/printers.h"

#include <gtest/gtest.h>

namespace {

using ui::FileDialogKind;
using ui::FileDialogProvider;
using ui::FileDialogRequest;
using ui::PrintDialogProvider;
using ui::PrintSettings;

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

    const QList<FileDialogRequest> expected{
        {FileDialogKind::Save, QStringLiteral("Salvar"), QStringLiteral("/home/ana"),
         QStringLiteral("PDF (*.pdf)")},
        {FileDialogKind::Open, QStringLiteral("Abrir"), {}, {}},
        {FileDialogKind::Folder, QStringLiteral("Pasta"), {}, {}},
        {FileDialogKind::Open, QStringLiteral("Abrir de novo"), {}, {}},
    };
    EXPECT_TRUE(files->requests() == expected);
}

TEST(ScriptedPrintDialogProvider, PrintsWithTheScriptedChoiceOrLeavesTheProposal)
{
    util::ScopedSeam<PrintDialogProvider, ui::ScriptedPrintDialogProvider> printing;
    const PrintSettings chosen{QStringLiteral("Secretaria"), 2, 3, 5};
    printing->answerPrint(chosen);
    printing->answerCancel();

    const PrintSettings proposal{{}, 1, 0, 0};
    PrintSettings settings = proposal;
    EXPECT_TRUE(PrintDialogProvider::instance().choosePrinter(settings, 12));
    EXPECT_EQ(settings, chosen);

    settings = proposal;
    EXPECT_FALSE(PrintDialogProvider::instance().choosePrinter(settings, 12));
    EXPECT_EQ(settings, proposal);
    // Unscripted: cancelled.
    EXPECT_FALSE(PrintDialogProvider::instance().choosePrinter(settings, 4));
    EXPECT_EQ(settings, proposal);

    ASSERT_EQ(printing->requests().size(), 3);
    EXPECT_EQ(printing->requests().at(0).pageCount, 12);
    EXPECT_EQ(printing->requests().at(2).pageCount, 4);
    EXPECT_EQ(printing->requests().at(0).proposed, proposal);
}

} // namespace
