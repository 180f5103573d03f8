/*
 * Exercises settings file permissions, password hashing, accent removal, detached signatures and
 * time zone names with real files, keys and zone data. Failures surface in two ways: opening a
 * settings file throws, while password and signature checks return false and reading an absent key
 * file gives an empty array. Tests that touch the disk work in a QTemporaryDir, which deletes its
 * contents when it goes out of scope.
 */
#include "platform/util/password.h"
#include "platform/util/settingsfile.h"
#include "platform/util/signature.h"
#include "platform/util/text.h"
#include "platform/util/walltime.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SettingsFile, CredentialsReadableByOthersAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));

    // Created by the program: owner only.
    util::openSettingsFile(path, true);
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // Opening with WriteOnly truncates the file just created but keeps its permissions, hence the
    // explicit setPermissions below.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Servidor_producao]\nengine=postgres\nensino_password=abc\n");
    // Closing flushes the buffered text, so that openSettingsFile finds the password entry on
    // disk.
    f.close();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadOther);
    // Caught by hand instead of with EXPECT_THROW because the message matters: it must suggest the
    // chmod and must not repeat the password.
    try {
        util::openSettingsFile(path, false);
        FAIL() << "a world-readable settings file with a password was accepted";
    } catch (const util::SettingsError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("chmod 600")));
        EXPECT_FALSE(e.message().contains(QStringLiteral("abc")));
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The content is the same as in the refused call; only the mode changed, so the mode was the
    // cause.
    EXPECT_NO_THROW(util::openSettingsFile(path, false));

    // Without credentials a readable file is fine.
    const QString plain = dir.filePath(QStringLiteral("plain.ini"));
    QFile p(plain);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    p.write("[Servidores]\nProducao=producao\n");
    p.close();
    QFile::setPermissions(plain, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ReadOther);
    EXPECT_NO_THROW(util::openSettingsFile(plain, false));
    // With false a missing file is an error, whereas the first call passed true and created it.
    EXPECT_THROW(util::openSettingsFile(dir.filePath(QStringLiteral("none.ini")), false),
                 util::SettingsError);
}

TEST(Password, HashesAreSaltedArgon2id)
{
    const QString a = util::hashPassword(QStringLiteral("segredo"));
    const QString b = util::hashPassword(QStringLiteral("segredo"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$")));
    // A fresh salt makes two hashes of one password differ, so a login must go through
    // verifyPassword and cannot compare hash strings.
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.contains(QStringLiteral("segredo")));
    EXPECT_TRUE(util::verifyPassword(a, QStringLiteral("segredo")));
    EXPECT_FALSE(util::verifyPassword(a, QStringLiteral("Segredo")));
    EXPECT_FALSE(util::verifyPassword(QString(), QStringLiteral("segredo")));
    // Neither an empty nor a malformed stored hash throws; both simply fail to verify.
    EXPECT_FALSE(util::verifyPassword(QStringLiteral("lixo"), QStringLiteral("segredo")));
}

TEST(Text, RemoveAccents)
{
    EXPECT_EQ(util::removeAccents(QStringLiteral("Ação, Pão e Café à Ñandú")),
              QStringLiteral("Acao, Pao e Cafe a Nandu"));
    EXPECT_EQ(util::removeAccents(QString()), QString());
}

} // namespace

namespace {

TEST(Signature, OnlyTheRightKeyAndBytesVerify)
{
    const util::SigningKeys keys = util::makeSigningKeys();
    // A second, unrelated pair, whose public key must reject a signature made with the first
    // secret key.
    const util::SigningKeys other = util::makeSigningKeys();
    const QByteArray installer = QByteArrayLiteral("#!/bin/sh\necho instalando\n");
    const QByteArray sig = util::signDetached(installer, keys.secretKey);

    EXPECT_TRUE(util::verifyDetached(installer, sig, keys.publicKey));
    // A single appended byte is enough to invalidate the signature.
    EXPECT_FALSE(util::verifyDetached(installer + ' ', sig, keys.publicKey));
    EXPECT_FALSE(util::verifyDetached(installer, sig, other.publicKey));
    EXPECT_FALSE(util::verifyDetached(installer, QByteArray(), keys.publicKey));
    EXPECT_FALSE(util::verifyDetached(installer, sig, QByteArray()));

    QTemporaryDir dir;
    const QString hexFile = dir.filePath(QStringLiteral("chave.pub"));
    QFile f(hexFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The key is stored as hex text with a final newline, and readPublicKey must return the raw
    // bytes again.
    f.write(keys.publicKey.toHex() + '\n');
    f.close();
    EXPECT_EQ(util::readPublicKey(hexFile), keys.publicKey);
    // An absent file gives an empty key, which verifyDetached rejects as shown above, so a missing
    // key cannot let a signature pass.
    EXPECT_TRUE(util::readPublicKey(dir.filePath(QStringLiteral("ausente.pub"))).isEmpty());
}

// Every identifier of the zone database is a name, links and Etc/ names
// included; abbreviations (also those the database carries), offsets, rules
// and a machine's own "localtime" are not.
TEST(ZoneNames, EveryIdentifierOfTheZoneDatabaseAndNoAbbreviation)
{
    // The form of a name does not settle the answer: "Japan" has no slash yet counts, while "PRC"
    // does not. "Etc/GMT+3" looks like an offset but is an identifier. "America/../Japan" would
    // reach a real entry if treated as a path, so finding a file is not sufficient proof.
    const struct
    {
        const char* name;
        bool isName;
    } cases[] = {
        {"America/Sao_Paulo", true},
        {"UTC", true},
        {"Brazil/East", true},
        {"Etc/UTC", true},
        {"Etc/GMT+3", true},
        {"US/Eastern", true},
        {"Japan", true},
        {"BRT", false},
        {"EST", false},
        {"MST", false},
        {"HST", false},
        {"CET", false},
        {"EST5EDT", false},
        {"GMT0", false},
        {"PRC", false},
        {"UTC-3", false},
        {"UTC-03:00", false},
        {"<-03>3", false},
        {"BRT3BRST,M10.3.0/0,M2.3.0/0", false},
        {"localtime", false},
        {"posixrules", false},
        {"Factory", false},
        {"posix/America/Sao_Paulo", false},
        {"right/UTC", false},
        {"Marte/Olimpo", false},
        {"America/../Japan", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(util::isZoneName(QLatin1String(c.name)), c.isName) << c.name;
}

// Two names of one zone are one zone: a link and its target, whatever the
// spelling; zones whose clocks differ are not.
TEST(ZoneNames, ALinkAndItsTargetAreOneZone)
{
    // Equal offsets at one moment do not make one zone. "UTC" and "Europe/London" agree in winter
    // and differ by an hour in summer; "Etc/GMT+3" is fixed at three hours behind UTC, while São
    // Paulo has had daylight saving time.
    const struct
    {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Brazil/East", "America/Sao_Paulo", true}, {"Etc/UTC", "UTC", true},
        {"Brazil/West", "America/Manaus", true},    {"America/Sao_Paulo", "America/Manaus", false},
        {"Etc/GMT+3", "America/Sao_Paulo", false},  {"UTC", "Europe/London", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(util::sameZone(QTimeZone(c.a), QTimeZone(c.b)), c.same) << c.a << " " << c.b;
}

} // namespace
