#include "platform/ui/programend.h"
#include "platform/util/seam.h"
#include "tests/support/seamfakes.h"

#include <QCoreApplication>
#include <QDialog>
#include <QList>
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

// A failure's code stays: whoever asks again on the way out, with the
// default code, does not turn a failed start into a clean one.
TEST(RecordingProgramEnd, ALaterRequestKeepsAnEarlierFailure)
{
    const struct
    {
        const char* what;
        QList<int> requests;
        int code;
    } cases[] = {
        {"a failure, then the default",
         {ui::ProgramEnd::kStartFailed, 0},
         ui::ProgramEnd::kStartFailed},
        {"a failure, then another",
         {ui::ProgramEnd::kStartFailed, 3},
         ui::ProgramEnd::kStartFailed},
        {"the default, then a failure",
         {0, ui::ProgramEnd::kStartFailed},
         ui::ProgramEnd::kStartFailed},
        {"the default twice", {0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        util::ScopedSeam<ui::ProgramEnd, ui::RecordingProgramEnd> end;
        for (const int code : c.requests)
            ui::ProgramEnd::instance().terminate(code);
        EXPECT_EQ(end->exitCode(), c.code);
        EXPECT_EQ(end->requests(), c.requests.size());
    }
}

} // namespace
