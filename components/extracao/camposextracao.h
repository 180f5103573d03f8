#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace db {
class Field;
}

namespace extracao {

// One column of an extraction: which query field, whether it is offered and
// written, and the texts shown for it. Copying an item copies everything,
// its text handler included.
class TCampoDeExtracao
{
public:
    TCampoDeExtracao() = default;
    explicit TCampoDeExtracao(const QString& fieldName) { setFieldName(fieldName); }

    QString FieldName() const { return m_fieldName; }
    // The field is named once; a later name is ignored.
    void setFieldName(const QString& nome);

    bool Visible() const { return m_visible; }
    // Hiding a field also takes it out of the file and out of the user's hands.
    void setVisible(bool visivel);
    bool Active() const { return m_active; }
    void setActive(bool ativo); // only while visible
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool habilitado); // only while visible

    QString Caption;
    QString Title;
    QString Format; // kept with the field; the file does not use it
    QString DisplayName;

    // May change the text of a value before it is written.
    std::function<void(const TCampoDeExtracao& campo, QString& texto, const db::Field& field)>
        OnGetText;

private:
    QString m_fieldName;
    bool m_visible = true;
    bool m_active = true;
    bool m_enabled = true;
};

using TCamposDeExtracao = QList<TCampoDeExtracao>;

// The item of that field name (case-insensitive), or -1.
qsizetype IndiceDoCampo(const TCamposDeExtracao& campos, const QString& fieldName);

// The names of the query's fields as the statement's select list spells
// them (an engine may fold them to lower case); others stay as given.
QStringList NomesComoNoSQL(const QString& sql, const QStringList& nomes);

// The list for the query's fields, in their order: an item of the current
// list is kept as it is, a new field comes in active and titled with its name.
TCamposDeExtracao CamposParaQuery(const TCamposDeExtracao& atuais, const QStringList& nomes);

} // namespace extracao
