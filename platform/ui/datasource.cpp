/*
 * Carries a dataset's notices out to bound controls and their typed values back in. Outward, the
 * observer turns notices into signals of the source, and each connected link reloads its control
 * or refreshes what may be edited. Inward, a link looks its field up by name, starts edit where
 * autoEdit allows and stores the value inside reportErrors, so a refusal comes back as false.
 * Source and links share m_links, a list of bare pointers: a link enters it in setDataSource and
 * must leave it through detach before it is destroyed.
 */
#include "platform/ui/datasource.h"

#include "platform/db/dberror.h"
#include "platform/ui/messages.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace ui {

// --- DataSource

// Turns the dataset's notices into the source's signals. Notices about rows
// other than the current one concern grids, which observe the dataset
// themselves. An open tells of the reset, then of the state and the first
// row again: bound controls hear it once.
class DataSource::Observer : public db::DataSetObserver
{
public:
    explicit Observer(DataSource* source) : m_source(source) {}

    void dataSetAboutToReset(db::DataSet&) override { m_aposReset = false; }
    void dataSetReset(db::DataSet& ds) override
    {
        m_aposReset = true;
        // Kept before the signals go out, so a notice raised from within a slot is already
        // compared with this reset's values.
        m_linha = ds.recNo();
        m_estado = ds.state();
        m_bof = ds.bof();
        m_eof = ds.eof();
        emit m_source->recordChanged();
        emit m_source->stateChanged();
    }
    void rowsInserted(db::DataSet&, int, int) override { m_aposReset = false; }
    void rowsRemoved(db::DataSet&, int, int) override { m_aposReset = false; }
    void rowChanged(db::DataSet& ds, int row) override
    {
        m_aposReset = false;
        // Notices count rows from 0 and recNo() from 1: row 4 is the current one when recNo() is
        // 5.
        if (row == ds.recNo() - 1)
            emit m_source->recordChanged();
    }
    void fieldChanged(db::DataSet& ds, int row, int field) override
    {
        m_aposReset = false;
        if (row == ds.recNo() - 1)
            emit m_source->fieldChanged(field);
    }
    void currentChanged(db::DataSet& ds) override
    {
        // Only the first row notice after a reset can be a repeat. If the reset stored row 1, a
        // notice for row 1 is dropped and the flag cleared, so the next one is emitted even for
        // row 1 again.
        const bool repetido = m_aposReset && ds.recNo() == m_linha;
        m_aposReset = false;
        if (!repetido)
            emit m_source->recordChanged();
    }
    void stateChanged(db::DataSet& ds) override
    {
        // bof and eof count too, since the signal also stands for them. The flag stays set on this
        // return, so a row notice that follows the repeated state is still recognised as a repeat.
        if (m_aposReset && ds.state() == m_estado && ds.bof() == m_bof && ds.eof() == m_eof)
            return;
        m_aposReset = false;
        emit m_source->stateChanged();
    }
    void dataSetDestroyed(db::DataSet&) override
    {
        m_aposReset = false;
        m_source->dataSetGone();
    }

private:
    DataSource* m_source;
    // Set by a reset until another notice: what the reset already told.
    bool m_aposReset = false;
    int m_linha = 0;
    db::DataSetState m_estado = db::DataSetState::Inactive;
    bool m_bof = false;
    bool m_eof = false;
};

namespace {
// Data sources live on the GUI thread only.
QList<DataSource*>& vivas()
{
    static QList<DataSource*> todas;
    return todas;
}
} // namespace

DataSource::DataSource(QObject* parent)
    : QObject(parent), m_observer(std::make_unique<Observer>(this))
{
    vivas().append(this);
}

DataSource::DataSource(db::DataSet* dataSet, QObject* parent) : DataSource(parent)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    vivas().removeOne(this);
    if (m_ds)
        m_ds->removeObserver(m_observer.get());
}

