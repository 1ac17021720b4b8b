// SPDX-License-Identifier: GPL-3.0-or-later
// A binary secret is known by its whole structure: every key, encrypted message and key store as
// gpg, openssl and keytool write them is known under a name that says nothing, however long its
// file; bytes that only start like one (a packet declaring more than the file holds, a DER
// element longer than its container, numbers that do not fit) are none, and random bytes, as a
// cache's compressed responses and content-addressed blobs are, are none: not one of a million.

#include <gtest/gtest.h>

#include <QFile>
#include <optional>

#include "core/holdings/HeldCredential.h"
#include "core/holdings/SecretSignatures.h"
#include "support/FileChecks.h"
#include "support/RandomBlobs.h"
#include "support/SecretFiles.h"
#include "support/TestEnvironment.h"

namespace {

std::optional<QString> kindOf(const QByteArray& content) {
    const char* kind = held_credential::kindOfHead(content);
    return kind ? std::optional(QString::fromLatin1(kind)) : std::nullopt;
}

// The kind the real read gives the file `content` saved under a name that decides nothing.
std::optional<QString> kindOfSaved(const testenv::ScratchDir& dir, const QByteArray& content) {
    const QString path = dir / "entry-17";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) return QStringLiteral("not written");
    file.close();
    const char* kind = held_credential::kindOfFileAtPath(QFile::encodeName(path), content.size());
    return kind ? std::optional(QString::fromLatin1(kind)) : std::nullopt;
}

QByteArray withByte(QByteArray bytes, qsizetype at, char value) {
    bytes[at] = value;
    return bytes;
}

TEST(BinarySecrets, EveryRecordedKeyAndStoreIsKnownUnderAnyName) {
    struct Case {
        const char* fixture;
        std::optional<QString> kind;
    };
    const QList<Case> cases{
        // gpg 2.2's exports: Ed25519 with a Curve25519 subkey (plain, armoured, with a passphrase,
        // the primary key left on a card: "gnu-dummy"), RSA 2048 and 3072 with a passphrase.
        {"gpg-ed25519-secret.gpg", "a private key"},
        {"gpg-ed25519-secret.asc", "a private key"},
        {"gpg-ed25519-locked-secret.gpg", "a private key"},
        {"gpg-ed25519-subkeys.gpg", "a private key"},
        {"gpg-rsa-secret.gpg", "a private key"},
        {"gpg-rsa3072-locked-secret.gpg", "a private key"},
        {"secret.gpg", "a private key"},
        // A message encrypted to an ECDH and an RSA key, as `pass` keeps each password.
        {"gpg-message.gpg", "a token file"},
        {"gpg-rsa-message.gpg", "a token file"},
        // keytool's JKS, JCEKS and PKCS#12, openssl's keys.
        {"keystore.jks", "a key store"},
        {"keystore.jceks", "a key store"},
        {"keystore.p12", "a key store"},
        {"pkcs1-rsa2048.der", "a private key"},
        {"pkcs1-rsa.der", "a private key"},
        {"pkcs8.der", "a private key"},
        {"pkcs8-encrypted.der", "a private key"},
        {"sec1-ec.der", "a private key"},
        // Public halves stay public.
        {"gpg-ed25519-public.gpg", std::nullopt},
        {"public.gpg", std::nullopt},
        {"certificate.der", std::nullopt},
        {"public-key.der", std::nullopt},
    };
    testenv::ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const QByteArray content = testenv::recordedSecret(c.fixture);
        ASSERT_FALSE(content.isEmpty());
        EXPECT_EQ(kindOf(content), c.kind);
        EXPECT_EQ(kindOfSaved(dir, content), c.kind);
    }
}

// A keyring or a key store longer than a whole read is read by its head: its first key, the
// packet or element read whole, the rest declared within the file, is known.
TEST(BinarySecrets, AKeyringLongerThanAWholeReadIsKnownByItsHead) {
    testenv::ScratchDir dir;
    for (const char* fixture : {"gpg-rsa-secret.gpg", "gpg-ed25519-locked-secret.gpg"}) {
        SCOPED_TRACE(fixture);
        QByteArray keyring;
        while (keyring.size() <= secret_signatures::kWholeBytes) keyring += testenv::recordedSecret(fixture);
        EXPECT_EQ(kindOfSaved(dir, keyring), "a private key");
    }
}

