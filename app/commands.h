#pragma once

#include "platform/db/serverconfig.h"

#include <QByteArray>
#include <QString>
#include <QTextStream>
#include <functional>

namespace app {

// The environment variable that carries the administrator's password.
inline constexpr const char* kPasswordVariable = "TRELMO_ADMIN_PASSWORD";

// The longest password accepted, in bytes of UTF-8.
inline constexpr int kMaxPasswordBytes = 256;

// trelmo --create-demo: creates the demonstration databases of the production
// and the test entry (those that do not exist yet). Returns the exit code.
int createDemo(const db::ServerTable& servers, const QString& password, QTextStream& out,
               QTextStream& err);

// The new password's bytes, asked for only once the person is known; false
// with *error set when none could be read.
using PasswordReader = std::function<bool(QByteArray* password, QString* error)>;

// A password's bytes checked and decoded: valid UTF-8, not empty, at most
// kMaxPasswordBytes. Empty with *error set otherwise.
QString decodePassword(const QByteArray& bytes, QString* error);

// trelmo --set-password CODE: checks that the person exists, then reads the
// new password and stores it on the entry.
int setPassword(const db::ServerEntry& entry, const QString& code, const PasswordReader& read,
                QTextStream& out, QTextStream& err);

// trelmo --timezone [ZONE]: says the zone the entry's database keeps, or keeps
// zone (when not empty) for the connections opened from then on.
int timezone(const db::ServerEntry& entry, const QString& zone, QTextStream& out, QTextStream& err);

// What a first start without the administrator's password says: that the
// databases do not exist yet, and the commands that create them, each whole
// on a line of its own that a box never breaks.
QString noDatabasesText();

// The text of trelmo --help.
QString helpText();

} // namespace app
