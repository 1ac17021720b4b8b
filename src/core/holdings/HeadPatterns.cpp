// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/HeadPatterns.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <hs/hs.h>
#include <string>

namespace head_patterns {

std::span<const std::uint32_t> Met::startsOf(std::size_t index) const {
    if (index + 1 >= m_from.size()) return {};
    return std::span<const std::uint32_t>(m_starts).subspan(m_from[index], m_from[index + 1] - m_from[index]);
}

bool Met::anyIn(std::size_t first, std::size_t end) const {
    end = std::min(end, m_from.empty() ? 0 : m_from.size() - 1);
    return first < end && m_from[end] > m_from[first];
}

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Each byte as `\xNN`, so that no byte of a literal means anything to the pattern compiler.
std::string escaped(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 4);
    for (const char c : bytes) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
        out += hex;
    }
    return out;
}

}  // namespace

// Vectorscan's database of all the literals and a scratch space for each thread that scans.
struct Matcher::Compiled {
    hs_database_t* database = nullptr;
    hs_scratch_t* prototype = nullptr;  // cloned for each thread
    // Which compiled form a thread's scratch space was made for: never the same for two, even one
    // made where another was freed.
    std::uint64_t serial = 0;

    ~Compiled() {
        if (prototype) hs_free_scratch(prototype);
        if (database) hs_free_database(database);
    }
};

Matcher::Matcher(std::vector<Literal> literals) : m_literals(std::move(literals)) {
    // A processor the engine cannot run on (none in use today) gets the same answers from a plain
    // search of each literal.
    if (m_literals.empty() || hs_valid_platform() != HS_SUCCESS) return;
    std::vector<std::string> expressions;
    std::vector<const char*> pointers;
    std::vector<unsigned> flags, ids;
    for (std::size_t i = 0; i < m_literals.size(); ++i) {
        expressions.push_back(escaped(m_literals[i].bytes));
        flags.push_back(m_literals[i].caseless ? HS_FLAG_CASELESS : 0u);
        ids.push_back(unsigned(i));
    }
    for (const std::string& e : expressions) pointers.push_back(e.c_str());
    static std::atomic<std::uint64_t> serials{0};
    auto compiled = std::make_unique<Compiled>();
    compiled->serial = ++serials;
    hs_compile_error_t* error = nullptr;
    if (hs_compile_multi(pointers.data(), flags.data(), ids.data(), unsigned(pointers.size()), HS_MODE_BLOCK, nullptr,
                         &compiled->database, &error) != HS_SUCCESS) {
        hs_free_compile_error(error);
        return;
    }
    if (hs_alloc_scratch(compiled->database, &compiled->prototype) != HS_SUCCESS) return;
    m_compiled = std::move(compiled);
}

Matcher::~Matcher() = default;

namespace {

// One thread's scratch space, made from the matcher's on its first scan there.
struct ThreadScratch {
    std::uint64_t owner = 0;  // the serial of the compiled form it was made for
    hs_scratch_t* scratch = nullptr;
    ~ThreadScratch() {
        if (scratch) hs_free_scratch(scratch);
    }
};

// The plain search: every start of `literal` in `text`.
void eachStart(std::string_view text, const Literal& literal, std::vector<std::pair<std::uint32_t, std::uint32_t>>& out,
               std::uint32_t index) {
    const std::string_view bytes = literal.bytes;
    if (bytes.empty() || bytes.size() > text.size()) return;
    for (std::size_t at = 0; at + bytes.size() <= text.size(); ++at) {
        bool same = true;
        for (std::size_t k = 0; k < bytes.size() && same; ++k)
            same = literal.caseless ? lowerAscii(text[at + k]) == lowerAscii(bytes[k]) : text[at + k] == bytes[k];
        if (same) out.emplace_back(index, std::uint32_t(at));
    }
}

}  // namespace

Met Matcher::scan(std::string_view text) const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> found;  // (literal, start)
    bool scanned = false;
    if (m_compiled && text.size() <= 0xffffffffu) {
        thread_local ThreadScratch own;
        if (own.owner != m_compiled->serial) {
            if (own.scratch) hs_free_scratch(own.scratch);
            own.scratch = nullptr;
            own.owner = 0;
            if (hs_clone_scratch(m_compiled->prototype, &own.scratch) == HS_SUCCESS) own.owner = m_compiled->serial;
        }
        if (own.scratch) {
            struct Context {
                const std::vector<Literal>* literals;
                std::vector<std::pair<std::uint32_t, std::uint32_t>>* found;
            } context{&m_literals, &found};
            const auto onMatch = [](unsigned id, unsigned long long, unsigned long long to, unsigned, void* data) -> int {
                auto* c = static_cast<Context*>(data);
                c->found->emplace_back(id, std::uint32_t(to - (*c->literals)[id].bytes.size()));
                return 0;
            };
            scanned = hs_scan(m_compiled->database, text.data(), unsigned(text.size()), 0, own.scratch, onMatch,
                              &context) == HS_SUCCESS;
        }
    }
    if (!scanned) return searchEachAlone(text);
    return Met::of(std::move(found), m_literals.size());
}

Met Matcher::searchEachAlone(std::string_view text) const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> found;
    for (std::size_t i = 0; i < m_literals.size(); ++i) eachStart(text, m_literals[i], found, std::uint32_t(i));
    return Met::of(std::move(found), m_literals.size());
}

Met Met::of(std::vector<std::pair<std::uint32_t, std::uint32_t>> found, std::size_t literals) {
    Met met;
    if (found.empty()) return met;  // the usual head: nothing to sort or index
    std::sort(found.begin(), found.end());
    met.m_from.assign(literals + 1, 0);
    met.m_starts.reserve(found.size());
    std::size_t at = 0;
    for (std::size_t i = 0; i < literals; ++i) {
        met.m_from[i] = std::uint32_t(met.m_starts.size());
        while (at < found.size() && found[at].first == i) met.m_starts.push_back(found[at++].second);
    }
    met.m_from[literals] = std::uint32_t(met.m_starts.size());
    return met;
}

}  // namespace head_patterns
