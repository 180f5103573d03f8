#pragma once

#include "platform/db/dataset.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace ui {

class FieldLink;

// Drops a control's connections to the source it leaves.
void disconnectAll(QList<QMetaObject::Connection>& connections);

// The link between a window's controls and one dataset, which may be
// replaced or missing. It turns the dataset's notices into signals. When the
// dataset is destroyed the source becomes unbound (dataSetChanged).
class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    explicit DataSource(db::DataSet* dataSet, QObject* parent = nullptr);
    ~DataSource() override;

    db::DataSet* dataSet() const { return m_ds; }
    void setDataSet(db::DataSet* dataSet);

    // What the window's label beside a field's control says: given to the
    // dataset bound now and to every one bound later, so that messages about
    // the value name the field by it also when the controls were bound first.
    void setFieldCaption(const QString& field, const QString& caption);

    // Typing into a bound control puts a browsing dataset into edit.
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool autoEdit);

    bool isActive() const { return m_ds && m_ds->isActive(); }
    bool isEditing() const; // edit or insert
    // Makes sure the current record can take a value: true while editing;
    // otherwise starts edit when autoEdit allows (a refusal is shown).
    bool edit();
    // Writes what bound controls hold and have not written yet, as before a
    // post or a move; false when a control's value was refused (shown, and
    // kept in the control).
    bool updateRecord();

    // The live data sources under root (at any depth), in the order they
    // were made: cheaper than walking every object of a large window.
    static QList<DataSource*> under(const QObject* root);

signals:
    void dataSetChanged();        // another dataset, or none, is bound
    void recordChanged();         // the current record is another, or was reread
    void fieldChanged(int field); // one field of the current record was set
    void stateChanged();          // state, active or bof/eof changed

private:
    friend class FieldLink;
    class Observer;
    void dataSetGone();

    std::unique_ptr<Observer> m_observer;
    db::DataSet* m_ds = nullptr;
    bool m_autoEdit = true;
    QList<FieldLink*> m_links;
    QList<std::pair<QString, QString>> m_captions; // field, caption
};

// What a data-aware control does when its link asks.
class DataControl
{
public:
    virtual ~DataControl() = default;
    // Shows the field of the current record (nothing when unbound) and
    // forgets what was typed.
    virtual void loadField() = 0;
    // Writes what the control holds and has not written yet; true when
    // nothing is left pending.
    virtual bool commitField() = 0;
    // Read-only state and colours, after the dataset's state changed.
    virtual void updateEditable() {}
};

// Binds one control to a field of a data source by name. The name is looked
// up on every use, since reopening a query makes its fields anew.
class FieldLink : public QObject
{
    Q_OBJECT
public:
    explicit FieldLink(DataControl* control, QObject* parent = nullptr);
    ~FieldLink() override;

    DataSource* dataSource() const { return m_source; }
    void setDataSource(DataSource* source);
    QString dataField() const { return m_field; }
    void setDataField(const QString& name);

    db::DataSet* dataSet() const;
    // The field on an open dataset; none when unbound or the name is unknown.
    std::optional<db::Field> field() const;
    const db::FieldDef* fieldDef() const;
    // The field's metadata forbids writing it (read-only, calculated, lookup).
    bool isFieldReadOnly() const;
    // A value typed now would be taken: editing, or browsing a record with autoEdit.
    bool canEdit() const;

    bool edit() { return m_source && m_source->edit(); }
    // Writes the value into the field, starting edit when needed; a refusal
    // is shown and gives false.
    bool write(const QVariant& value);
    // Writes what the user typed, read by the field (its set-text handler or
    // display format); as write otherwise.
    bool writeText(const QString& text);
    bool commit() { return m_control->commitField(); }

private:
    void detach();
    bool writeWith(const std::function<void(const db::Field&)>& store);

    DataControl* m_control;
    QPointer<DataSource> m_source;
    QString m_field;
    QList<QMetaObject::Connection> m_connections;
};

// The colours of an editing control: required fields light yellow,
// read-only ones silver.
void applyFieldColours(QWidget* control, const FieldLink& link);

} // namespace ui
