/*
 * Opens the program's INI file only after checking what it is, who owns it and who may change it.
 * openSettingsFile goes from the outside in: file type, folder, existence or creation, the file
 * itself, then its content. Each refusal is a SettingsError carrying the message for the person,
 * so a returned QSettings has passed all the steps.
 */
#include "platform/util/settingsfile.h"

#include "platform/util/paths.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace util {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The folder or file must belong to the person running the program, and no one
// else may change it: settings name the programs the menu runs.
void requireOwnAndUnshared(const QString& path, bool folder)
{
    // stat follows symbolic links, so owner and mode are those of the target.
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return; // a missing folder is created below; a missing file is reported by the caller
    const QString what = folder ? QStringLiteral("A pasta do arquivo de configuração %1").arg(path)
                                : QStringLiteral("O arquivo de configuração %1").arg(path);
    // The effective user counts: even a process running as root is refused a file that belongs to
    // someone else.
    if (st.st_uid != ::geteuid())
        throw SettingsError(QStringLiteral("%1 pertence a outro usuário. Ele precisa ser seu; "
                                           "corrija o dono (chown) e inicie o programa novamente.")
                                .arg(what));
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        throw SettingsError(
            QStringLiteral("%1 pode ser alterado por outros usuários. Retire a permissão de "
                           "escrita do grupo e dos outros (chmod go-w) e inicie o programa "
                           "novamente.")
                .arg(what));
}

} // namespace

bool holdsCredentials(const QSettings& settings)
{
    // Keys come with their group in front, as in "mail/SmtpPassword", so a telling group name
    // counts too. Only names are looked at: a key with an empty value still makes the file one
    // that holds credentials.
    const QStringList keys = settings.allKeys();
    for (const QString& key : keys) {
        const QString k = key.toLower();
        if (k.contains(QLatin1String("password")) || k.contains(QLatin1String("senha")) ||
            k.contains(QLatin1String("secret")))
            return true;
    }
    return false;
}

bool isRegularFileOrAbsent(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return true;
    return S_ISREG(st.st_mode);
}

std::unique_ptr<QSettings> openSettingsFile(const QString& path, bool create)
{
    // Opening a FIFO or a device would block or read endlessly.
    if (!isRegularFileOrAbsent(path))
        throw SettingsError(QStringLiteral("%1 não é um arquivo comum; o programa lê a "
                                           "configuração apenas de um arquivo comum. "
                                           "Remova-o para que o programa crie um novo.")
                                .arg(path));
    QFileInfo info(path);
    const QString folder = info.absolutePath();
    // Checked before anything is created, so no new file is put into a folder that others can
    // change.
    requireOwnAndUnshared(folder, true);
    if (!info.exists()) {
        if (!create)
            throw SettingsError(
                QStringLiteral("Arquivo de configuração não encontrado: %1").arg(path));
        // The result is not needed here: without the folder, opening the file below fails and
        // reports the reason.
        makePrivateDir(folder);
        QFile f(path);
        // NewOnly fails when the file already exists, so settings written by another start are
        // never emptied.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // The mode at creation follows the umask, so it is narrowed explicitly while the file
            // is still empty.
            f.setPermissions(kOwnerOnly);
            f.close();
        } else if (!QFileInfo::exists(path)) {
            // Another start of the program may have created it meanwhile: that
            // one is read like any existing file.
            throw SettingsError(
                QStringLiteral("Não foi possível criar o arquivo de configuração %1: %2")
                    .arg(path, f.errorString()));
        }
    } else if (!info.isReadable()) {
        throw SettingsError(
            QStringLiteral("Não foi possível ler o arquivo de configuração %1.").arg(path));
    }
    // Also covers a file just created, here or by another start of the program.
    requireOwnAndUnshared(path, false);

    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (settings->status() == QSettings::FormatError)
        throw SettingsError(
            QStringLiteral("O arquivo de configuração %1 está malformado.").arg(path));

    // Read afresh, since info was filled before the file may have been created. This test comes
    // last because it needs the keys: a file readable by others is accepted as long as no key
    // names a credential.
    const auto perms = QFileInfo(path).permissions();
    const bool othersRead = perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (othersRead && holdsCredentials(*settings))
        throw SettingsError(
            QStringLiteral(
                "O arquivo de configuração %1 contém credenciais e pode ser lido por outros "
                "usuários. Restrinja-o ao seu usuário (chmod 600) e inicie o programa novamente.")
                .arg(path));
    return settings;
}

} // namespace util
