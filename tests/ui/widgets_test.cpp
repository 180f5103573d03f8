#include "platform/ui/widgets.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <optional>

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

// A stored text shows whole in a box narrower than it or whose mask cannot
// hold it, one after the other in the same box: the box takes no more than
// the longer of its own length and the text, and a text within them gets
// the box's own length and mask back.
TEST(MostraGuardado, ShowsTheStoredTextWholeAndKeepsTheBoxsOwnLimits)
{
    const struct
    {
        const char* mascara; // the box's own
        const char* texto;
        const char* mostra;
        const char* mascaraMostrada;
        int comprimento; // without a mask
    } casos[] = {
        {"", "1234567", "1234567", "", 7},
        {"", "12", "12", "", 6},
        {"", "", "", "", 6},
        {"", "12345678", "12345678", "", 8},
        {"99999-999;_", "88010100", "88010-100", "99999-999;_", 0},
        {"99999-999;_", "880101001234", "880101001234", "", 12},
        {"99999-999;_", "88010-100", "88010-100", "99999-999;_", 0},
        {">AAA;_", "abc", "ABC", ">AAA;_", 0},
        {">AAA;_", "abcd", "abcd", "", 4},
    };
    std::optional<QLineEdit> caixa;
    const char* mascaraPropria = nullptr;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        if (!mascaraPropria || qstrcmp(mascaraPropria, c.mascara) != 0) {
            caixa.emplace();
            caixa->setMaxLength(6);
            caixa->setInputMask(QString::fromLatin1(c.mascara));
            mascaraPropria = c.mascara;
        }
        // Typed first: what is typed does not stay where a stored text is shown.
        caixa->setText(QStringLiteral("9"));
        caixa->setModified(true);
        ui::mostraGuardado(&*caixa, QString::fromLatin1(c.texto));
        EXPECT_EQ(caixa->text(), QString::fromLatin1(c.mostra));
        EXPECT_EQ(caixa->inputMask(), QString::fromLatin1(c.mascaraMostrada));
        if (c.comprimento > 0) {
            EXPECT_EQ(caixa->maxLength(), c.comprimento);
        }
    }
}

} // namespace
