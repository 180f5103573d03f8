#pragma once

#include "platform/ui/datasource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

namespace ui {

// Gives the focus back to a control whose value was refused as the person
// left it (Tab, a click elsewhere), once the focus has gone on and the box
// that said why is answered: the value is corrected where it was typed.
void returnFocus(QWidget* control);

// What every control bound to one field offers: the data source and the
// field's name, as a window's layout sets them.
class BoundControl : public DataControl
{
public:
    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    QString dataField() const { return m_link.dataField(); }
    void setDataField(const QString& name) { m_link.setDataField(name); }
    std::optional<db::Field> field() const { return m_link.field(); }

protected:
    BoundControl() : m_link(this) {}

    FieldLink m_link;
};

// A line edit on a field's text. Typing starts edit (autoEdit); the text is
// written when editing finishes, or by DataSource::updateRecord. A refused
// text stays in the control for correction, and the focus comes back to it.
class DBEdit : public QLineEdit, public BoundControl
{
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    // Typed and not yet written.
    bool hasPendingInput() const { return m_pending; }

    void loadField() override;
    bool commitField() override;
    void updateEditable() override;

protected:
    virtual QString textOf(const db::Field& field) const;
    // The value the text gives the field; a text is read by the field
    // (Field::setText).
    virtual QVariant valueOf(const QString& text, const db::Field& field) const;
    // The input mask used when the field has no edit mask of its own.
    void setDefaultMask(const QString& mask);
    // Takes text as if it had been typed, then writes it.
    void enterText(const QString& text);

private:
    void userEdited();
    void keepToSize();
    void finishEditing();
    void applyMask(const db::FieldDef* def);

    QString m_defaultMask;
    int m_size = 0;             // characters the field holds; 0: no limit
    qsizetype m_characters = 0; // in the box after the last change

    bool m_loading = false;
    bool m_pending = false;
    bool m_committing = false;
    QString m_refused; // the text last refused, until another is typed
};

// A date typed as dd/mm/yyyy or picked from its calendar button; an empty
// date is null.
class DBDateEdit : public DBEdit
{
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);

    void loadField() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    QString textOf(const db::Field& field) const override;
    QVariant valueOf(const QString& text, const db::Field& field) const override;

private:
    bool isBlank() const;
};

// Free text over several lines; written when the control loses the focus.
// Typing past the size of a text field is cut back.
class DBMemo : public QPlainTextEdit, public BoundControl
{
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

    bool hasPendingInput() const { return m_pending; }

    void loadField() override;
    bool commitField() override;
    void updateEditable() override;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void keepToSize();

    int m_size = 0;             // characters the field holds; 0: no limit
    qsizetype m_characters = 0; // in the control after the last change
    bool m_loading = false;
    bool m_pending = false;
    bool m_committing = false;
};

// Checked when the field holds valueChecked (compared without regard to
// case); a click writes valueChecked or valueUnchecked. A Boolean field takes
// true and false.
class DBCheckBox : public QCheckBox, public BoundControl
{
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);

    QString valueChecked() const { return m_checked; }
    void setValueChecked(const QString& value);
    QString valueUnchecked() const { return m_unchecked; }
    void setValueUnchecked(const QString& value);

    void loadField() override;
    bool commitField() override { return true; } // written on the click

private:
    void userClicked(bool checked);

    QString m_checked = QStringLiteral("S");
    QString m_unchecked = QStringLiteral("N");
};

// A choice among fixed items; the chosen item's text is the value written.
// A value that is not among the items shows no item.
class DBComboBox : public QComboBox, public BoundControl
{
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);

    void loadField() override;
    bool commitField() override { return true; } // written on the choice
    void updateEditable() override;

private:
    void userChose(int index);
};

// A choice among the rows of another dataset (the list source): shows the
// row's listField and writes its keyField into the bound field.
class DBLookupComboBox : public QComboBox, public BoundControl
{
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);

    DataSource* listSource() const { return m_listSource; }
    void setListSource(DataSource* source);
    QString keyField() const { return m_keyField; }
    void setKeyField(const QString& name);
    QString listField() const { return m_listField; }
    void setListField(const QString& name);

    void loadField() override;
    bool commitField() override { return true; } // written on the choice
    void updateEditable() override;

private:
    void fillItems();
    void userChose(int index);

    QPointer<DataSource> m_listSource;
    QList<QMetaObject::Connection> m_listConnections;
    QString m_keyField;
    QString m_listField;
};

} // namespace ui
