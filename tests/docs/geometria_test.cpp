// Every window of the manual, as the pictures program opens and places it,
// on every one of its tabs, and again made much smaller than its controls
// need: no field is drawn shorter than it needs, so none is clipped (what
// does not fit scrolls). In a main window of the size it starts with, every
// control of a record window can be brought into view, and each window a
// menu action opens there (the enrolment windows too, pictured or not)
// opens whole within the area, with no control left to its scroll bars.
#include "app/docs/fotos.h"
#include "tests/support/alcance.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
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

// The record window a picture shows: the picture is of the main window, of
// the window's frame or of the window itself. Dialogs have none.
QMdiSubWindow* subJanelaDe(QWidget& foto)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(&foto))
        return sub;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(foto.parentWidget()))
        return sub;
    auto* area = foto.findChild<QMdiArea*>();
    return area ? area->activeSubWindow() : nullptr;
}

// A short wait with every pending layout run, busy machine or not.
void espera()
{
    docs::assenta();
    QTest::qWait(20);
    docs::assenta();
}

class Medidor
{
public:
    // The fields of the window as shown, then on each tab of each tab widget,
    // nested ones on each of their pages too; the tabs shown are put back.
    // A record window's controls, on every tab, are then checked to be within
    // reach in a main window of the size it starts with. Then the fields
    // again with the record window made smaller than its controls need, as
    // one maximized in a small main window is; it is put back as it was.
    void mede(QWidget& janela, const QString& foto)
    {
        m_foto = foto;
        const auto altura = [this](QWidget& escopo) { confere(escopo); };
        percorre(janela, altura);
        QMdiSubWindow* sub = subJanelaDe(janela);
        if (!sub || !sub->widget())
            return;
        QWidget* principal = sub->window();
        const QSize tamanhoPrincipal = principal->size();
        principal->resize(kPrincipal);
        espera();
        m_foto = foto + QStringLiteral(" (1024x700)");
        percorre(*sub->widget(), [this](QWidget& escopo) { alcanca(escopo); });
        principal->resize(tamanhoPrincipal);
        espera();
        const Qt::WindowStates estado = sub->windowState();
        const QRect onde = sub->geometry();
        sub->showNormal();
        sub->resize(kPequena);
        espera();
        m_foto = foto + QStringLiteral(" (pequena)");
        percorre(*sub->widget(), altura);
        sub->setWindowState(estado);
        sub->setGeometry(onde);
        espera();
    }

    // A window a menu action opens, as it opens in a main window of the size
    // it starts with: within the area whole, no control in sight only by the
    // area's scroll bars. The main window gets its state and size back.
    void abertura(QWidget& principal, const std::function<void()>& abre)
    {
        auto* area = principal.findChild<QMdiArea*>();
        if (!area) {
            abre();
            return;
        }
        const bool maximizada = principal.isMaximized();
        const QSize tamanho = principal.size();
        principal.showNormal();
        principal.resize(kPrincipal);
        espera();
        const QList<QMdiSubWindow*> antes = area->subWindowList();
        abre();
        espera();
        for (QMdiSubWindow* sub : area->subWindowList())
            if (!antes.contains(sub) && sub->isVisible() && sub->widget())
                confereAbertura(*area, *sub);
        if (maximizada) {
            principal.showMaximized();
        } else {
            principal.showNormal();
            principal.resize(tamanho);
        }
        espera();
    }

    QStringList apertados;
    QStringList foraDeAlcance;
    QStringList abertasForaDaArea;
    QSet<QString> abertas;

private:
    // Smaller than any record window's controls need.
    static constexpr QSize kPequena{260, 180};
    // The main window as it starts.
    static constexpr QSize kPrincipal{1024, 700};

    using Verificacao = std::function<void(QWidget&)>;

