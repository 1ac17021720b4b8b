// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/savings/SavingsRules.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/StatsTrackerService.h"
#include "monitoring/SystemMetrics.h"
#include "platform/Symbols.h"
#include "shell/ToolRegistry.h"
#include "style/Color.h"
#include "style/Formatters.h"

namespace SavingsRules {

namespace {

// The test is case-sensitive, so callers pass lower-cased text and lower-case fragments; returns
// at the first fragment found, false for an empty list.
bool containsAny(const QString& lowered, std::initializer_list<const char*> fragments) {
    for (const char* fragment : fragments)
        if (lowered.contains(QLatin1String(fragment))) return true;
    return false;
}

}  // namespace

// First match wins, so the order decides any name holding several fragments; e.g. "AI Space Hub"
// misses the first six tests and matches "ai", while an unknown name gets the default colour.
QColor accentForCategory(const QString& category) {
    const QString c = category.toLower();
    // The tools whose names hold another's fragment ("maintenance" holds "ai") are told first.
    if (containsAny(c, {"maintenance"})) return Color::hex(u"8E8E93");
    if (containsAny(c, {"disk lens"})) return Color::hex(u"5E5CE6");
    if (containsAny(c, {"trash"})) return Color::hex(u"FF9F0A");
    if (containsAny(c, {"extension"})) return Color::hex(u"FF375F");
    if (containsAny(c, {"ram", "memory"})) return Color::hex(u"34C759");
    if (containsAny(c, {"developer", "dev"})) return Color::hex(u"0A84FF");
    if (containsAny(c, {"ai", "hub"})) return Color::hex(u"BF5AF2");
    if (containsAny(c, {"duplicate"})) return Color::hex(u"AF52DE");
    if (containsAny(c, {"shredder", "secure"})) return Color::appRed();
    if (containsAny(c, {"large", "file"})) return Color::hex(u"FF9500");
    if (containsAny(c, {"smart", "zeruv"})) return Color::hex(u"34C759");
    if (containsAny(c, {"app", "uninstall"})) return Color::hex(u"00C7BE");
    return Color::hex(u"0A84FF");
}

// A separate, shorter chain: a name holding only "memory" gets the colour of "ram" from
// accentForCategory but falls through here to the default symbol.
QString iconForCategory(const QString& category) {
    const QString c = category.toLower();
    if (containsAny(c, {"maintenance"})) return "wrench.and.screwdriver.fill"_sym;
    if (containsAny(c, {"disk lens"})) return "internaldrive.fill"_sym;
    if (containsAny(c, {"trash"})) return "trash.fill"_sym;
    if (containsAny(c, {"extension"})) return "puzzlepiece.extension.fill"_sym;
    if (containsAny(c, {"ram"})) return "bolt.fill"_sym;
    if (containsAny(c, {"developer", "dev"})) return "hammer.fill"_sym;
    if (containsAny(c, {"ai", "hub"})) return "brain.head.profile"_sym;
    if (containsAny(c, {"dup"})) return "doc.on.doc.fill"_sym;
    if (containsAny(c, {"shred"})) return "lock.slash.fill"_sym;
    if (containsAny(c, {"large"})) return "doc.fill"_sym;
    if (containsAny(c, {"app"})) return "app.badge.fill"_sym;
    return "wand.and.stars"_sym;
}

// QMap yields keys in ascending order, so after the stable sort equal byte counts stay in key
// order.
QList<CategoryEntry> sortedBreakdown(const QMap<QString, qint64>& breakdown) {
    QList<CategoryEntry> entries;
    entries.reserve(breakdown.size());
    for (auto it = breakdown.cbegin(); it != breakdown.cend(); ++it) entries.append({it.key(), it.value()});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CategoryEntry& a, const CategoryEntry& b) { return a.bytes > b.bytes; });
    return entries;
}

qint64 breakdownTotal(const QMap<QString, qint64>& breakdown) {
    qint64 total = 0;
    // An empty map totals 0.
    for (qint64 bytes : breakdown) total += bytes;
    return total;
}

// Any total of 1 or less, 0 and negatives included, becomes 1, so a share never divides by zero.
qint64 cardTotal(qint64 total) { return total > 1 ? total : 1; }

// e.g. 300 bytes of 1200 give 0.25; with a total of 0 the share is the byte count over 1.
double share(qint64 bytes, qint64 totalBytes) { return double(bytes) / double(cardTotal(totalBytes)); }

double barShare(qint64 bytes, qint64 totalBytes) {
    // Tiny categories keep a 0.04 sliver so their bar stays visible, and a share above 1 is cut to
    // a full bar.
    return std::max(std::min(share(bytes, totalBytes), 1.0), 0.04);
}

QString percentageText(qint64 bytes, qint64 totalBytes) {
    // Zero or negative bytes show a 0 share whatever the total.
    return Formatters::shareText(bytes <= 0 ? 0.0 : share(bytes, totalBytes)) + QStringLiteral(" of total savings");
}

QString breakdownSubtitle(const QMap<QString, qint64>& breakdown) {
    // With no categories yet a fixed tagline stands in for the count and the total.
    if (breakdown.isEmpty()) return QStringLiteral("Real-time cleanup tracking per functional category");
    return Formatters::counted(breakdown.size(), QStringLiteral("category"), QStringLiteral("categories")) +
           QStringLiteral(" active • ") +
           Formatters::formatBytes(breakdownTotal(breakdown)) + QStringLiteral(" total cleaned");
}

