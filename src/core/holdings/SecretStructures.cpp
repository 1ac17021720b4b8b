// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/SecretStructures.h"

#include <algorithm>
#include <array>
#include <optional>

namespace secret_structures {
namespace {

unsigned char byteAt(std::string_view bytes, size_t at) { return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0; }

// A number of `count` bytes at `at`, most significant first (the bytes must have been read).
quint64 bigEndian(std::string_view bytes, size_t at, size_t count) {
    quint64 n = 0;
    for (size_t i = 0; i < count; ++i) n = n << 8 | byteAt(bytes, at + i);
    return n;
}

quint64 littleEndian(std::string_view bytes, size_t at, size_t count) {
    quint64 n = 0;
    for (size_t i = count; i > 0; --i) n = n << 8 | byteAt(bytes, at + i - 1);
    return n;
}

// The file as far as it was read, and how long it is.
struct Head {
    std::string_view bytes;
    size_t fileBytes;

    Head(std::string_view read, qint64 length)
        : bytes(read), fileBytes(std::max(read.size(), size_t(std::max<qint64>(length, 0)))) {}
};

// --- DER (ASN.1) ----------------------------------------------------------------------------------

constexpr unsigned char kSequence = 0x30, kInteger = 0x02, kOctetString = 0x04, kObjectId = 0x06;
constexpr unsigned char kContext0 = 0xA0, kContext1 = 0xA1, kImplicit1 = 0x81;

// One DER element: its tag, where its content starts and where it ends (which may lie past the
// bytes read, never past its container).
struct Element {
    unsigned char tag = 0;
    size_t content = 0;
    size_t end = 0;
};

// The element whose header starts at `at`, which must end by `limit`: a tag of one byte, a definite
// length in DER's shortest form, the header itself read. None when the bytes there are no such header.
std::optional<Element> elementAt(std::string_view bytes, size_t at, size_t limit) {
    if (at + 2 > bytes.size() || at >= limit) return std::nullopt;
    Element e{byteAt(bytes, at), at + 2, 0};
    if ((e.tag & 0x1f) == 0x1f) return std::nullopt;  // a tag of several bytes: none of these structures uses one
    const unsigned char first = byteAt(bytes, at + 1);
    size_t length = first;
    if (first & 0x80) {
        const size_t count = first & 0x7f;
        // No indefinite length (0x80), no length longer than a file, no leading zero byte.
        if (count == 0 || count > 4 || e.content + count > bytes.size() || byteAt(bytes, e.content) == 0) return std::nullopt;
        length = size_t(bigEndian(bytes, e.content, count));
        e.content += count;
        if (length < 0x80) return std::nullopt;  // DER writes a short length in its short form
    }
    if (e.content > limit || length > limit - e.content) return std::nullopt;
    e.end = e.content + length;
    return e;
}

// Reads the elements of one container (the file's outermost SEQUENCE, or one inside it) in order.
// Once the bytes read end before the container does, what follows is not known: each element not
// read is taken as it comes (`ranOut`), and the container's verdict rests on what was read.
class DerReader {
public:
    DerReader(std::string_view bytes, size_t at, size_t end) : m_bytes(bytes), m_at(at), m_end(end) {}

    // The reader of the file's outermost element, a SEQUENCE the file holds whole; none when the
    // file starts with anything else.
    static std::optional<DerReader> ofFile(const Head& head) {
        const std::optional<Element> e = elementAt(head.bytes, 0, head.fileBytes);
        if (!e || e->tag != kSequence) return std::nullopt;
        return inside(head, *e);
    }
    static DerReader inside(const Head& head, const Element& e) { return DerReader(head.bytes, e.content, e.end); }