    void percorre(QWidget& escopo, const Verificacao& verifica)
    {
        verifica(escopo);
        for (QTabWidget* abas : escopo.findChildren<QTabWidget*>()) {
            if (!abas->isVisible() || dentroDeOutra(*abas, escopo))
                continue;
            const int mostrada = abas->currentIndex();
            for (int i = 0; i < abas->count(); ++i) {
                if (i == mostrada || !abas->isTabVisible(i) || !abas->isTabEnabled(i))
                    continue;
                abas->setCurrentIndex(i);
                espera();
                if (abas->currentIndex() == i)
                    percorre(*abas->widget(i), verifica);
            }
            abas->setCurrentIndex(mostrada);
            espera();
            if (QWidget* pagina = abas->currentWidget())
                percorre(*pagina, verifica);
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

    // Each control once, in the first picture it is out of reach in.
    void alcanca(QWidget& escopo)
    {
        for (QWidget* w : escopo.findChildren<QWidget*>()) {
            if (!w->isVisible() || !testsupport::ehControleAlcancavel(*w))
                continue;
            const QString corte = testsupport::foraDeAlcance(*w);
            if (corte.isEmpty())
                continue;
            const QString controle =
                janelaDe(*w).objectName() + QLatin1Char('.') + testsupport::nomeDoWidget(*w);
            if (m_foraVistos.contains(controle))
                continue;
            m_foraVistos.insert(controle);
            foraDeAlcance << QStringLiteral("%1: %2 (%3) cortado por %4")
                                 .arg(m_foto, controle, QLatin1String(w->metaObject()->className()),
                                      corte);
        }
    }

    // Each window once, the first time it opens.
    void confereAbertura(const QMdiArea& area, const QMdiSubWindow& sub)
    {
        const QString janela = sub.widget()->objectName();
        if (abertas.contains(janela))
            return;
        abertas.insert(janela);
        const QSize livre = area.viewport()->size();
        const QRect onde = sub.geometry();
        QStringList fora;
        for (const QWidget* w : sub.widget()->findChildren<QWidget*>())
            if (w->isVisible() && testsupport::ehControleAlcancavel(*w) &&
                !testsupport::foraDeAlcance(*w, testsupport::AreaDeTrabalho::NaoRola).isEmpty())
                fora << testsupport::nomeDoWidget(*w);
        if (QRect(QPoint(0, 0), livre).contains(onde) && fora.isEmpty())
            return;
        abertasForaDaArea << QStringLiteral("%1 abre com %2x%3 em (%4,%5), a área tem %6x%7; "
                                            "só pela rolagem da área: %8")
                                 .arg(janela)
                                 .arg(onde.width())
                                 .arg(onde.height())
                                 .arg(onde.x())
                                 .arg(onde.y())
                                 .arg(livre.width())
                                 .arg(livre.height())
                                 .arg(fora.join(QStringLiteral(", ")));
    }

    QString m_foto;
    QSet<QString> m_vistos;
    QSet<QString> m_foraVistos;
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
    fotos.aoAbrir = [&medidor](QWidget& principal, const std::function<void()>& abre) {
        medidor.abertura(principal, abre);
    };
    // The enrolment windows of the menu, also those the manual does not picture.
    const char* const matriculas[][2] = {
        {"ActionMatriculaAlunoTurma", "FormMatriculaAtivdadeEnsino"},
        {"ActionMatriculaAlunoEspecial", "FormMatriculaAtivdadeEnsinoEspecial"},
        {"ActionMatriculaCurso2", "FormMatriculaAlunoOutroPrograma"}};
    fotos.aoConcluir = [&matriculas](const std::function<bool(const char*)>& abre) {
        for (const auto& [acao, janela] : matriculas)
            EXPECT_TRUE(abre(acao)) << acao;
    };
    docs::fotografa(docs::senhaDeUmaVez(), fotos);
    EXPECT_TRUE(fotos.completo());
    EXPECT_TRUE(medidor.apertados.isEmpty()) << qPrintable(medidor.apertados.join(u'\n'));
    EXPECT_TRUE(medidor.foraDeAlcance.isEmpty()) << qPrintable(medidor.foraDeAlcance.join(u'\n'));
    EXPECT_TRUE(medidor.abertasForaDaArea.isEmpty())
        << qPrintable(medidor.abertasForaDaArea.join(u'\n'));
    for (const auto& [acao, janela] : matriculas)
        EXPECT_TRUE(medidor.abertas.contains(QLatin1String(janela))) << janela;
}

} // namespace
