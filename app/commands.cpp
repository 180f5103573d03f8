/*
 * Carries out the command-line work on the databases: creating the demonstration ones, setting a
 * person's password, and showing or changing the stored time zone. Each of these registers the
 * schema's routines before it touches a database, writes its results and errors to the caller's
 * streams and returns an exit code: 0 for done, 1 for a refusal or database error, 2 for input it
 * cannot use. The help and first-start texts are composed here too.
 */
#include "app/commands.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/util/paths.h"
#include "platform/util/product.h"
#include "platform/util/settingsfile.h"
#include "schema/demodata.h"
#include "schema/routines.h"
#include "schema/schema.h"
#include "schema/zone.h"

#include <QStringDecoder>

namespace app {

namespace {

// An entry whose databases already exist is reported on the normal output and counts as done, so
// createDemo still goes on to the next entry.
void createOne(const db::ServerEntry& entry, const QString& password, QTextStream& out)
{
    QString zone;
    try {
        zone = schema::createDatabases(
            entry, [&](const QSqlDatabase& c) { schema::fillDemoData(c, password); });
    } catch (const schema::CreationRefused& e) {
        // Other refusals climb to createDemo, which prints them and returns 1.
        if (e.reason() != schema::CreationRefused::Exists)
            throw;
        out << e.message() << '\n';
        return;
    }
    out << QStringLiteral("Bancos de dados de demonstração criados no servidor \"%1\" (%2).\n")
               .arg(entry.name, schema::location(entry));
    if (!zone.isEmpty())
        out << zone << '\n';
    // What the demonstration's connections found of the zone.
    if (const QString opened = schema::takeZoneNotice(); !opened.isEmpty())
        out << opened << '\n';
}

} // namespace

int createDemo(const db::ServerTable& servers, const QString& password, QTextStream& out,
               QTextStream& err)
{
    if (password.isEmpty()) {
        err << QStringLiteral(
                   "Defina a senha do administrador na variável %1 antes de criar os bancos "
                   "de demonstração.\n")
                   .arg(QLatin1String(kPasswordVariable));
        return 2;
    }
    schema::registerAll();
    try {
        // Production comes first, and an exception there leaves the test entry untried.
        createOne(servers.production(), password, out);
        createOne(servers.test(), password, out);
    } catch (const schema::CreationRefused& e) {
        err << e.message() << '\n';
        return 1;
    } catch (const db::DbError& e) {
        err << QStringLiteral("Não foi possível criar os bancos de demonstração: %1\n")
                   .arg(e.text());
        return 1;
    }
    out << QStringLiteral("Administrador: identificação %1.\n").arg(schema::kDemoAdminCode);
    return 0;
}

QString decodePassword(const QByteArray& bytes, QString* error)
{
    if (bytes.isEmpty()) {
        *error = QStringLiteral("A senha não pode ser vazia.");
        return {};
    }
    // The limit counts bytes, not characters: an accented letter such as "é" takes two bytes in
    // UTF-8, so 256 bytes hold at most 128 of them.
    if (bytes.size() > kMaxPasswordBytes) {
        *error = QStringLiteral("A senha é longa demais: o máximo é de %1 bytes.")
                     .arg(kMaxPasswordBytes);
        return {};
    }
    // Stateless makes an incomplete sequence at the end an error instead of something kept for a
    // next call, so a password ending in a lone 0xC3 byte is refused.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString is what runs the decoder, so hasError has a meaning only after
    // this line.
    const QString text = utf8(bytes);
    if (utf8.hasError() || text.contains(QChar(0))) {
        *error = QStringLiteral("A senha precisa ser um texto UTF-8 válido.");
        return {};
    }
    return text;
}

int setPassword(const db::ServerEntry& entry, const QString& code, const PasswordReader& read,
                QTextStream& out, QTextStream& err)
{
    bool ok = false;
    // "12a" and an empty code fail to parse; "0" and "-5" parse but are refused by the range
    // check.
    const qlonglong person = code.toLongLong(&ok);
    if (!ok || person <= 0) {
        err << QStringLiteral("Código de pessoa inválido: %1\n").arg(code);
        return 2;
    }
    schema::registerAll();
    try {
        db::ScopedConnection c(entry, QStringLiteral("setpw"), {db::CredentialSet::Admini});
        if (const QString zone = schema::takeZoneNotice(); !zone.isEmpty())
            out << zone << '\n';
        if (!schema::personExists(c, person)) {
            err << QStringLiteral("Pessoa %1 não encontrada no servidor \"%2\".\n")
                       .arg(person)
                       .arg(entry.name);
            return 1;
        }
        QByteArray bytes;
        QString error;
        QString password;
        // When the reader fails, password stays empty and error holds its reason, so the one test
        // below serves both a failed read and a rejected password.
        if (read(&bytes, &error))
            password = decodePassword(bytes, &error);
        bytes.fill('\0');
        if (password.isEmpty()) {
            err << error << '\n';
            return 2;
        }
        schema::setPersonPassword(c, person, password);
    } catch (const db::DbError& e) {
        err << QStringLiteral("Não foi possível definir a senha: %1\n").arg(e.text());
        return 1;
    }
    out << QStringLiteral("Senha da pessoa %1 definida.\n").arg(person);
    return 0;
}

int timezone(const db::ServerEntry& entry, const QString& zone, QTextStream& out, QTextStream& err)
{
    schema::registerAll();
    try {
        // An empty zone asks for the report; another text is stored as the new zone.
        out << (zone.isEmpty() ? schema::zoneReport(entry) : schema::changeZone(entry, zone))
            << '\n';
    } catch (const db::DbError& e) {
        err << e.text() << '\n';
        return 1;
    }
    return 0;
}

QString noDatabasesText()
{
    return QStringLiteral("Os bancos de dados ainda não existem.\n\nCrie os bancos de "
                          "demonstração com estes dois comandos, com a senha do administrador "
                          "no lugar de <senha>:\n") +
           schema::createDemoCommands();
}

QString helpText()
{
    // The program title replaces %1, so a further percent sign followed by a digit in this text
    // would be taken as a place marker.
    return QStringLiteral(
               "Uso: trelmo [opção]\n"
               "\n"
               "Sem opção, inicia o %1.\n"
               "\n"
               "Opções:\n"
               "  --create-demo           cria os bancos de demonstração (servidores de produção e "
               "de teste);\n"
               "                          a senha do administrador vem da variável "
               "TRELMO_ADMIN_PASSWORD\n"
               "  --set-password CÓDIGO   define a senha da pessoa CÓDIGO, lida da variável\n"
               "                          TRELMO_ADMIN_PASSWORD ou, sem ela, do terminal (duas "
               "vezes,\n"
               "                          sem mostrar) ou da entrada padrão; até 256 bytes de "
               "UTF-8\n"
               "  --timezone [ZONA]       mostra o fuso horário que o banco de dados guarda ou\n"
               "                          guarda ZONA (ex.: America/Sao_Paulo), que vale para as\n"
               "                          conexões abertas depois\n"
               "  --test-server           com --set-password ou --timezone: usa o servidor de "
               "teste\n"
               "  --help                  mostra esta ajuda\n"
               "\n"
               "Dados: $XDG_DATA_HOME/trelmo (SQLite); configuração: "
               "$XDG_CONFIG_HOME/trelmo/settings.ini\n")
        .arg(QString::fromUtf8(util::kApplicationTitle));
}

} // namespace app
