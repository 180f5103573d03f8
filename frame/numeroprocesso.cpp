/*
 * Sets up process number fields: MascaraProcesso makes the field store bare digits, and
 * CursorAposPrefixo places the caret in an edit that holds only a known prefix. Both reduce masked
 * text through digitos, so separators and blanks never count.
 */
#include "frame/numeroprocesso.h"

#include "platform/db/field.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace frame {

namespace {

QString digitos(QString texto)
{
    static const QRegularExpression kNaoDigito(QStringLiteral("\\D"));
    return texto.remove(kNaoDigito);
}

class FiltroCursor : public QObject
{
public:
    FiltroCursor(QLineEdit* edit, const QString& prefixo) : QObject(edit), m_prefixo(prefixo) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::FocusIn)
            return false;
        // After the edit's own handling of the focus and of the click.
        QPointer<QLineEdit> edit = qobject_cast<QLineEdit*>(objeto);
        // The zero timer runs once the current event is finished, so the state is tested again:
        // the edit may have lost focus or changed.
        QTimer::singleShot(0, this, [this, edit] {
            if (edit && edit->hasFocus() && !edit->isReadOnly() &&
                digitos(edit->text()) == m_prefixo) {
                edit->deselect();
                // The +1 steps over one separator: after the prefix "12345" in
                // "00000.000000/00-00" the caret goes to 6, past the dot.
                edit->setCursorPosition(m_prefixo.size() + 1);
            }
        });
        return false;
    }

private:
    QString m_prefixo;
};

} // namespace

void MascaraProcesso(db::FieldDef& campo, const QString& mascara)
{
    campo.editMask = mascara;
    campo.maskPlacesFixed = true;
    campo.events.onSetText = [](const db::Field& f, const QString& texto) {
        // Text without digits stores a null value, not an empty string.
        const QString numero = digitos(texto);
        f.setValue(numero.isEmpty() ? QVariant() : QVariant(numero));
    };
}

void CursorAposPrefixo(QLineEdit* edit, const QString& prefixo)
{
    edit->installEventFilter(new FiltroCursor(edit, prefixo));
}

} // namespace frame
