// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Secrets a real home holds under names no list knows: private keys in every form they are written
// (OpenSSH, PEM, PGP, PuTTY, ssh.com's, a VPN profile's embedded key, a service account's JSON; DER
// and OpenPGP's binary packets, Java's and PKCS#12 key stores, recorded from the tools that write
// them under tests/core/holdings/fixtures/secrets), in the encodings editors save text in (UTF-16, a
// byte-order mark, blank lines first), a kubeconfig's client key and token (YAML or JSON, with or
// without clusters, the key past the first 64 KiB), an .npmrc token, a .pgpass, a stored credential
// URL. Each with the reason a list gives for a folder holding it.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace testenv {

struct SecretFile {
    QString name;
    QByteArray content;
    QString kind;  // "a private key", "a token file"

    // What a list says of a folder holding it: "holds a private key: deploy_key".
    QString heldReason() const { return QStringLiteral("holds %1: %2").arg(kind, name); }
};

inline QByteArray openSshPrivateKey() {
    return "-----BEGIN OPENSSH PRIVATE KEY-----\n"
           "b3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQAAAAAAAAABAAAAMwAAAAtzc2gtZW\n"
           "QyNTUxOQAAACDr4xRyZtJ0pL9m3n0aZ7dG9kWlVxCqz1nQeO0fJvYQ2wAAAJgTbVZOE21W\n"
           "-----END OPENSSH PRIVATE KEY-----\n";
}