QList<DataSource*> DataSource::under(const QObject* root)
{
    QList<DataSource*> achadas;
    // The walk starts at the source's parent, so root is not matched against itself, and the break
    // adds a source once. The cost is the number of live sources times their depth.
    for (DataSource* fonte : vivas())
        for (const QObject* o = fonte->parent(); o; o = o->parent())
            if (o == root) {
                achadas.append(fonte);
                break;
            }
    return achadas;
}

void DataSource::setDataSet(db::DataSet* dataSet)
{
    if (dataSet == m_ds)
        return;
    if (m_ds)
        m_ds->removeObserver(m_observer.get());
    m_ds = dataSet;
    if (m_ds) {
        m_ds->addObserver(m_observer.get());
        // Replayed in the order given: a field captioned twice gets its later caption last.
        for (const auto& [field, caption] : std::as_const(m_captions))
            m_ds->setFieldCaption(field, caption);
    }
    // The order matters to DBGrid: dataSetChanged makes it rebuild its model, and recordChanged
    // then places the current row in that new model.
    emit dataSetChanged();
    emit recordChanged();
    emit stateChanged();
}

void DataSource::setFieldCaption(const QString& field, const QString& caption)
{
    m_captions.append({field, caption});
    if (m_ds)
        m_ds->setFieldCaption(field, caption);
}

void DataSource::dataSetGone()
{
    // The dataset has already let go of the observer. It usually goes with
    // its window, whose members may already be gone: the controls bound here
    // hear of it from the event loop, not from within the destruction.
    m_ds = nullptr;
    // With this as context, Qt drops the queued call if the source is destroyed first. Until it
    // runs, dataSet() already gives null, so a control that asks early finds itself unbound.
    QMetaObject::invokeMethod(
        this,
        [this] {
            emit dataSetChanged();
            emit recordChanged();
            emit stateChanged();
        },
        Qt::QueuedConnection);
}

void DataSource::setAutoEdit(bool autoEdit)
{
    if (autoEdit == m_autoEdit)
        return;
    m_autoEdit = autoEdit;
    // FieldLink::canEdit depends on autoEdit, so controls must work out their read-only state
    // again although the dataset's own state is the same.
    emit stateChanged();
}

