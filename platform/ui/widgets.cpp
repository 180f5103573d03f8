/*
 * Helpers for windows and their controls: they find and detach children, choose a parent for
 * dialogs, and put values into text boxes. mostraGuardado fits a box's mask and length to a stored
 * text and then shows it through mostraTexto. shownText pairs what a box shows now with a function
 * that tells how a value would look in it, so the two can be compared after the same changes by
 * the control. shownDate and showsValue build on it.
 */
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QMainWindow>
#include <QObject>
#include <QPlainTextEdit>
#include <algorithm>

namespace ui {

namespace {
QString describe(const QObject& o)
{
    const QString cls = QString::fromLatin1(o.metaObject()->className());
    return o.objectName().isEmpty() ? cls : cls + QLatin1Char(' ') + o.objectName();
}
} // namespace

QObject* requireChild(const QObject& root, const QString& name, const QMetaObject& type)
{
    // The search covers all levels below root and ignores the type, so that a child of the wrong
    // type is reported as such and not as missing. Two children with the same name are an error,
    // since either could be meant.
    const QList<QObject*> found = root.findChildren<QObject*>(name);
    const QString where = QStringLiteral("'%1' in %2").arg(name, describe(root));
    if (found.isEmpty())
        throw MissingChild(qPrintable(QStringLiteral("no child %1").arg(where)));
    if (found.size() > 1)
        throw MissingChild(
            qPrintable(QStringLiteral("%1 children %2").arg(found.size()).arg(where)));
    QObject* child = found.first();
    // A class derived from the wanted type passes too.
    if (!child->metaObject()->inherits(&type))
        throw MissingChild(
            qPrintable(QStringLiteral("child %1 is a %2, not a %3")
                           .arg(where, QString::fromLatin1(child->metaObject()->className()),
                                QString::fromLatin1(type.className()))));
    return child;
}

void detachChildren(QObject& owner)
{
    // The null signal and slot stand for all of them. Connections from the owner or its
    // descendants to other receivers stay.
    QObject::disconnect(&owner, nullptr, &owner, nullptr);
    for (QObject* filho : owner.findChildren<QObject*>()) {
        QObject::disconnect(filho, nullptr, &owner, nullptr);
        filho->removeEventFilter(&owner);
    }
}

QWidget* dialogParent()
{
    // A modal window comes first because it blocks input to the others.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // No window is active while another program has the focus, so a visible main window is taken
    // instead.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<QMainWindow*>(w))
            return w;
    return nullptr;
}

// Leaves the box unmodified on every path, since setText also clears that flag. A box that already
// shows the text unmodified is not touched, so its caret and undo history stay.
void mostraTexto(QLineEdit* controle, const QString& texto)
{
    if (controle->text() != texto) {
        controle->setText(texto);
        // A text put in shows its beginning: setText leaves the caret at the
        // end, and a long text would show only its end.
        controle->setCursorPosition(0);
    } else if (controle->isModified()) {
        // A masked text typed with places left blank already reads as the
        // value: put in again, its characters would move to the first places,
        // and the person would no longer see what was typed.
        if (controle->inputMask().isEmpty())
            controle->setText(texto);
        else
            controle->setModified(false);
    }
}

void mostraGuardado(QLineEdit* controle, const QString& texto)
{
    // The box's own length and mask, as first set up.
    static constexpr char kComprimento[] = "trelmo_comprimentoProprio";
    static constexpr char kMascara[] = "trelmo_mascaraPropria";
    // The first call saves the limits in the box itself, and later calls start from them, not from
    // limits changed for an earlier text. A mask or length set elsewhere after that first call is
    // therefore undone by the next one.
    if (!controle->property(kComprimento).isValid()) {
        controle->setProperty(kComprimento, controle->maxLength());
        controle->setProperty(kMascara, controle->inputMask());
    }
    const int comprimento = controle->property(kComprimento).toInt();
    QString mascara = controle->property(kMascara).toString();
    if (!mascara.isEmpty()) {
        // A mask holds the text when every letter and digit of it stays (its
        // case aside).
        const auto essencia = [](const QString& t) {
            QString e;
            for (const QChar c : t)
                if (c.isLetterOrNumber())
                    e.append(c);
            return e;
        };
        // A trial box shows what the mask would keep. With the mask 00000-000, 12345678 becomes
        // 12345-678 and keeps all its digits, but 123456789 loses the 9, so the mask is dropped
        // for that text.
        QLineEdit prova;
        prova.setInputMask(mascara);
        prova.setText(texto);
        if (essencia(prova.text()).compare(essencia(texto), Qt::CaseInsensitive) != 0)
            mascara.clear();
    }
    if (controle->inputMask() != mascara)
        controle->setInputMask(mascara);
    // The length follows the mask because clearing a mask resets it, and precedes the text because
    // setText cuts at it. A box of length 10 grows to 14 for a text of 14 and returns to 10 for
    // one of 5.
    if (mascara.isEmpty()) {
        const int limite = std::max<int>(comprimento, int(texto.size()));
        if (controle->maxLength() != limite)
            controle->setMaxLength(limite);
    }
    mostraTexto(controle, texto);
}

void mostraTexto(QPlainTextEdit* controle, const QString& texto)
{
    // Setting the text resets the caret and the undo history, so it is done only for a different
    // text or to clear the modified mark.
    if (controle->document()->isModified() || controle->toPlainText() != texto)
        controle->setPlainText(texto);
}

db::ShownText shownText(const QLineEdit* box, std::function<QString(const QVariant&)> textOf)
{
    // Mask and length are copied, not read through the box, so the function still works after the
    // box is gone. textOf is called unchecked and must hold a function.
    auto display = [mask = box->inputMask(), length = box->maxLength(),
                    textOf = std::move(textOf)](const QVariant& value) {
        QLineEdit same;
        same.setInputMask(mask);
        same.setMaxLength(length);
        same.setText(textOf(value));
        return same.text();
    };
    return {box->text(), std::move(display)};
}

db::ShownText shownDate(const QLineEdit* box)
{
    return shownText(box, [](const QVariant& value) {
        // A value with a time of day shows only its day.
        const QDate day =
            value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        // Null becomes an empty text, which the box's mask still applies to.
        return value.isNull() ? QString() : day.toString(QStringLiteral("dd/MM/yyyy"));
    });
}

db::ShownText shownText(const QPlainTextEdit* box)
{
    return {box->toPlainText(), [](const QVariant& value) {
                // The editor normalises line breaks, so a carriage return with a line feed comes
                // back as a single line feed.
                QPlainTextEdit same;
                same.setPlainText(value.toString());
                return same.toPlainText();
            }};
}

bool showsValue(const QPlainTextEdit* box, const QVariant& value)
{
    // The value goes through an editor first, so a difference in line breaks alone does not count
    // as a change.
    return shownText(box).display(value) == box->toPlainText();
}

} // namespace ui
