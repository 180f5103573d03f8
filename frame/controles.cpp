#include "frame/controles.h"

#include "platform/db/dataset.h"
#include "platform/ui/dbwidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>

namespace frame {

namespace {

constexpr char kTrocaDoPrograma[] = "trelmoTrocaDoPrograma";

// A group box of radio buttons stands for a radio group; true when none is checked.
bool grupoSemEscolha(QWidget* controle, bool* ehGrupo)
{
    auto* grupo = qobject_cast<QGroupBox*>(controle);
    const QList<QRadioButton*> botoes =
        grupo ? grupo->findChildren<QRadioButton*>() : QList<QRadioButton*>();
    *ehGrupo = !botoes.isEmpty();
    for (QRadioButton* b : botoes)
        if (b->isChecked())
            return false;
    return *ehGrupo;
}

bool vazio(QWidget* controle)
{
    if (auto* data = qobject_cast<ui::DBDateEdit*>(controle)) {
        QString t = data->text();
        t.remove(QLatin1Char('/'));
        return t.trimmed().isEmpty();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(controle))
        return edit->text().trimmed().isEmpty();
    if (auto* combo = qobject_cast<QComboBox*>(controle))
        return combo->currentText().isEmpty();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(controle))
        return memo->toPlainText().isEmpty();
    if (auto* rico = qobject_cast<QTextEdit*>(controle))
        return rico->toPlainText().isEmpty();
    bool grupo = false;
    return grupoSemEscolha(controle, &grupo);
}

// A radio group takes the focus on its chosen button, or on its first.
QWidget* alvoDoFoco(QWidget* controle)
{
    auto* grupo = qobject_cast<QGroupBox*>(controle);
    const QList<QRadioButton*> botoes =
        grupo ? grupo->findChildren<QRadioButton*>() : QList<QRadioButton*>();
    for (QRadioButton* b : botoes)
        if (b->isChecked())
            return b;
    return botoes.isEmpty() ? controle : botoes.first();
}

bool ehEditavel(QWidget* controle)
{
    return qobject_cast<QLineEdit*>(controle) || qobject_cast<QComboBox*>(controle);
}

bool ehDestacavel(QWidget* controle)
{
    return ehEditavel(controle) || qobject_cast<QPlainTextEdit*>(controle) ||
           qobject_cast<QTextEdit*>(controle);
}

bool formAtivo(QWidget* form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
    return form->isActiveWindow();
}

void pausa()
{
    QApplication::processEvents();
    QThread::msleep(60);
}

} // namespace

int VerificaPreenchimento(QWidget* controle, const QString& titulo, ui::MessageKind tipo,
                          QMessageBox::StandardButtons botoes)
{
    int resposta = -1;
    if (controle && vazio(controle))
        resposta = ui::MessageService::instance().show(
            tipo, titulo + QStringLiteral(" deve ser preenchido."), botoes);
    if (controle)
        alvoDoFoco(controle)->setFocus();
    return resposta;
}

void LimpaCampoSeVazio(QWidget* controle, db::DataSet& query, const QString& campo)
{
    bool grupo = false;
    const bool semEscolha = grupoSemEscolha(controle, &grupo);
    auto* edit = qobject_cast<QLineEdit*>(controle);
    if ((edit && edit->text().trimmed().isEmpty()) || (grupo && semEscolha))
        query.field(campo).clear();
}

void LimpaCampoLookup(QWidget* controle, const QString& campoExtra)
{
    auto* bound = dynamic_cast<ui::BoundControl*>(controle);
    if (!bound || !bound->dataSource() || !bound->dataSource()->dataSet())
        return;
    db::DataSet& ds = *bound->dataSource()->dataSet();
    if (!bound->dataSource()->edit())
        return;
    ds.field(bound->dataField()).clear();
    if (!campoExtra.isEmpty())
        ds.field(campoExtra).clear();
}

