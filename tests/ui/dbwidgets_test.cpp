#include "platform/ui/calendarbutton.h"
#include "platform/ui/dbwidgets.h"
#include "tests/support/deskevening.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/ui/dbfixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDateEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <vector>

namespace {

using db::DataSetState;
using dbtest::Records;

// Typed after what the control shows: a loaded text keeps the caret at its
// start, so a person appending puts it at the end first (a mask's blank
// date starts at the day).
void typeInto(QWidget* control, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control); edit && edit->inputMask().isEmpty())
        edit->end(false);
    QTest::keyClicks(control, text);
}

void clearAndType(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

void pressReturn(QWidget* control)
{
    QTest::keyClick(control, Qt::Key_Return);
}

using DBEditTest = Records;

TEST_F(DBEditTest, ShowsTheCurrentRecordAndFollowsTheCursor)
{
    ui::DBEdit nome;
    nome.setDataSource(&source);
    nome.setDataField(QStringLiteral("NOME")); // names match without regard to case
    EXPECT_EQ(nome.text(), "Ana");
    EXPECT_EQ(nome.maxLength(), 20); // two units a character: the box counts the characters

    people.next();
    EXPECT_EQ(nome.text(), "Bruno");
    people.last();
    EXPECT_EQ(nome.text(), "Carla");
    people.locate(QStringLiteral("Codigo"), 1);
    EXPECT_EQ(nome.text(), "Ana");

    ui::DBEdit obs;
    obs.setDataSource(&source);
    obs.setDataField(QStringLiteral("Obs"));
    people.next();
    EXPECT_EQ(obs.text(), ""); // null
    EXPECT_EQ(obs.maxLength(), 32767);

    people.close();
    EXPECT_EQ(nome.text(), "");
    EXPECT_TRUE(nome.isReadOnly());
    people.open();
    people.appendRecord({7, "Davi"});
    EXPECT_EQ(nome.text(), "Davi");

    // Another dataset, or none.
    ui::DataSource other;
    nome.setDataSource(&other);
    EXPECT_EQ(nome.text(), "");
    other.setDataSet(&courses);
    EXPECT_EQ(nome.text(), "Matemática");
    other.setDataSet(nullptr);
    EXPECT_EQ(nome.text(), "");
}

TEST_F(DBEditTest, TypingStartsEditAndEditingFinishedWritesTheField)
{
    ui::DBEdit nome;
    nome.setDataSource(&source);
    nome.setDataField(QStringLiteral("Nome"));
    ASSERT_EQ(people.state(), DataSetState::Browse);
    ASSERT_FALSE(nome.isReadOnly());

    typeInto(&nome, QStringLiteral("zinha"));
    EXPECT_EQ(people.state(), DataSetState::Edit);
    EXPECT_EQ(people.field("Nome").asString(), "Ana"); // not yet written
    EXPECT_TRUE(nome.hasPendingInput());

    pressReturn(&nome);
    EXPECT_EQ(people.field("Nome").asString(), "Anazinha");
    EXPECT_FALSE(nome.hasPendingInput());
    EXPECT_EQ(people.state(), DataSetState::Edit); // the window saves
    people.post();
    EXPECT_EQ(people.field("Nome").asString(), "Anazinha");
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(DBEditTest, CancelRestoresTheControl)
{
    ui::DBEdit nome;
    nome.setDataSource(&source);
    nome.setDataField(QStringLiteral("Nome"));

    // Written, then cancelled.
    typeInto(&nome, QStringLiteral("X"));
    pressReturn(&nome);
    ASSERT_EQ(people.field("Nome").asString(), "AnaX");
    people.cancel();
    EXPECT_EQ(nome.text(), "Ana");

    // Typed, not written, then cancelled: nothing is left pending.
    typeInto(&nome, QStringLiteral("Y"));
    people.cancel();
    EXPECT_EQ(nome.text(), "Ana");
    EXPECT_FALSE(nome.hasPendingInput());
    EXPECT_TRUE(source.updateRecord());
    EXPECT_EQ(people.state(), DataSetState::Browse);
}

TEST_F(DBEditTest, WithoutAutoEditTheControlIsReadOnlyUntilTheRecordIsEdited)
{
    source.setAutoEdit(false);
    ui::DBEdit nome;
    nome.setDataSource(&source);
    nome.setDataField(QStringLiteral("Nome"));
    EXPECT_TRUE(nome.isReadOnly());
    typeInto(&nome, QStringLiteral("Z"));
    EXPECT_EQ(people.state(), DataSetState::Browse);
    EXPECT_EQ(nome.text(), "Ana");

    people.edit();
    EXPECT_FALSE(nome.isReadOnly());
    people.post();
    EXPECT_TRUE(nome.isReadOnly());

    // With autoEdit an empty dataset has no record to edit.
    source.setAutoEdit(true);
    people.emptyDataSet();
    EXPECT_TRUE(nome.isReadOnly());
    people.append();
    EXPECT_FALSE(nome.isReadOnly());
}

TEST_F(DBEditTest, AFieldSetByCodeRefreshesItsControlsOnly)
{
    ui::DBEdit nome;
    nome.setDataSource(&source);
    nome.setDataField(QStringLiteral("Nome"));
    ui::DBEdit obs;
    obs.setDataSource(&source);
    obs.setDataField(QStringLiteral("Obs"));

    typeInto(&nome, QStringLiteral("!"));
    people.field("Obs").setValue(QStringLiteral("posta pelo código"));
    EXPECT_EQ(obs.text(), "posta pelo código");
    EXPECT_EQ(nome.text(), "Ana!"); // still being typed
    EXPECT_TRUE(nome.hasPendingInput());

    people.field("Nome").setValue(QStringLiteral("Beatriz"));
    EXPECT_EQ(nome.text(), "Beatriz");
    EXPECT_FALSE(nome.hasPendingInput());
}

TEST_F(DBEditTest, UpdateRecordWritesWhatControlsHold)
{
    ui::DBEdit nome;
    nome.setDataSource(&source);
    nome.setDataField(QStringLiteral("Nome"));
    ui::DBMemo obs;
    obs.setDataSource(&source);
    obs.setDataField(QStringLiteral("Obs"));

    typeInto(&nome, QStringLiteral("na"));
    obs.selectAll();
    typeInto(&obs, QStringLiteral("linha"));
    ASSERT_TRUE(obs.hasPendingInput());
    EXPECT_TRUE(source.updateRecord());
    EXPECT_EQ(people.field("Nome").asString(), "Anana");
    EXPECT_EQ(people.field("Obs").asString(), "linha");
    EXPECT_FALSE(obs.hasPendingInput());
}

// A number's box through its mask, on a field of the people, with the focus.
class DBEditMaskTest : public Records
{
protected:
    void mascara(ui::DBEdit& box, const char* field)
    {
        people.field(QString::fromLatin1(field)).setEditMask(QStringLiteral("9999/0000;_"));
        box.setDataSource(&source);
        box.setDataField(QString::fromLatin1(field));
        testsupport::foca(&box);
    }
};

// Typed through its mask from the second place, a number is written as it
// reads ("5/") and stays on screen as typed, its first place blank.
TEST_F(DBEditMaskTest, AMaskedTextKeepsThePlacesLeftBlankWhereTheyWereTyped)
{
    ui::DBEdit numero;
    mascara(numero, "Obs");
    clearAndType(&numero, QString());
    QTest::keyClick(&numero, Qt::Key_Right);
    QTest::keyClicks(&numero, QStringLiteral("5"));
    EXPECT_TRUE(source.updateRecord());
    EXPECT_EQ(people.field("Obs").asString(), "5/");
    EXPECT_EQ(numero.displayText(), "_5__/____");
    people.next();
    people.prior();
    EXPECT_EQ(numero.displayText(), "5___/____") << "loaded again, as the value reads";
}

// A masked box on a field of a size: the caret counts the mask's blanks,
// which the text leaves out, and each key still lands where it is typed.
// Typed many times over, as a wrong reading of the text shows only by chance.
TEST_F(DBEditMaskTest, AMaskedBoxOfASizedFieldTakesEachKeyWhereItIsTyped)
{
    ui::DBEdit numero;
    mascara(numero, "Nome");
    const struct
    {
        QString typed;
        QString shown;
    } cases[] = {{"04/2012", "04__/2012"}, {"15/2011", "15__/2011"}, {"0720/12", "0720/12__"}};
    for (int round = 0; round < 20; ++round)
        for (const auto& c : cases) {
            // Memory freed full of halves of wide characters, which a read
            // past the text would find.
            {
                std::vector<QString> restos;
                for (int n = 1; n <= 64; ++n)
                    for (int k = 0; k < 4; ++k)
                        restos.emplace_back(n, QChar(0xD83D));
            }
            clearAndType(&numero, c.typed);
            ASSERT_EQ(numero.displayText(), c.shown) << "round " << round;
        }
    EXPECT_TRUE(source.updateRecord());
    EXPECT_EQ(people.field("Nome").asString(), "0720/12");
}

// Keys as a person presses them in a masked box: '>' the right arrow, '^'
// Home, '~' Delete, any other character itself.
void pressKeys(QLineEdit* box, const QString& keys)
{
    for (const QChar k : keys) {
        if (k == u'>')
            QTest::keyClick(box, Qt::Key_Right);
        else if (k == u'^')
            QTest::keyClick(box, Qt::Key_Home);
        else if (k == u'~')
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClick(box, k.toLatin1());
    }
}

// A process number's places hold their meaning: a place left blank before a
// typed digit is refused in words, the box keeping what was typed, where the
// text would close it up and move the digits after it. Places left blank at
// the end only leave the number incomplete.
TEST(DBEditFixedPlaces, APlaceLeftBlankBeforeATypedOneIsRefused)
{
    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> shown;
    db::MemoryDataSet processos;
    auto numero = dbtest::fieldDef("Numero", db::FieldType::String, 18);
    numero.displayLabel = QStringLiteral("Processo");
    numero.editMask = QStringLiteral("00000.000000/00-00;_");
    numero.maskPlacesFixed = true;
    processos.addField(numero);
    processos.open();
    processos.appendRecord({QVariant()});
    ui::DataSource fonte(&processos);
    ui::DBEdit box;
    box.setDataSource(&fonte);
    box.setDataField(QStringLiteral("Numero"));
    const struct
    {
        const char* what;
        const char* keys;
        const char* shows;
        const char* stored; // null: refused
    } cases[] = {
        {"a place skipped inside a group", "6187400012>2024", "61874.00012_/20-24", nullptr},
        {"the first place skipped", ">61874", "_6187.4_____/__-__", nullptr},
        {"a digit deleted", "618740001232024^>>>>>>>~", "61874.00_123/20-24", nullptr},
        {"the end left blank", "6187400012", "61874.00012_/__-__", "61874.00012/-"},
        {"every place typed", "618740001232024", "61874.000123/20-24", "61874.000123/20-24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        processos.cancel();
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Backspace);
        pressKeys(&box, QString::fromLatin1(c.keys));
        ASSERT_EQ(box.displayText(), QLatin1String(c.shows));
        const qsizetype before = shown->texts().size();
        EXPECT_EQ(fonte.updateRecord(), c.stored != nullptr);
        EXPECT_EQ(box.displayText(), QLatin1String(c.shows));
        if (c.stored) {
            EXPECT_EQ(shown->texts().mid(before), QStringList());
            EXPECT_EQ(processos.field("Numero").asString(), QLatin1String(c.stored));
        } else {
            EXPECT_EQ(shown->texts().mid(before),
                      QStringList{QStringLiteral("'%1' não é um valor válido para o campo "
                                                 "Processo.")
                                      .arg(QLatin1String(c.shows))});
            EXPECT_TRUE(processos.field("Numero").isNull());
            EXPECT_TRUE(box.hasPendingInput());
        }
    }
}

TEST_F(DBEditTest, ColoursSayRequiredAndReadOnly)
{
    const QColor plain = ui::DBEdit().palette().color(QPalette::Base);
    const struct
    {
        const char* field;
        QColor colour;
    } cases[] = {
        {"Nome", QColor(0xFF, 0xFF, 0xE1)},     // required
        {"Codigo", QColor(0xFF, 0xFF, 0xE1)},   // required
        {"Situacao", QColor(0xC0, 0xC0, 0xC0)}, // read-only
        {"Obs", plain},
    };
    for (const auto& c : cases) {
        ui::DBEdit edit;
        edit.setDataSource(&source);
        edit.setDataField(QString::fromLatin1(c.field));
        EXPECT_EQ(edit.palette().color(QPalette::Base), c.colour) << c.field;
    }
    ui::DBEdit situacao;
    situacao.setDataSource(&source);
    situacao.setDataField(QStringLiteral("Situacao"));
    EXPECT_TRUE(situacao.isReadOnly());
    typeInto(&situacao, QStringLiteral("x"));
    EXPECT_EQ(people.state(), DataSetState::Browse);
}

TEST_F(DBEditTest, ColoursFollowTheFieldAsItChanges)
{
    // Inside a panel of its own colour: a plain field shows the panel's.
    QWidget painel;
    QPalette cores;
    cores.setColor(QPalette::Base, QColor(0x10, 0x20, 0x30));
    painel.setPalette(cores);
    auto* edit = new ui::DBEdit(&painel);
    edit->setDataSource(&source);
    const QColor grey(0xC0, 0xC0, 0xC0);
    const QColor yellow(0xFF, 0xFF, 0xE1);
    const QColor panel(0x10, 0x20, 0x30);
    const struct
    {
        const char* field;
        bool readOnly;
        QColor colour;
    } steps[] = {
        {"Obs", false, panel},   {"Obs", true, grey},     {"Obs", true, grey},
        {"Obs", false, panel},   {"Nome", false, yellow}, {"Nome", true, grey},
        {"Nome", false, yellow}, {"Obs", false, panel},
    };
    for (const auto& p : steps) {
        const QString nome = QString::fromLatin1(p.field);
        people.field(nome).setReadOnly(p.readOnly);
        edit->setDataField(nome);
        people.next(); // another record shown asks for the colours again
        people.first();
        EXPECT_EQ(edit->palette().color(QPalette::Base), p.colour)
            << p.field << (p.readOnly ? " read-only" : "");
    }
}

TEST_F(DBEditTest, ARefusedValueIsShownAndKeptForCorrection)
{
    ui::DBEdit codigo;
    codigo.setDataSource(&source);
    codigo.setDataField(QStringLiteral("Codigo"));

    clearAndType(&codigo, QStringLiteral("12a"));
    pressReturn(&codigo);
    EXPECT_EQ(messages(), QStringList{"'12a' não é um valor válido para o campo Código."});
    EXPECT_EQ(codigo.text(), "12a");
    EXPECT_TRUE(codigo.hasPendingInput());
    EXPECT_EQ(people.field("Codigo").asInteger(), 1);

    // Saving or moving first writes the controls: refused again, nothing moves.
    EXPECT_FALSE(source.updateRecord());
    EXPECT_EQ(messages().size(), 2);
    EXPECT_EQ(codigo.text(), "12a");

    QTest::keyClick(&codigo, Qt::Key_Backspace);
    pressReturn(&codigo);
    EXPECT_EQ(people.field("Codigo").asInteger(), 12);
    EXPECT_EQ(messages().size(), 2);
}

// Nome holds 10 characters, as the engines count them: a character outside
// the BMP is one character in two UTF-16 units. The box takes any mix of them
// up to 10, typed or pasted where the caret is; what goes past is cut where
// the typing or the paste ended, a wide character never in half.
TEST_F(DBEditTest, ABoxTakesAsManyCharactersAsTheFieldHoldsWhateverTheirWidths)
{
    const QString rosto = QString::fromUcs4(U"\U0001F600");
    const QString a9 = QString(9, QLatin1Char('a'));
    const struct
    {
        const char* what;
        QString stored;
        int caret; // -1: the whole text selected
        QString typed;
        QString pasted;
        QString shown;
    } cases[] = {
        {"a wide character typed into the last place", a9, 9, rosto, {}, a9 + rosto},
        {"a wide character pasted into the last place", a9, 9, {}, rosto, a9 + rosto},
        {"pasted past the size", a9.left(8), 8, {}, "b" + rosto + "c", a9.left(8) + "b" + rosto},
        {"wide ones pasted over the text", "Ana", -1, {}, rosto.repeated(12), rosto.repeated(10)},
        {"a full box", a9 + rosto, 10, "b" + rosto, {}, a9 + rosto},
        {"typed in the middle", "abcdef", 2, "XY" + rosto, {}, "abXY" + rosto + "cdef"},
        {"typed past the size", "abcdefghi", 3, rosto + "Z", {}, "abc" + rosto + "defghi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        people.edit();
        people.field("Nome").setValue(c.stored);
        people.post();
        ui::DBEdit nome;
        nome.setDataSource(&source);
        nome.setDataField(QStringLiteral("Nome"));
        ASSERT_EQ(nome.text(), c.stored);
        if (c.caret < 0)
            nome.selectAll();
        else
            nome.setCursorPosition(c.caret);
        // A key gives a whole character, wide or not, as the keyboard does.
        for (const char32_t ch : c.typed.toUcs4())
            QTest::sendKeyEvent(QTest::Click, &nome, Qt::Key_unknown, QString::fromUcs4(&ch, 1),
                                Qt::NoModifier);
        if (!c.pasted.isEmpty()) {
            QGuiApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(&nome, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(nome.text(), c.shown);
        pressReturn(&nome);
        EXPECT_EQ(people.field("Nome").asString(), c.shown);
        people.post();
    }
    EXPECT_TRUE(messages().isEmpty());
}

// The memo counts characters as the box does.
TEST_F(DBEditTest, AMemoTakesNoMoreCharactersThanTheFieldHolds)
{
    const QString rosto = QString::fromUcs4(U"\U0001F600");
    people.edit();
    people.field("Nome").setValue(QString(9, QLatin1Char('a')) + rosto);
    people.post();

    ui::DBMemo memo;
    memo.setDataSource(&source);
    memo.setDataField(QStringLiteral("Nome"));
    memo.moveCursor(QTextCursor::End);
    typeInto(&memo, QStringLiteral("1234567890"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("aaaaaaaaa") + rosto);
    memo.selectAll();
    typeInto(&memo, QStringLiteral("Ana"));
    memo.moveCursor(QTextCursor::Start);
    // Pasted past the size: what does not fit is cut where the paste ended.
    QGuiApplication::clipboard()->setText(rosto + QStringLiteral("12345678"));
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo.toPlainText(), rosto + QStringLiteral("123456Ana"));
    EXPECT_TRUE(source.updateRecord());
    EXPECT_EQ(people.field("Nome").asString(), rosto + QStringLiteral("123456Ana"));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(DBEditTest, AnAbortedEditRestoresTheControlSilently)
{
    people.events().beforeEdit = [](db::DataSet&) { throw db::Abort(); };
    ui::DBEdit nome;
    nome.setDataSource(&source);
    nome.setDataField(QStringLiteral("Nome"));
    typeInto(&nome, QStringLiteral("x"));
    EXPECT_EQ(nome.text(), "Ana");
    EXPECT_EQ(people.state(), DataSetState::Browse);
    EXPECT_TRUE(messages().isEmpty());
}

using DBCheckBoxTest = Records;

TEST_F(DBCheckBoxTest, MapsItsValuesToTheCheckMark)
{
    ui::DBCheckBox ativo;
    ativo.setDataSource(&source);
    ativo.setDataField(QStringLiteral("Ativo"));
    const struct
    {
        QVariant value;
        bool checked;
    } cases[] = {{"S", true}, {"N", false}, {"s", true}, {QVariant(), false}, {"X", false}};
    people.edit();
    for (const auto& c : cases) {
        people.field("Ativo").setValue(c.value);
        EXPECT_EQ(ativo.isChecked(), c.checked) << c.value.toString().toStdString();
    }
    people.cancel();

    // A click starts edit and writes the value.
    ASSERT_TRUE(ativo.isChecked());
    ativo.click();
    EXPECT_EQ(people.state(), DataSetState::Edit);
    EXPECT_EQ(people.field("Ativo").asString(), "N");
    ativo.click();
    EXPECT_EQ(people.field("Ativo").asString(), "S");

    ativo.setValueChecked(QStringLiteral("1"));
    ativo.setValueUnchecked(QStringLiteral("0"));
    EXPECT_FALSE(ativo.isChecked()); // "S" is neither
    ativo.click();
    EXPECT_EQ(people.field("Ativo").asString(), "1");
}

TEST_F(DBCheckBoxTest, DoesNotChangeAReadOnlyField)
{
    ui::DBCheckBox situacao;
    situacao.setDataSource(&source);
    situacao.setDataField(QStringLiteral("Situacao"));
    situacao.click();
    EXPECT_FALSE(situacao.isChecked());
    EXPECT_EQ(people.state(), DataSetState::Browse);
    EXPECT_TRUE(messages().isEmpty());
}

using DBComboBoxTest = Records;

TEST_F(DBComboBoxTest, ShowsTheValueAmongItsItemsAndWritesTheChoice)
{
    ui::DBComboBox sexo;
    sexo.addItems({QStringLiteral("F"), QStringLiteral("M")});
    sexo.setDataSource(&source);
    sexo.setDataField(QStringLiteral("Sexo"));
    EXPECT_EQ(sexo.currentText(), "F");
    people.next();
    EXPECT_EQ(sexo.currentText(), "M");
    people.next();
    EXPECT_EQ(sexo.currentIndex(), -1); // null

    sexo.setCurrentIndex(0); // by code: not the user's choice
    EXPECT_EQ(people.state(), DataSetState::Browse);
    emit sexo.activated(1);
    EXPECT_EQ(people.state(), DataSetState::Edit);
    EXPECT_EQ(people.field("Sexo").asString(), "M");
    EXPECT_EQ(sexo.currentText(), "M");
}

using DBLookupComboBoxTest = Records;

TEST_F(DBLookupComboBoxTest, ShowsTheListTextAndWritesTheKey)
{
    ui::DBLookupComboBox curso;
    curso.setListSource(&courseSource);
    curso.setKeyField(QStringLiteral("CodCurso"));
    curso.setListField(QStringLiteral("Nome"));
    curso.setDataSource(&source);
    curso.setDataField(QStringLiteral("CodCurso"));
    EXPECT_EQ(curso.currentText(), "Matemática");
    people.next();
    EXPECT_EQ(curso.currentText(), "Física");
    people.next();
    EXPECT_EQ(curso.currentIndex(), -1); // null key

    emit curso.activated(curso.findText(QStringLiteral("Física")));
    EXPECT_EQ(people.field("CodCurso").value(), QVariant(20LL));
    EXPECT_EQ(curso.currentText(), "Física");

    // A key the list does not hold shows nothing; a course added to the list appears.
    people.field("CodCurso").setValue(30);
    EXPECT_EQ(curso.currentIndex(), -1);
    courses.appendRecord({30, "Química"});
    EXPECT_EQ(curso.count(), 3);
    EXPECT_EQ(curso.currentText(), "Química");
}

using DBDateEditTest = Records;

TEST_F(DBDateEditTest, EmptyTextIsNull)
{
    ui::DBDateEdit nascimento;
    nascimento.setDataSource(&source);
    nascimento.setDataField(QStringLiteral("Nascimento"));
    EXPECT_EQ(nascimento.text(), "01/05/1990");

    people.next();
    EXPECT_EQ(nascimento.displayText(), "__/__/____"); // null

    typeInto(&nascimento, QStringLiteral("15032006"));
    pressReturn(&nascimento);
    EXPECT_EQ(people.field("Nascimento").value(), QVariant(QDate(2006, 3, 15)));

    nascimento.selectAll();
    QTest::keyClick(&nascimento, Qt::Key_Backspace);
    pressReturn(&nascimento);
    EXPECT_TRUE(people.field("Nascimento").isNull());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(DBDateEditTest, AnImpossibleDateIsRefusedAndKept)
{
    ui::DBDateEdit nascimento;
    nascimento.setDataSource(&source);
    nascimento.setDataField(QStringLiteral("Nascimento"));
    for (const char* text : {"31022020", "1503"}) {
        nascimento.selectAll();
        QTest::keyClick(&nascimento, Qt::Key_Backspace);
        typeInto(&nascimento, QString::fromLatin1(text));
        const QString before = nascimento.displayText();
        pressReturn(&nascimento);
        EXPECT_EQ(nascimento.displayText(), before);
        EXPECT_EQ(people.field("Nascimento").value(), QVariant(QDate(1990, 5, 1)));
    }
    EXPECT_EQ(messages(),
              (QStringList{"'31/02/2020' não é um valor válido para o campo Nascimento.",
                           "'15/03/' não é um valor válido para o campo Nascimento."}));
}

// The calendar button beside the date, as a person finds it.
QToolButton* calendarButton(QLineEdit& edit)
{
    for (auto* button : edit.findChildren<QToolButton*>())
        if (button->defaultAction() &&
            button->defaultAction()->objectName() == QStringLiteral("BtnCalendario"))
            return button;
    return nullptr;
}

TEST_F(DBDateEditTest, TheCalendarButtonPicksTheDate)
{
    ui::DBDateEdit nascimento;
    nascimento.setDataSource(&source);
    nascimento.setDataField(QStringLiteral("Nascimento"));
    nascimento.show();
    QToolButton* button = calendarButton(nascimento);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->toolTip().isEmpty());

    // Browsing without autoEdit: the date cannot change, so no calendar.
    source.setAutoEdit(false);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(nascimento.findChild<QCalendarWidget*>(), nullptr);

    source.setAutoEdit(true);
    QTest::mouseClick(button, Qt::LeftButton);
    auto* calendar = nascimento.findChild<QCalendarWidget*>(QStringLiteral("Calendario"));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(1990, 5, 1));
    auto* days = calendar->findChild<QAbstractItemView*>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Down);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_EQ(nascimento.text(), "09/05/1990");
    EXPECT_EQ(people.state(), DataSetState::Edit);
    EXPECT_EQ(people.field("Nascimento").value(), QVariant(QDate(1990, 5, 9)));

    // A null date takes the day clicked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed popup
    people.cancel();
    people.next();
    QTest::mouseClick(button, Qt::LeftButton);
    calendar = nascimento.findChild<QCalendarWidget*>(QStringLiteral("Calendario"));
    ASSERT_NE(calendar, nullptr);
    emit calendar->clicked(QDate(2006, 3, 15));
    EXPECT_EQ(people.field("Nascimento").value(), QVariant(QDate(2006, 3, 15)));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(DBDateEditTest, AnEmptyDateOpensTheCalendarOnTheOfficeToday)
{
    if (!testsupport::atDeskEvening())
        return;
    util::ScopedSeam<db::Clock, testsupport::FixedClock> clock(testsupport::DeskEvening);
    ui::DBDateEdit nascimento;
    nascimento.setDataSource(&source);
    nascimento.setDataField(QStringLiteral("Nascimento"));
    nascimento.show();
    people.next(); // no date

    QTest::mouseClick(calendarButton(nascimento), Qt::LeftButton);
    auto* calendar = nascimento.findChild<QCalendarWidget*>(QStringLiteral("Calendario"));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 10));
    QTest::keyClick(calendar->findChild<QAbstractItemView*>(), Qt::Key_Return);
    EXPECT_EQ(nascimento.text(), "10/03/2026");
    EXPECT_EQ(people.field("Nascimento").value(), QVariant(QDate(2026, 3, 10)));
}

// A maximized window's box at the screen's bottom (ctest's screen is
// 1024x700), where its calendar has no room below, or at its top; the box's
// right end at the screen's edge, where the calendar is wider than the box.
// The box has the focus; returns the screen's room.
QRect putAtTheScreensEdge(QWidget& window, QWidget& box, bool atBottom)
{
    window.showMaximized();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->availableGeometry();
    box.resize(120, box.sizeHint().height());
    box.move(
        window.mapFromGlobal(QPoint(screen.right() + 1 - box.width(),
                                    atBottom ? screen.bottom() + 1 - box.height() : screen.top())));
    testsupport::foca(&box);
    return screen;
}

// The box's calendar as it opened: within the screen, above or below the box,
// its grid holding the focus. Null (a failure) where none opened.
QCalendarWidget* openedCalendar(QWidget& box, const QRect& screen, bool atBottom)
{
    auto* calendar = box.findChild<QCalendarWidget*>(QStringLiteral("Calendario"));
    if (!calendar || !calendar->isVisible()) {
        ADD_FAILURE() << "no calendar opened";
        return nullptr;
    }
    const QRect popup = calendar->frameGeometry();
    EXPECT_TRUE(screen.contains(popup))
        << popup.x() << ',' << popup.y() << ' ' << popup.width() << 'x' << popup.height();
    const QRect boxRect(box.mapToGlobal(QPoint(0, 0)), box.size());
    if (atBottom)
        EXPECT_EQ(popup.bottom() + 1, boxRect.top());
    else
        EXPECT_EQ(popup.top(), boxRect.bottom() + 1);
    EXPECT_TRUE(calendar->isAncestorOf(QApplication::focusWidget()));
    return calendar;
}

TEST_F(DBDateEditTest, TheKeysOpenTheCalendarOnTheScreenAndItTakesTheKeys)
{
    util::ScopedSeam<db::Clock, testsupport::FixedClock> clock(
        QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    const QDate offered(2026, 3, 10);
    struct Case
    {
        const char* name;
        QKeyCombination open;
        bool atBottom;
        Qt::Key answer;
        QDate typed;
    };
    for (const Case& c :
         {Case{"F4 at the bottom", Qt::Key_F4, true, Qt::Key_Return, offered},
          Case{"Alt+Down at the bottom", Qt::ALT | Qt::Key_Down, true, Qt::Key_Return, offered},
          Case{"F4 at the top", Qt::Key_F4, false, Qt::Key_Return, offered},
          Case{"Escape", Qt::Key_F4, true, Qt::Key_Escape, QDate()}}) {
        SCOPED_TRACE(c.name);
        people.cancel();
        people.locate(QStringLiteral("Codigo"), 2); // no date
        QWidget window;
        ui::DBDateEdit nascimento(&window);
        nascimento.setDataSource(&source);
        nascimento.setDataField(QStringLiteral("Nascimento"));
        const QRect screen = putAtTheScreensEdge(window, nascimento, c.atBottom);

        QTest::keyClick(QApplication::focusWidget(), c.open.key(), c.open.keyboardModifiers());
        QCalendarWidget* calendar = openedCalendar(nascimento, screen, c.atBottom);
        ASSERT_NE(calendar, nullptr);
        QTest::keyClick(QApplication::focusWidget(), c.answer);
        EXPECT_FALSE(calendar->isVisible());
        EXPECT_EQ(QDate::fromString(nascimento.text(), QStringLiteral("dd/MM/yyyy")), c.typed);
        EXPECT_EQ(people.field("Nascimento").isNull() ? QDate()
                                                      : people.field("Nascimento").asDate(),
                  c.typed);
        EXPECT_EQ(QApplication::focusWidget(), &nascimento);
    }
    EXPECT_TRUE(messages().isEmpty());
}

// A search window's date edit, empty as its minimum shown blank: the same
// calendar opens in place of Qt's own, by the keys and by its arrow.
TEST(DateEditCalendar, OpensAsADateBoxDoes)
{
    util::ScopedSeam<db::Clock, testsupport::FixedClock> clock(
        QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    for (const bool byArrow : {false, true}) {
        SCOPED_TRACE(byArrow ? "arrow" : "F4");
        QWidget window;
        QDateEdit inicio(&window);
        inicio.setCalendarPopup(true);
        inicio.setMinimumDate(QDate(1900, 1, 1));
        inicio.setSpecialValueText(QStringLiteral(" "));
        inicio.setDate(inicio.minimumDate());
        ui::replaceCalendarPopup(&inicio);
        const QRect screen = putAtTheScreensEdge(window, inicio, true);

        if (byArrow)
            QTest::mouseClick(&inicio, Qt::LeftButton, {},
                              QPoint(inicio.width() - 4, inicio.height() / 2));
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QCalendarWidget* calendar = openedCalendar(inicio, screen, true);
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 10));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(inicio.date(), QDate(2026, 3, 10));
    }
}

TEST(DBDateEditDateTime, KeepsTheTimeOfADateTimeField)
{
    db::MemoryDataSet ds;
    ds.addField(dbtest::fieldDef("Inicio", db::FieldType::DateTime));
    ds.open();
    ds.appendRecord({QDateTime(QDate(2006, 3, 15), QTime(14, 30))});
    ui::DataSource source(&ds);
    ui::DBDateEdit inicio;
    inicio.setDataSource(&source);
    inicio.setDataField(QStringLiteral("Inicio"));
    EXPECT_EQ(inicio.text(), "15/03/2006");
    inicio.selectAll();
    QTest::keyClicks(&inicio, QStringLiteral("16032006"));
    QTest::keyClick(&inicio, Qt::Key_Return);
    EXPECT_EQ(ds.field("Inicio").asDateTime(), QDateTime(QDate(2006, 3, 16), QTime(14, 30)));
}

} // namespace