// Bytes that start as a key starts and break its structure further on are no key: each case is a
// recorded key or message with one length or field made wrong.
TEST(BinarySecrets, BytesThatOnlyStartLikeASecretAreNone) {
    const QByteArray ed25519 = testenv::recordedSecret("gpg-ed25519-secret.gpg");
    const QByteArray rsa = testenv::recordedSecret("gpg-rsa-secret.gpg");
    const QByteArray message = testenv::recordedSecret("gpg-message.gpg");
    const QByteArray pkcs1 = testenv::recordedSecret("pkcs1-rsa2048.der");
    const QByteArray pkcs8 = testenv::recordedSecret("pkcs8.der");
    const QByteArray p12 = testenv::recordedSecret("keystore.p12");
    const QByteArray jks = testenv::recordedSecret("keystore.jks");
    // Old-format headers: the Ed25519 key's of one length byte (its curve's length at 8, its S2K
    // at 55 when locked), the RSA key's of two (its version at 3, algorithm at 8, modulus at 9).
    ASSERT_EQ(quint8(ed25519[1]), 88);
    ASSERT_EQ(quint8(rsa[0]), 0x95);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QList<Case> cases{
        {"the first 60 bytes of a secret key packet of 90", ed25519.left(60)},
        {"a packet one byte longer than its key", withByte(ed25519, 1, char(89))},
        {"a packet one byte shorter than its key", withByte(ed25519, 1, char(87))},
        {"a key's curve named by 0 bytes", withByte(ed25519, 8, 0)},
        {"a modulus longer than its packet", withByte(rsa, 9, char(0x7F))},
        {"a version 7 key", withByte(rsa, 3, 7)},
        {"a key of an algorithm no key is made with", withByte(rsa, 8, char(99))},
        {"a key protected by no string-to-key of OpenPGP's", withByte(testenv::recordedSecret("gpg-ed25519-locked-secret.gpg"), 55, 42)},
        {"a key followed by a literal data packet", ed25519.left(90) + QByteArray::fromHex("cb0862000000000041")},
        {"a session key packet longer than its key", withByte(message, 1, char(message[1] + 1))},
        {"a DER key longer than its file", withByte(pkcs1, 3, char(pkcs1[3] + 1))},
        {"a DER key with a number longer than its SEQUENCE", withByte(pkcs1, 9, char(0x05))},
        {"a PKCS#8 key whose algorithm's OID ends mid-number", withByte(pkcs8, 11, char(0xF0))},
        {"a PKCS#12 store longer than its file", withByte(p12, 3, char(p12[3] + 1))},
        {"a JKS store of version 7", withByte(jks, 7, 7)},
    };
    for (const QByteArray& head : testenv::chanceHeads()) cases.append({"a random blob that starts like a key", head});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kindOf(c.bytes), std::nullopt);
    }
}

// A million random 4 KiB heads, each judged as the whole of a file 4 KiB long: the table's binary
// forms (the rows that read bytes as they are, where every chance match of random bytes was met)
// call none a secret, and the whole table calls none of the first 10,000 one (its text forms need
// text: "-----BEGIN", a key named secret, a token's prefix). The heads come from one seed, so a
// failure names the head to look at again; the table is asked directly, no file written, which
// keeps the run within seconds even in a sanitized build.
TEST(BinarySecrets, NotOneOfAMillionRandomHeadsIsASecret) {
    constexpr int kHeads = 1'000'000;
    constexpr int kHeadsThroughTheWholeTable = 10'000;
    constexpr size_t kHeadBytes = 4096;
    testenv::RandomBytes random(20261216);
    std::string head(kHeadBytes, '\0');
    int secrets = 0;
    for (int i = 0; i < kHeads; ++i) {
        random.fill(head.data(), kHeadBytes);
        const char* kind = i < kHeadsThroughTheWholeTable ? secret_signatures::kindOf(head, qint64(kHeadBytes))
                                                          : secret_signatures::binaryKindOf(head, qint64(kHeadBytes));
        if (kind && ++secrets <= 5)
            ADD_FAILURE() << "head " << i << " is called " << kind << ": "
                          << QByteArray(head.data(), 16).toHex(' ').toStdString();
    }
    EXPECT_EQ(secrets, 0);
}

}  // namespace
