// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the tests run in the AddressSanitizer build: it keeps freed memory in quarantine, pads
// every block and runs slower, so figures of memory and time are not those of the program.

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif
