#pragma once
// The savings screen's rules as plain functions: category colours and symbols, the shares and
// percentage texts of the category cards, the lifetime pillars, the startup-disk card's ratios
// and bar, and the fixed shortcut table. The widgets only lay these out and paint them.

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>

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
QList<Pillar> pillars(qint64 storageFreed, qint64 cleanupSessions, qint64 ramFreed, qint64 itemsCleaned);

// ---- Startup-disk card ----
struct DiskFigures {
    qint64 totalBytes = 0;
    qint64 usedBytes = 0;
};
int capacityPercentage(const DiskFigures& disk);
bool usedFigureIsRed(const DiskFigures& disk);
QColor usedFigureColor(const DiskFigures& disk);
double barFraction(const DiskFigures& disk);
QString encryptionText(const QString& fileVaultStatus);
// The card's second line: the volume's label (else "System Disk") and the encryption state.
QString storageLine(const QString& diskName, const QString& fileVaultStatus);
// The widths of the four bar segments (system, applications, caches, free) over a bar `width`
// wide: fixed shares of the used fraction, each at least 8 points.
QList<double> segmentWidths(const DiskFigures& disk, double width);

// ---- Shortcuts and history ----
struct Shortcut {
    QString title;
    QString description;  // empty for the header buttons
    QString icon;
    QColor color;         // invalid for the header buttons
    NavigationSection section;
};
QList<Shortcut> headerShortcuts();
QList<Shortcut> toolCards();
QString historyCountText(qsizetype events);
// The history row's symbol: the event's own, or a tick when it has none.
QString historyIcon(const QString& toolIcon);

}  // namespace SavingsRules
