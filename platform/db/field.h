#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

#include "platform/db/decimal.h"

namespace db {

class DataSet;

enum class FieldType {
    Unknown,
    String,
    Integer,
    Float,
    Decimal,  // NUMERIC(p,s): kept exact as a db::Decimal with the column's scale
    Boolean,
    Date,
    DateTime,
    Time,
    Blob
};

enum class FieldKind {
    Data,        // a column of the statement (or a stored column of a memory dataset)
    Calculated,  // filled by the dataset's calc handler
    Lookup       // read from another dataset by key fields
};

// A field's definition and metadata. Data fields of a query get type, size,
// precision and scale from the engine; the rest is the program's to set.
struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    FieldKind kind = FieldKind::Data;
    int size = 0;       // characters of a string column
    int precision = 0;  // digits of a NUMERIC(p,s)
    int scale = 0;      // decimals of a NUMERIC(p,s)
    bool required = false;
    bool readOnly = false;
    bool visible = true;
    QString displayLabel;  // empty: the name
    int displayWidth = 0;  // characters; 0: the type's default

    // Lookup fields: this dataset's key fields ("A;B"), the other dataset,
    // its key fields and the field whose value is shown.
    QString keyFields;
    DataSet* lookupDataSet = nullptr;
    QString lookupKeyFields;
    QString lookupResultField;

    QString label() const { return displayLabel.isEmpty() ? name : displayLabel; }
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
    QString asString() const;
    qlonglong asInteger() const;      // 0 for null
    double asFloat() const;           // 0 for null
    Decimal asDecimal() const;        // exact, at the field's scale; 0 for null
    QDate asDate() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;           // false for null

    // Writes the active record (edit or insert state, or inside the calc
    // handler for calculated fields). The value is converted to the field's
    // type; a value that cannot be converted, a text longer than the field's
    // size or a number outside its range throws DbError.
    void setValue(const QVariant& value) const;
    void clear() const { setValue(QVariant()); }

    // Metadata setters (kept across reopening of a query).
    void setDisplayLabel(const QString& label) const;
    void setDisplayWidth(int width) const;
    void setRequired(bool required) const;
    void setReadOnly(bool readOnly) const;
    void setVisible(bool visible) const;

private:
    FieldDef& mutableDef() const;

    DataSet* m_ds;
    int m_index;
};

// Conversions shared by the dataset and its fields.
namespace fieldvalue {

// A stored value (as read from either engine, or as written by the program)
// as the field's type.
QVariant toType(const FieldDef& def, const QVariant& raw);
// A value the program writes, converted to the field's type; throws DbError
// when it cannot be.
QVariant fromInput(const FieldDef& def, const QVariant& input);
// The text of a value in the locale given (the dataset keeps one, made once
// from the default locale without group separators).
QString toText(const FieldDef& def, const QVariant& typed, const QLocale& locale);
QLocale textLocale();
// Throws DbError when a stored value does not fit the field (a text longer
// than its size).
void checkFits(const FieldDef& def, const QVariant& typed);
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