// A file recorded under tests/core/holdings/fixtures/secrets: keys and certificates as openssl and gpg write them.
inline QByteArray recordedSecret(const QString& name) {
    QFile file(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/core/holdings/fixtures/secrets/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASCII `text` as UTF-16 in either byte order, with or without its byte-order mark.
inline QByteArray asUtf16(const QByteArray& text, bool bigEndian, bool withMark) {
    QByteArray out;
    if (withMark) out += bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (const char c : text) out += bigEndian ? QByteArray(1, '\0') + c : QByteArray(1, c) + '\0';
    return out;
}

// An OpenPGP packet of `recorded` (in the old format, as gpg writes keys) with its header in the
// new format and the packet tag `tag`.
inline QByteArray inNewPacketFormat(const QByteArray& recorded, int tag) {
    const int bodyAt = 1 + ((recorded[0] & 0x03) == 0 ? 1 : (recorded[0] & 0x03) == 1 ? 2 : 4);
    const int length = (recorded[0] & 0x03) == 0 ? quint8(recorded[1]) : quint8(recorded[1]) << 8 | quint8(recorded[2]);
    QByteArray out(1, char(0xC0 | tag));
    out += char(length);  // every recorded key packet is shorter than 192 bytes
    return out + recorded.mid(bodyAt);
}

// A kubeconfig of 40 clusters, some 78 KB, whose one user's client key comes last.
inline QByteArray kubeconfigOfManyClusters() {
    QByteArray config = "apiVersion: v1\nkind: Config\nclusters:\n";
    for (int i = 0; i < 40; ++i)
        config += "- cluster:\n    certificate-authority-data: " + QByteArray(1900, 'Q') + "\n    server: https://k8s-" +
                  QByteArray::number(i) + ".example.org:6443\n  name: c" + QByteArray::number(i) + "\n";
    return config + "users:\n- name: admin\n  user:\n    client-key-data: LS0tLS1CRUdJTiBSU0EgUFJJVkFURSBLRVktLS0tLQo=\n";
}

// An armoured PGP secret key carrying a photo, some 75 KB.
inline QByteArray largePgpSecretKey() {
    QByteArray block = "-----BEGIN PGP PRIVATE KEY BLOCK-----\n\nlFgEayIiXBYJKwYBBAHaRw8BAQdAj5l0Gsx/8zMV/X6n6pQoUrXMQcMvZ2K7ARY0\n";
    for (int line = 0; line < 1170; ++line) block += QByteArray(64, 'w') + '\n';
    return block + "=Ab1c\n-----END PGP PRIVATE KEY BLOCK-----\n";
}

inline QByteArray puttyKey() {
    return "PuTTY-User-Key-File-3: ssh-ed25519\nEncryption: none\nComment: work-laptop\nPublic-Lines: 2\n"
           "AAAAC3NzaC1lZDI1NTE5AAAAIOvjFHJm0nSkv2befRpnt0b2RaVXEKrPWdB47R8m9hDb\nPrivate-Lines: 1\n"
           "AAAAIFr9eW0zm2h0Qv3PmYk1bZqJ7yQ4Q8f2dGq9rN3d2x1m\nPrivate-MAC: 5f0c\n";
}

inline const QList<SecretFile>& secretsUnderAnyName() {
    static const QList<SecretFile> secrets{
        {"id_ed25519_work", openSshPrivateKey(), "a private key"},
        {"deploy_key", openSshPrivateKey(), "a private key"},
        {"id_rsa_work",
         "-----BEGIN RSA PRIVATE KEY-----\nMIIEowIBAAKCAQEA0Z3VS5JJcds3xfn/ygWyF8PbnGy0AHB7MhgHcTz6sE2I2yPB\n"
         "-----END RSA PRIVATE KEY-----\n",
         "a private key"},
        {"signing-key.asc",
         "-----BEGIN PGP PRIVATE KEY BLOCK-----\n\nlQOYBGVf3WEBCADHm2m1n0n8Yl1pZ0xVq3b7U5m8QnF6Yv0kVt2cBz\n"
         "-----END PGP PRIVATE KEY BLOCK-----\n",
         "a private key"},
        {"work-laptop", puttyKey(), "a private key"},
        {"client.ovpn",
         "client\ndev tun\nremote vpn.example.org 1194\n<ca>\n-----BEGIN CERTIFICATE-----\n"
         "MIIDdzCCAl+gAwIBAgIEAgAAuTANBgkqhkiG9w0BAQUFADBaMQswCQYDVQQGEwJJ\n-----END CERTIFICATE-----\n</ca>\n"
         "<key>\n-----BEGIN PRIVATE KEY-----\nMIIEvQIBADANBgkqhkiG9w0BAQEFAASCBKcwggSjAgEAAoIBAQC7\n"
         "-----END PRIVATE KEY-----\n</key>\n",
         "a private key"},
        {"kubeconfig",
         "apiVersion: v1\nkind: Config\nclusters:\n- cluster:\n    server: https://k8s.example.org:6443\n"
         "  name: work\nusers:\n- name: admin\n  user:\n    client-certificate-data: LS0tLS1CRUdJTiBDRVJU\n"
         "    client-key-data: LS0tLS1CRUdJTiBSU0EgUFJJVkFURSBLRVktLS0tLQo=\n    token: abc.def.ghi\n",
         "a private key"},
        {"k3s.yaml",
         "apiVersion: v1\nkind: Config\nclusters:\n- cluster:\n    server: https://k3s.example.org:6443\n"
         "  name: home\nusers:\n- name: me\n  user:\n    token: eyJhbGciOiJSUzI1NiIsImtpZCI6IiJ9.payload.sig\n",
         "a token file"},
        {"service-account.json",
         "{\n  \"type\": \"service_account\",\n  \"project_id\": \"build-farm\",\n  \"private_key_id\": \"4f1c\",\n"
         "  \"private_key\": \"-----BEGIN PRIVATE KEY-----\\nMIIEvQIBADANBgkqhkiG9w0BAQEFAASC\\n"
         "-----END PRIVATE KEY-----\\n\",\n  \"client_email\": \"ci@build-farm.iam.example.com\"\n}\n",
         "a private key"},
        {".npmrc", "registry=https://registry.npmjs.org/\n//registry.npmjs.org/:_authToken=npm_AbCdEf0123456789\n",
         "a token file"},
        {".pgpass", "db.example.org:5432:*:app:s3cret\n", "a token file"},
        // The same forms as other tools and editors save them.
        {"id_work_utf16", asUtf16(openSshPrivateKey(), false, true), "a private key"},
        {"id_work_utf16be", asUtf16(openSshPrivateKey(), true, false), "a private key"},
        {"laptop-bom", "\xEF\xBB\xBF" + puttyKey(), "a private key"},
        {"laptop-blank", "\n" + puttyKey(), "a private key"},
        {"ssh2_identity",
         "---- BEGIN SSH2 ENCRYPTED PRIVATE KEY ----\nComment: \"work\"\nP2/56wAAAi4AAAA3aWYtbW9kbntzaWdue3JzYS1w\n"
         "---- END SSH2 ENCRYPTED PRIVATE KEY ----\n",
         "a private key"},
        {"photo-key.asc", largePgpSecretKey(), "a private key"},
        {"kubeconfig-fleet", kubeconfigOfManyClusters(), "a private key"},
        {"kubeconfig.json",
         "{\n  \"apiVersion\": \"v1\",\n  \"kind\": \"Config\",\n  \"clusters\": [],\n  \"users\": [\n    {\n"
         "      \"name\": \"ci\",\n      \"user\": {\"client-key-data\": \"LS0tLS1CRUdJTiBSU0E=\"}\n    }\n  ]\n}\n",
         "a private key"},
        {"kube-credentials",
         "apiVersion: v1\nkind: Config\nusers:\n- name: admin\n  user:\n    client-key-data: LS0tLS1CRUdJTiBSU0E=\n",
         "a private key"},
        {"npm-settings", "//registry.npmjs.org/:_authToken = npm_AbCdEf0123456789\n", "a token file"},
        {"git-credentials", "https://me:ghp_0123456789abcdef@github.com\n", "a token file"},
        {"credential-store", "https://me:glpat-0123456789abcdef@gitlab.example.org\n", "a token file"},
        {"server.der", recordedSecret("pkcs1-rsa.der"), "a private key"},
        {"tls-key", recordedSecret("pkcs8.der"), "a private key"},
        {"tls-key-encrypted", recordedSecret("pkcs8-encrypted.der"), "a private key"},
        {"ec-key", recordedSecret("sec1-ec.der"), "a private key"},
        {"secret.gpg", recordedSecret("secret.gpg"), "a private key"},
        {"gpg-export", recordedSecret("secret.gpg"), "a private key"},
        {"gpg-export-new", inNewPacketFormat(recordedSecret("secret.gpg"), 5), "a private key"},
        {"gpg-subkeys", inNewPacketFormat(recordedSecret("secret.gpg"), 7), "a private key"},
        // gpg's whole exports (with a passphrase too, armoured too), a `pass` entry, keytool's stores.
        {"gpg-keyring", recordedSecret("gpg-ed25519-secret.gpg"), "a private key"},
        {"gpg-keyring-locked", recordedSecret("gpg-rsa3072-locked-secret.gpg"), "a private key"},
        {"gpg-keyring-armoured", recordedSecret("gpg-ed25519-secret.asc"), "a private key"},
        {"password-entry", recordedSecret("gpg-message.gpg"), "a token file"},
        {"signing-store", recordedSecret("keystore.jks"), "a key store"},
        {"tls-bundle", recordedSecret("keystore.p12"), "a key store"},
    };
    return secrets;
}

// The secret of the list named `name`.
inline SecretFile secretNamed(const QString& name) {
    for (const SecretFile& secret : secretsUnderAnyName())
        if (secret.name == name) return secret;
    return {};
}

}  // namespace testenv
