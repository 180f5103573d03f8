#include "platform/util/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace util {

bool holdsCredentials(const QSettings& settings)
{
    const QStringList keys = settings.allKeys();
    for (const QString& key : keys) {
        const QString k = key.toLower();
        if (k.contains(QLatin1String("password")) || k.contains(QLatin1String("senha")) ||
            k.contains(QLatin1String("secret")))
            return true;
    }
    return false;
}

std::unique_ptr<QSettings> openSettingsFile(const QString& path, bool create)
{
    QFileInfo info(path);
    if (!info.exists()) {
        if (!create)
            throw SettingsError(QStringLiteral("Arquivo de configuração não encontrado: %1").arg(path));
        QDir().mkpath(info.absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            throw SettingsError(
                QStringLiteral("Não foi possível criar o arquivo de configuração %1: %2")
                    .arg(path, f.errorString()));
        f.close();
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } else if (!info.isReadable()) {
        throw SettingsError(QStringLiteral("Não foi possível ler o arquivo de configuração %1.").arg(path));
    }

    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (settings->status() == QSettings::FormatError)
        throw SettingsError(QStringLiteral("O arquivo de configuração %1 está malformado.").arg(path));

    const auto perms = QFileInfo(path).permissions();
    const bool othersRead = perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (othersRead && holdsCredentials(*settings))
        throw SettingsError(
            QStringLiteral("O arquivo de configuração %1 contém credenciais e pode ser lido por outros "
                           "usuários. Restrinja-o ao seu usuário (chmod 600) e inicie o programa novamente.")
                .arg(path));
    return settings;
}

} // namespace util
