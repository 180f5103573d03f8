#pragma once

#include "platform/db/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QUtf8StringView>
#include <QVariant>
#include <functional>

namespace db {

class DataSet;

enum class FieldType {
    Unknown,
    String,
    Integer,
    Float,
    Decimal, // NUMERIC(p,s): kept exact as a db::Decimal with the column's scale
    Boolean,
    Date,
    DateTime,
    Time,
    Blob
};

enum class FieldKind {
    Data,       // a column of the statement (or a stored column of a memory dataset)
    Calculated, // filled by the dataset's calc handler
    Lookup      // read from another dataset by key fields
};

class Field;
struct ShownText;

// Handlers of one field, kept with its definition.
struct FieldEvents
{
    // Runs when the program or a control sets a value (Field::setValue),
    // before it is stored; throwing refuses it and the row keeps the old one.
    std::function<void(const Field& field, const QVariant& newValue)> onValidate;
    // Runs after a value set through Field::setValue was stored.
    std::function<void(const Field& field)> onChange;
    // The text shown for the value (Field::displayText), replacing the
    // formatted one.
    std::function<QString(const Field& field)> onGetText;
    // Turns what the user typed into the field's value (Field::setText);
    // the handler sets it, usually with field.setValue().
    std::function<void(const Field& field, const QString& text)> onSetText;
};

// A field's definition and metadata. Data fields of a query get type, size,
// precision and scale from the engine; the rest is the program's to set.
struct FieldDef
{
    QString name;
    FieldType type = FieldType::String;
    FieldKind kind = FieldKind::Data;
    int size = 0;      // characters of a string column
    int precision = 0; // digits of a NUMERIC(p,s)
    int scale = 0;     // decimals of a NUMERIC(p,s)
    bool required = false;
    bool readOnly = false;
    bool visible = true;
    QString displayLabel; // empty: the name
    // What the window's label beside the field's control says; messages about
    // the value name the field by it (DataSet::setFieldCaption).
    QString caption;
    int displayWidth = 0; // characters; 0: the type's default
    // Numbers: "#,##0.00", "0.000", "R$ #,##0.00"; dates and times:
    // "dd/mm/yyyy", "dd/mm/yyyy hh:nn" (mm months, nn minutes); Booleans:
    // "Yes text;No text". Empty: the type's default text.
    QString displayFormat;
    QString editMask; // a Qt input mask the data-aware edit applies
    // The mask's places hold their meaning (a process number's digit groups):
    // the edit refuses a place left blank before a typed one, which the text
    // would close up.
    bool maskPlacesFixed = false;
    QVariant defaultValue; // put in new rows before the newRecord hook
    FieldEvents events;

    // Lookup fields: this dataset's key fields ("A;B"), the other dataset,
    // its key fields and the field whose value is shown.
    QString keyFields;
    DataSet* lookupDataSet = nullptr;
    QString lookupKeyFields;
    QString lookupResultField;

    // The stored column a data field was read from, when the engine tells
    // (empty for an expression): on SQLite its database ("main", "ADMINI"),
    // table and column; on PostgreSQL the table's number and the column's.
    // A save compares what the field read with what the column holds.
    struct Origin
    {
        QString database;
        QString table;
        QString column;
        quint32 tableId = 0;
        int columnNumber = 0;
        bool known() const { return !column.isEmpty() || tableId != 0; }
    };
    Origin origin;

    QString label() const { return displayLabel.isEmpty() ? name : displayLabel; }
    // The field as a message about its value names it.
    QString messageLabel() const { return caption.isEmpty() ? label() : caption; }
    // Characters the value's text takes in fixed-width output.
    int effectiveDisplayWidth() const;
};

// A handle on one field of a dataset: reads and writes the active record.
// Cheap to copy; valid as long as the dataset keeps its fields.
class Field
{
public:
    Field(DataSet* dataSet, int index) : m_ds(dataSet), m_index(index) {}

    const FieldDef& def() const;
    int index() const { return m_index; }
    QString name() const { return def().name; }
    FieldType type() const { return def().type; }
    FieldKind kind() const { return def().kind; }

    // The value in the field's type (QDate, QDateTime, qlonglong, double,
    // bool, db::Decimal, QString); null stays a null QVariant.
    QVariant value() const;
    // The value as read from the database before any change of this row.
    QVariant oldValue() const;
    bool isNull() const;

