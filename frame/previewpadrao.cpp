#include "frame/previewpadrao.h"

#include "frame/formpreview.h"
#include "frame/formprincipal.h"

#include <QEventLoop>
#include <QPointer>

namespace frame {

namespace {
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
    if (TFormPrincipal* p = principalRegistrado())
        return p->PreviewPadrao(relatorio);
    return Show(relatorio);
}

TFormPreview* TPreviewPadrao::Show(report::Report& relatorio)
{
    auto* preview = new TFormPreview();
    preview->setRelatorio(&relatorio);
    preview->show();
    preview->aguardaRelatorio();
    return preview;
}

TFormPreview* TPreviewPadrao::ShowModal(report::Report& relatorio)
{
    auto* preview = new TFormPreview();
    preview->setWindowModality(Qt::ApplicationModal);
    preview->setRelatorio(&relatorio);
    preview->show();
    QEventLoop loop;
    QObject::connect(preview, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    return nullptr;
}

} // namespace frame