    // The next element, of `tag`; false when another one (or a broken header, or the container's end)
    // is there, or when its header was not read (ranOut).
    bool next(unsigned char tag, Element* out = nullptr) {
        const std::optional<Element> e = peek();
        if (!e || e->tag != tag) return false;
        m_at = e->end;
        if (out) *out = *e;
        return true;
    }
    // The next element if it is of `tag`; true also when another is there (it is left for the next).
    bool optional(unsigned char tag) {
        const std::optional<Element> e = peek();
        if (e && e->tag == tag) m_at = e->end;
        return !m_broken;
    }
    // A small INTEGER (a version), or -1.
    int version() {
        Element e;
        if (!next(kInteger, &e) || e.end != e.content + 1 || e.content >= m_bytes.size()) return -1;
        return byteAt(m_bytes, e.content);
    }
    // Whether the element's content, read, is the DER of an OBJECT IDENTIFIER: each number's last
    // byte below 0x80, none starting with the padding byte 0x80.
    bool objectId(Element* out = nullptr) {
        Element e;
        if (!next(kObjectId, &e)) return false;
        if (out) *out = e;
        if (e.end > m_bytes.size()) return true;  // not read: taken as it comes
        if (e.end == e.content || (byteAt(m_bytes, e.end - 1) & 0x80)) return false;
        for (size_t i = e.content; i < e.end; ++i)
            if (byteAt(m_bytes, i) == 0x80 && (i == e.content || !(byteAt(m_bytes, i - 1) & 0x80))) return false;
        return true;
    }
    // Whether the container ends here.
    bool atEnd() const { return m_at == m_end; }
    // Whether the bytes read ended before the next element's header, all read so far consistent.
    bool ranOut() const { return m_ranOut; }
    // The verdict on a structure whose elements were read as `held`: they held to the container's
    // end, or the bytes read ran out with all that was read consistent.
    bool verdict(bool held) const { return m_ranOut || (held && atEnd()); }

    size_t at() const { return m_at; }

private:
    std::optional<Element> peek() {
        if (m_broken || m_ranOut || m_at == m_end) return std::nullopt;
        std::optional<Element> e = elementAt(m_bytes, m_at, m_end);
        if (!e) {
            // A header (a long length's bytes too) past the bytes read is not known; within them, broken.
            const size_t header = 2 + ((byteAt(m_bytes, m_at + 1) & 0x80) ? (byteAt(m_bytes, m_at + 1) & 0x7f) : 0);
            (m_end > m_bytes.size() && m_at + header > m_bytes.size() ? m_ranOut : m_broken) = true;
        }
        return e;
    }

