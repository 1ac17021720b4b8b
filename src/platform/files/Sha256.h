#pragma once
// SHA-256 of byte streams, fed piece by piece: through OpenSSL's libcrypto, opened with the first
// digest, else through Qt's own hashing.

#include <QByteArray>
#include <cstddef>
#include <memory>

namespace platform::files {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    // Starts a fresh digest (a new object is already started).
    void reset();
    void update(const char* data, size_t length);
    // The 32 bytes of the digest; the object must be reset before it is fed again.
    QByteArray finish();

    // 64 lower-case hexadecimal digits of a finished digest.
    static QByteArray toHex(const QByteArray& digest);

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

}  // namespace platform::files
