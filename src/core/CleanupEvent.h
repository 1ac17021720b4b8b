// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One entry of the savings history: what one cleanup reclaimed, when and by which tool. A plain
// value identified by its id, stored as a JSON object.

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QUuid>
#include <optional>

struct CleanupEvent {
    QUuid id;
    QDateTime timestamp;
    QString category;
    QString toolIcon;
    qint64 bytesFreed = 0;
    qint64 itemsCount = 0;
    QString notes;

    bool operator==(const CleanupEvent& other) const { return id == other.id; }

    // The stored form: the seven fields by name; the id as its upper-case 36-character text and
    // the timestamp as seconds since 1 January 2001 00:00:00 UTC.
    QJsonObject toJson() const;
    // None unless all seven keys are present with values of their type.
    static std::optional<CleanupEvent> fromJson(const QJsonValue& value);
};

Q_DECLARE_METATYPE(CleanupEvent)
