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
}  // namespace BrowserFamilies
