#include "app/commands.h"

#include <QUuid>

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/util/paths.h"
#include "platform/util/product.h"
#include "platform/util/settingsfile.h"
#include "schema/demodata.h"
#include "schema/routines.h"
#include "schema/schema.h"

namespace app {

db::ServerTable loadServerTable()
{
    auto settings = util::openSettingsFile(util::settingsFilePath(), true);
    if (settings->isWritable()) {
        db::ServerTable::writeDefaults(*settings);
        settings->sync();
    }
    return db::ServerTable::fromSettings(*settings, util::dataDir());
}

namespace {

void createOne(const db::ServerEntry& entry, const QString& password, QTextStream& out)
{
    if (schema::databasesExist(entry)) {
        out << QStringLiteral("Os bancos de dados do servidor \"%1\" já existem; nada foi alterado.\n").arg(entry.name);
        return;
    }
    schema::createDatabases(entry);
    const QString name = QStringLiteral("demo_") + QUuid::createUuid().toString(QUuid::Id128);
    try {
        {
            const QSqlDatabase c = db::openConnection(entry, name, {db::CredentialSet::Admini});
            schema::loadDemoData(c, password);
        }
        db::closeConnection(name);
    } catch (...) {
        db::closeConnection(name);
        throw;
    }
    out << QStringLiteral("Bancos de dados de demonstração criados no servidor \"%1\" (%2).\n")
               .arg(entry.name, entry.engine == db::Engine::Sqlite ? entry.folder : entry.host + QLatin1Char('/') + entry.database);
}

} // namespace

int createDemo(const db::ServerTable& servers, const QString& password, QTextStream& out, QTextStream& err)
{
    if (password.isEmpty()) {
        err << QStringLiteral("Defina a senha do administrador na variável %1 antes de criar os bancos "
                              "de demonstração.\n")
                   .arg(QLatin1String(kPasswordVariable));
        return 2;
    }
    schema::registerAll();
    try {
        createOne(servers.production(), password, out);
        createOne(servers.test(), password, out);
    } catch (const db::DbError& e) {
        err << QStringLiteral("Não foi possível criar os bancos de demonstração: %1\n").arg(e.text());
        return 1;
    }
    out << QStringLiteral("Administrador: identificação %1.\n").arg(schema::kDemoAdminCode);
    return 0;
}

int setPassword(const db::ServerEntry& entry, const QString& code, const QString& password, QTextStream& out,
                QTextStream& err)
{
    bool ok = false;
    const qlonglong person = code.toLongLong(&ok);
    if (!ok || person <= 0) {
        err << QStringLiteral("Código de pessoa inválido: %1\n").arg(code);
        return 2;
    }
    if (password.isEmpty()) {
        err << QStringLiteral("A senha não pode ser vazia.\n");
        return 2;
    }
    schema::registerAll();
    const QString name = QStringLiteral("setpw_") + QUuid::createUuid().toString(QUuid::Id128);
    try {
        {
            const QSqlDatabase c = db::openConnection(entry, name, {db::CredentialSet::Admini});
            schema::setPersonPassword(c, person, password);
        }
        db::closeConnection(name);
    } catch (const db::DbError& e) {
        db::closeConnection(name);
        err << QStringLiteral("Não foi possível definir a senha: %1\n").arg(e.text());
        return 1;
    }
    out << QStringLiteral("Senha da pessoa %1 definida.\n").arg(person);
    return 0;
}

QString helpText()
{
    return QStringLiteral(
        "Uso: trelmo [opção]\n"
        "\n"
        "Sem opção, inicia o %1.\n"
        "\n"
        "Opções:\n"
        "  --create-demo           cria os bancos de demonstração (servidores de produção e de teste);\n"
        "                          a senha do administrador vem da variável TRELMO_ADMIN_PASSWORD\n"
        "  --set-password CÓDIGO   define a senha da pessoa CÓDIGO, lida da variável\n"
        "                          TRELMO_ADMIN_PASSWORD ou, sem ela, da entrada padrão\n"
        "  --test-server           com --set-password: usa o servidor de teste\n"
        "  --help                  mostra esta ajuda\n"
        "\n"
        "Dados: $XDG_DATA_HOME/trelmo (SQLite); configuração: $XDG_CONFIG_HOME/trelmo/settings.ini\n")
        .arg(QString::fromUtf8(util::kApplicationTitle));
}

} // namespace app
