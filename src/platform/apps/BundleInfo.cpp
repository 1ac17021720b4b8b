// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/BundleInfo.h"

#include "platform/PropertyList.h"
#include "platform/files/OutsideFile.h"

#include <QFile>

namespace platform::apps {

namespace {

// A missing key, or a value of any type other than string (a number, an array), gives nullopt
// rather than a converted text.
std::optional<QString> stringValue(const QVariantMap& dict, const char* key) {
    const QVariant value = dict.value(QString::fromLatin1(key));
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

}  // namespace

std::optional<BundleInfo> parseBundleInfo(const QByteArray& propertyList) {
    // Read by the one property-list reader, which refuses the lists libplist cannot hand over safely.
    const auto dict = parsePropertyListDictionary(propertyList);
    // Only bytes that are no dictionary fail the whole read; each of the four fields below is then
    // found or absent on its own.
    if (!dict) return std::nullopt;
    return BundleInfo{stringValue(*dict, "CFBundleIdentifier"), stringValue(*dict, "CFBundleDisplayName"),
                      stringValue(*dict, "CFBundleName"), stringValue(*dict, "CFBundleShortVersionString")};
}

std::optional<BundleInfo> readBundleInfo(const QString& bundlePath) {
    // A missing or unreadable Info.plist gives nullopt before any parsing.
    const auto bytes = files::readOutsideFile(bundlePath + "/Contents/Info.plist", files::OutsideKind::propertyList);
    if (!bytes) return std::nullopt;
    return parseBundleInfo(*bytes);
}

}  // namespace platform::apps
