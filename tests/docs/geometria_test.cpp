// Every window of the manual, as the pictures program opens and places it,
// on every one of its tabs: no field is drawn shorter than it needs, so none
// is clipped.
#include "app/docs/fotos.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A field a person types in or picks from; the editors inside a combo box,
// a spin box or a grid are sized by their owner.
bool ehCampo(const QWidget& w)
{
    const QWidget* pai = w.parentWidget();
    if (qobject_cast<const QComboBox*>(pai) || qobject_cast<const QAbstractSpinBox*>(pai))
        return false;
    for (; pai; pai = pai->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(pai))
            return false;
    return qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QComboBox*>(&w) ||
           qobject_cast<const QAbstractSpinBox*>(&w);
}

// The record window or dialog a field belongs to.
const QWidget& janelaDe(const QWidget& campo)
{
    const QWidget* w = &campo;
    while (w->parentWidget() && !w->isWindow() &&
           !qobject_cast<const QMdiSubWindow*>(w->parentWidget()))
        w = w->parentWidget();
    return *w;
}

class Medidor
{
public:
    // The fields of the window as shown, then on each tab of each tab widget,
    // nested ones on each of their pages too; the tabs shown are put back.
    void mede(QWidget& janela, const QString& foto)
    {
        m_foto = foto;
        percorre(janela);
    }

    QStringList apertados;

private:
    void percorre(QWidget& escopo)
    {
        confere(escopo);
        for (QTabWidget* abas : escopo.findChildren<QTabWidget*>()) {
            if (!abas->isVisible() || dentroDeOutra(*abas, escopo))
                continue;
            const int mostrada = abas->currentIndex();
            for (int i = 0; i < abas->count(); ++i) {
                if (i == mostrada || !abas->isTabVisible(i) || !abas->isTabEnabled(i))
                    continue;
                abas->setCurrentIndex(i);
                QTest::qWait(20);
                if (abas->currentIndex() == i)
                    percorre(*abas->widget(i));
            }
            abas->setCurrentIndex(mostrada);
            QTest::qWait(20);
            if (QWidget* pagina = abas->currentWidget())
                percorre(*pagina);
        }
    }

    // Nested tab widgets are gone through with their page.
    static bool dentroDeOutra(const QTabWidget& abas, const QWidget& escopo)
    {
        for (QWidget* pai = abas.parentWidget(); pai && pai != &escopo; pai = pai->parentWidget())
            if (qobject_cast<QTabWidget*>(pai))
                return true;
        return false;
    }

    void confere(QWidget& escopo)
    {
        for (QWidget* w : escopo.findChildren<QWidget*>()) {
            if (!w->isVisible() || !ehCampo(*w) || w->height() >= w->sizeHint().height())
                continue;
            // Each field once, in the first picture it is short in.
            const QString campo = janelaDe(*w).objectName() + QLatin1Char('.') + w->objectName();
            if (m_vistos.contains(campo))
                continue;
            m_vistos.insert(campo);
            apertados << QStringLiteral("%1: %2 (%3) %4 de altura, precisa de %5")
                             .arg(m_foto, campo, QLatin1String(w->metaObject()->className()))
                             .arg(w->height())
                             .arg(w->sizeHint().height());
        }
    }

    QString m_foto;
    QSet<QString> m_vistos;
};

TEST(GeometriaDasJanelas, NoFieldOfAPicturedWindowIsDrawnShorterThanItNeeds)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    docs::Fotografo fotos{QDir(pasta.path())};
    Medidor medidor;
    fotos.aoFotografar = [&medidor](QWidget& janela, const QString& nome) {
        medidor.mede(janela, nome);
    };
    docs::fotografa(docs::senhaDeUmaVez(), fotos);
    EXPECT_TRUE(fotos.completo());
    EXPECT_TRUE(medidor.apertados.isEmpty()) << qPrintable(medidor.apertados.join(u'\n'));
}

} // namespace