    std::string_view m_bytes;
    size_t m_at;
    size_t m_end;
    bool m_ranOut = false;
    bool m_broken = false;
};

// The reader inside a file's outermost SEQUENCE, past its version INTEGER of 0 or 1 (a PKCS#1 or
// PKCS#8 key's), with the version; none for another start.
std::optional<DerReader> pastKeyVersion(const Head& head, int* version = nullptr) {
    std::optional<DerReader> der = DerReader::ofFile(head);
    const int found = der ? der->version() : -1;
    if (found != 0 && found != 1) return std::nullopt;
    if (version) *version = found;
    return der;
}

}  // namespace

// PKCS#1's RSAPrivateKey (version 0, or 1 with several primes, then eight INTEGERs) and OpenSSL's
// DSA key (version 0, then five): a public key (SEQUENCE of modulus and exponent) starts with a
// large number instead.
bool traditionalKey(std::string_view bytes, qint64 fileBytes) {
    const Head head(bytes, fileBytes);
    int version = -1;
    std::optional<DerReader> file = pastKeyVersion(head, &version);
    if (!file) return false;
    DerReader& der = *file;
    int numbers = 0;
    while (der.next(kInteger)) ++numbers;
    if (der.ranOut()) return numbers >= 2;
    if (version == 1 && numbers == 8) der.next(kSequence);  // the other primes
    return der.verdict(numbers == 5 || numbers == 8);
}

// PKCS#8's PrivateKeyInfo: a version, the algorithm (an OID and its parameters), the key in an
// OCTET STRING, then its attributes and (version 1) its public key. A certificate or a public key
// (SubjectPublicKeyInfo) has no version there and a BIT STRING for its key.
bool pkcs8Key(std::string_view bytes, qint64 fileBytes) {
    const Head head(bytes, fileBytes);
    std::optional<DerReader> file = pastKeyVersion(head);
    if (!file) return false;
    DerReader& der = *file;
    Element algorithm;
    if (!der.next(kSequence, &algorithm)) return der.ranOut();
    DerReader inAlgorithm = DerReader::inside(head, algorithm);
    if (!inAlgorithm.objectId()) return inAlgorithm.ranOut();
    // Its parameters: one element (NULL, a curve's OID, a SEQUENCE), or none.
    if (!inAlgorithm.atEnd() && !inAlgorithm.next(byteAt(bytes, inAlgorithm.at()))) return inAlgorithm.ranOut();
    if (!inAlgorithm.atEnd()) return false;
    const bool held = der.next(kOctetString) && der.optional(kContext0) && der.optional(kImplicit1) &&
                      der.optional(kContext1);
    return der.verdict(held);
}

// PKCS#8's EncryptedPrivateKeyInfo: a password-based encryption algorithm (PKCS#5's or PKCS#12's)
// with its parameters, then the encrypted key in an OCTET STRING, and nothing else.
bool encryptedPkcs8Key(std::string_view bytes, qint64 fileBytes) {
    const Head head(bytes, fileBytes);
    std::optional<DerReader> file = DerReader::ofFile(head);
    if (!file) return false;
    DerReader& der = *file;
    Element algorithm, oid;
    if (!der.next(kSequence, &algorithm)) return false;
    DerReader inAlgorithm = DerReader::inside(head, algorithm);
    if (!inAlgorithm.objectId(&oid) || oid.end > bytes.size()) return false;
    const std::string_view id = bytes.substr(oid.content, oid.end - oid.content);
    constexpr std::string_view kPkcs5("\x2A\x86\x48\x86\xF7\x0D\x01\x05", 8);
    constexpr std::string_view kPkcs12Pbe("\x2A\x86\x48\x86\xF7\x0D\x01\x0C\x01", 9);
    if (!id.starts_with(kPkcs5) && !id.starts_with(kPkcs12Pbe)) return false;
    if (!inAlgorithm.verdict(inAlgorithm.next(kSequence))) return false;
    return der.verdict(der.next(kOctetString));
}

// SEC1's ECPrivateKey: version 1, the private number in an OCTET STRING of a curve's size, then
// its curve ([0]) and public key ([1]) where given.
bool sec1Key(std::string_view bytes, qint64 fileBytes) {
    const Head head(bytes, fileBytes);
    std::optional<DerReader> file = DerReader::ofFile(head);
    if (!file) return false;
    DerReader& der = *file;
    Element number;
    if (der.version() != 1 || !der.next(kOctetString, &number)) return false;
    if (number.end - number.content < 16 || number.end - number.content > 72) return false;
    return der.verdict(der.optional(kContext0) && der.optional(kContext1));
}

// PKCS#12's PFX (a key store whatever its name): version 3, its content as PKCS#7 data (the data's
// OID, then [0] holding an OCTET STRING), then its MAC where given.
bool pkcs12Store(std::string_view bytes, qint64 fileBytes) {
    const Head head(bytes, fileBytes);
    std::optional<DerReader> file = DerReader::ofFile(head);
    if (!file) return false;
    DerReader& der = *file;
    Element content, oid, wrapped;
    if (der.version() != 3 || !der.next(kSequence, &content)) return false;
    DerReader inContent = DerReader::inside(head, content);
    constexpr std::string_view kData("\x2A\x86\x48\x86\xF7\x0D\x01\x07\x01", 9);
    if (!inContent.objectId(&oid) || oid.end > bytes.size() ||
        bytes.substr(oid.content, oid.end - oid.content) != kData)
        return false;
    if (!inContent.next(kContext0, &wrapped)) return inContent.ranOut();
    DerReader inWrapped = DerReader::inside(head, wrapped);
    if (!inWrapped.verdict(inWrapped.next(kOctetString)) || !inContent.atEnd()) return false;
    return der.verdict(der.optional(kSequence));
}

// --- OpenPGP (RFC 4880, RFC 9580) ---------------------------------------------------------------------

namespace {

// An OpenPGP packet: its tag, where its body starts and where it ends (within the file).
struct Packet {
    int tag = 0;
    size_t body = 0;
    size_t end = 0;
};

// The packet whose header starts at `at`, in the old or the new format, with a length of its own
// that the file holds; none for a partial or indeterminate length (no key or session key is
// written so) or a header not read.
std::optional<Packet> packetAt(const Head& head, size_t at) {
    const unsigned char first = byteAt(head.bytes, at);
    if (!(first & 0x80)) return std::nullopt;
    Packet p;
    size_t length = 0;
    if (first & 0x40) {
        p.tag = first & 0x3f;
        const unsigned char octet = byteAt(head.bytes, at + 1);
        if (octet < 192) {
            p.body = at + 2, length = octet;
        } else if (octet < 224) {
            p.body = at + 3, length = (size_t(octet - 192) << 8) + byteAt(head.bytes, at + 2) + 192;
        } else if (octet == 255) {
            p.body = at + 6, length = size_t(bigEndian(head.bytes, at + 2, 4));
        } else {
            return std::nullopt;
        }
    } else {
        p.tag = (first >> 2) & 0x0f;
        constexpr size_t kLengthBytes[] = {1, 2, 4, 0};
        const size_t count = kLengthBytes[first & 0x03];
        if (count == 0) return std::nullopt;
        p.body = at + 1 + count;
        length = size_t(bigEndian(head.bytes, at + 1, count));
    }
    if (p.body > head.bytes.size() || length > head.fileBytes - std::min(head.fileBytes, p.body) || length == 0)
        return std::nullopt;
    p.end = p.body + length;
    return p;
}

// Reads a packet's fields in order, each within the packet. Once the bytes read end before the
// packet does, what follows is not known (`ranOut`): the packet's verdict rests on what was read.
class Fields {
public:
    Fields(std::string_view bytes, size_t at, size_t end) : m_bytes(bytes), m_at(at), m_end(end) {}

