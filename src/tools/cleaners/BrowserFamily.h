// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The browser-family filter of the browser cleaner and which browsers belong to each family.

#include <QList>
#include <QString>
#include <optional>

enum class BrowserFamily { all, chromium, gecko, webKit };

namespace BrowserFamilies {
const QList<BrowserFamily>& allCases();
QString rawValue(BrowserFamily family);  // also its `id` and the label the screen shows
std::optional<BrowserFamily> fromRawValue(const QString& raw);
// Exact, case-sensitive membership; every browser belongs to `all`.
bool contains(BrowserFamily family, const QString& browserName);
// The browsers that have a place on this system: a catalogue row (or Gecko profile folder) of the
// browser cleaner lists a Linux place for them. In catalogue order, each once.
QStringList browsersWithPlaces();
// The families the screen draws: "All Browsers" and each family with a browser that has a place here.
QList<BrowserFamily> drawnFamilies();
// The family's label: its name and, in brackets, up to two of its browsers that have a place here
// ("Chromium (Chrome, Brave)"); "All Browsers" for all.
QString title(BrowserFamily family);
}  // namespace BrowserFamilies
