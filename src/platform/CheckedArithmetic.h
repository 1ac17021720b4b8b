// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Arithmetic on figures read from outside the program (kernel files, tool output, files in the
// home): a sum, difference or product that does not fit its type is no figure at all rather than
// a wrapped one, so an odd or hostile value is never shown as a true size, rate or count.

#include <cmath>
#include <concepts>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>

namespace platform {

template <std::integral T>
std::optional<T> checkedAdd(T a, T b) {
    T result;
    if (__builtin_add_overflow(a, b, &result)) return std::nullopt;
    return result;
}

template <std::integral T>
std::optional<T> checkedSubtract(T a, T b) {
    T result;
    if (__builtin_sub_overflow(a, b, &result)) return std::nullopt;
    return result;
}

template <std::integral T>
std::optional<T> checkedMultiply(T a, T b) {
    T result;
    if (__builtin_mul_overflow(a, b, &result)) return std::nullopt;
    return result;
}

// A sum that stops at the type's bounds rather than wrapping: for totals kept over time (a ledger),
// where a figure that no longer grows is truer than one that turns negative.
template <std::integral T>
T saturatingAdd(T a, T b) {
    T result;
    if (!__builtin_add_overflow(a, b, &result)) return result;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// The same, carrying an absent figure through: nothing in, nothing out.
template <std::integral T>
std::optional<T> checkedAdd(std::optional<T> a, T b) {
    return a ? checkedAdd(*a, b) : std::nullopt;
}

// The sum of several figures: nothing when any is absent or the sum does not fit.
template <std::integral T>
std::optional<T> checkedSum(std::initializer_list<std::optional<T>> parts) {
    T total = 0;
    for (const std::optional<T>& part : parts) {
        if (!part || __builtin_add_overflow(total, *part, &total)) return std::nullopt;
    }
    return total;
}

// An integer as another integer type: nothing when it lies outside that type's range.
template <std::integral To, std::integral From>
std::optional<To> fittingInteger(From value) {
    if (!std::in_range<To>(value)) return std::nullopt;
    return static_cast<To>(value);
}

// A real number as the integer type, cut toward zero: nothing when it is not finite or lies
// outside the type's range (converting such a value is undefined, and any result would be false).
template <std::integral T>
std::optional<T> fittingInteger(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // 2^digits is exactly representable as a double; the largest value of T is one less.
    const double above = std::ldexp(1.0, std::numeric_limits<T>::digits);
    const double lowest = std::numeric_limits<T>::is_signed ? -above : 0.0;
    if (value >= above || value <= lowest - 1.0) return std::nullopt;
    return static_cast<T>(value);
}

}  // namespace platform
