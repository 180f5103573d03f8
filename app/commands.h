#pragma once

#include <QString>
#include <QTextStream>

#include "platform/db/serverconfig.h"

namespace app {

// The environment variable that carries the administrator's password.
inline constexpr const char* kPasswordVariable = "TRELMO_ADMIN_PASSWORD";

// The program's settings: settings.ini in the configuration folder, created
// (0600, with the default server entries) when missing. Throws
// util::SettingsError with the user's message.
db::ServerTable loadServerTable();

// trelmo --create-demo: creates the demonstration databases of the production
// and the test entry (those that do not exist yet). Returns the exit code.
int createDemo(const db::ServerTable& servers, const QString& password, QTextStream& out, QTextStream& err);

// trelmo --set-password CODE: stores the person's new password on the entry.
int setPassword(const db::ServerEntry& entry, const QString& code, const QString& password,
                QTextStream& out, QTextStream& err);

// The text of trelmo --help.
QString helpText();

} // namespace app
