/*
 * Computes SHA-256 digests piece by piece, through libcrypto's EVP functions looked up at run
 * time, or through QCryptographicHash when the library or any of its functions cannot be found.
 * openCrypto loads the library once per process and keeps the function table. Each Sha256 owns a
 * Context holding either an EVP context or the Qt fallback, chosen when the object is made. Calls
 * go reset, then update any number of times, then finish; the constructor already resets.
 */
#include "platform/files/Sha256.h"

#include <QCryptographicHash>
#include <QLibrary>
#include <openssl/evp.h>
#include <optional>

namespace platform::files {

namespace {

// libcrypto is opened with the first digest, not at start: only the duplicate finder hashes, and
// loading the library would delay the first window. Its hashing is several times faster than Qt's
// on processors with SHA instructions; where it cannot be opened, Qt's gives the same digests.
struct Crypto {
    decltype(&EVP_MD_CTX_new) newContext = nullptr;
    decltype(&EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&EVP_DigestInit_ex) init = nullptr;
    decltype(&EVP_DigestUpdate) update = nullptr;
    decltype(&EVP_DigestFinal_ex) final = nullptr;
};

const Crypto* openCrypto() {
    // A function-local static is built only once, and thread-safely, on the first call; a failed
    // load is remembered too, and is never tried again.
    static const std::optional<Crypto> crypto = []() -> std::optional<Crypto> {
        QLibrary library(QStringLiteral("crypto"), QStringLiteral(HARBORSTEAD_LIBCRYPTO_SOVERSION));
        if (!library.load()) return std::nullopt;
        Crypto c;
        c.newContext = reinterpret_cast<decltype(c.newContext)>(library.resolve("EVP_MD_CTX_new"));
        c.freeContext = reinterpret_cast<decltype(c.freeContext)>(library.resolve("EVP_MD_CTX_free"));
        c.sha256 = reinterpret_cast<decltype(c.sha256)>(library.resolve("EVP_sha256"));
        c.init = reinterpret_cast<decltype(c.init)>(library.resolve("EVP_DigestInit_ex"));
        c.update = reinterpret_cast<decltype(c.update)>(library.resolve("EVP_DigestUpdate"));
        c.final = reinterpret_cast<decltype(c.final)>(library.resolve("EVP_DigestFinal_ex"));
        // One missing function throws away the whole table, so callers never get a Crypto that is
        // only partly filled.
        if (!c.newContext || !c.freeContext || !c.sha256 || !c.init || !c.update || !c.final) return std::nullopt;
        return c;
    }();
    return crypto ? &*crypto : nullptr;
}

}  // namespace

struct Sha256::Context {
    const Crypto* crypto = openCrypto();
    // This is null when libcrypto is absent and also when it could not make a context; either way
    // this one object uses the Qt fallback.
    EVP_MD_CTX* ctx = crypto ? crypto->newContext() : nullptr;
    std::optional<QCryptographicHash> fallback;
    Context() {
        if (!ctx) fallback.emplace(QCryptographicHash::Sha256);
    }
    ~Context() {
        if (ctx) crypto->freeContext(ctx);
    }
};

Sha256::Sha256() : m_context(std::make_unique<Context>()) { reset(); }

Sha256::~Sha256() = default;

void Sha256::reset() {
    // Each method tests ctx, the same test the constructor used to pick the fallback, so an object
    // keeps to one path for its whole life.
    if (m_context->ctx)
        m_context->crypto->init(m_context->ctx, m_context->crypto->sha256(), nullptr);
    else
        m_context->fallback->reset();
}

void Sha256::update(const char* data, size_t length) {
    if (m_context->ctx)
        m_context->crypto->update(m_context->ctx, data, length);
    else
        m_context->fallback->addData(QByteArrayView(data, qsizetype(length)));
}

QByteArray Sha256::finish() {
    if (!m_context->ctx) return m_context->fallback->result();
    // EVP_MAX_MD_SIZE fits any digest; for SHA-256 the final call sets length to 32, so the
    // returned array holds 32 bytes.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    m_context->crypto->final(m_context->ctx, digest, &length);
    return QByteArray(reinterpret_cast<const char*>(digest), int(length));
}

QByteArray Sha256::toHex(const QByteArray& digest) { return digest.toHex(); }

}  // namespace platform::files
