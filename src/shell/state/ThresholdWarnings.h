// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The warnings of the user's two thresholds (free space below, Trash above): each raised once when
// a metrics refresh crosses its threshold, and again only after a refresh found it uncrossed.

#include <QList>
#include <QString>

#include "monitoring/SystemMetrics.h"

class ThresholdWarnings {
public:
    struct Warning {
        QString title;
        QString message;
        bool operator==(const Warning&) const = default;
    };

    // The warnings this refresh raises (thresholds in gigabytes, 0: off). A disk of unknown size
    // and a Trash not yet measured cross nothing.
    QList<Warning> update(const SystemMetrics& metrics, int lowDiskGB, int trashGB);

private:
    bool m_lowDiskCrossed = false;
    bool m_trashCrossed = false;
};
