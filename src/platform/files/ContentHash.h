// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fast, non-cryptographic digest of byte streams (XXH3, 128 bits), fed piece by piece: it groups
// files that may hold the same bytes, and the byte comparison that follows proves they do.

#include <QByteArray>
#include <cstddef>
#include <memory>

namespace platform::files {

class ContentHash {
public:
    ContentHash();
    ~ContentHash();
    ContentHash(const ContentHash&) = delete;
    ContentHash& operator=(const ContentHash&) = delete;

    // Starts a fresh digest (a new object is already started).
    void reset();
    void update(const char* data, size_t length);
    // The 16 bytes of the digest; the object must be reset before it is fed again.
    QByteArray finish();

    // 32 lower-case hexadecimal digits of a finished digest.
    static QByteArray toHex(const QByteArray& digest);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace platform::files
