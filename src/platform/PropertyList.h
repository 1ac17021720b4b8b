// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads property lists (XML or binary) through libplist into Qt values: dictionaries become
// QVariantMap, arrays QVariantList, strings QString, booleans, integers and reals their Qt kinds.

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace platform {

// The top-level dictionary of the property list in `data`; nothing when it is not a readable
// property list or its top level is not a dictionary.
std::optional<QVariantMap> parsePropertyListDictionary(const QByteArray& data);

// The same for the file at `path` (nothing when it cannot be read).
std::optional<QVariantMap> readPropertyListDictionary(const QString& path);

}  // namespace platform
