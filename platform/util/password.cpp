/*
 * Makes and checks password hashes with libsodium. The process-wide cost affects only hashes made
 * after it is set: verifyPassword takes the parameters from the stored string, so older hashes
 * still verify. Both directions encode the password as UTF-8, which must stay the same or accented
 * passwords stop matching.
 */
#include "platform/util/password.h"

#include <sodium.h>
#include <stdexcept>

namespace util {

namespace {
HashCost g_cost = HashCost::Interactive;

void ensureSodium()
{
    // Runs once; after a failure every later call throws as well.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

void setPasswordHashCost(HashCost cost)
{
    g_cost = cost;
}

QString hashPassword(const QString& password)
{
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const unsigned long long ops = g_cost == HashCost::Interactive
                                       ? crypto_pwhash_OPSLIMIT_INTERACTIVE
                                       : crypto_pwhash_OPSLIMIT_MIN;
    const size_t mem = g_cost == HashCost::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE
                                                       : crypto_pwhash_MEMLIMIT_MIN;
    if (crypto_pwhash_str_alg(out, pw.constData(), pw.size(), ops, mem,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hash failed");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& hash, const QString& password)
{
    ensureSodium();
    const QByteArray h = hash.toLatin1();
    const QByteArray pw = password.toUtf8();
    // A stored hash must leave room for the terminating zero within crypto_pwhash_STRBYTES.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), pw.size()) == 0;
}

} // namespace util
