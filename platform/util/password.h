#pragma once

#include <QString>

namespace util {

// Argon2id password hashes (libsodium), parameters kept inside the hash string.
enum class HashCost {
    Interactive, // libsodium's interactive limits: the program's default
    Minimum      // the lowest limits libsodium accepts; for tests only
};

void setPasswordHashCost(HashCost cost);

// Throws std::runtime_error when the hash cannot be made (out of memory).
QString hashPassword(const QString& password);
bool verifyPassword(const QString& hash, const QString& password);

} // namespace util
