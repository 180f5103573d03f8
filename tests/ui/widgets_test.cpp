#include "platform/ui/widgets.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct Form
{
    QDialog dialog;
    QLineEdit* id = nullptr;

    Form()
    {
        dialog.setObjectName(QStringLiteral("FormLogin"));
        auto* group = new QGroupBox(&dialog);
        auto* layout = new QVBoxLayout(group);
        id = new QLineEdit(group);
        id->setObjectName(QStringLiteral("EditId"));
        layout->addWidget(id);
        auto* label = new QLabel(group);
        label->setObjectName(QStringLiteral("LabelVersao"));
        layout->addWidget(label);
        for (int i = 0; i < 2; ++i)
            (new QLabel(group))->setObjectName(QStringLiteral("Label7"));
    }
};

TEST(RequireChild, FindsANestedChildByNameAndType)
{
    Form form;
    EXPECT_EQ(ui::requireChild<QLineEdit>(form.dialog, QStringLiteral("EditId")), form.id);
    EXPECT_EQ(ui::requireChild<QWidget>(form.dialog, QStringLiteral("EditId")), form.id);
}

TEST(RequireChild, FailsNamingWhatIsWrong)
{
    const struct
    {
        const char* name;
        const char* expected;
    } cases[] = {
        {"EditSenha", "no child 'EditSenha' in QDialog FormLogin"},
        {"LabelVersao", "child 'LabelVersao' in QDialog FormLogin is a QLabel, not a QLineEdit"},
        {"Label7", "2 children 'Label7' in QDialog FormLogin"},
    };
    Form form;
    for (const auto& c : cases) {
        try {
            ui::requireChild<QLineEdit>(form.dialog, QString::fromLatin1(c.name));
            ADD_FAILURE() << "no failure for " << c.name;
        } catch (const ui::MissingChild& e) {
            EXPECT_STREQ(e.what(), c.expected);
        }
    }
}

} // namespace
