/*
 * Routes modal dialogs through one replaceable runner: setInstance() swaps the object that
 * instance() hands out, and the default one blocks in QDialog::exec().
 */
#include "platform/ui/dialogs.h"

#include "platform/util/seam.h"

#include <QDialog>
#include <QPointer>

namespace ui {

DialogRunner& DialogRunner::instance()
{
    return util::SeamSlot<DialogRunner, ExecDialogRunner>::get();
}

std::unique_ptr<DialogRunner> DialogRunner::setInstance(std::unique_ptr<DialogRunner> runner)
{
    return util::SeamSlot<DialogRunner, ExecDialogRunner>::replace(std::move(runner));
}

int ExecDialogRunner::run(QDialog& dialog)
{
    return dialog.exec();
}

} // namespace ui
