// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The savings screen's rules as plain functions: category colours and symbols, the shares and
// percentage texts of the category cards, the lifetime pillars, the startup-disk card's ratios
// and bar, and the fixed shortcut table. The widgets only lay these out and paint them.

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>

#include "monitoring/DiskSpace.h"
#include "shell/NavigationSection.h"

namespace SavingsRules {

// ---- Category naming rules (case-insensitive substring tests, first match wins) ----
QColor accentForCategory(const QString& category);
QString iconForCategory(const QString& category);

// ---- Category breakdown ----
struct CategoryEntry {
    QString name;
    qint64 bytes = 0;
};
// The entries largest first; equal byte counts keep the map's order (stable sort).
QList<CategoryEntry> sortedBreakdown(const QMap<QString, qint64>& breakdown);
qint64 breakdownTotal(const QMap<QString, qint64>& breakdown);
// The denominator every card uses: the total when it is above 1, else 1.
qint64 cardTotal(qint64 breakdownTotal);
double share(qint64 bytes, qint64 totalBytes);
// The share capped at 1 and raised to at least 0.04.
double barShare(qint64 bytes, qint64 totalBytes);
QString percentageText(qint64 bytes, qint64 totalBytes);
QString breakdownSubtitle(const QMap<QString, qint64>& breakdown);

// ---- Lifetime pillars ----
struct Pillar {
    QString icon;
    QString label;
    QString value;
    QString subtext;
    QColor accent;
    double progress = 0;
};
// The ledger's lifetime figures: storage cleaned (moved to the Trash or deleted) and items cleaned.
QList<Pillar> pillars(qint64 storageCleaned, qint64 cleanupSessions, qint64 itemsCleaned);

// ---- Startup-disk card ----
// The share in use and its colour come from DiskSpace, as on every screen: df's share.
int capacityPercentage(const DiskSpace& disk);
bool usedFigureIsRed(const DiskSpace& disk);
QColor usedFigureColor(const DiskSpace& disk);
double barFraction(const DiskSpace& disk);
QString encryptionText(const QString& fileVaultStatus);
// The card's second line: the volume's label (else "System Disk") and the encryption state.
QString storageLine(const QString& diskName, const QString& fileVaultStatus);

// One coloured part of the used space on the bar, with its legend label.
struct UsedPart {
    QString label;
    qint64 bytes = 0;
    QColor from, to;  // the part's gradient
    bool operator==(const UsedPart&) const = default;
};
// The used space split by what the program measured on this volume: the installed applications'
// size and the caches the last scans found (0 for either: not measured or not on this volume), the
// rest of the used space as "Other Files" (the user's files and the system's alike).
// Until either figure is known the used space is one unsplit "Used" part: a split the program did
// not measure would be a made-up figure. A measured figure larger than the used space is cut to it.
QList<UsedPart> usedParts(const DiskSpace& disk, qint64 applicationsBytes, qint64 cachesBytes);
// The widths of the parts, then of the free space, over a bar `width` wide: each the share of the
// usable space (used + free) its bytes are, a part that holds anything at least 4 points.
QList<double> segmentWidths(const DiskSpace& disk, const QList<UsedPart>& parts, double width);

// ---- Shortcuts and history ----
struct Shortcut {
    QString title;
    QString description;  // empty for the header buttons
    QString icon;
    QColor color;         // invalid for the header buttons
    NavigationSection section;
};
QList<Shortcut> headerShortcuts();
// The three tool cards under the breakdown; a tool that registered a promise (ToolRegistry) says it
// there in two names, as the walkthrough does.
QList<Shortcut> toolCards();
QString historyCountText(qsizetype events);
// The history row's symbol: the event's own, or a tick when it has none.
QString historyIcon(const QString& toolIcon);

}  // namespace SavingsRules