namespace {

class FiltroDelete : public QObject
{
public:
    FiltroDelete(QWidget* controle, QString campoExtra)
        : QObject(controle), m_controle(controle), m_campoExtra(std::move(campoExtra))
    {
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto != m_controle || evento->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(evento)->key() != Qt::Key_Delete)
            return false;
        auto* bound = dynamic_cast<ui::BoundControl*>(m_controle);
        if (bound && bound->dataSource() && bound->dataSource()->isEditing())
            LimpaCampoLookup(m_controle, m_campoExtra);
        return true;
    }

private:
    QWidget* m_controle;
    QString m_campoExtra;
};

} // namespace

void LimpaComDelete(QWidget* controle, const QString& campoExtra)
{
    controle->installEventFilter(new FiltroDelete(controle, campoExtra));
}

void CorDoControle(QWidget* controle, int modo)
{
    if (!controle || !ehEditavel(controle))
        return;
    QPalette p = controle->palette();
    switch (modo) {
    case CorObrigatorio:
        p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));
        break;
    case CorNormal:
        p.setColor(QPalette::Base, QApplication::palette(controle).color(QPalette::Base));
        break;
    case CorSomenteLeitura:
        p.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        break;
    default:
        return;
    }
    controle->setPalette(p);
}

bool TrocaDoPrograma(const QTabWidget* abas)
{
    return abas && abas->property(kTrocaDoPrograma).toBool();
}

bool FocaControle(QWidget* form, QWidget* controle)
{
    if (!form || !controle || !formAtivo(form))
        return false;
    // The tab pages that hold the control, outermost first.
    QList<std::pair<QTabWidget*, QWidget*>> cadeia;
    for (QWidget* w = controle; w && w != form; w = w->parentWidget()) {
        auto* pilha = qobject_cast<QStackedWidget*>(w->parentWidget());
        auto* abas = pilha ? qobject_cast<QTabWidget*>(pilha->parentWidget()) : nullptr;
        if (abas)
            cadeia.prepend({abas, w});
    }
    for (const auto& [abas, pagina] : cadeia)
        if (abas->currentWidget() != pagina) {
            abas->setProperty(kTrocaDoPrograma, true);
            abas->setCurrentWidget(pagina);
            abas->setProperty(kTrocaDoPrograma, false);
        }
    controle->show();
    if (!controle->isVisible())
        return false;
    controle->setFocus(Qt::OtherFocusReason);
    return true;
}

bool ForcaSaidaDoControle(QWidget* raiz)
{
    if (!raiz)
        return true;
    QWidget* foco = QApplication::focusWidget();
    if (foco && raiz->isAncestorOf(foco))
        if (auto* dados = dynamic_cast<ui::DataControl*>(foco); dados && !dados->commitField())
            return false;
    // A control left with a refused value still holds it.
    for (QWidget* w : raiz->findChildren<QWidget*>())
        if (auto* dados = dynamic_cast<ui::DataControl*>(w); dados && !dados->commitField())
            return false;
    return true;
}

void DestacaControle(QWidget* form, QWidget* controle, const QColor& cor)
{
    FocaControle(form, controle);
    if (!controle || !ehDestacavel(controle))
        return;
    const QPalette propria = controle->palette();
    QPalette destaque = propria;
    destaque.setColor(QPalette::Base, cor);
    for (int i = 0; i < 2; ++i) {
        controle->setPalette(destaque);
        controle->repaint();
        pausa();
        controle->setPalette(propria);
        controle->repaint();
        pausa();
    }
}

int EscureceCor(int cor, int n)
{
    int resultado = 0;
    for (int shift : {16, 8, 0}) {
        const int byte = std::clamp(((cor >> shift) & 0xFF) - n, 0, 255);
        resultado |= byte << shift;
    }
    return resultado;
}

void MostraCamposInteiros(QWidget* area)
{
    for (QWidget* w = area; w; w = w->parentWidget())
        if (auto* caixa = qobject_cast<QScrollArea*>(w)) {
            if (QWidget* conteudo = caixa->widget()) {
                conteudo->adjustSize();
                // Exactly their height: more room goes to what lies below.
                caixa->setFixedHeight(conteudo->minimumSizeHint().height() +
                                      2 * caixa->frameWidth());
                caixa->setMinimumWidth(conteudo->minimumSizeHint().width() +
                                       2 * caixa->frameWidth());
            }
            return;
        }
}

} // namespace frame
