// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/SecretPlaces.h"

#include <QString>
#include <string>
#include <vector>

#include "core/PathText.h"
#include "core/SafetyRules.h"
#include "platform/Locations.h"

namespace secret_places {
namespace {

std::vector<std::string_view> namesOf(std::string_view path) {
    std::vector<std::string_view> names;
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

bool saysCache(std::string_view name) {
    for (size_t i = 0; i + 5 <= name.size(); ++i) {
        const std::string_view five = name.substr(i, 5);
        bool match = true;
        for (size_t k = 0; k < 5 && match; ++k) match = (five[k] | 0x20) == "cache"[k];
        if (match) return true;
    }
    return false;
}

// Whether the names after a home, from `next`, lead into a program's settings or data folder:
// `.config/<app>`, `.local/share/<app>` or `.<app>`; in a sandbox's home, which its one program
// has to itself, anything it keeps there but its cache and its temporary files: `config`, `data`,
// `.local/share`, and folders of its own (`~/.var/app/<id>/Calibre Library`).
bool leadsIntoSettings(const std::vector<std::string_view>& names, size_t next, bool sandbox) {
    if (next >= names.size()) return false;
    const std::string_view first = names[next];
    if (sandbox) return !first.empty() && first != "." && first != ".." && first != "tmp" && !first.starts_with(".Trash");
    if (first == ".config") return next + 1 < names.size();
    if (first == ".local") return next + 2 < names.size() && names[next + 1] == "share" && names[next + 2] != "Trash";
    return first.size() > 1 && first[0] == '.' && first != ".." && first != ".cache" && first != ".var" &&
           !first.starts_with(".Trash");
}

}  // namespace

bool keepsSettings(std::string_view path) {
    const std::vector<std::string_view> names = namesOf(path);
    // The user's home: the index of its last name in the path, when the path lies in it.
    size_t userHome = 0;
    const QByteArray home = PathText::exactBytes(platform::homeDirectory());
    if (!home.isEmpty()) {
        const std::string_view homePath(home.constData(), size_t(home.size()));
        if (homePath.size() > 1 && path.starts_with(homePath) && (path.size() == homePath.size() || path[homePath.size()] == '/'))
            userHome = namesOf(homePath).size() - 1;
    }
    size_t settingsFrom = 0;  // the first name of the settings folder; 0: none found
    for (size_t i = 1; i < names.size() && !settingsFrom; ++i) {
        const bool sandbox = i >= 2 && ((names[i - 2] == ".var" && names[i - 1] == "app") || names[i - 2] == "snap");
        const bool isHome = sandbox || i == userHome || names[i - 1] == "home" || (i == 1 && names[i] == "root");
        if (isHome && leadsIntoSettings(names, i + 1, sandbox)) settingsFrom = i + 1;
    }
    if (!settingsFrom) return false;
    for (size_t i = settingsFrom; i < names.size(); ++i)
        if (saysCache(names[i])) return false;
    std::string withSlash(path);
    withSlash += '/';
    for (const QString& marker : SafetyRules::safeToCleanMarkers())
        if (withSlash.find(marker.toUtf8().toStdString()) != std::string::npos) return false;
    return true;
}

}  // namespace secret_places
