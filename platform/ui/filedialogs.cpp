/*
 * Turns each file or folder question into a Request that ask() carries out with a QFileDialog. The
 * QtFileDialogProvider methods differ only in the fields they fill; building, running and reading
 * the dialog is common to them. The dialog runs through DialogRunner, so a replaced runner drives
 * these dialogs too, and the caller waits in ask() until it ends.
 */
#include "platform/ui/filedialogs.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "platform/util/seam.h"
#include "platform/util/walltime.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QPointer>

namespace ui {

namespace {

// The file system model shows a file's time in the process's local time, which
// is UTC (platform/util/walltime.h): its time column is shown again in the
// desk's zone, as the rest of the desktop shows it.
class DeskTimes : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        // Only the text shown in the date column is replaced; other roles and columns, and a file
        // without a valid time, get the base answer. The index belongs to this proxy, so it is
        // mapped before the file model is asked.
        if (files && role == Qt::DisplayRole && index.column() == ModifiedColumn) {
            const QDateTime modified = files->lastModified(mapToSource(index));
            if (modified.isValid())
                return QLocale::system().toString(util::wallTimeIn(modified, util::deskZone()),
                                                  QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    // QFileSystemModel orders its columns name 0, size 1, type 2, date modified 3.
    static constexpr int ModifiedColumn = 3;
};

// Filled by position in the calls below, so the order of the fields matters. The defaults describe
// opening one existing file, which is why openFileName() gives three values only.
struct Request
{
    QString caption;
    QString directory;
    QString filter;
    QFileDialog::AcceptMode accept = QFileDialog::AcceptOpen;
    QFileDialog::FileMode mode = QFileDialog::ExistingFile;
    QFileDialog::Options options;
    QString* selectedFilter = nullptr;
};

// Qt's own dialog, never the platform's: only it can list the times through
// DeskTimes (a dialog of the platform's running in this process would show
// UTC's too).
QString ask(const Request& request)
{
    // On the heap and watched: the parent may close while the dialog runs.
    QPointer<QFileDialog> dialog =
        new QFileDialog(dialogParent(), request.caption, request.directory, request.filter);
    // Comes before setProxyModel(), which acts only on a dialog made of Qt's own widgets.
    dialog->setOptions(request.options | QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(request.accept);
    dialog->setFileMode(request.mode);
    dialog->setProxyModel(new DeskTimes(dialog));
    if (request.selectedFilter && !request.selectedFilter->isEmpty())
        dialog->selectNameFilter(*request.selectedFilter);
    const int result = DialogRunner::instance().run(*dialog);
    // Null when the dialog was destroyed while it ran: the answer is then that of a cancel, and
    // nothing may touch the dialog any more.
    if (!dialog)
        return {};
    // Ownership is taken only now: during the run the parent could delete the dialog, and a second
    // owner would delete it again. From here each return frees it, and its proxy model with it.
    const std::unique_ptr<QFileDialog> owned(dialog.data());
    if (result != QDialog::Accepted)
        return {};
    // Written on acceptance only; after a cancel the caller's proposal stands as it was.
    if (request.selectedFilter)
        *request.selectedFilter = owned->selectedNameFilter();
    return owned->selectedFiles().value(0);
}

} // namespace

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
    return ask({caption, directory, filter});
}

QString QtFileDialogProvider::saveFileName(const QString& caption, const QString& directory,
                                           const QString& filter)
{
    // AnyFile admits a name that does not exist yet, and Qt asks before an existing file is chosen
    // for replacement.
    return ask({caption, directory, filter, QFileDialog::AcceptSave, QFileDialog::AnyFile});
}

QString QtFileDialogProvider::saveFileNameFiltered(const QString& caption, const QString& directory,
                                                   const QString& filter, QString* selectedFilter)
{
    // The empty braces stand for no options; they hold the place so that selectedFilter falls on
    // the last field.
    return ask({caption,
                directory,
                filter,
                QFileDialog::AcceptSave,
                QFileDialog::AnyFile,
                {},
                selectedFilter});
}

QString QtFileDialogProvider::saveBaseName(const QString& caption, const QString& directory,
                                           const QString& filter)
{
    return ask({caption, directory, filter, QFileDialog::AcceptSave, QFileDialog::AnyFile,
                QFileDialog::DontConfirmOverwrite});
}

QString QtFileDialogProvider::existingDirectory(const QString& caption, const QString& directory)
{
    return ask({caption,
                directory,
                {},
                QFileDialog::AcceptOpen,
                QFileDialog::Directory,
                QFileDialog::ShowDirsOnly});
}

} // namespace ui
