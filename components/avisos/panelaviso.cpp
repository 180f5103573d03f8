/*
 * Keeps a list of notices, shows them stacked in a scroll area and fits its own visibility and
 * height to them. AdicionaAviso finds or creates a notice by identifier, empties and refills it,
 * and moves it to the top of the layout. RemoveAviso only records an index and starts a timer,
 * whose handler deletes the notice. Both paths finish in Ajusta, which shows or hides the panel
 * and stores the height that sizeHint reports. List order is order of creation, not order on
 * screen.
 */
#include "components/avisos/panelaviso.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

namespace components {

namespace {

// Works on a copy of the widget's palette, so the other colour roles stay as they were.
void colore(QWidget* widget, QPalette::ColorRole papel, const QColor& cor)
{
    QPalette paleta = widget->palette();
    paleta.setColor(papel, cor);
    widget->setPalette(paleta);
}

} // namespace

TPanelAviso::TPanelAviso(QWidget* parent) : QFrame(parent)
{
    auto* layout = new QVBoxLayout(this);
    // Two pixels around the notices: the panel is their sum + 4 high.
    layout->setContentsMargins(2, 2, 2, 2);
    m_scrollBox = new QScrollArea(this);
    m_scrollBox->setObjectName(QStringLiteral("ScrollBox"));
    m_scrollBox->setFrameShape(QFrame::NoFrame);
    m_scrollBox->setWidgetResizable(true);
    m_scrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollBox->verticalScrollBar()->setSingleStep(4);
    // Its own minimum would otherwise keep the panel from fitting its notices.
    m_scrollBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    auto* conteudo = new QWidget;
    m_pilha = new QVBoxLayout(conteudo);
    m_pilha->setContentsMargins(0, 0, 0, 0);
    m_pilha->setSpacing(0);
    // The stretch stays last because notices are inserted at 0; it takes the spare height below
    // them.
    m_pilha->addStretch();
    m_scrollBox->setWidget(conteudo);
    layout->addWidget(m_scrollBox);

    m_timerRemove = new QTimer(this);
    m_timerRemove->setObjectName(QStringLiteral("TimerRemove"));
    m_timerRemove->setInterval(1);
    connect(m_timerRemove, &QTimer::timeout, this, &TPanelAviso::TimerRemoveTimer);

    // With a fixed vertical policy a surrounding layout gives the panel exactly the height from
    // sizeHint.
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    Ajusta();
}

TPanelAviso::~TPanelAviso() = default;

int TPanelAviso::AdicionaAviso(const QString& titulo, const QString& texto,
                               const QString& identificador, const QList<AcaoAviso>& acoes,
                               const QStringList& legendas, int tipo)
{
    if (m_mostrarSeTiverAviso)
        show();
    const QString id = identificador.isEmpty() ? NovaIDUnica() : identificador;
    // With A and B listed, a new C gets index 2, while using A's identifier again returns 0;
    // either way the notice goes to the top of the screen.
    int indice = IndiceAviso(id);
    TFAviso* aviso;
    if (indice >= 0) {
        aviso = m_avisos.at(indice);
    } else {
        aviso = new TFAviso(m_scrollBox->widget());
        m_avisos.append(aviso);
        indice = m_avisos.size() - 1;
    }
    // A reused notice still has its old buttons and side control. Both go before the refill, so a
    // caller who wants a side control must define it again after this call.
    aviso->LimpaBotoes(m_alturaAvisos);
    aviso->RemoveControleLateral();

    aviso->setIdentificador(id);
    aviso->setAlturaBotoes(m_alturaBotoes);
    aviso->setAlturaMinima(m_alturaMinimaAvisos);
    aviso->setObjectName(QStringLiteral("Aviso%1").arg(m_avisos.size()));
    // The position is looked up at each click, because removing an earlier notice shifts the later
    // ones down.
    aviso->setFuncaoIndice([this](const TFAviso* a) { return m_avisos.indexOf(a); });

    aviso->LTitulo()->setText(titulo);
    aviso->LTitulo()->setVisible(!titulo.trimmed().isEmpty());
    aviso->MTexto()->setPlainText(texto);

    aviso->CriaBotoes(legendas, m_alturaAvisos, acoes);

    // For other kinds, a reused notice keeps the colours of its former content.
    if (tipo == 0) {
        colore(aviso->LTitulo(), QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
        colore(aviso->MTexto(), QPalette::Text, QColor(0x80, 0x00, 0x00));
    } else if (tipo == 1 || tipo == 2) {
        colore(aviso->LTitulo(), QPalette::WindowText, Qt::black);
        colore(aviso->MTexto(), QPalette::Text, Qt::black);
    }

    // Takes a reused notice out of its old place without deleting it; a new one is not in the
    // layout yet.
    m_pilha->removeWidget(aviso);
    m_pilha->insertWidget(0, aviso);
    aviso->show();

    Ajusta();
    return indice;
}

bool TPanelAviso::RemoveAviso(int indice)
{
    if (indice < 0 || indice >= m_avisos.size())
        return false;
    // Deleting here could destroy the button whose click is still running, so only the position is
    // noted.
    m_indiceRemover = indice;
    m_timerRemove->start();
    return true;
}

// Indices above the removed one drop by one: after removing 0 of three notices, the former 1 and 2
// are 0 and 1. Callers that keep a position must ask IndiceAviso again.
void TPanelAviso::TimerRemoveTimer()
{
    // The timer repeats by default; without the stop it would fire again every millisecond.
    m_timerRemove->stop();
    // Guards against a list that shrank since the request.
    if (m_indiceRemover >= 0 && m_indiceRemover < m_avisos.size())
        delete m_avisos.takeAt(m_indiceRemover);
    m_indiceRemover = -1;
    Ajusta();
}

TFAviso* TPanelAviso::Aviso(int indice) const
{
    if (indice < 0 || indice >= m_avisos.size())
        throw std::out_of_range("Idx inválido para Aviso...");
    return m_avisos.at(indice);
}

int TPanelAviso::IndiceAviso(const QString& identificador) const
{
    for (int i = 0; i < m_avisos.size(); ++i)
        if (m_avisos.at(i)->Identificador() == identificador)
            return i;
    return -1;
}

// Numbers freed by a removal come back: with IDUnica1 and IDUnica3 in use the result is IDUnica2.
// The search ends because the list is finite.
QString TPanelAviso::NovaIDUnica() const
{
    for (int n = 1;; ++n) {
        const QString id = QStringLiteral("IDUnica%1").arg(n);
        if (IndiceAviso(id) < 0)
            return id;
    }
}

// Showing comes first, since a hidden panel skips the height step and keeps its last stored
// height. Notices of 73 and 27 give 73 + 27 + 4 = 104, the 4 being the top and bottom margins.
void TPanelAviso::Ajusta()
{
    if (m_mostrarSeTiverAviso && !m_avisos.isEmpty())
        show();
    if (m_ocultarSeVazio && m_avisos.isEmpty())
        hide();
    if (m_alturaAutomatica && !isHidden()) {
        int soma = 0;
        for (const TFAviso* aviso : std::as_const(m_avisos))
            soma += aviso->height();
        m_alturaAjustada = soma + 4;
        // Makes a parent layout read sizeHint again, so the new height must be stored before; the
        // resize serves a panel outside a layout.
        updateGeometry();
        resize(width(), m_alturaAjustada);
    }
}

void TPanelAviso::setOcultarSeVazio(bool valor)
{
    m_ocultarSeVazio = valor;
    Ajusta();
}

void TPanelAviso::setMostrarSeTiverAviso(bool valor)
{
    m_mostrarSeTiverAviso = valor;
    Ajusta();
}

void TPanelAviso::setAlturaAutomatica(bool valor)
{
    m_alturaAutomatica = valor;
    // Without it the panel's height is the caller's again.
    setSizePolicy(sizePolicy().horizontalPolicy(),
                  valor ? QSizePolicy::Fixed : QSizePolicy::Preferred);
}

// Reaches the notices already listed; later ones get the stored value in AdicionaAviso.
void TPanelAviso::setAlturaMinimaAvisos(int valor)
{
    m_alturaMinimaAvisos = valor;
    for (TFAviso* aviso : std::as_const(m_avisos))
        aviso->setAlturaMinima(valor);
}

void TPanelAviso::setAlturaBotoes(int valor)
{
    m_alturaBotoes = valor;
    for (TFAviso* aviso : std::as_const(m_avisos))
        aviso->setAlturaBotoes(valor);
}

QSize TPanelAviso::sizeHint() const
{
    QSize tamanho = QFrame::sizeHint();
    // -1 means that no height has been computed yet, as in a new panel that hid itself while
    // empty; the layout's own hint then stands.
    if (m_alturaAutomatica && m_alturaAjustada >= 0)
        tamanho.setHeight(m_alturaAjustada);
    return tamanho;
}

} // namespace components
