#include "platform/db/serverconfig.h"

#include <QDir>
#include <algorithm>

namespace db {

namespace {

const char* const kIndexKeys[4] = {"Servidores/Servidor0", "Servidores/Servidor1",
                                   "Servidores/Producao", "Servidores/Teste"};

ServerEntry readEntry(const QSettings& s, const QString& name, const QString& defaultFolder,
                      const QString& dataDir)
{
    ServerEntry e;
    e.name = name;
    const QString g = QStringLiteral("Servidor_") + name + QLatin1Char('/');
    e.displayName = s.value(g + QStringLiteral("Nome"), name).toString();
    if (!parseEngineName(s.value(g + QStringLiteral("engine"), QStringLiteral("sqlite")).toString(),
                         &e.engine))
        e.engine = Engine::Sqlite;
    QString folder = s.value(g + QStringLiteral("folder"), defaultFolder).toString();
    if (QDir::isRelativePath(folder))
        folder = QDir(dataDir).absoluteFilePath(folder);
    e.folder = QDir::cleanPath(folder);
    e.host = s.value(g + QStringLiteral("host"), QStringLiteral("127.0.0.1")).toString();
    e.port = s.value(g + QStringLiteral("port"), 5432).toInt();
    e.database = s.value(g + QStringLiteral("database"), QStringLiteral("trelmo")).toString();
    e.admini.user = s.value(g + QStringLiteral("admini_user")).toString();
    e.admini.password = s.value(g + QStringLiteral("admini_password")).toString();
    e.ensino.user = s.value(g + QStringLiteral("ensino_user")).toString();
    e.ensino.password = s.value(g + QStringLiteral("ensino_password")).toString();
    e.busyTimeoutMs = std::max(0, s.value(g + QStringLiteral("busy_timeout_ms"), e.busyTimeoutMs).toInt());
    return e;
}

} // namespace

ServerTable ServerTable::fromSettings(const QSettings& settings, const QString& dataDir)
{
    ServerTable t;
    const QString defaults[4] = {QString(), QString(), QStringLiteral("producao"),
                                 QStringLiteral("teste")};
    for (int i = 0; i < 4; ++i) {
        const QString name =
            settings.value(QLatin1String(kIndexKeys[i]), defaults[i]).toString().trimmed();
        if (name.isEmpty())
            continue;
        QString folder = dataDir;
        if (i == Test)
            folder = QDir(dataDir).filePath(QStringLiteral("teste"));
        t.m_entries[i] = readEntry(settings, name, folder, dataDir);
    }
    return t;
}

void ServerTable::writeDefaults(QSettings& settings)
{
    if (!settings.contains(QLatin1String(kIndexKeys[Production])))
        settings.setValue(QLatin1String(kIndexKeys[Production]), QStringLiteral("producao"));
    if (!settings.contains(QLatin1String(kIndexKeys[Test])))
        settings.setValue(QLatin1String(kIndexKeys[Test]), QStringLiteral("teste"));
    if (!settings.contains(QStringLiteral("Servidor_producao/engine"))) {
        settings.setValue(QStringLiteral("Servidor_producao/engine"), QStringLiteral("sqlite"));
        settings.setValue(QStringLiteral("Servidor_producao/Nome"), QStringLiteral("Produção"));
    }
    if (!settings.contains(QStringLiteral("Servidor_teste/engine"))) {
        settings.setValue(QStringLiteral("Servidor_teste/engine"), QStringLiteral("sqlite"));
        settings.setValue(QStringLiteral("Servidor_teste/Nome"), QStringLiteral("Teste"));
    }
}

int ServerTable::indexOf(const QString& name) const
{
    for (int i = 0; i < 4; ++i)
        if (!m_entries[i].name.isEmpty() && m_entries[i].name == name)
            return i;
    return -1;
}

} // namespace db
