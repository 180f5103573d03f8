/*
 * Checks how controls in a window find their data from names held in dynamic properties. One call
 * to bindControls resolves the names against the window's sources, after which the controls follow
 * the cursor by themselves. A wrong name must throw an error that tells where it stands. The last
 * test carries the binding on to messages: the caption found beside a control is kept with the
 * field and used when a typed value is refused.
 */
#include "platform/ui/binding.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dbwidgets.h"
#include "tests/ui/dbfixture.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// A window as its layout leaves it: sources named, controls carrying the
// names as dynamic properties.
class BindControls : public dbtest::Records
{
protected:
    // The sources become children of the window because bindControls is given nothing but the
    // window, and the controls refer to a source by its object name.
    BindControls()
    {
        source.setParent(&window);
        source.setObjectName(QStringLiteral("DataSourcePessoa"));
        courseSource.setParent(&window);
        courseSource.setObjectName(QStringLiteral("DataSourceCurso"));
    }
    // The window is a member of this class and is destroyed before the base class members. A
    // QObject deletes its children, so sources still parented here would be deleted although they
    // are plain members of the base.
    ~BindControls() override
    {
        // The fixture owns the sources.
        source.setParent(nullptr);
        courseSource.setParent(nullptr);
    }

    // The parent owns the new control. Without a parent argument it goes straight into the window.
    template <class Control> Control* control(const char* name, QWidget* parent = nullptr)
    {
        auto* c = new Control(parent ? parent : &window);
        c->setObjectName(QLatin1String(name));
        return c;
    }

    QWidget window;
};

TEST_F(BindControls, BindsEveryNamedControlAndLeavesTheOthers)
{
    // The edit sits inside a panel, so binding has to reach controls below the window's direct
    // children.
    auto* nome = control<ui::DBEdit>("EditNome", control<QWidget>("Painel"));
    nome->setProperty("dataSource", QStringLiteral("DataSourcePessoa"));
    nome->setProperty("dataField", QStringLiteral("Nome"));
    auto* sexo = control<ui::DBRadioGroup>("RadioSexo");
    // The items are in place before binding, so the first value loaded, "F", already has a button
    // to select.
    sexo->setItems(
        {{QStringLiteral("F"), QStringLiteral("F")}, {QStringLiteral("M"), QStringLiteral("M")}});
    sexo->setProperty("dataSource", QStringLiteral("DataSourcePessoa"));
    sexo->setProperty("dataField", QStringLiteral("Sexo"));
    // Two sources meet here: CodCurso of the person is looked up in the key field of the courses,
    // and the course's Nome is shown. Ana's 10 gives "Matemática" and Bruno's 20 gives "Física".
    auto* curso = control<ui::DBLookupComboBox>("ComboCurso");
    curso->setProperty("dataSource", QStringLiteral("DataSourcePessoa"));
    curso->setProperty("dataField", QStringLiteral("CodCurso"));
    curso->setProperty("listSource", QStringLiteral("DataSourceCurso"));
    curso->setProperty("keyField", QStringLiteral("CodCurso"));
    curso->setProperty("listField", QStringLiteral("Nome"));
    // Neither of these two carries a binding property, so the first must end without a source and
    // the second must keep its text.
    auto* solto = control<ui::DBEdit>("EditSolto");
    auto* comum = control<QLineEdit>("EditComum");
    comum->setText(QStringLiteral("intacto"));

    ui::bindControls(window);

    EXPECT_EQ(nome->dataSource(), &source);
    EXPECT_EQ(nome->text(), "Ana");
    EXPECT_EQ(sexo->value(), "F");
    EXPECT_EQ(curso->listSource(), &courseSource);
    EXPECT_EQ(curso->currentText(), "Matemática");
    // No second call to bindControls is made: moving the cursor alone must refresh all three bound
    // controls.
    people.next();
    EXPECT_EQ(nome->text(), "Bruno");
    EXPECT_EQ(sexo->value(), "M");
    EXPECT_EQ(curso->currentText(), "Física");
    EXPECT_EQ(solto->dataSource(), nullptr);
    EXPECT_EQ(comum->text(), "intacto");
}

