#pragma once

#include <QList>
#include <QString>
#include <memory>

namespace ui {

// Asks the user for a file or folder. Every function returns the chosen path,
// or an empty string when the user cancelled.
class FileDialogProvider
{
public:
    virtual ~FileDialogProvider() = default;

    virtual QString openFileName(const QString& caption, const QString& directory = {},
                                 const QString& filter = {}) = 0;
    virtual QString saveFileName(const QString& caption, const QString& directory = {},
                                 const QString& filter = {}) = 0;
    virtual QString existingDirectory(const QString& caption, const QString& directory = {}) = 0;
    // A save whose filter decides the format: *selectedFilter proposes one of
    // the filters and holds the one chosen afterwards (empty when unknown).
    virtual QString saveFileNameFiltered(const QString& caption, const QString& directory,
                                         const QString& filter, QString* selectedFilter)
    {
        *selectedFilter = QString();
        return saveFileName(caption, directory, filter);
    }
    // A name the caller derives the files it writes from (rel.jpg for rel-1.jpg,
    // rel-2.jpg): the chosen file itself is not written, so the dialog does not
    // ask about replacing it; the caller asks about the files it will write.
    virtual QString saveBaseName(const QString& caption, const QString& directory = {},
                                 const QString& filter = {})
    {
        return saveFileName(caption, directory, filter);
    }

    // The program's provider; by default QFileDialog.
    static FileDialogProvider& instance();
    // Replaces the program's provider (tests) and returns the previous one;
    // nullptr restores the default.
    static std::unique_ptr<FileDialogProvider>
    setInstance(std::unique_ptr<FileDialogProvider> provider);
};

class QtFileDialogProvider : public FileDialogProvider
{
public:
    QString openFileName(const QString& caption, const QString& directory,
                         const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& directory,
                         const QString& filter) override;
    QString existingDirectory(const QString& caption, const QString& directory) override;
    QString saveFileNameFiltered(const QString& caption, const QString& directory,
                                 const QString& filter, QString* selectedFilter) override;
    QString saveBaseName(const QString& caption, const QString& directory,
                         const QString& filter) override;
};

} // namespace ui