QList<Pillar> pillars(qint64 storageCleaned, qint64 cleanupSessions, qint64 itemsCleaned) {
    // What the ledger records: bytes and items a cleanup moved to the Trash or deleted. A memory
    // purge frees no storage and records nothing, so there is no figure of it to show.
    return {
        {"externaldrive.badge.checkmark"_sym, "Storage Cleaned", Formatters::formatBytes(storageCleaned),
         "Moved to the Trash or deleted \u00B7 " +
             Formatters::counted(cleanupSessions, QStringLiteral("cleanup run"), QStringLiteral("cleanup runs")),
         Color::hex(u"0A84FF"), std::min(double(storageCleaned) / 21474836480.0, 1.0)},
        {"trash.fill"_sym, "Items Cleaned", QString::number(itemsCleaned), "Files and folders moved to the Trash or deleted",
         Color::hex(u"FF9500"), std::min(double(itemsCleaned) / 1000.0, 1.0)},
    };
}

int capacityPercentage(const DiskSpace& disk) { return disk.usedPercent(); }

// An unknown disk is never red; a known one turns red only above 85 % used.
bool usedFigureIsRed(const DiskSpace& disk) { return disk.known() && disk.usedShare() > 0.85; }

QColor usedFigureColor(const DiskSpace& disk) {
    return usedFigureIsRed(disk) ? Color::appRed() : Color::hex(u"0A84FF");
}

// The bar is never fully empty or full: an unknown disk shows a 0.02 sliver, a known one is kept
// within 0.02 and 0.98.
double barFraction(const DiskSpace& disk) {
    if (!disk.known()) return 0.02;
    return std::clamp(disk.usedShare(), 0.02, 0.98);
}

QString encryptionText(const QString& status) {
    // Only exactly "On" or "Off" are recognised; any other value, including another case, reads as
    // unavailable.
    if (status == QLatin1String("On")) return QStringLiteral("Disk Encryption On");
    if (status == QLatin1String("Off")) return QStringLiteral("Disk Encryption Off");
    return QStringLiteral("Encryption status unavailable");
}

QString storageLine(const QString& diskName, const QString& fileVaultStatus) {
    return SystemMetrics::shownVolumeName(diskName) + QStringLiteral(" \u2022 ") +
           encryptionText(fileVaultStatus);
}

QList<UsedPart> usedParts(const DiskSpace& disk, qint64 applicationsBytes, qint64 cachesBytes) {
    // Each figure is clamped to what is left, e.g. used 100, apps 30, caches 90 give apps 30,
    // caches 70 and Other Files 0.
    const qint64 used = std::max<qint64>(disk.usedBytes, 0);
    const qint64 apps = std::clamp<qint64>(applicationsBytes, 0, used);
    const qint64 caches = std::clamp<qint64>(cachesBytes, 0, used - apps);
    if (apps == 0 && caches == 0) return {{QStringLiteral("Used"), used, Color::hex(u"6366F1"), Color::hex(u"4F46E5")}};
    // The rest is everything else the volume holds: the user's own files as much as the system's.
    QList<UsedPart> parts{{QStringLiteral("Other Files"), used - apps - caches, Color::hex(u"6366F1"), Color::hex(u"4F46E5")}};
    if (apps > 0) parts.append({QStringLiteral("Applications"), apps, Color::hex(u"0A84FF"), Color::hex(u"0066CC")});
    if (caches > 0) parts.append({QStringLiteral("Caches & Junk"), caches, Color::hex(u"F59E0B"), Color::hex(u"D97706")});
    return parts;
}

QList<double> segmentWidths(const DiskSpace& disk, const QList<UsedPart>& parts, double width) {
    QList<double> widths;
    for (const UsedPart& part : parts)
        widths.append(part.bytes > 0 ? std::max(width * disk.shareOf(part.bytes), 4.0) : 0.0);
    // The free space is last; for an unknown disk it takes the whole width.
    widths.append(disk.known() ? width * disk.shareOf(disk.freeBytes) : width);
    return widths;
}

QList<Shortcut> headerShortcuts() {
    // The header buttons leave description and colour empty.
    return {
        {"Zeruv Iror", {}, "wand.and.stars"_sym, {}, NavigationSection::smartScan},
        {"Dev Cleaner", {}, "hammer.fill"_sym, {}, NavigationSection::developer},
        {"AI Hub", {}, "brain.head.profile"_sym, {}, NavigationSection::aiHub},
    };
}

QList<Shortcut> toolCards() {
    QList<Shortcut> cards{
        {"Zeruv Iror", "1-Click system junk & cache cleaner", "wand.and.stars"_sym, Color::hex(u"34C759"),
         NavigationSection::smartScan},
        {"Developer Cleaner", "Package manager & toolchain caches", "hammer.fill"_sym, Color::hex(u"0A84FF"),
         NavigationSection::developer},
        {"AI Space Hub", "Local models", "brain.head.profile"_sym, Color::hex(u"BF5AF2"), NavigationSection::aiHub},
    };
    // A tool that says what it cleans here says it on its card too, in a few names.
    for (Shortcut& card : cards)
        if (const auto promise = ToolRegistry::shared().promise(card.section, 2)) card.description = *promise;
    return cards;
}

QString historyCountText(qsizetype events) {
    // At or above the tracker's event cap the older sessions are no longer listed, so the text
    // says the list is capped.
    if (events >= StatsTrackerService::kMaxEvents)
        return QStringLiteral("Latest %1 sessions; older ones count in the totals").arg(StatsTrackerService::kMaxEvents);  // always plural
    return Formatters::counted(events, QStringLiteral("session"), QStringLiteral("sessions")) + QStringLiteral(" logged");
}

QString historyIcon(const QString& toolIcon) {
    return toolIcon.isEmpty() ? "checkmark.circle.fill"_sym : toolIcon;
}

}  // namespace SavingsRules
