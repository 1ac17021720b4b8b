// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every literal the judgement's tables start a form with, compiled together once and found in one
// pass over a file's head: each form's structure is then checked only where its literal was met.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace head_patterns {

// The bytes a form starts with, in that case only or in any case of their letters (ASCII).
struct Literal {
    std::string_view bytes;
    bool caseless = false;
};

// Where each literal of a matcher was met in one text: each occurrence, overlapping ones included.
class Met {
public:
    // The offsets at which literal `index` starts, in order.
    std::span<const std::uint32_t> startsOf(std::size_t index) const;
    // Whether any literal from `first` up to `end` (an index range of the matcher's) was met.
    bool anyIn(std::size_t first, std::size_t end) const;

private:
    friend class Matcher;
    static Met of(std::vector<std::pair<std::uint32_t, std::uint32_t>> found, std::size_t literals);
    // (literal, start), sorted; the starts of one literal are `m_starts[m_from[i] .. m_from[i + 1])`.
    std::vector<std::uint32_t> m_starts;
    std::vector<std::uint32_t> m_from;
};

// The literals, compiled once (their order is their index).
class Matcher {
public:
    explicit Matcher(std::vector<Literal> literals);
    ~Matcher();
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;

    // Every occurrence of every literal in `text`, in one pass.
    Met scan(std::string_view text) const;
    // The same found by searching for each literal on its own, without the compiled form: what the
    // one pass must agree with.
    Met searchEachAlone(std::string_view text) const;
    std::size_t size() const { return m_literals.size(); }

private:
    struct Compiled;
    std::vector<Literal> m_literals;
    std::unique_ptr<Compiled> m_compiled;  // none where the processor cannot run the compiled form
};

}  // namespace head_patterns
