/*
 * Reads keys and signatures from files and makes and checks detached libsodium signatures. A
 * signer passes the result of installerMessage to signDetached, and a checker must rebuild the
 * same bytes for verifyDetached. Failures are reported by empty arrays or false, not by
 * exceptions, and an empty key or signature then fails the size checks.
 */
#include "platform/util/signature.h"

#include <QFile>
#include <sodium.h>

namespace util {

namespace {
bool sodiumReady()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}
} // namespace

namespace {
// size bytes, raw or as hexadecimal digits (spaces and line breaks ignored).
QByteArray readBytesFile(const QString& path, qsizetype size)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray content = f.read(4096);
    // Raw content is recognised by its exact size, before any blanks are removed, since raw bytes
    // may happen to equal a space or line break.
    if (content.size() == size)
        return content;
    QByteArray hex = content;
    hex.replace(' ', QByteArray())
        .replace('\n', QByteArray())
        .replace('\r', QByteArray())
        .replace('\t', QByteArray());
    const QByteArray bytes = QByteArray::fromHex(hex);
    // fromHex skips characters that are not hexadecimal digits, so both sizes are checked. A
    // 32-byte key needs exactly 64 digits; with one of them mistyped the decoded size falls short
    // and the file is rejected.
    if (hex.size() != 2 * size || bytes.size() != size)
        return {};
    return bytes;
}
} // namespace

QByteArray readPublicKey(const QString& path)
{
    return readBytesFile(path, crypto_sign_PUBLICKEYBYTES);
}

QByteArray readSignature(const QString& path)
{
    return readBytesFile(path, crypto_sign_BYTES);
}

bool verifyDetached(const QByteArray& data, const QByteArray& signature,
                    const QByteArray& publicKey)
{
    if (!sodiumReady() || signature.size() != crypto_sign_BYTES ||
        publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.constData()),
               reinterpret_cast<const unsigned char*>(data.constData()),
               static_cast<unsigned long long>(data.size()),
               reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

// The signature covers code and version as well as the installer, so one made for another version
// does not match. Changing the order or the line breaks invalidates the signatures already made.
QByteArray installerMessage(const QString& systemCode, const QString& version,
                            const QByteArray& installer)
{
    return systemCode.toUtf8() + '\n' + version.toUtf8() + '\n' + installer;
}

SigningKeys makeSigningKeys()
{
    SigningKeys k;
    // Both keys stay empty when libsodium cannot start; signDetached then returns an empty
    // signature for them.
    if (!sodiumReady())
        return k;
    k.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    k.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(k.publicKey.data()),
                        reinterpret_cast<unsigned char*>(k.secretKey.data()));
    return k;
}

QByteArray signDetached(const QByteArray& data, const QByteArray& secretKey)
{
    if (!sodiumReady() || secretKey.size() != crypto_sign_SECRETKEYBYTES)
        return {};
    QByteArray sig(crypto_sign_BYTES, '\0');
    // The length output is not asked for, as the buffer already has the fixed size
    // crypto_sign_BYTES.
    crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(data.constData()),
                         static_cast<unsigned long long>(data.size()),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return sig;
}

} // namespace util
