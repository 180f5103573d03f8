#pragma once

#include <QString>

namespace util {

// Where the program keeps its files. Both follow the XDG variables, so that
// XDG_DATA_HOME and XDG_CONFIG_HOME relocate them (tests rely on it).
QString dataDir();          // the SQLite files of the production entry
QString configDir();        // settings.ini and trelmo.ini
QString settingsFilePath(); // configDir() + "/settings.ini"
QString loginFilePath();    // configDir() + "/trelmo.ini"

// Creates the folder and any missing parent, each new one readable by its
// owner only (0700); existing folders are left as they are. False on failure.
bool makePrivateDir(const QString& path);
// Writes the bytes to a file beside the path and renames it over the path, so a
// failed write leaves no half file. False with the reason in *error.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace util
