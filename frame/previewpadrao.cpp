/*
 * Opens a preview for a report by one of two routes. Show hands the report to the registered main
 * window while it exists, and otherwise builds a standalone TFormPreview and waits for its pages.
 * ShowModal ignores the registration and runs the preview inside a dialog.
 */
#include "frame/previewpadrao.h"

#include "frame/formpreview.h"
#include "frame/formprincipal.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QDialog>
#include <QPointer>
#include <QVBoxLayout>

namespace frame {

namespace {
// The QPointer turns null once the window is destroyed, so Show then takes the standalone route.
QPointer<TFormPrincipal>& principalRegistrado()
{
    static QPointer<TFormPrincipal> principal;
    return principal;
}
} // namespace

void TPreviewPadrao::Registra(TFormPrincipal* principal)
{
    principalRegistrado() = principal;
}

TFormPreview* TPreviewPadrao::PreviewPadrao(report::Report& relatorio)
{
    return Show(relatorio);
}

TFormPreview* TPreviewPadrao::Show(report::Report& relatorio)
{
    // Inside the main window, where the windows that asked for the report see it.
    if (TFormPrincipal* p = principalRegistrado())
        return p->PreviewPadrao(relatorio);
    auto* preview = new TFormPreview();
    preview->setRelatorio(&relatorio);
    preview->show();
    preview->aguardaRelatorio();
    return preview;
}

void TPreviewPadrao::ShowModal(report::Report& relatorio)
{
    QDialog janela(ui::dialogParent());
    janela.setObjectName(QStringLiteral("FormPreviewModalPadrao"));
    janela.setWindowTitle(relatorio.title);
    auto* layout = new QVBoxLayout(&janela);
    layout->setContentsMargins(0, 0, 0, 0);
    // Parented to the stack dialog, so it is destroyed with janela when the function returns.
    auto* preview = new TFormPreview(&janela);
    layout->addWidget(preview);
    preview->setRelatorio(&relatorio);
    ui::DialogRunner::instance().run(janela);
}

} // namespace frame