    // Text forms follow the default locale (dd/MM/yyyy, decimal comma).
    // Text read from the engine is decoded straight from the bytes the row
    // keeps, without a QVariant around it.
    QString asString() const;
    // asString() as UTF-8 without a QString: text read from the engine is
    // given where the row keeps it; other values (edited text, numbers,
    // calculated and lookup fields) from a buffer the dataset keeps per
    // field. A null view for null. The view is valid until the dataset moves
    // to another row, the value changes, or the dataset closes or goes.
    QUtf8StringView asUtf8() const;
    // The typed reads copy the stored value when it is in the field's type,
    // without building a QVariant.
    qlonglong asInteger() const; // 0 for null
    double asFloat() const;      // 0 for null
    Decimal asDecimal() const;   // exact, at the field's scale; 0 for null
    QDate asDate() const;
    QDateTime asDateTime() const;
    bool asBoolean() const; // false for null

    // The text a window or report shows: the onGetText handler's, else the
    // value in the display format, else asString().
    QString displayText() const;
    // What a grid cell or box showing the field in its display format holds
    // now, and how it shows a value read (ColumnValue::shown). A value that
    // shows like the one read but is not what that text reads as was typed
    // finer than the display shows, and is the person's change.
    ShownText shown() const;
    // Sets the value from what the user typed: through the onSetText
    // handler when there is one, else read like setValue reads text
    // (group separators of a formatted number are accepted).
    void setText(const QString& text) const;

    // Writes the active record (edit or insert state, or inside the calc
    // handler for calculated fields). The value is converted to the field's
    // type; a value that cannot be converted or a number outside its range
    // throws DbError, a text longer than the field's size
    // util::ValidationError (checkFits).
    void setValue(const QVariant& value) const;
    void clear() const { setValue(QVariant()); }

    // Metadata setters (kept across reopening of a query).
    void setDisplayLabel(const QString& label) const;
    void setDisplayWidth(int width) const;
    void setRequired(bool required) const;
    void setReadOnly(bool readOnly) const;
    void setVisible(bool visible) const;
    void setDisplayFormat(const QString& format) const;
    void setEditMask(const QString& mask) const;
    void setDefaultValue(const QVariant& value) const;
    FieldEvents& events() const;

private:
    FieldDef& mutableDef() const;
    // The typed reads above are inline (at the end of dataset.h): reports
    // and loops read every value of every row. When the cell does not hold
    // the field's type they call these, which read any value.
    bool nullOfValue() const;
    // asString() of a value kept as engine text, or of null; false for any
    // other value.
    bool storedText(QString* text) const;
    QString stringOfValue() const;
    QUtf8StringView utf8OfValue() const;
    qlonglong integerOfValue() const;
    double floatOfValue() const;
    Decimal decimalOfValue() const;
    QDate dateOfValue() const;
    QDateTime dateTimeOfValue() const;
    bool booleanOfValue() const;

    DataSet* m_ds;
    int m_index;
};

// Conversions shared by the dataset and its fields.
namespace fieldvalue {

// A stored value (as read from either engine, or as written by the program)
// as the field's type.
QVariant toType(const FieldDef& def, const QVariant& raw);
// A value the program writes, converted to the field's type; throws DbError
// when it cannot be, and checkFits' refusal for a text too long.
// typed: the text a person typed the value as, which a refusal names.
QVariant fromInput(const FieldDef& def, const QVariant& input, const QString& typed = {});
// The text of a value in the locale given (the dataset keeps one, made once
// from the default locale without group separators).
QString toText(const FieldDef& def, const QVariant& typed, const QLocale& locale);
QLocale textLocale();
// The value in a display format (see FieldDef::displayFormat); the default
// text when the format is empty or does not suit the type.
QString formatted(const FieldDef& def, const QVariant& typed, const QLocale& locale);
// What a user typed: a number as the office types it (util::readTypedNumber),
// whatever the desk's locale, without the display format's prefix and
// suffix; the format's Boolean texts and date order; then as fromInput reads
// text. What cannot be read throws util::ValidationError, a warning naming
// the text and the field.
QVariant fromText(const FieldDef& def, const QString& text);
// Throws util::ValidationError, naming the field and its size, when a text
// is longer than the field's size.
void checkFits(const FieldDef& def, const QVariant& typed);
// Characters as the engines count them against a column's size: code
// points, not UTF-16 units.
qsizetype characters(QStringView text);
// The value's type id as the layer stores it for the field's type; 0 when
// any type goes (Unknown).
int storedTypeId(FieldType type);
// Equality as a locate compares: typed, or as text when caseInsensitive or
// partial (the value starts with the key).
bool matches(const FieldDef& def, const QVariant& typed, const QVariant& key, bool caseInsensitive,
             bool partial, const QLocale& locale);
bool isIntegral(const QVariant& value);
bool isFloating(const QVariant& value);

} // namespace fieldvalue

// Reads a declared column type ("VARCHAR(72)", "NUMERIC(12,2)", "TIMESTAMP(3)")
// into type, size, precision and scale. False when the name says nothing.
bool parseDeclaredType(const QString& declared, FieldDef* def);

} // namespace db

// The inline typed reads of Field need the whole DataSet.
#include "platform/db/dataset.h"
