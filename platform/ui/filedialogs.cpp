#include "platform/ui/filedialogs.h"

#include "platform/ui/widgets.h"
#include "platform/util/seam.h"

#include <QFileDialog>

namespace ui {

FileDialogProvider& FileDialogProvider::instance()
{
    return util::SeamSlot<FileDialogProvider, QtFileDialogProvider>::get();
}

std::unique_ptr<FileDialogProvider>
FileDialogProvider::setInstance(std::unique_ptr<FileDialogProvider> provider)
{
    return util::SeamSlot<FileDialogProvider, QtFileDialogProvider>::replace(std::move(provider));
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

QString QtFileDialogProvider::saveFileNameFiltered(const QString& caption, const QString& directory,
                                                   const QString& filter, QString* selectedFilter)
{
    return QFileDialog::getSaveFileName(dialogParent(), caption, directory, filter, selectedFilter);
}

QString QtFileDialogProvider::saveBaseName(const QString& caption, const QString& directory,
                                           const QString& filter)
{
    return QFileDialog::getSaveFileName(dialogParent(), caption, directory, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtFileDialogProvider::existingDirectory(const QString& caption, const QString& directory)
{
    return QFileDialog::getExistingDirectory(dialogParent(), caption, directory);
}

} // namespace ui
