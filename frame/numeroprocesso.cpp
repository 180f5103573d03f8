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
        QTimer::singleShot(0, this, [this, edit] {
            if (edit && edit->hasFocus() && !edit->isReadOnly() &&
                digitos(edit->text()) == m_prefixo) {
                edit->deselect();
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
    campo.events.onSetText = [](const db::Field& f, const QString& texto) {
        const QString numero = digitos(texto);
        f.setValue(numero.isEmpty() ? QVariant() : QVariant(numero));
    };
}

bool PreencheMascara(const QString& texto, const QString& mascara)
{
    const QString formato = mascara.section(QLatin1Char(';'), 0, 0);
    qsizetype posicao = 0;
    for (qsizetype i = 0; i < formato.size(); ++i) {
        QChar m = formato.at(i);
        if (m == QLatin1Char('>') || m == QLatin1Char('<') || m == QLatin1Char('!'))
            continue;
        bool literal = false;
        if (m == QLatin1Char('\\') && i + 1 < formato.size()) {
            m = formato.at(++i);
            literal = true;
        }
        if (posicao >= texto.size())
            return false;
        const QChar c = texto.at(posicao++);
        bool serve = false;
        switch (literal ? u'\0' : m.toUpper().unicode()) {
        case u'A':
            serve = c.isLetter();
            break;
        case u'N':
            serve = c.isLetterOrNumber();
            break;
        case u'X':
            serve = !c.isSpace();
            break;
        case u'9':
        case u'0':
        case u'D':
            serve = c.isDigit();
            break;
        case u'#':
            serve = c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-');
            break;
        case u'H':
            serve = c.isDigit() || QStringLiteral("abcdefABCDEF").contains(c);
            break;
        case u'B':
            serve = c == QLatin1Char('0') || c == QLatin1Char('1');
            break;
        default:
            serve = c == m;
            break;
        }
        if (!serve)
            return false;
    }
    return posicao == texto.size();
}

void CursorAposPrefixo(QLineEdit* edit, const QString& prefixo)
{
    edit->installEventFilter(new FiltroCursor(edit, prefixo));
}

} // namespace frame
