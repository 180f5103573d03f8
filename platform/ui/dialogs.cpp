#include "platform/ui/dialogs.h"
#include "platform/ui/seam.h"

#include <QDialog>
#include <QPointer>

namespace ui {

DialogRunner& DialogRunner::instance()
{
    return SeamSlot<DialogRunner, ExecDialogRunner>::get();
}

std::unique_ptr<DialogRunner> DialogRunner::setInstance(std::unique_ptr<DialogRunner> runner)
{
    return SeamSlot<DialogRunner, ExecDialogRunner>::replace(std::move(runner));
}

int ExecDialogRunner::run(QDialog& dialog)
{
    return dialog.exec();
}

int ScriptedDialogRunner::run(QDialog& dialog)
{
    m_ran.append(QString::fromLatin1(dialog.metaObject()->className()));

    // The result is taken from finished(), since a script may make the dialog
    // delete itself.
    QPointer<QDialog> guard(&dialog);
    int result = QDialog::Rejected;
    bool finished = false;
    const auto connection = QObject::connect(&dialog, &QDialog::finished, [&](int r) {
        result = r;
        finished = true;
    });

    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (m_scripts.isEmpty())
        qWarning("ScriptedDialogRunner: no script for %s", dialog.metaObject()->className());
    else
        m_scripts.takeFirst()(dialog);

    if (guard && !finished) {
        guard->close();
        // A dialog that refuses to close still has to end here.
        if (guard && !finished)
            guard->done(QDialog::Rejected);
    }
    QObject::disconnect(connection);
    return result;
}

} // namespace ui
