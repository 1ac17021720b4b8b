// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two naming rules that attribute processes to applications: the display name of a running
// application, and the application a process belongs to judged by its name alone.

#include <QString>
#include <optional>

namespace process_naming {

struct CanonicalName {
    QString cleanName;
    std::optional<QString> bundleId;
    bool operator==(const CanonicalName&) const = default;
};

// Display name of a running application from its bundle id and localized name: a known id
// prefix gives its product name; else the localized name ("System Process" without one) without
// helper suffixes; "Zen" alone is "Zen Browser".
QString cleanAppName(const std::optional<QString>& bundleId, const std::optional<QString>& localizedName);

// The application a process belongs to by its executable's whole name ("code" and "Code Helper
// (Renderer)" -> Visual Studio Code; never a fragment: "dockerd" is not Docker Desktop), else the
// name's last path component in title case with no bundle id.
CanonicalName canonicalizeProcessName(const QString& processName);

// Upper-cases the first letter of every word and lower-cases the rest (words split at blanks,
// tabs and line ends).
QString capitalizedWords(const QString& text);

// The text after the last "/" (trailing slashes ignored); the text itself when it has none.
QString lastPathComponent(const QString& path);

}  // namespace process_naming
