#pragma once

#include <QByteArray>
#include <QString>

namespace util {

// Detached Ed25519 signatures (libsodium). Nothing downloaded or read from the
// database is run unless its signature verifies against the publisher's key.

// Reads a public key file: the 32 key bytes, as 64 hexadecimal digits (spaces
// and line breaks ignored) or raw. Empty when the file is missing or malformed.
QByteArray readPublicKey(const QString& path);
// Reads a detached signature file the same way: 64 bytes, hexadecimal or raw.
QByteArray readSignature(const QString& path);

// True only when the signature (64 bytes) of data verifies with the key (32 bytes).
bool verifyDetached(const QByteArray& data, const QByteArray& signature,
                    const QByteArray& publicKey);

// The message an installer's signature covers: the system code and the version
// the installer brings, each followed by a line feed, then the installer's
// bytes. A signature made for one version therefore cannot vouch for the same
// or another file offered as a newer one.
QByteArray installerMessage(const QString& systemCode, const QString& version,
                            const QByteArray& installer);

// A fresh key pair and a signature; for the publisher's tools and the tests.
struct SigningKeys
{
    QByteArray publicKey;
    QByteArray secretKey;
};
SigningKeys makeSigningKeys();
QByteArray signDetached(const QByteArray& data, const QByteArray& secretKey);

} // namespace util
