// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/system/AddOnNames.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

namespace AddOnNames {

// Text that is not a JSON object gives an empty object, so both lookups are empty and the result
// is empty.
QString fromMetadataJson(const QByteArray& json) {
    const QJsonObject metadata = QJsonDocument::fromJson(json).object();
    const QString name = metadata.value("name").toString().trimmed();
    // A "name" of only spaces trims to empty and falls through to KPlugin's Name.
    if (!name.isEmpty()) return name;
    return metadata.value("KPlugin").toObject().value("Name").toString().trimmed();
}

QString fromDesktopText(const QByteArray& text) {
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Reading stops at the first group header other than the two main groups, so a Name in a
        // later group is never taken.
        if (line.startsWith("[") && line != "[Desktop Entry]" && line != "[Nemo Action]") break;
        // Translated keys such as "Name[de]=" do not start with "Name=", so they are passed over;
        // "Name= Open Here " gives "Open Here".
        if (line.startsWith("Name=")) return line.mid(5).trimmed();
    }
    return {};
}

}  // namespace AddOnNames