bool DataSource::isEditing() const
{
    if (!m_ds)
        return false;
    const db::DataSetState s = m_ds->state();
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

bool DataSource::edit()
{
    if (!isActive())
        return false;
    if (isEditing())
        return true;
    if (!m_autoEdit)
        return false;
    return reportErrors([this] { m_ds->edit(); });
}

bool DataSource::updateRecord()
{
    const QList<FieldLink*> links = m_links; // a commit may rebind controls
    // The copy may hold a link that an earlier commit detached or destroyed; contains() compares
    // pointers only, so such a link is skipped without being touched. The first refusal stops the
    // loop: values before it are written, those after it stay pending.
    for (FieldLink* link : links)
        if (m_links.contains(link) && !link->commit())
            return false;
    return true;
}

void disconnectAll(QList<QMetaObject::Connection>& connections)
{
    for (const QMetaObject::Connection& c : std::as_const(connections))
        QObject::disconnect(c);
    connections.clear();
}

// --- FieldLink

FieldLink::FieldLink(DataControl* control, QObject* parent) : QObject(parent), m_control(control) {}

FieldLink::~FieldLink()
{
    detach();
}

void FieldLink::detach()
{
    disconnectAll(m_connections);
    if (m_source)
        m_source->m_links.removeAll(this);
}

void FieldLink::setDataSource(DataSource* source)
{
    if (source == m_source)
        return;
    // Must run while m_source is still the old source, whose list has to lose this link. A source
    // already destroyed reads as null in the QPointer and is skipped.
    detach();
    m_source = source;
    if (source) {
        source->m_links.append(this);
        // A state change refreshes editability only. Typing can itself start edit, and loadField
        // at that moment would discard the text just typed.
        m_connections = {
            connect(source, &DataSource::recordChanged, this, [this] { m_control->loadField(); }),
            connect(source, &DataSource::fieldChanged, this,
                    [this](int index) {
                        // Calculated and lookup values may follow any field.
                        const db::FieldDef* def = fieldDef();
                        // A link to data field 3 reloads for index 3 alone; a link to a calculated
                        // field reloads whichever index was set.
                        if (def && (def->kind != db::FieldKind::Data ||
                                    dataSet()->fieldIndex(m_field) == index))
                            m_control->loadField();
                    }),
            connect(source, &DataSource::stateChanged, this,
                    [this] { m_control->updateEditable(); }),
        };
    }
    // Runs for a null source too, so the control stops showing the old source's value.
    m_control->loadField();
}

void FieldLink::setDataField(const QString& name)
{
    if (name == m_field)
        return;
    m_field = name;
    m_control->loadField();
}

db::DataSet* FieldLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

std::optional<db::Field> FieldLink::field() const
{
    db::DataSet* ds = dataSet();
    if (!ds || !ds->isActive())
        return std::nullopt;
    const int index = ds->fieldIndex(m_field);
    if (index < 0)
        return std::nullopt;
    return ds->field(index);
}

const db::FieldDef* FieldLink::fieldDef() const
{
    const std::optional<db::Field> f = field();
    return f ? &f->def() : nullptr;
}

bool FieldLink::isFieldReadOnly() const
{
    const db::FieldDef* def = fieldDef();
    // False also when there is no field, so a caller that needs a writable one must check
    // fieldDef() as well, as canEdit does.
    return def && (def->readOnly || def->kind != db::FieldKind::Data);
}

bool FieldLink::canEdit() const
{
    if (!fieldDef() || isFieldReadOnly())
        return false;
    if (m_source->isEditing())
        return true;
    // A row number of 0 means no current record, so typing cannot start edit on an empty dataset.
    // An insert into one is accepted by the isEditing test above.
    return m_source->autoEdit() && m_source->dataSet()->recNo() > 0;
}

bool FieldLink::write(const QVariant& value)
{
    return writeWith([&](const db::Field& f) { f.setValue(value); });
}

bool FieldLink::writeText(const QString& text)
{
    return writeWith([&](const db::Field& f) { f.setText(text); });
}

bool FieldLink::writeWith(const std::function<void(const db::Field&)>& store)
{
    const std::optional<db::Field> f = field();
    if (!f)
        return false;
    // One reportErrors covers both steps: an error from edit() skips the store, and an error from
    // either gives false. With autoEdit off, the store is still tried on a browsing dataset, which
    // then decides.
    return reportErrors([&] {
        if (!m_source->isEditing() && m_source->autoEdit())
            m_source->dataSet()->edit();
        store(*f);
    });
}

void applyFieldColours(QWidget* control, const FieldLink& link)
{
    const db::FieldDef* def = link.fieldDef();
    QPalette palette; // sets nothing: all inherited
    QColor colour;
    // Read-only is tested first, so a field both required and read-only shows silver.
    if (def && link.isFieldReadOnly())
        colour = QColor(0xC0, 0xC0, 0xC0);
    else if (def && def->required)
        colour = QColor(0xFF, 0xFF, 0xE1);
    if (colour.isValid()) {
        palette.setColor(QPalette::Base, colour);
        palette.setColor(QPalette::Button, colour); // combo boxes that are not editable
    }
    // Every record shown asks again: a palette already in place is not set
    // anew (setting one restyles the control and its children).
    const QPalette& atual = control->palette();
    // Without WA_SetPalette the control's palette is inherited, so only an empty new one counts as
    // equal. With it, the masks show which roles were set: going from a coloured field to a plain
    // one differs there, and the empty palette is set to bring back the inherited colours.
    const bool igual = control->testAttribute(Qt::WA_SetPalette)
                           ? atual.resolveMask() == palette.resolveMask() &&
                                 (!colour.isValid() || (atual.color(QPalette::Base) == colour &&
                                                        atual.color(QPalette::Button) == colour))
                           : palette.resolveMask() == 0;
    if (!igual)
        control->setPalette(palette);
}

} // namespace ui
