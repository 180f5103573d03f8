#pragma once

#include "components/avisos/faviso.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>

class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace components {

// A panel that stacks notices (TFAviso), newest on top, each with its action
// buttons; by default it shows itself when it holds a notice, hides itself
// when empty, and is as high as its notices.
class TPanelAviso : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(bool OcultarSeVazio READ OcultarSeVazio WRITE setOcultarSeVazio)
    Q_PROPERTY(bool MostrarSeTiverAviso READ MostrarSeTiverAviso WRITE setMostrarSeTiverAviso)
    Q_PROPERTY(bool AlturaAutomatica READ AlturaAutomatica WRITE setAlturaAutomatica)
    Q_PROPERTY(int AlturaMinimaAvisos READ AlturaMinimaAvisos WRITE setAlturaMinimaAvisos)
    Q_PROPERTY(int AlturaAvisos READ AlturaAvisos WRITE setAlturaAvisos)
    Q_PROPERTY(int AlturaBotoes READ AlturaBotoes WRITE setAlturaBotoes)

public:
    explicit TPanelAviso(QWidget* parent = nullptr);
    ~TPanelAviso() override;

    // Adds a notice, or replaces in place the one with the same identifier
    // (an empty one becomes NovaIDUnica()), and returns its index. One button
    // per pair of caption and action. Kind 0 colours the title red and the
    // text maroon, kinds 1 and 2 both black; other kinds keep the colours.
    int AdicionaAviso(const QString& titulo, const QString& texto, const QString& identificador,
                      const QList<AcaoAviso>& acoes, const QStringList& legendas, int tipo);
    // Removes the notice at indice once control is back in the event loop, so
    // that an action may remove its own notice; a second call before then
    // replaces the index. False for an index outside the list.
    bool RemoveAviso(int indice);
    // Throws std::out_of_range for an index outside the list.
    TFAviso* Aviso(int indice) const;
    // -1 when no notice has exactly that identifier.
    int IndiceAviso(const QString& identificador) const;
    // "IDUnica" and the smallest number from 1 that no notice uses.
    QString NovaIDUnica() const;
    int QuantidadeAvisos() const { return m_avisos.size(); }

    bool OcultarSeVazio() const { return m_ocultarSeVazio; }
    void setOcultarSeVazio(bool valor);
    bool MostrarSeTiverAviso() const { return m_mostrarSeTiverAviso; }
    void setMostrarSeTiverAviso(bool valor);
    // Applies at the next adjustment.
    bool AlturaAutomatica() const { return m_alturaAutomatica; }
    void setAlturaAutomatica(bool valor);
    int AlturaMinimaAvisos() const { return m_alturaMinimaAvisos; }
    void setAlturaMinimaAvisos(int valor);
    // 0: each notice as high as its buttons need. Applies to the next notice.
    int AlturaAvisos() const { return m_alturaAvisos; }
    void setAlturaAvisos(int valor) { m_alturaAvisos = valor; }
    // Buttons created from now on take it.
    int AlturaBotoes() const { return m_alturaBotoes; }
    void setAlturaBotoes(int valor);

    QSize sizeHint() const override;

private:
    void Ajusta();
    void TimerRemoveTimer();

    QScrollArea* m_scrollBox;
    QVBoxLayout* m_pilha;
    QTimer* m_timerRemove;
    QList<TFAviso*> m_avisos; // children of the scroll box's widget
    int m_indiceRemover = -1;
    int m_alturaAjustada = -1;
    bool m_ocultarSeVazio = true;
    bool m_mostrarSeTiverAviso = true;
    bool m_alturaAutomatica = true;
    int m_alturaMinimaAvisos = 0;
    int m_alturaAvisos = 0;
    int m_alturaBotoes = 22;
};

} // namespace components
