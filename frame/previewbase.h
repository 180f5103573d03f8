#pragma once

#include "platform/report/report.h"
#include "platform/ui/printdialog.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QSettings;
class QSpinBox;
class QTimer;
class QToolButton;
class QHBoxLayout;

namespace report {
class PageView;
class Report;
class ReportRun;
} // namespace report

namespace frame {

// What the preview window and the preview frame share: the pages of a report
// laid out in slices, zoom, paging, printing, saving and JPEG export, and the
// state remembered in the settings file under the class's own group.
class TPreviewBase : public QWidget
{
    Q_OBJECT

public:
    ~TPreviewBase() override;

    // The report shown (not owned); its layout starts at once. Null clears.
    void setRelatorio(report::Report* relatorio);
    report::Report* relatorio() const { return m_relatorio; }
    const report::Document& documento() const { return m_documento; }
    bool pronto() const { return m_pronto; }
    // Runs the event loop until the pages are complete.
    void aguardaRelatorio();
    report::PageView* paginas() const { return m_view; }

    // The settings file of the remembered state (trelmo.ini).
    static void defineArquivoEstado(const QString& caminho);
    static QString arquivoEstado();

    void BtFitClick();
    void Bt100Click();
    void BtPWidthClick();
    void BtFirstClick();
    void BtPrevClick();
    void BtNextClick();
    void BtLastClick();
    void SBSalvarClick();
    void ExportaPaginaAtualJPG();
    void ExportaTodasPaginasJPG();
    void OrientacaoClick();

protected:
    TPreviewBase(const QString& grupoEstado, bool janela, QWidget* parent);

    QToolButton* botao(const QString& nome, const QString& texto, const QString& dica = {});
    virtual void ConfiguraVisibilidade(bool pronto);
    virtual void paginaDisponivel(int total);
    // Print all pages on the printer last chosen; set-up asks first, then prints.
    void imprime();
    void configuraImpressao();
    // After a print that came out (the window closes when asked to).
    virtual void impresso() {}
    void aplicaZoomMarcado();
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void carregaEstado(QSettings& s);
    void salvaEstado(QSettings& s);
    std::unique_ptr<QSettings> abreEstado() const;

    QString m_grupo;
    QHBoxLayout* m_barra = nullptr;
    QToolButton *BtFit = nullptr, *Bt100 = nullptr, *BtPWidth = nullptr;
    QToolButton *BtPSetup = nullptr, *BtPrint = nullptr, *SBSalvar = nullptr,
                *SBSalvarExtendido = nullptr;
    QToolButton *SBPortrait = nullptr, *SBLandscape = nullptr;
    QToolButton *BtFirst = nullptr, *BtPrev = nullptr, *BtNext = nullptr, *BtLast = nullptr;
    QSpinBox* SpinZoom = nullptr;
    QLabel *LNumPag = nullptr, *LTotPag = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QMenu* PMenuRel = nullptr;
    QMenu* PMenuJPG = nullptr;
    QAction* MenuPageStatus = nullptr;
    QAction* MenuZoom = nullptr;
    QTimer* TimerKeyDown = nullptr;
    report::PageView* m_view = nullptr;
    QPointer<report::Report> m_relatorio;
    report::ReportRun* m_run = nullptr;
    report::Document m_documento;
    bool m_pronto = false;
    int m_teclaPresa = 0;
    ui::PrintSettings m_impressora; // the printer or PDF file last chosen here

private:
    void atualizaContador();
    void mostraProgresso(int percent);
};

} // namespace frame