    // The next `count` bytes as a number (most significant first); false past the packet's end or
    // the bytes read.
    bool number(size_t count, quint64& out) {
        if (!take(count, true)) return false;
        out = bigEndian(m_bytes, m_at - count, count);
        return true;
    }
    bool octet(unsigned& out) {
        quint64 n = 0;
        if (!number(1, n)) return false;
        out = unsigned(n);
        return true;
    }
    // Passes over `count` bytes, read or not, within the packet.
    bool skip(size_t count) { return take(count, false); }
    // A multiprecision integer: its length in bits, then as many bytes as that needs, within the packet.
    bool mpi() {
        quint64 bits = 0;
        return number(2, bits) && bits > 0 && skip(size_t(bits + 7) / 8);
    }
    // An OID as a curve is named by: a length (neither 0 nor 255, reserved) and that many bytes.
    bool curve() {
        unsigned length = 0;
        if (!octet(length) || length == 0 || length == 255 || !take(length, true)) return false;
        return !(byteAt(m_bytes, m_at - 1) & 0x80);  // an OID's last number ends there
    }
    // A field of one length byte and that many bytes.
    bool counted() {
        unsigned length = 0;
        return octet(length) && skip(length);
    }

    size_t at() const { return m_at; }
    size_t left() const { return m_end - m_at; }
    bool atEnd() const { return m_at == m_end; }
    bool ranOut() const { return m_ranOut; }
    // The verdict on a structure whose fields were read as `held`: they held to the packet's end
    // (`exactly`) or within it, or the bytes read ran out with all that was read consistent.
    bool verdict(bool held, bool exactly) const { return m_ranOut || (held && (!exactly || atEnd())); }

private:
    bool take(size_t count, bool mustRead) {
        if (m_ranOut || count > m_end - m_at) return false;
        if (mustRead && m_at + count > m_bytes.size()) {
            m_ranOut = true;
            return false;
        }
        m_at += count;
        return true;
    }

