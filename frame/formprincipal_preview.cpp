/*
 * Opens a report preview as an MDI child: the state file is set before construction, the report is
 * attached before showing, and aguardaRelatorio runs last.
 */
#include "frame/formpreview.h"
#include "frame/formprincipal.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace frame {

TFormPreview* TFormPrincipal::PreviewPadrao(report::Report& relatorio)
{
    TPreviewBase::defineArquivoEstado(m_config.arquivoIni);
    auto* preview = new TFormPreview();
    QMdiSubWindow* sub = m_mdi->addSubWindow(preview);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    preview->setRelatorio(&relatorio);
    sub->show();
    preview->aguardaRelatorio();
    return preview;
}

} // namespace frame
