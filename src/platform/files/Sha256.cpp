#include "platform/files/Sha256.h"

#include <openssl/evp.h>

namespace platform::files {

struct Sha256::Context {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(ctx); }
};

Sha256::Sha256() : m_context(std::make_unique<Context>()) { reset(); }

Sha256::~Sha256() = default;

void Sha256::reset() { EVP_DigestInit_ex(m_context->ctx, EVP_sha256(), nullptr); }

void Sha256::update(const char* data, size_t length) { EVP_DigestUpdate(m_context->ctx, data, length); }

QByteArray Sha256::finish() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_context->ctx, digest, &length);
    return QByteArray(reinterpret_cast<const char*>(digest), int(length));
}

QByteArray Sha256::toHex(const QByteArray& digest) { return digest.toHex(); }

}  // namespace platform::files
