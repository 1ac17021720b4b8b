// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The few facts of an ".app" bundle's property list (Contents/Info.plist, XML or binary) that an
// application list needs: identifier, names and version. Read with libplist.

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform::apps {

struct BundleInfo {
    std::optional<QString> identifier;   // CFBundleIdentifier
    std::optional<QString> displayName;  // CFBundleDisplayName
    std::optional<QString> name;         // CFBundleName
    std::optional<QString> shortVersion; // CFBundleShortVersionString
};

// Nothing when the text is no property-list dictionary; keys that are not strings are absent.
std::optional<BundleInfo> parseBundleInfo(const QByteArray& propertyList);

// Reads "Contents/Info.plist" inside the bundle.
std::optional<BundleInfo> readBundleInfo(const QString& bundlePath);

}  // namespace platform::apps
