// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/ContentHash.h"

#include <xxhash.h>
#if defined(__x86_64__)
// The library's generic code uses only SSE2; its dispatching entry points pick the widest vector
// unit the processor has at run time, with the same digests. Hashing is a good part of comparing
// large copies.
#include <xxh_x86dispatch.h>
#endif

namespace platform::files {

struct ContentHash::State {
    XXH3_state_t* xxh = XXH3_createState();
    ~State() { XXH3_freeState(xxh); }
};

ContentHash::ContentHash() : m_state(std::make_unique<State>()) { reset(); }
ContentHash::~ContentHash() = default;

void ContentHash::reset() { XXH3_128bits_reset(m_state->xxh); }

void ContentHash::update(const char* data, size_t length) { XXH3_128bits_update(m_state->xxh, data, length); }

QByteArray ContentHash::finish() {
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(m_state->xxh));
    return QByteArray(reinterpret_cast<const char*>(canonical.digest), sizeof canonical.digest);
}

QByteArray ContentHash::toHex(const QByteArray& digest) { return digest.toHex(); }

}  // namespace platform::files
