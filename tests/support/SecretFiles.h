// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Secrets a real home holds under names no list knows: private keys in every form they are written
// (OpenSSH, PEM, PGP, PuTTY, a VPN profile's embedded key, a service account's JSON), a
// kubeconfig's client key and token, an .npmrc token, a .pgpass. Each with the reason a list gives
// for a folder holding it.

#include <QByteArray>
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
        {"work-laptop",
         "PuTTY-User-Key-File-3: ssh-ed25519\nEncryption: none\nComment: work-laptop\nPublic-Lines: 2\n"
         "AAAAC3NzaC1lZDI1NTE5AAAAIOvjFHJm0nSkv2befRpnt0b2RaVXEKrPWdB47R8m9hDb\nPrivate-Lines: 1\n"
         "AAAAIFr9eW0zm2h0Qv3PmYk1bZqJ7yQ4Q8f2dGq9rN3d2x1m\nPrivate-MAC: 5f0c\n",
         "a private key"},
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
    };
    return secrets;
}

}  // namespace testenv
