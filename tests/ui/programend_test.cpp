#include "platform/ui/programend.h"
#include "platform/util/seam.h"
#include "tests/support/seamfakes.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The real end inside a running program: a request made while a modal dialog
// runs ends the dialog as rejected and then the main loop with the code.
TEST(ApplicationEnd, EndsTheModalDialogAndTheMainLoop)
{
    ui::ApplicationEnd end;
    EXPECT_FALSE(end.isTerminating());

    int dialogResult = -2;
    QTimer::singleShot(0, [&] {
        QDialog dialog;
        QTimer::singleShot(0, [&] { end.terminate(3); });
        dialogResult = dialog.exec();
    });
    QTimer guard; // a loop that ignored the request would hang the test
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(10000);

    EXPECT_EQ(QCoreApplication::exec(), 3);
    EXPECT_EQ(dialogResult, QDialog::Rejected);
    EXPECT_TRUE(end.isTerminating());
    EXPECT_EQ(end.exitCode(), 3);
}

TEST(RecordingProgramEnd, OnlyRecordsTheRequest)
{
    util::ScopedSeam<ui::ProgramEnd, ui::RecordingProgramEnd> end;
    EXPECT_FALSE(ui::ProgramEnd::instance().isTerminating());
    ui::ProgramEnd::instance().terminate();
    ui::ProgramEnd::instance().terminate(2);
    EXPECT_TRUE(end->isTerminating());
    EXPECT_EQ(end->exitCode(), 2);
    EXPECT_EQ(end->requests(), 2);
}

} // namespace