// Each mistake is named: the control and the name it carries.
TEST_F(BindControls, AMistakenNameThrowsNamingIt)
{
    const struct
    {
        const char* property;
        const char* value;
        bool lookup; // the control is a lookup combo, else a plain edit
        const char* expected;
    } cases[] = {
        {"dataSource", "DataSourceAluno", false, "DataSourceAluno"},
        {"dataSource", "", false, "dataSource"},
        {"listSource", "DataSourceDisciplina", true, "DataSourceDisciplina"},
        {"listSource", "DataSourceCurso", false, "ui::DBEdit"},
    };
    // With an empty value there is no name to quote, so the message gives the property instead. In
    // the last case the source exists, but a plain edit takes no list source, so the message gives
    // the control's class.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        QWidget* w = c.lookup ? static_cast<QWidget*>(control<ui::DBLookupComboBox>("Errado"))
                              : control<ui::DBEdit>("Errado");
        w->setProperty(c.property, QString::fromUtf8(c.value));
        // The exception is caught by hand because its text is examined, not just its type.
        try {
            ui::bindControls(window);
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& e) {
            const QString what = QString::fromStdString(e.what());
            EXPECT_TRUE(what.contains(QStringLiteral("Errado"))) << e.what();
            EXPECT_TRUE(what.contains(QLatin1String(c.expected))) << e.what();
        }
        // The control goes before the next pass. Left in the window, its wrong name would make the
        // following bindControls fail for the old reason.
        delete w;
    }

    // A field name on a control that is not data-aware.
    auto* comum = control<QLineEdit>("EditComum");
    comum->setProperty("dataField", QStringLiteral("Nome"));
    EXPECT_THROW(ui::bindControls(window), std::logic_error);
}

// Messages about a typed value name the field as the label beside its control
// says, wherever the layout puts that label.
TEST_F(BindControls, MessagesNameTheFieldByTheLabelBesideItsControl)
{
    const struct
    {
        const char* layout;
        const char* label;
        const char* nome; // the field named in the message
    } casos[] = {
        {"grid", "&Código do Curso:", "Código do Curso"},
        {"grid with a button between", "Curso:", "CodCurso"},
        {"form", "Prazo de\nCarência:", "Prazo de Carência"},
        {"box", "P&&D:", "P&D"},
        {"buddy", "Có&digo:", "Código"},
        {"none", "", "CodCurso"},
    };
    // The caption loses its mnemonic mark and final colon, a line break becomes a space, and "&&"
    // becomes a single "&": "P&&D:" is named "P&D". When no label belongs to the control, the
    // field's own name is used.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.layout);
        // Each case has a dataset of its own, because a caption stays with the field even after
        // closing and would leak into the next case.
        db::MemoryDataSet cursos;
        cursos.addField(dbtest::fieldDef("CodCurso", db::FieldType::Integer));
        cursos.open();
        cursos.appendRecord({10});
        QWidget janela;
        ui::DataSource fonte(&cursos, &janela);
        fonte.setObjectName(QStringLiteral("DataSourcePessoa"));
        auto* edit = new ui::DBEdit(&janela);
        edit->setProperty("dataSource", QStringLiteral("DataSourcePessoa"));
        edit->setProperty("dataField", QStringLiteral("CodCurso"));
        auto* label = new QLabel(QString::fromUtf8(c.label), &janela);
        const QString layout = QString::fromLatin1(c.layout);
        if (layout == QLatin1String("grid")) {
            auto* g = new QGridLayout(&janela);
            // A second label in another row makes sure that the one in the edit's own row is
            // picked.
            g->addWidget(new QLabel(QStringLiteral("Nome:"), &janela), 0, 0);
            g->addWidget(label, 1, 0);
            g->addWidget(edit, 1, 1);
        } else if (layout == QLatin1String("grid with a button between")) {
            auto* g = new QGridLayout(&janela);
            g->addWidget(label, 0, 0);
            // The button takes the cell next to the edit, so "Curso:" no longer counts as beside
            // it and the message falls back to "CodCurso".
            g->addWidget(new QPushButton(QStringLiteral("..."), &janela), 0, 1);
            g->addWidget(edit, 0, 2);
        } else if (layout == QLatin1String("form")) {
            auto* f = new QFormLayout(&janela);
            f->addRow(label, edit);
        } else if (layout == QLatin1String("box")) {
            auto* h = new QHBoxLayout(&janela);
            h->addWidget(label);
            h->addWidget(edit);
        } else if (layout == QLatin1String("buddy")) {
            auto* v = new QVBoxLayout(&janela);
            // The label comes below the edit here, so only the buddy link ties the two together.
            v->addWidget(edit);
            v->addWidget(label);
            label->setBuddy(edit);
        } else {
            auto* v = new QVBoxLayout(&janela);
            v->addWidget(edit);
        }
        ui::bindControls(janela);
        edit->selectAll();
        // The selected 10 is replaced by "1x", which is no integer, and Return makes the edit hand
        // it over. The refusal is what produces the message with the caption.
        QTest::keyClicks(edit, QStringLiteral("1x"));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(messages().last(), QStringLiteral("'1x' não é um valor válido para o campo %1.")
                                         .arg(QString::fromUtf8(c.nome)));
        // The caption outlives a new opening; the field's own label stays.
        cursos.cancel();
        cursos.close();
        cursos.open();
        // Two labels live side by side in the definition: in the first case messageLabel() is
        // "Código do Curso" while label() is still "CodCurso".
        EXPECT_EQ(cursos.field(QStringLiteral("CodCurso")).def().messageLabel(),
                  QString::fromUtf8(c.nome));
        EXPECT_EQ(cursos.field(QStringLiteral("CodCurso")).def().label(),
                  QStringLiteral("CodCurso"));
    }
}

} // namespace
