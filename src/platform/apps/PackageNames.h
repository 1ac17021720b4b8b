// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grammars of the names that reach a removal command. A name read from a file or a tool's
// output is passed to apt-get, flatpak or snap only when it is a well-formed name of that kind,
// so that nothing read from outside can become an option or another program's argument.

#include <QString>

namespace platform::apps {

// Debian policy: lower-case letters, digits, '+', '-', '.'; at least two characters; starts with
// a letter or digit.
bool isValidDebianPackageName(const QString& name);

// A Flatpak application id: three or more dot-separated elements of letters, digits and '_' ('-'
// in the last element only), none empty and none starting with a digit, at most 255 characters.
bool isValidFlatpakId(const QString& id);

// A snap name: 2 to 40 lower-case letters, digits and single inner hyphens, with at least one
// letter, neither starting nor ending with a hyphen.
bool isValidSnapName(const QString& name);

}  // namespace platform::apps
