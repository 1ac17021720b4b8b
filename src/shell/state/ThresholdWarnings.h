// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The warnings of the user's two thresholds (free space below, Trash above): each raised once when
// a metrics refresh crosses its threshold, and again only after the figure went back past the
// threshold by a margin, as desktop low-disk monitors do, so a figure wavering around the threshold
// warns once, not at every refresh that crosses it again.

#include <QList>
#include <QString>
#include <QStringList>

#include "monitoring/SystemMetrics.h"

class ThresholdWarnings {
public:
    struct Warning {
        QString title;
        QString message;
        bool operator==(const Warning&) const = default;
    };

    // The margin past a threshold of `thresholdGB` gigabytes that re-arms its warning: a tenth of
    // the threshold, at least 1 GB.
    static qint64 rearmMarginBytes(int thresholdGB);

    // The warnings this refresh raises (thresholds in gigabytes, 0: off). A disk of unknown size
    // crosses nothing and re-arms nothing. `over`, when given, receives the titles of the warnings
    // whose figure is back on the right side of its threshold (or whose threshold is off): what
    // they said is no longer so, whether or not they may be raised again yet.
    QList<Warning> update(const SystemMetrics& metrics, int lowDiskGB, int trashGB, QStringList* over = nullptr);
    static constexpr const char* kLowDiskTitle = "Low Free Space";
    static constexpr const char* kTrashTitle = "Trash Is Getting Large";

private:
    bool m_lowDiskWarned = false;
    bool m_trashWarned = false;
};
