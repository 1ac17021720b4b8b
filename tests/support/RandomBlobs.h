// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Random bytes as caches hold them (compressed responses, content-addressed blobs), made from a
// seed so every run makes the same ones, and heads of random blobs that only start like a binary
// secret: an OpenPGP secret key or session key packet header with a version and an algorithm a
// key has, by chance, its declared length far past the file.

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <cstring>

namespace testenv {

// A fast generator of random bytes (xoshiro256**), the same sequence for the same seed.
class RandomBytes {
public:
    explicit RandomBytes(uint64_t seed) {
        for (uint64_t& word : m_state) word = splitMix(seed);
    }

    uint64_t next() {
        const uint64_t result = rotate(m_state[1] * 5, 7) * 9;
        const uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = rotate(m_state[3], 45);
        return result;
    }

    // Fills `size` bytes at `into` (a multiple of 8): the generator's steps written out in one loop
    // on local copies of its state, so even an unoptimised build fills a million heads in seconds.
    void fill(char* into, size_t size) {
        uint64_t s0 = m_state[0], s1 = m_state[1], s2 = m_state[2], s3 = m_state[3];
        for (size_t at = 0; at + 8 <= size; at += 8) {
            const uint64_t x = s1 * 5;
            const uint64_t word = ((x << 7) | (x >> 57)) * 9;
            const uint64_t t = s1 << 17;
            s2 ^= s0;
            s3 ^= s1;
            s1 ^= s2;
            s0 ^= s3;
            s2 ^= t;
            s3 = (s3 << 45) | (s3 >> 19);
            std::memcpy(into + at, &word, 8);
        }
        m_state[0] = s0, m_state[1] = s1, m_state[2] = s2, m_state[3] = s3;
    }

    QByteArray blob(qsizetype size) {
        QByteArray bytes(size, '\0');
        fill(bytes.data(), size_t(size) & ~size_t(7));
        return bytes;
    }

private:
    static uint64_t rotate(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static uint64_t splitMix(uint64_t& seed) {
        uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    uint64_t m_state[4];
};

// 4 KiB random blobs whose first bytes only start like a binary secret (each a form a cache of
// random blobs was once refused for): an old-format secret key header declaring some 2 GB, version
// 4, algorithm 19 (ECDSA); a new-format secret subkey with version 4 and algorithm 22 (EdDSA) and
// random numbers after; a session key packet, version 3, algorithm 18 (ECDH).
inline QList<QByteArray> chanceHeads() {
    RandomBytes random(0x5EC12E7);
    QList<QByteArray> heads;
    const QList<QByteArray> starts{
        QByteArray::fromHex("967ac88be404f1e2d3c413"),
        QByteArray::fromHex("c74004651a2b3c16"),
        QByteArray::fromHex("845e03a1b2c3d4e5f6071812"),
    };
    for (const QByteArray& start : starts) heads << start + random.blob(4096).mid(start.size());
    return heads;
}

}  // namespace testenv
