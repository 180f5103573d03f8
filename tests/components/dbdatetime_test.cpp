#include "components/datahora/dbdatetime.h"
#include "platform/db/memorydataset.h"
#include "platform/ui/datasource.h"
#include "platform/util/seam.h"
#include "tests/support/digita.h"
#include "tests/support/seamfakes.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using components::TDateCtrlAlign;
using components::TDateTimeKind;
using components::TDBDateTime;

namespace {

const QDateTime kInicio(QDate(2006, 3, 15), QTime(14, 30));

// A shown window with the editor on the field Inicio of a one-row dataset and
// another edit to take the focus.
struct Janela
{
    // Members are destroyed in reverse order, so the window and its child editor go before the
    // source and the dataset they are bound to. Keep the dataset and the source declared ahead of
    // the window.
    db::MemoryDataSet ds;
    ui::DataSource source;
    QWidget janela;
    TDBDateTime* editor;
    QLineEdit* outro;

    explicit Janela(db::FieldType tipo = db::FieldType::DateTime, const QVariant& valor = kInicio)
    {
        db::FieldDef def;
        def.name = QStringLiteral("Inicio");
        def.type = tipo;
        ds.addField(def);
        ds.open();
        ds.appendRecord({valor});
        auto* layout = new QVBoxLayout(&janela);
        editor = new TDBDateTime(&janela);
        // Set before the field is bound. Binding then adapts the kind to the field type, which
        // KindFollowsTheFieldType relies on.
        editor->setKind(TDateTimeKind::dtkDateTime);
        editor->setEnableSeconds(false);
        outro = new QLineEdit(&janela);
        layout->addWidget(editor);
        layout->addWidget(outro);
        source.setDataSet(&ds);
        editor->setDataSource(&source);
        editor->setDataField(QStringLiteral("Inicio"));
        janela.resize(300, 80);
        janela.show();
        janela.activateWindow();
        // Focus moves and key presses need an active window; without this wait the tests that
        // depend on leaving a part could fail at random.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&janela));
    }

    // Types over one part from its start, as the mask lets the user do, or
    // clears it when the text is empty.
    static void digita(QLineEdit* edit, const char* texto)
    {
        testsupport::foca(edit);
        if (!*texto) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            return;
        }
        // Puts the cursor at the start without selecting. Under the mask each key replaces a
        // position and the separators are skipped, so "16032006" becomes 16/03/2006; a shorter
        // text leaves the old digits after it.
        edit->home(false);
        QTest::keyClicks(edit, QString::fromUtf8(texto));
    }

    // Leaves the editor as a whole, since the focus goes to a widget outside it.
    void sai() { outro->setFocus(); }
};

TEST(DBDateTime, ShowsTheDateAndTheTimeWithOrWithoutSeconds)
{
    Janela j;
    EXPECT_EQ(j.editor->DateCtrl()->text(), "15/03/2006");
    EXPECT_EQ(j.editor->TimeCtrl()->text(), "14:30");
    j.editor->setEnableSeconds(true);
    EXPECT_EQ(j.editor->TimeCtrl()->text(), "14:30:00");
}

// One way of leaving the editor: what is typed in each part and the field value it must produce, a
// null QVariant standing for a null field.
struct CasoSaida
{
    const char* nome;
    const char* data; // nullptr: untouched; "": cleared
    const char* hora;
    QVariant esperado;
};

// A cleared date leaves day zero, 30/12/1899, plus the time, and a cleared time leaves midnight;
// the field turns null when both are empty. A time that can't be read, such as 25:99, keeps the
// previous 14:30 without losing a new date typed beside it.
const CasoSaida kSaidas[] = {
    {"both cleared", "", "", QVariant()},
    {"date cleared", "", nullptr, QDateTime(QDate(1899, 12, 30), QTime(14, 30))},
    {"time cleared", nullptr, "", QDateTime(QDate(2006, 3, 15), QTime(0, 0))},
    {"new date", "16032006", nullptr, QDateTime(QDate(2006, 3, 16), QTime(14, 30))},
    {"new time", nullptr, "0815", QDateTime(QDate(2006, 3, 15), QTime(8, 15))},
    {"unreadable time", nullptr, "2599", kInicio},
    {"new date and unreadable time", "01022007", "2599",
     QDateTime(QDate(2007, 2, 1), QTime(14, 30))},
};

