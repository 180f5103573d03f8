#pragma once

#include "frame/previewbase.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QPushButton;

namespace frame {

// The preview window: a child of the main window with its own options,
// orientation and closing, remembering its position as well.
class TFormPreview : public TPreviewBase
{
    Q_OBJECT

public:
    explicit TFormPreview(QWidget* parent = nullptr);
    ~TFormPreview() override;

    QAction* MenuFecharAoImprimir = nullptr;
    void BtPrintClick();

protected:
    void showEvent(QShowEvent* event) override;
    void impresso() override;

private:
    // The child window frame or the modal dialog around the preview, or the preview itself.
    QWidget* janela() const;
    // Known from the first show on, so that the state is saved from the frame
    // also while the frame is being destroyed with this preview inside it.
    QPointer<QWidget> m_janela;
    bool m_estadoLido = false;
};

// The same viewer embedded in other windows: no orientation, no closing;
// state read at creation and written at destruction without a position.
class TFramePreview : public TPreviewBase
{
    Q_OBJECT

public:
    explicit TFramePreview(QWidget* parent = nullptr);
    ~TFramePreview() override;

    // 0 page width, 1 whole page, 2 normal, 3 the given percent.
    void DefineZoom(int tipo, int valor = 100);
};

// A modal window around the preview frame.
class TFormPreviewModal : public QDialog
{
    Q_OBJECT

public:
    explicit TFormPreviewModal(QWidget* parent = nullptr);
    // Lays the report out in the frame and shows the window modally.
    int MostraRelatorio(report::Report& relatorio);
    TFramePreview* FramePreview = nullptr;
    QPushButton* bbFecha = nullptr;
};

} // namespace frame
