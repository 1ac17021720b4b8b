// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a file's bytes say it is: the one table of the forms a secret is saved in (a private key's
// text and binary forms, a key store's, a token file's, a token of a fixed shape, a setting whose
// name says secret given a literal value), matched in whatever encoding the text is.

#include <QtGlobal>
#include <string>
#include <string_view>

namespace secret_signatures {

// Where in a file's bytes a form is looked for.
enum class Where {
    binaryStart,  // at byte 0 of the bytes as they are (a DER structure, an OpenPGP packet, a magic number)
    lineStart,    // at the start of any line of the text, after blanks
    wordStart,    // at the start of a word of the text (a token by its prefix)
    anywhere,     // anywhere in the text (a PEM block after certificates, a YAML or JSON key)
    wholeText,    // the text as a whole: its structure decides (`follows` is asked once, at 0)
    // the text's settings (secret_settings): a secret anywhere, or one only where a program keeps
    // its settings and data (secret_places)
    settings,
};

// One form: what it is, where it is looked for, the bytes that start it there and, where those do
// not decide alone, the structure that must go with them (`at`, `length`: where the bytes were met).
// A binary form's structure is read from byte 0 to the end of what was read, its lengths held
// against the file's (`fileBytes`): `holds` (secret_structures).
struct Signature {
    const char* kind;  // "a private key", "a key store", "a token file"
    Where where;
    std::string_view bytes;
    bool (*follows)(std::string_view text, size_t at, size_t length) = nullptr;
    bool (*holds)(std::string_view bytes, qint64 fileBytes) = nullptr;
};

// The text a file's bytes hold, as ASCII: the bytes after a UTF-8 byte-order mark, or UTF-16 (little
// or big endian, with or without its mark) narrowed to one byte a character. Text forms are
// matched here; binary forms on the bytes themselves.
class Text {
public:
    explicit Text(std::string_view bytes);
    std::string_view view() const { return m_view; }

private:
    std::string m_narrowed;
    std::string_view m_view;
};

// How much of a file is read to judge it. A file up to `kWholeBytes` long is read whole (a key or a
// credential file is a few kilobytes, a kubeconfig or a VPN profile with certificates some tens);
// of a longer one, the first `kHeadBytes`, where every form that starts a file lies (after a mark
// and blank lines). Only when those show a file that carries its secret late (a PEM bundle with
// its key after the certificates, a kubeconfig whose user comes after its clusters) is it read
// on, up to `kLateBytes`: every read is bounded whatever the file's size.
constexpr qint64 kWholeBytes = 64 * 1024;
constexpr qint64 kHeadBytes = 4 * 1024;
constexpr qint64 kLateBytes = 1024 * 1024;

// How many of its first bytes a file `logicalBytes` long is read first.
qint64 firstRead(qint64 logicalBytes);
// Whether a file whose first bytes are `head` and that is longer may hold a secret past them.
bool mayCarryLater(std::string_view head);

// The kind of secret a file whose first bytes are `bytes` is ("a private key", "a key store", "a
// token file"), or null, for a file `fileBytes` long (binary forms hold their declared lengths
// against it): wherever the file is, and where a program keeps its settings and data
// (secret_places), where a random literal under a key that names a key, password, secret or token
// counts too.
struct Kinds {
    const char* anywhere = nullptr;
    const char* inSettings = nullptr;
};
Kinds kindsOf(std::string_view bytes, qint64 fileBytes);
// The same judged the slow way: each row's bytes searched for on their own and the settings read
// whatever words the text holds. The one pass must agree with it on every file (the tests hold
// them together over every recorded file).
Kinds kindsOfEachRowAlone(std::string_view bytes, qint64 fileBytes);
// The kind wherever the file is; without `fileBytes`, a file just as long as its bytes.
const char* kindOf(std::string_view bytes, qint64 fileBytes);
const char* kindOf(std::string_view bytes);
// The kind the table's binary forms alone find in a file's first `bytes` (`fileBytes` long): the
// part of kindOf that reads the bytes as they are, whatever they hold.
const char* binaryKindOf(std::string_view bytes, qint64 fileBytes);

}  // namespace secret_signatures