TEST(DBDateTime, LeavingWritesTheSumOrNull)
{
    for (const CasoSaida& c : kSaidas) {
        SCOPED_TRACE(c.nome);
        Janela j;
        j.ds.edit();
        // Tests the pointer, not the text: an empty string still goes to digita, which clears the
        // part.
        if (c.data)
            Janela::digita(j.editor->DateCtrl(), c.data);
        if (c.hora)
            Janela::digita(j.editor->TimeCtrl(), c.hora);
        j.sai();
        const db::Field f = j.ds.field(QStringLiteral("Inicio"));
        EXPECT_EQ(f.isNull(), c.esperado.isNull());
        if (!c.esperado.isNull()) {
            EXPECT_EQ(f.asDateTime(), c.esperado.toDateTime());
        }
    }
}

TEST(DBDateTime, AnImpossibleDateIsRefusedAndKeptForCorrection)
{
    struct Caso
    {
        const char* digitado;
        const char* mostrado;
    };
    const Caso casos[] = {{"31022006", "31/02/2006"}, {"150320", "15/03/20"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        // Declared before the window so that the recorder is still installed while the window is
        // destroyed.
        util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> mensagens;
        Janela j;
        j.ds.edit();
        // Clearing first matters for the short case: "150320" typed over 15/03/2006 would leave
        // the final 06 in place and give back a valid date, so nothing would be refused.
        Janela::digita(j.editor->DateCtrl(), "");
        Janela::digita(j.editor->DateCtrl(), c.digitado);
        j.sai();
        EXPECT_EQ(
            mensagens->texts(),
            QStringList{
                QStringLiteral("'%1' não é um valor válido para o campo Inicio.").arg(c.mostrado)});
        EXPECT_EQ(j.editor->DateCtrl()->text(), c.mostrado);
        // The refused text stays on screen, but the field keeps the value it had.
        EXPECT_EQ(j.ds.field(QStringLiteral("Inicio")).asDateTime(), kInicio);
    }
}

// An impossible date left by Tab (to the time) or by a click elsewhere is
// said in a box that takes the focus as a real one does; answered, the focus
// is back in the date, the text kept. Corrected there, the person goes on.
TEST(DBDateTime, ARefusedDateTakesTheFocusBack)
{
    for (const bool porTab : {true, false}) {
        SCOPED_TRACE(porTab ? "Tab" : "click");
        util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> mensagens;
        mensagens->setTakesFocus(true);
        Janela j;
        j.ds.edit();
        QLineEdit* data = j.editor->DateCtrl();
        const auto digitaESai = [&](const char* texto) {
            Janela::digita(data, "");
            Janela::digita(data, texto);
            if (porTab)
                QTest::keyClick(data, Qt::Key_Tab);
            else
                QTest::mouseClick(j.outro, Qt::LeftButton);
            // Lets pending events run, so that the focus is checked after the box has been
            // answered and the focus has settled.
            QTest::qWait(20);
        };
        digitaESai("30022001");
        EXPECT_EQ(mensagens->texts(),
                  QStringList{QStringLiteral("'30/02/2001' não é um valor válido para o campo "
                                             "Inicio.")});
        EXPECT_EQ(QApplication::focusWidget(), data);
        EXPECT_EQ(data->text(), "30/02/2001");

        digitaESai("01022001");
        // Still the one message from the first attempt: the corrected date raises no other.
        EXPECT_EQ(mensagens->texts().size(), 1);
        EXPECT_EQ(QApplication::focusWidget(), porTab ? j.editor->TimeCtrl() : j.outro);
        // With Tab the focus is still inside the editor, on the time, yet the field already has
        // the new date. Leaving the date part is enough to write it, and the time is kept.
        EXPECT_EQ(j.ds.field(QStringLiteral("Inicio")).asDateTime(),
                  QDateTime(QDate(2001, 2, 1), kInicio.time()));
    }
}

TEST(DBDateTime, CalendarChoosesTheDateOnlyWhileEditing)
{
    Janela j;
    QAction* botao = j.editor->findChild<QAction*>(QStringLiteral("BtnCalendario"));
    ASSERT_NE(botao, nullptr);
    // The dataset is not being edited yet, so the button must not create a calendar.
    botao->trigger();
    EXPECT_EQ(j.editor->findChild<QCalendarWidget*>(), nullptr);
    j.ds.edit();
    botao->trigger();
    auto* calendario = j.editor->findChild<QCalendarWidget*>(QStringLiteral("Calendario"));
    ASSERT_NE(calendario, nullptr);
    EXPECT_EQ(calendario->selectedDate(), QDate(2006, 3, 15));
    // Stands for the user's click on a day. The choice goes to the date text first, and leaving
    // the editor then writes it with the time unchanged.
    emit calendario->clicked(QDate(2006, 4, 1));
    EXPECT_EQ(j.editor->DateCtrl()->text(), "01/04/2006");
    j.sai();
    EXPECT_EQ(j.ds.field(QStringLiteral("Inicio")).asDateTime(),
              QDateTime(QDate(2006, 4, 1), QTime(14, 30)));
}

TEST(DBDateTime, ControlsAreReadOnlyUnlessTheDataSetIsEdited)
{
    Janela j;
    EXPECT_TRUE(j.editor->DateCtrl()->isReadOnly());
    EXPECT_TRUE(j.editor->TimeCtrl()->isReadOnly());
    j.ds.edit();
    EXPECT_FALSE(j.editor->DateCtrl()->isReadOnly());
    EXPECT_FALSE(j.editor->TimeCtrl()->isReadOnly());
    j.editor->setReadOnly(true);
    EXPECT_TRUE(j.editor->TimeCtrl()->isReadOnly());
    j.editor->setReadOnly(false);
    // Cancelling ends the edit state, so the parts lock again although the editor's own read-only
    // flag is off.
    j.ds.cancel();
    EXPECT_TRUE(j.editor->DateCtrl()->isReadOnly());
}

struct CasoTipo
{
    db::FieldType tipo;
    QVariant valor;
    TDateTimeKind kind;
    const char* data;
    const char* hora;
};

// The part a field type lacks is hidden but still has a text: 00:00 for a plain date, and the bare
// separators of the mask for a plain time.
const CasoTipo kTipos[] = {
    {db::FieldType::Date, QDate(2006, 3, 15), TDateTimeKind::dtkDate, "15/03/2006", "00:00"},
    {db::FieldType::Time, QTime(14, 30), TDateTimeKind::dtkTime, "//", "14:30"},
    {db::FieldType::DateTime, kInicio, TDateTimeKind::dtkDateTime, "15/03/2006", "14:30"},
};

TEST(DBDateTime, KindFollowsTheFieldType)
{
    for (const CasoTipo& c : kTipos) {
        SCOPED_TRACE(c.data);
        Janela j(c.tipo, c.valor);
        EXPECT_EQ(j.editor->Kind(), c.kind);
        // isVisible is true only while the parent window is shown as well, which the Janela
        // constructor has seen to.
        EXPECT_EQ(j.editor->DateCtrl()->isVisible(), c.kind != TDateTimeKind::dtkTime);
        EXPECT_EQ(j.editor->TimeCtrl()->isVisible(), c.kind != TDateTimeKind::dtkDate);
        EXPECT_EQ(j.editor->DateCtrl()->text(), c.data);
        EXPECT_EQ(j.editor->TimeCtrl()->text(), c.hora);
    }
}

TEST(DBDateTime, TimeFieldStoresTheTimeAndNullWhenCleared)
{
    Janela j(db::FieldType::Time, QTime(14, 30));
    j.ds.edit();
    Janela::digita(j.editor->TimeCtrl(), "0905");
    j.sai();
    EXPECT_EQ(j.ds.field(QStringLiteral("Inicio")).value().toTime(), QTime(9, 5));
    // No second edit() is needed, because leaving the editor writes the field without ending the
    // edit. Unlike the cleared time of a date and time field, which becomes midnight, this one
    // becomes null.
    Janela::digita(j.editor->TimeCtrl(), "");
    j.sai();
    EXPECT_TRUE(j.ds.field(QStringLiteral("Inicio")).isNull());
}

TEST(DBDateTime, DateOnTheRightComesSecondInTabOrder)
{
    Janela j;
    j.editor->setDateCtrlWidth(90);
    j.editor->setDateCtrlAlign(TDateCtrlAlign::daRight);
    // QRect::right() is x + width - 1, hence the editor's width less one for a date that touches
    // the right edge.
    EXPECT_EQ(j.editor->DateCtrl()->geometry().right(), j.editor->width() - 1);
    EXPECT_EQ(j.editor->DateCtrl()->width(), 90);
    EXPECT_EQ(j.editor->TimeCtrl()->x(), 0);
    EXPECT_EQ(j.editor->TimeCtrl()->nextInFocusChain(), j.editor->DateCtrl());
    j.editor->setDateCtrlAlign(TDateCtrlAlign::daLeft);
    EXPECT_EQ(j.editor->DateCtrl()->x(), 0);
    EXPECT_EQ(j.editor->DateCtrl()->nextInFocusChain(), j.editor->TimeCtrl());
}

TEST(DBDateTime, UnboundShowsNothing)
{
    Janela j;
    j.editor->setDataSource(nullptr);
    // An empty masked edit still returns its separators, so "//" and ":" mean that nothing is
    // shown.
    EXPECT_EQ(j.editor->DateCtrl()->text(), "//");
    EXPECT_EQ(j.editor->TimeCtrl()->text(), ":");
}

} // namespace
