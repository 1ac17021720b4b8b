// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Renders the performance snapshot card off-screen into an image and hands it out: as a preview,
// on the clipboard, or saved as a PNG file in the user's Downloads folder. Main thread only.

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

#include "monitoring/ProcessRecords.h"
#include "monitoring/SystemMetrics.h"

enum class SnapshotColorScheme { light, dark };

// Where a saved card went, or why it could not be saved or copied.
struct SnapshotOutcome {
    QString path;     // the file written; empty for a copy or a failure
    QString problem;  // why it failed, as a sentence; empty when it worked
    bool succeeded() const { return problem.isEmpty(); }
};

class PerformanceSnapshotService {
public:
    static PerformanceSnapshotService& shared();

    // The card at 600 × 315 points, drawn at twice that many pixels; nothing when no image could
    // be made. Only the first four applications are shown.
    std::optional<QImage> generateSnapshotImage(const SystemMetrics& metrics, const QList<AggregatedAppProcessInfo>& topApps,
                                                SnapshotColorScheme colorScheme) const;

    // Puts a fresh card image on the clipboard, or says why it could not.
    SnapshotOutcome copySnapshotToClipboard(const SystemMetrics& metrics, const QList<AggregatedAppProcessInfo>& topApps,
                                            SnapshotColorScheme colorScheme) const;

    // Writes a fresh card as "Harborstead-Performance-Snapshot-<epoch seconds>.png" into the
    // Downloads folder, replacing a file of that name atomically: the file's path, or why not.
    SnapshotOutcome saveSnapshotToFile(const SystemMetrics& metrics, const QList<AggregatedAppProcessInfo>& topApps,
                                       SnapshotColorScheme colorScheme) const;
    // The same into `folder` at the moment `now` (the footer's time and the file name's seconds).
    SnapshotOutcome saveSnapshotToFolder(const QString& folder, const SystemMetrics& metrics,
                                         const QList<AggregatedAppProcessInfo>& topApps, SnapshotColorScheme colorScheme,
                                         const QDateTime& now) const;

    // The card drawn as of `now`.
    static std::optional<QImage> render(const SystemMetrics& metrics, const QList<AggregatedAppProcessInfo>& topApps,
                                        SnapshotColorScheme colorScheme, const QDateTime& now);

    static QString fileName(const QDateTime& now);

    static constexpr qreal kPixelRatio = 2.0;

private:
    PerformanceSnapshotService() = default;
};