    std::string_view m_bytes;
    size_t m_at;
    size_t m_end;
    bool m_ranOut = false;
};

// A public key's numbers for its algorithm, as a key packet holds them; false for an algorithm
// no key is made with.
bool publicNumbers(Fields& f, unsigned algorithm) {
    switch (algorithm) {
    case 1: case 2: case 3: return f.mpi() && f.mpi();  // RSA: n, e
    case 16: case 20: return f.mpi() && f.mpi() && f.mpi();  // Elgamal: p, g, y
    case 17: return f.mpi() && f.mpi() && f.mpi() && f.mpi();  // DSA: p, q, g, y
    case 19: case 22: return f.curve() && f.mpi();  // ECDSA, EdDSA: the curve, the point
    case 18: {  // ECDH: the curve, the point, then the key derivation's parameters (1, hash, cipher)
        unsigned length = 0, reserved = 0;
        quint64 algorithms = 0;
        return f.curve() && f.mpi() && f.octet(length) && length >= 3 && f.octet(reserved) && reserved == 1 &&
               f.number(2, algorithms) && f.skip(length - 3);
    }
    case 25: return f.skip(32);  // X25519
    case 26: return f.skip(56);  // X448
    case 27: return f.skip(32);  // Ed25519
    case 28: return f.skip(57);  // Ed448
    default: return false;
    }
}

// The secret numbers an unprotected key of `algorithm` holds.
bool secretNumbers(Fields& f, unsigned algorithm) {
    switch (algorithm) {
    case 1: case 2: case 3: return f.mpi() && f.mpi() && f.mpi() && f.mpi();  // d, p, q, u
    case 16: case 17: case 18: case 19: case 20: case 22: return f.mpi();
    case 25: return f.skip(32);
    case 26: return f.skip(56);
    case 27: return f.skip(32);
    case 28: return f.skip(57);
    default: return false;
    }
}

bool isCipher(unsigned id) { return id >= 1 && id <= 13; }
bool isHash(unsigned id) { return (id >= 1 && id <= 3) || (id >= 8 && id <= 14); }

// A string-to-key specifier as a protected key gives it: simple, salted, iterated and salted,
// Argon2, or GnuPG's own (a key kept elsewhere: "GNU" and how).
bool stringToKey(Fields& f, bool* gnu) {
    unsigned type = 0, hash = 0;
    quint64 word = 0;
    if (!f.octet(type)) return false;
    switch (type) {
    case 0: return f.octet(hash) && isHash(hash);
    case 1: return f.octet(hash) && isHash(hash) && f.skip(8);
    case 3: return f.octet(hash) && isHash(hash) && f.skip(9);
    case 4: return f.skip(16 + 3);
    case 101: {
        unsigned mode = 0;
        *gnu = true;
        return f.octet(hash) && f.number(3, word) && word == 0x474E55 && f.octet(mode) && mode >= 1 && mode <= 2;
    }
    default: return false;
    }
}

// The block size of a cipher, which its IV is as long as.
size_t blockBytes(unsigned cipher) { return cipher >= 1 && cipher <= 6 ? 8 : 16; }

// A secret key packet's body (RFC 4880 5.5.3, RFC 9580 5.5.3): a version (3 to 6), the creation
// time, the algorithm and its public numbers (counted in versions 5 and 6), then how the secret
// part is kept: not protected (the secret numbers and, before version 6, their checksum, to the
// packet's end), protected (a cipher, a string-to-key specifier, an IV, then the encrypted numbers)
// or held elsewhere (GnuPG's own specifier).
bool secretKeyBody(Fields& f) {
    unsigned version = 0, algorithm = 0, usage = 0;
    quint64 counted = 0;
    if (!f.octet(version) || version < 3 || version > 6 || !f.skip(version == 3 ? 6 : 4) || !f.octet(algorithm))
        return false;
    if (version == 3 && algorithm > 3) return false;  // version 3 keys are RSA's
    if (version >= 5 && !f.number(4, counted)) return false;
    const size_t publicAt = f.at();
    if (!publicNumbers(f, algorithm)) return false;
    if (version >= 5 && f.at() - publicAt != counted) return false;
    if (!f.octet(usage)) return false;
    if (usage == 0) {
        if (version == 5 && !f.skip(4)) return false;  // the secret numbers' length
        return secretNumbers(f, algorithm) && (version == 6 || f.skip(2)) && f.atEnd();
    }
    unsigned cipher = 0, fieldsCount = 0;
    if (usage != 253 && usage != 254 && usage != 255) {
        // Before string-to-key specifiers (PGP 2's keys), the byte named the cipher.
        return version == 3 && isCipher(usage) && f.skip(blockBytes(usage)) && f.left() > 0;
    }
    if (version >= 5 && !f.octet(fieldsCount)) return false;
    const size_t fieldsAt = f.at();
    bool gnu = false;
    if (!f.octet(cipher) || !(isCipher(cipher) || cipher == 0)) return false;
    if (usage == 253) {
        unsigned aead = 0;
        if (!f.octet(aead) || aead < 1 || aead > 3) return false;
    }
    if (version == 6 && !f.skip(1)) return false;  // the specifier's length
    if (!stringToKey(f, &gnu)) return false;
    if (gnu) return version >= 5 ? f.at() - fieldsAt <= fieldsCount : true;
    if (cipher == 0) return false;
    if (version >= 5) return f.at() - fieldsAt <= fieldsCount && f.skip(fieldsCount - (f.at() - fieldsAt)) && f.left() > 0;
    return f.skip(blockBytes(cipher)) && f.left() > 0;
}

// Whether the packet header at `at` (where it was read) is one a keyring holds next: a signature,
// a key or subkey, a trust packet, a user ID or attribute.
bool keyringPacketAt(const Head& head, size_t at) {
    if (at >= head.bytes.size()) return true;
    const std::optional<Packet> next = packetAt(head, at);
    if (!next) return at + 6 > head.bytes.size() && (byteAt(head.bytes, at) & 0x80);
    constexpr std::array kKeyring{2, 5, 6, 7, 12, 13, 14, 17};
    return std::find(kKeyring.begin(), kKeyring.end(), next->tag) != kKeyring.end();
}

}  // namespace

bool openPgpSecretKey(std::string_view bytes, qint64 fileBytes) {
    const Head head(bytes, fileBytes);
    const std::optional<Packet> packet = packetAt(head, 0);
    if (!packet || (packet->tag != 5 && packet->tag != 7)) return false;
    Fields f(bytes, packet->body, packet->end);
    return f.verdict(secretKeyBody(f), false) && keyringPacketAt(head, packet->end);
}

// A message encrypted to a key (`gpg --encrypt`, each entry of the `pass` password store): it
// starts with a session key encrypted to a public key (RFC 9580 5.1): version 3 (the key's ID) or
// 6 (its version and fingerprint), the algorithm, the encrypted session key to the packet's end;
// then another session key or the encrypted data.
bool openPgpEncryptedMessage(std::string_view bytes, qint64 fileBytes) {
    const Head head(bytes, fileBytes);
    const std::optional<Packet> packet = packetAt(head, 0);
    if (!packet || packet->tag != 1) return false;
    Fields f(bytes, packet->body, packet->end);
    unsigned version = 0, algorithm = 0, keyLength = 0;
    bool held = f.octet(version);
    if (held && version == 3) {
        held = f.skip(8);
    } else if (held && version == 6) {
        held = f.octet(keyLength) && (keyLength == 0 || keyLength == 21 || keyLength == 33) && f.skip(keyLength);
    } else {
        return false;
    }
    held = held && f.octet(algorithm);
    if (held) {
        switch (algorithm) {
        case 1: case 2: held = f.mpi(); break;
        case 16: case 20: held = f.mpi() && f.mpi(); break;
        case 18: held = f.mpi() && f.counted(); break;
        case 25: held = f.skip(32) && f.counted(); break;
        case 26: held = f.skip(56) && f.counted(); break;
        default: return false;
        }
    }
    if (!f.verdict(held, true)) return false;
    if (packet->end >= bytes.size()) return true;
    const std::optional<Packet> next = packetAt(head, packet->end);
    if (!next) return packet->end + 6 > bytes.size() && (byteAt(bytes, packet->end) & 0x80);
    // Another session key (to a key, or to a passphrase), or the encrypted data.
    return next->tag == 1 || next->tag == 3 || next->tag == 9 || next->tag == 18 || next->tag == 20;
}

// --- Key stores' headers -------------------------------------------------------------------------

// Java's JKS (0xFEEDFEED, version 1 or 2) and JCEKS (0xCECECECE, version 2): then the number of
// entries, each at least a tag, an alias, a date and its content's length, the first a private key
// (1), a certificate (2) or a secret key (3) with an alias the file holds.
bool javaKeyStore(std::string_view bytes, qint64 fileBytes) {
    const Head head(bytes, fileBytes);
    if (bytes.size() < 12) return false;
    const quint64 version = bigEndian(bytes, 4, 4), entries = bigEndian(bytes, 8, 4);
    if (version != 1 && version != 2) return false;
    constexpr size_t kSmallestEntry = 4 + 2 + 8 + 4, kDigest = 20;
    if (entries > (head.fileBytes - 12) / kSmallestEntry) return false;
    if (entries == 0) return head.fileBytes == 12 + kDigest;
    if (bytes.size() < 18) return head.fileBytes >= 12 + kSmallestEntry + kDigest;
    const quint64 tag = bigEndian(bytes, 12, 4), alias = bigEndian(bytes, 16, 2);
    return tag >= 1 && tag <= 3 && 18 + alias + 8 + 4 + kDigest <= head.fileBytes;
}

// KeePass 2 (KDBX): its version (major 2 to 4), then its first header field (an ID of those KDBX
// knows, with a length, two bytes before version 4 and four since, that the file holds).
bool keePass2(std::string_view bytes, qint64 fileBytes) {
    const Head head(bytes, fileBytes);
    if (bytes.size() < 13) return false;
    const quint64 major = littleEndian(bytes, 10, 2);
    if (major < 2 || major > 4) return false;
    const size_t lengthBytes = major >= 4 ? 4 : 2;
    if (byteAt(bytes, 12) > 12) return false;
    if (bytes.size() < 13 + lengthBytes) return false;
    return 13 + lengthBytes + littleEndian(bytes, 13, lengthBytes) <= head.fileBytes;
}

// KeePass 1 (KDB): its flags (the hash and ciphers it uses) and version 3.x.
bool keePass1(std::string_view bytes, qint64) {
    if (bytes.size() < 16) return false;
    const quint64 flags = littleEndian(bytes, 8, 4), version = littleEndian(bytes, 12, 4);
    return flags != 0 && flags <= 0x0F && (version & 0xFFFFFF00) == 0x00030000;
}

// GNOME's keyring: format 0.0, AES and MD5 (each 0).
bool gnomeKeyring(std::string_view bytes, qint64) { return bytes.size() >= 20 && bigEndian(bytes, 16, 4) == 0; }

// KDE's wallet: version 0.0 or 0.1, then a cipher and a hash of those it knows.
bool kdeWallet(std::string_view bytes, qint64) {
    return bytes.size() >= 16 && byteAt(bytes, 12) == 0 && byteAt(bytes, 13) <= 1 && byteAt(bytes, 14) <= 3 &&
           byteAt(bytes, 15) <= 3;
}

// Password Safe 3: after "PWS3", a salt, the number of iterations its key is stretched by (2048 at
// least), the stretched key's hash, the sealed keys and the first vector; then records of 16 bytes,
// the end's mark and its HMAC.
bool passwordSafe3(std::string_view bytes, qint64 fileBytes) {
    constexpr qint64 kHeader = 4 + 32 + 4 + 32 + 4 * 16 + 16, kEnd = 16 + 32;
    const auto length = qint64(Head(bytes, fileBytes).fileBytes);
    if (bytes.size() < 40 || length < kHeader + kEnd || (length - kHeader - kEnd) % 16 != 0) return false;
    const quint64 iterations = littleEndian(bytes, 36, 4);
    return iterations >= 2048 && iterations <= (quint64(1) << 30);
}

// Tox's profile sealed with a password: "toxEsave", a salt, a nonce and the sealed profile with its
// tag after them.
bool toxEncryptedProfile(std::string_view, qint64 fileBytes) { return fileBytes > 8 + 32 + 24 + 16; }

// Tox's profile: a zero word and its magic number, then its first section, the account's keys (68
// bytes: the nospam, the public and the secret key), typed 1 and marked 0x01CE.
bool toxProfile(std::string_view bytes, qint64 fileBytes) {
    const Head head(bytes, fileBytes);
    if (bytes.size() < 16) return false;
    return littleEndian(bytes, 8, 4) == 68 && littleEndian(bytes, 12, 2) == 1 && littleEndian(bytes, 14, 2) == 0x01CE &&
           head.fileBytes >= 16 + 68;
}

// eCryptfs's wrapped passphrase, as ecryptfs-wrap-passphrase writes it: version 2 marks itself
// ":" and 2, then an 8-byte salt; then (in either version) the wrapping key's signature in 16
// lower-case hex digits, then the mount passphrase (64 characters at most) sealed in blocks of 16.
bool ecryptfsWrappedPassphrase(std::string_view bytes, qint64 fileBytes) {
    const Head head(bytes, fileBytes);
    const size_t signature = bytes.starts_with(":\x02") ? 2 + 8 : 0;
    if (bytes.size() < signature + 16) return false;
    for (size_t i = signature; i < signature + 16; ++i)
        if (!((bytes[i] >= '0' && bytes[i] <= '9') || (bytes[i] >= 'a' && bytes[i] <= 'f'))) return false;
    const size_t sealed = head.fileBytes - (signature + 16);
    return sealed >= 16 && sealed <= 80 && sealed % 16 == 0;
}

// TDLib's binlog (`td.binlog`, a Telegram client's session and its keys): events one after another,
// each starting with its length (little endian, a multiple of 4, its header and checksum at least)
// within the file.
bool tdlibBinlog(std::string_view bytes, qint64 fileBytes) {
    const Head head(bytes, fileBytes);
    if (bytes.size() < 4) return false;
    const quint64 length = littleEndian(bytes, 0, 4);
    constexpr quint64 kSmallestEvent = 4 + 8 + 4 + 4 + 8 + 4, kLargestEvent = 1 << 24;
    return length >= kSmallestEvent && length <= kLargestEvent && length % 4 == 0 && length <= head.fileBytes;
}

// An encrypted database: SQLCipher's pages (1 KB to 64 KB, the file a whole number of the
// smallest) start with a random salt where SQLite writes its header; an empty or sparse file's
// first bytes are one byte over.
bool encryptedDatabase(std::string_view bytes, qint64 fileBytes) {
    constexpr qint64 kSmallestPage = 1024;
    constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};
    if (fileBytes < kSmallestPage || fileBytes % kSmallestPage != 0) return false;
    if (bytes.size() < kSqliteHeader.size() || bytes.starts_with(kSqliteHeader)) return false;
    const std::string_view salt = bytes.substr(0, kSqliteHeader.size());
    return std::any_of(salt.begin(), salt.end(), [&](char c) { return c != salt.front(); });
}

}  // namespace secret_structures
