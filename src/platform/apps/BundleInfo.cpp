#include "platform/apps/BundleInfo.h"

#include "platform/PropertyList.h"

#include <QFile>

namespace platform::apps {

namespace {

std::optional<QString> stringValue(const QVariantMap& dict, const char* key) {
    const QVariant value = dict.value(QString::fromLatin1(key));
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

}  // namespace

std::optional<BundleInfo> parseBundleInfo(const QByteArray& propertyList) {
    // Read by the one property-list reader, which refuses the lists libplist cannot hand over safely.
    const auto dict = parsePropertyListDictionary(propertyList);
    if (!dict) return std::nullopt;
    return BundleInfo{stringValue(*dict, "CFBundleIdentifier"), stringValue(*dict, "CFBundleDisplayName"),
                      stringValue(*dict, "CFBundleName"), stringValue(*dict, "CFBundleShortVersionString")};
}

std::optional<BundleInfo> readBundleInfo(const QString& bundlePath) {
    QFile file(bundlePath + "/Contents/Info.plist");
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return parseBundleInfo(file.read(4 << 20));
}

}  // namespace platform::apps
