/*
 * Wraps one report viewer, TPreviewBase, in three settings: a closable window, an embeddable frame
 * and a modal dialog holding that frame. The closable window restores its state on first show and
 * writes it back in its destructor, while the frame does the same in its constructor and
 * destructor. Window operations go through janela(), because the widget to move or close may be
 * the one around the viewer. The dialog keeps no state of its own.
 */
#include "frame/formpreview.h"

#include "frame/relatoriopadrao.h"
#include "platform/report/pageview.h"
#include "platform/report/report.h"
#include "platform/ui/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace frame {

TFormPreview::TFormPreview(QWidget* parent)
    : TPreviewBase(QStringLiteral("TFormPreview"), true, parent)
{
    setObjectName(QStringLiteral("FormPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setToolTip(QStringLiteral("Clique com o botão da direita para selecionar opções avançadas"));
    QToolButton* btOpcoes = botao(QStringLiteral("btOpcoes"), QStringLiteral("&Opções..."));
    QToolButton* btFechar = botao(QStringLiteral("BtFechar"), QStringLiteral("Fe&char"),
                                  QStringLiteral("Fecha o formulário"));
    m_barra->addStretch();
    MenuFecharAoImprimir = new QAction(QStringLiteral("Fechar ao Imprimir"), this);
    MenuFecharAoImprimir->setObjectName(QStringLiteral("MenuFecharAoImprimir"));
    MenuFecharAoImprimir->setCheckable(true);
    PMenuRel->addAction(MenuFecharAoImprimir);
    PMenuRel->addSeparator();
    PMenuRel->addAction(QStringLiteral("Fechar"), this, [this] { janela()->close(); });
    // The button opens the same menu as a right click on the preview, here at the mouse position.
    connect(btOpcoes, &QToolButton::clicked, this, [this] { PMenuRel->popup(QCursor::pos()); });
    connect(btFechar, &QToolButton::clicked, this, [this] { janela()->close(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PMenuRel->popup(mapToGlobal(p)); });
    ConfiguraVisibilidade(false);
}

// Saving is skipped altogether when the settings cannot be opened. The base part is written
// outside the group, the window's own keys inside it.
TFormPreview::~TFormPreview()
{
    QWidget* w = janela();
    if (w->isMinimized())
        return; // a minimised window keeps the state saved before
    auto s = abreEstado();
    if (!s)
        return;
    salvaEstado(*s);
    s->beginGroup(m_grupo);
    s->setValue(QStringLiteral("CloseOnPrint"), MenuFecharAoImprimir->isChecked());
    s->setValue(QStringLiteral("Maximized"), w->isMaximized());
    // A maximized window leaves the stored position alone, so the last normal geometry survives
    // for a later session.
    if (!w->isMaximized() && MenuPageStatus->isChecked()) {
        s->setValue(QStringLiteral("Left"), w->x());
        s->setValue(QStringLiteral("Top"), w->y());
        s->setValue(QStringLiteral("Width"), w->width());
        s->setValue(QStringLiteral("Height"), w->height());
    }
    s->endGroup();
}

// Falls back to the preview itself when the direct parent is neither an MDI frame nor a dialog; a
// frame further up is not searched for.
QWidget* TFormPreview::janela() const
{
    if (m_janela)
        return m_janela;
    QWidget* pai = parentWidget();
    if (qobject_cast<QMdiSubWindow*>(pai) || qobject_cast<QDialog*>(pai))
        return pai;
    return const_cast<TFormPreview*>(this);
}

void TFormPreview::showEvent(QShowEvent* event)
{
    TPreviewBase::showEvent(event);
    // Show events recur, for example after restoring a minimised window; reading again would throw
    // away the person's current size and options.
    if (m_estadoLido)
        return;
    m_estadoLido = true;
    // Cached while the frame is intact: once its destructor has reached the QWidget part,
    // qobject_cast no longer recognises it, but the QPointer still holds it.
    m_janela = janela();
    auto s = abreEstado();
    if (!s)
        return;
    carregaEstado(*s);
    s->beginGroup(m_grupo);
    MenuFecharAoImprimir->setChecked(s->value(QStringLiteral("CloseOnPrint"), false).toBool());
    QWidget* w = janela();
    if (s->contains(QStringLiteral("Width")))
        w->setGeometry(
            s->value(QStringLiteral("Left")).toInt(), s->value(QStringLiteral("Top")).toInt(),
            s->value(QStringLiteral("Width")).toInt(), s->value(QStringLiteral("Height")).toInt());
    // With nothing stored the default is true, so a first preview opens maximized. The geometry
    // set above remains the size to restore to.
    if (s->value(QStringLiteral("Maximized"), true).toBool())
        w->showMaximized();
    s->endGroup();
    // Comes last, once the window has been given its size.
    aplicaZoomMarcado();
}

void TFormPreview::BtPrintClick()
{
    imprime();
}

void TFormPreview::impresso()
{
    // Pending events are delivered before the option is read and the window possibly closed.
    QApplication::processEvents();
    if (MenuFecharAoImprimir->isChecked())
        janela()->close();
}

TFramePreview::TFramePreview(QWidget* parent)
    : TPreviewBase(QStringLiteral("TFramePreview"), false, parent)
{
    setObjectName(QStringLiteral("FramePreview"));
    // Set before the stored state is loaded, so page width is the starting choice when there is
    // none.
    BtPWidth->setChecked(true);
    if (auto s = abreEstado())
        carregaEstado(*s);
}

TFramePreview::~TFramePreview()
{
    if (auto s = abreEstado()) {
        salvaEstado(*s);
        s->setValue(m_grupo + QStringLiteral("/Maximized"), false);
    }
}

void TFramePreview::DefineZoom(int tipo, int valor)
{
    switch (tipo) {
    case 0:
        BtPWidthClick();
        break;
    case 1:
        BtFitClick();
        break;
    case 2:
        Bt100Click();
        break;
    // Every type other than 0 to 2 lands here, and only here is valor used: DefineZoom(3, 150)
    // puts 150 in the spin box.
    default:
        SpinZoom->setValue(valor);
        break;
    }
}

TFormPreviewModal::TFormPreviewModal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPreviewModal"));
    resize(769, 619);
    auto* layout = new QVBoxLayout(this);
    FramePreview = new TFramePreview(this);
    layout->addWidget(FramePreview, 1);
    auto* painel = new QHBoxLayout();
    painel->addStretch();
    bbFecha = new QPushButton(QStringLiteral("Fecha"), this);
    bbFecha->setObjectName(QStringLiteral("bbFecha"));
    painel->addWidget(bbFecha);
    layout->addLayout(painel);
    connect(bbFecha, &QPushButton::clicked, this, &QDialog::reject);
}

int TFormPreviewModal::MostraRelatorio(report::Report& relatorio)
{
    // The standard report's own preview counts its pages first, then hands them here.
    if (auto* padrao = qobject_cast<TRelatorioPadrao*>(&relatorio)) {
        padrao->OnPreview = [this](report::Report& r) { FramePreview->setRelatorio(&r); };
        padrao->Preview();
    } else {
        FramePreview->setRelatorio(&relatorio);
    }
    setWindowTitle(relatorio.title);
    return ui::DialogRunner::instance().run(*this);
}

} // namespace frame
