// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The raw symbol table: symbol name -> Material Icons code point.

#include <vector>

namespace platform {

struct SymbolEntry {
    const char* name;
    char32_t codePoint;
};

const std::vector<SymbolEntry>& symbolTable();

}  // namespace platform
