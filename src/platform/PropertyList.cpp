// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PropertyList.h"

#include <cstdlib>
#include <cstring>
#include <plist/plist.h>

#include "platform/PropertyListShape.h"
#include "platform/files/OutsideFile.h"

namespace platform {
namespace {

// Real lists nest a few levels and hold hundreds of values; these bounds keep what libplist
// builds (and writes again below) within a few megabytes and its recursion shallow.
constexpr PropertyListBounds kReadableList{64, 20000};

QVariant toVariant(plist_t node, int depth) {
    if (!node || depth > kReadableList.deepestNesting) return {};
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return text ? QString::fromUtf8(text, qsizetype(length)) : QString();
    }
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return bool(value);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return QVariant::fromValue<qulonglong>(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i) list << toVariant(plist_array_get_item(node, i), depth + 1);
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!value) {
                std::free(key);
                break;
            }
            if (key) map.insert(QString::fromUtf8(key), toVariant(value, depth + 1));
            std::free(key);
        }
        std::free(it);
        return map;
    }
    default: return {};
    }
}

// libplist keeps the length of every string and key, but its getters for them assert that the
// text holds no zero byte and end the whole program when one does ("&#0;" in XML, a zero in a
// binary string). Its XML writer writes each string and key whole, with its length, so a zero
// byte in any of them is a zero byte in the written text: such a list is not read at all.
bool holdsTextWithZeroByte(plist_t root) {
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    if (!xml) return true;
    const bool found = std::memchr(xml, 0, length) != nullptr;
    plist_to_xml_free(xml);
    return found;
}

}  // namespace

std::optional<QVariantMap> parsePropertyListDictionary(const QByteArray& data) {
    if (data.isEmpty() || data.size() > files::outsideFileLimit(files::OutsideKind::propertyList)) return std::nullopt;
    // Measured before libplist sees it: every one of its functions that builds, writes or frees a
    // list recurses into it.
    if (!isPropertyListWithin(data, kReadableList)) return std::nullopt;
    plist_t root = nullptr;
    if (data.startsWith("bplist00")) plist_from_bin(data.constData(), uint32_t(data.size()), &root);
    else plist_from_xml(data.constData(), uint32_t(data.size()), &root);
    if (!root) return std::nullopt;
    std::optional<QVariantMap> result;
    if (plist_get_node_type(root) == PLIST_DICT && !holdsTextWithZeroByte(root)) result = toVariant(root, 0).toMap();
    plist_free(root);
    return result;
}

std::optional<QVariantMap> readPropertyListDictionary(const QString& path) {
    const auto bytes = files::readOutsideFile(path, files::OutsideKind::propertyList);
    if (!bytes) return std::nullopt;
    return parsePropertyListDictionary(*bytes);
}

}  // namespace platform
