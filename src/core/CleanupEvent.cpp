// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CleanupEvent.h"

#include <QJsonValue>
#include <cmath>

namespace {
// Seconds from the Unix epoch to 1 January 2001 00:00:00 UTC, the stored dates' reference.
constexpr qint64 kReferenceDateOffset = 978'307'200;

// Reads a JSON number as a whole qint64, or gives none. A value Qt already holds as a 64-bit
// integer is taken as it is. A double must be finite, have no fractional part and lie within
// ±9.0e18, which is inside qint64's range. So 3.0 gives 3, while 3.5, NaN or 1e19 give none. A
// non-number such as the string "3" is always none.
std::optional<qint64> wholeNumber(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const QVariant v = value.toVariant();
    // Taking the integer straight from the variant avoids passing it through a double, which would
    // round values above 2^53.
    if (v.typeId() == QMetaType::LongLong) return v.toLongLong();
    const double d = value.toDouble();
    if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 9.0e18) return std::nullopt;
    return qint64(d);
}
}  // namespace

QJsonObject CleanupEvent::toJson() const {
    QJsonObject o;
    o.insert("id", id.toString(QUuid::WithoutBraces).toUpper());
    // Fractional seconds since the reference date: milliseconds since 1970 divided by 1000, less
    // the offset. For example, 978307201000 ms gives 1.0.
    o.insert("timestamp", double(timestamp.toMSecsSinceEpoch()) / 1000.0 - double(kReferenceDateOffset));
    o.insert("category", category);
    o.insert("toolIcon", toolIcon);
    o.insert("bytesFreed", bytesFreed);
    o.insert("itemsCount", itemsCount);
    o.insert("notes", notes);
    return o;
}

std::optional<CleanupEvent> CleanupEvent::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue id = o.value("id"), timestamp = o.value("timestamp"), category = o.value("category"),
                     toolIcon = o.value("toolIcon"), notes = o.value("notes");
    if (!id.isString() || !timestamp.isDouble() || !category.isString() || !toolIcon.isString() || !notes.isString()) {
        return std::nullopt;
    }
    const QString idText = id.toString();
    const QUuid uuid = QUuid::fromString(idText);
    // Only the bare 36-character form is taken: braced or other lengths are refused even where
    // QUuid could read them. Text QUuid cannot read gives a null id, which is refused too.
    if (idText.size() != 36 || uuid.isNull()) return std::nullopt;
    const auto bytes = wholeNumber(o.value("bytesFreed"));
    const auto items = wholeNumber(o.value("itemsCount"));
    if (!bytes || !items) return std::nullopt;
    const double seconds = timestamp.toDouble();
    if (!std::isfinite(seconds)) return std::nullopt;

    CleanupEvent e;
    e.id = uuid;
    // Undoes toJson: it adds the offset back, scales to milliseconds and rounds to the nearest
    // one, so 1.0 gives 978307201000 ms in UTC. Rounding, not truncating, keeps a value such as
    // 0.999999 from losing a millisecond.
    e.timestamp = QDateTime::fromMSecsSinceEpoch(qint64(std::llround((seconds + double(kReferenceDateOffset)) * 1000.0)), Qt::UTC);
    e.category = category.toString();
    e.toolIcon = toolIcon.toString();
    e.bytesFreed = *bytes;
    e.itemsCount = *items;
    e.notes = notes.toString();
    return e;
}
