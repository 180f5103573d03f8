/*
 * Runs dialogs under a script instead of a person, with no window waiting for input. Two small
 * dialogs stand in for a login, the second one run from inside the OK handler of the first, and
 * both go through DialogRunner::instance(), so the runner a test installs serves both. Scripts are
 * queued before the run and used in the order the dialogs open, the outer one first. They find
 * widgets by object name, so the names set in the constructors must match those looked up. Message
 * texts are recorded through a second seam.
 */
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/seam.h"
#include "tests/support/seamfakes.h"
#include "tests/ui/printers.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using ui::DialogRunner;
using ui::requireChild;
using ui::ScriptedDialogRunner;
using Dialogs = util::ScopedSeam<DialogRunner, ScriptedDialogRunner>;
using Messages = util::ScopedSeam<ui::MessageService, ui::RecordingMessageService>;

// A group choice shown from inside the identification dialog's OK, the way
// the login runs its second dialog.
class GroupDialog : public QDialog
{
    Q_OBJECT
public:
    GroupDialog()
    {
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("BitBtn1"));
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
};

class IdentificationDialog : public QDialog
{
    Q_OBJECT
public:
    IdentificationDialog()
    {
        auto* layout = new QVBoxLayout(this);
        m_id = new QLineEdit(this);
        m_id->setObjectName(QStringLiteral("EditId"));
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("BitBtnOk"));
        auto* cancel = new QPushButton(QStringLiteral("Cancela"), this);
        cancel->setObjectName(QStringLiteral("SpeedButton2"));
        layout->addWidget(m_id);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        connect(ok, &QPushButton::clicked, this, &IdentificationDialog::BitBtnOkClick);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }

    // -1 is neither Rejected (0) nor Accepted (1), so it means the group dialog has not run.
    int groupResult = -1;

private:
    // An empty id is refused with a message and a return before accept(), which leaves the dialog
    // open for another try. With an id, the group dialog runs to its end inside this click; its
    // result is only stored, and accept() follows whatever it was.
    void BitBtnOkClick()
    {
        if (m_id->text().isEmpty()) {
            ui::MessageService::instance().information(
                QStringLiteral("Uma Identificação Única/Matrícula deve ser fornecida."));
            return;
        }
        GroupDialog groups;
        groupResult = DialogRunner::instance().run(groups);
        accept();
    }

    QLineEdit* m_id = nullptr;
};

TEST(ScriptedDialogRunner, DrivesNamedWidgetsWithoutANestedEventLoop)
{
    Dialogs dialogs;
    Messages messages;
    // Taken outside the run for comparison: a QDialog::exec() would raise the level by one inside
    // the script.
    const int loopsOutside = QThread::currentThread()->loopLevel();
    int loopsInside = -1;
    bool stayedOpenAfterEmptyOk = false;

    // The first OK click meets an empty id and gets the message. The second opens the group dialog
    // within the click, so the next script runs while this one is still on the stack.
    dialogs->addScript([&](QDialog& d) {
        loopsInside = QThread::currentThread()->loopLevel();
        auto* ok = requireChild<QPushButton>(d, QStringLiteral("BitBtnOk"));
        QTest::mouseClick(ok, Qt::LeftButton);
        stayedOpenAfterEmptyOk = d.isVisible();
        QTest::keyClicks(requireChild<QLineEdit>(d, QStringLiteral("EditId")),
                         QStringLiteral("00123"));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    dialogs->addScript([](QDialog& d) {
        QTest::mouseClick(requireChild<QPushButton>(d, QStringLiteral("BitBtn1")), Qt::LeftButton);
    });

    IdentificationDialog dialog;
    const int result = DialogRunner::instance().run(dialog);

    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(loopsInside, loopsOutside);
    EXPECT_TRUE(stayedOpenAfterEmptyOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(requireChild<QLineEdit>(dialog, QStringLiteral("EditId"))->text(),
              QStringLiteral("00123"));
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("Uma Identificação Única/Matrícula deve ser fornecida.")});
    EXPECT_EQ(dialog.groupResult, QDialog::Accepted);
    EXPECT_EQ(dialogs->ran(),
              (QStringList{QStringLiteral("IdentificationDialog"), QStringLiteral("GroupDialog")}));
    EXPECT_EQ(dialogs->pendingScripts(), 0);
}

TEST(ScriptedDialogRunner, ReturnsTheResultTheDialogReached)
{
    struct Case
    {
        const char* name;
        // Empty means that no script is queued at all, unlike "left open", whose script runs and
        // does nothing.
        std::optional<ScriptedDialogRunner::Script> script;
        int expected;
    };
    const Case cases[] = {
        {"cancel button",
         [](QDialog& d) {
             QTest::mouseClick(requireChild<QPushButton>(d, QStringLiteral("SpeedButton2")),
                               Qt::LeftButton);
         },
         QDialog::Rejected},
        {"own result code", [](QDialog& d) { d.done(7); }, 7},
        // Left open: closed like the title bar's button.
        {"left open", [](QDialog&) {}, QDialog::Rejected},
        {"no script", std::nullopt, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        // A new runner for each case, so a script left over from one cannot drive the next.
        Dialogs dialogs;
        if (c.script)
            dialogs->addScript(*c.script);
        IdentificationDialog dialog;
        // An earlier run's result must not leak into this one.
        dialog.setResult(QDialog::Accepted);
        // The result set above differs from the expected one in all four cases, so a runner that
        // handed it back would fail each.
        EXPECT_EQ(DialogRunner::instance().run(dialog), c.expected) << c.name;
        EXPECT_FALSE(dialog.isVisible()) << c.name;
    }
}

} // namespace

#include "dialogs_test.moc"
