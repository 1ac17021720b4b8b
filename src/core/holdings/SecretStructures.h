// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The binary forms of a secret, each read as the structure it names to the end of what was read:
// DER private keys and PKCS#12 stores (every element's length nested in its container's and held
// against the file's), OpenPGP secret keys and encrypted messages (a packet's length against the
// file, then the fields a key or a session key holds, the public numbers fitted in the packet),
// and the headers of key stores after their magic numbers. Random bytes (a cache's compressed
// responses and content-addressed blobs) hold none of these.

#include <QtGlobal>
#include <string_view>

namespace secret_structures {

// Each is asked of a file's first `bytes` (its whole, when it is that short) and its length
// `fileBytes` (at least as many): true when the bytes hold the structure as far as they go and
// no length it declares runs past the file.

// DER: PKCS#1's RSAPrivateKey and OpenSSL's DSA key, PKCS#8's PrivateKeyInfo and
// EncryptedPrivateKeyInfo, SEC1's ECPrivateKey; PKCS#12's PFX (a key store).
bool traditionalKey(std::string_view bytes, qint64 fileBytes);
bool pkcs8Key(std::string_view bytes, qint64 fileBytes);
bool encryptedPkcs8Key(std::string_view bytes, qint64 fileBytes);
bool sec1Key(std::string_view bytes, qint64 fileBytes);
bool pkcs12Store(std::string_view bytes, qint64 fileBytes);

// OpenPGP: a secret key or subkey packet first (as `gpg --export-secret-keys` writes, a keyring of
// them), or a message encrypted to a key (a session key encrypted to it first).
bool openPgpSecretKey(std::string_view bytes, qint64 fileBytes);
bool openPgpEncryptedMessage(std::string_view bytes, qint64 fileBytes);

// Key stores by their headers, after the magic number the table matched: Java's JKS and JCEKS
// (version, entry count), KeePass 2 and 1 (file version), GNOME's keyring and KDE's wallet (format
// version, cipher and hash).
bool javaKeyStore(std::string_view bytes, qint64 fileBytes);
bool keePass2(std::string_view bytes, qint64 fileBytes);
bool keePass1(std::string_view bytes, qint64 fileBytes);
bool gnomeKeyring(std::string_view bytes, qint64 fileBytes);
bool kdeWallet(std::string_view bytes, qint64 fileBytes);
// Password Safe's version 3 database (its stretching and its records' blocks held against the
// file's length) and Tox's profiles, sealed ("toxEsave") or not (its keys' section first).
bool passwordSafe3(std::string_view bytes, qint64 fileBytes);
bool toxEncryptedProfile(std::string_view bytes, qint64 fileBytes);
bool toxProfile(std::string_view bytes, qint64 fileBytes);

// Files named for their credential, each checked by its structure (secret_names): eCryptfs's
// wrapped passphrase (version 2's mark and salt, the wrapping key's signature in hex, the passphrase
// sealed in blocks); a TDLib session's binlog (its first event's length); an encrypted database
// (SQLCipher's, an Enpass vault: pages of random bytes, not SQLite's header).
bool ecryptfsWrappedPassphrase(std::string_view bytes, qint64 fileBytes);
bool tdlibBinlog(std::string_view bytes, qint64 fileBytes);
bool encryptedDatabase(std::string_view bytes, qint64 fileBytes);

}  // namespace secret_structures
