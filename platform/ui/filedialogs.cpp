#include "platform/ui/filedialogs.h"
#include "platform/ui/seam.h"

#include "platform/ui/widgets.h"

#include <QFileDialog>

namespace ui {

FileDialogProvider& FileDialogProvider::instance()
{
    return SeamSlot<FileDialogProvider, QtFileDialogProvider>::get();
}

std::unique_ptr<FileDialogProvider> FileDialogProvider::setInstance(std::unique_ptr<FileDialogProvider> provider)
{
    return SeamSlot<FileDialogProvider, QtFileDialogProvider>::replace(std::move(provider));
}

QString QtFileDialogProvider::openFileName(const QString& caption, const QString& directory,
                                           const QString& filter)
{
    return QFileDialog::getOpenFileName(dialogParent(), caption, directory, filter);
}

QString QtFileDialogProvider::saveFileName(const QString& caption, const QString& directory,
                                           const QString& filter)
{
    return QFileDialog::getSaveFileName(dialogParent(), caption, directory, filter);
}

QString QtFileDialogProvider::existingDirectory(const QString& caption, const QString& directory)
{
    return QFileDialog::getExistingDirectory(dialogParent(), caption, directory);
}

QString ScriptedFileDialogProvider::openFileName(const QString& caption, const QString& directory,
                                                 const QString& filter)
{
    return next({FileDialogKind::Open, caption, directory, filter});
}

QString ScriptedFileDialogProvider::saveFileName(const QString& caption, const QString& directory,
                                                 const QString& filter)
{
    return next({FileDialogKind::Save, caption, directory, filter});
}

QString ScriptedFileDialogProvider::existingDirectory(const QString& caption,
                                                      const QString& directory)
{
    return next({FileDialogKind::Folder, caption, directory, {}});
}

QString ScriptedFileDialogProvider::next(FileDialogRequest request)
{
    m_requests.append(std::move(request));
    if (m_answers.isEmpty()) {
        qWarning("ScriptedFileDialogProvider: no answer scripted for \"%s\"",
                 qPrintable(m_requests.last().caption));
        return {};
    }
    return m_answers.takeFirst();
}

} // namespace ui
