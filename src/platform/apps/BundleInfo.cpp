#include "platform/apps/BundleInfo.h"

#include <QFile>
#include <cstdlib>
#include <plist/plist.h>

namespace platform::apps {

namespace {

std::optional<QString> stringValue(plist_t dict, const char* key) {
    plist_t node = plist_dict_get_item(dict, key);
    if (!node || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
    char* value = nullptr;
    plist_get_string_val(node, &value);
    if (!value) return std::nullopt;
    const QString text = QString::fromUtf8(value);
    std::free(value);
    return text;
}

}  // namespace

std::optional<BundleInfo> parseBundleInfo(const QByteArray& propertyList) {
    if (propertyList.isEmpty()) return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(propertyList.constData(), uint32_t(propertyList.size()), &root);
    if (!root) return std::nullopt;
    std::optional<BundleInfo> info;
    if (plist_get_node_type(root) == PLIST_DICT) {
        info = BundleInfo{stringValue(root, "CFBundleIdentifier"), stringValue(root, "CFBundleDisplayName"),
                          stringValue(root, "CFBundleName"), stringValue(root, "CFBundleShortVersionString")};
    }
    plist_free(root);
    return info;
}

std::optional<BundleInfo> readBundleInfo(const QString& bundlePath) {
    QFile file(bundlePath + "/Contents/Info.plist");
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return parseBundleInfo(file.read(4 << 20));
}

}  // namespace platform::apps
