// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/DiskLensScreenRules.h"

#include <QLocale>
#include <algorithm>

#include "core/PathText.h"
#include "platform/Symbols.h"
#include "style/Formatters.h"

namespace DiskLensScreenRules {

// Loading shows only while no root exists yet; a re-analysis over an existing root keeps the
// explorer when there is a current folder.
ScreenFace screenFace(bool isAnalyzing, bool hasRoot, bool hasCurrent) {
    if (isAnalyzing && !hasRoot) return ScreenFace::loading;
    return hasCurrent ? ScreenFace::explorer : ScreenFace::empty;
}

// Media discovery takes precedence over the no-match face and over the view mode.
ContentFace contentFace(bool isFilteringMedia, bool hasShownEntries, DiskViewMode mode) {
    if (isFilteringMedia) return ContentFace::mediaDiscovery;
    if (!hasShownEntries) return ContentFace::noMatch;
    return mode == DiskViewMode::topSizes ? ContentFace::list : ContentFace::grid;
}

QString selectAllTitle(bool allStaged) {
    return allStaged ? QStringLiteral("Deselect All") : QStringLiteral("Select All");
}

QString selectAllIcon(bool allStaged) { return allStaged ? "checkmark.circle.fill"_sym : "checkmark.circle"_sym; }

QString filterMenuTitle(DiskFileType filter) { return QStringLiteral("Filter: ") + DiskFileTypes::rawValue(filter); }

QString gridTitle(DiskFileType filter) {
    return filter == DiskFileType::all ? QStringLiteral("All Items") : DiskFileTypes::rawValue(filter);
}


// With 200 children and 1,500 unlisted entries it reads "The largest 200 shown; 1,500 more items
// (…)", with the unlisted bytes formatted in the brackets.
QString unlistedEntriesNote(const DiskNode& folder) {
    if (folder.unlistedEntries < 1) return {};
    return QStringLiteral("The largest %1 shown; %2 more%3 (%4)")
        .arg(formatNumber(qint64(folder.children.size())), formatNumber(folder.unlistedEntries),
             Formatters::nounFor(folder.unlistedEntries, QStringLiteral(" item"), QStringLiteral(" items")),
             Formatters::formatBytes(folder.unlistedEntryBytes));
}

// A cut result takes precedence over the filter and query tests, so with shown = 2000 it reads
// "Showing the first 2,000 matches".
QString gridNote(const DiskNode* folder, DiskFileType filter, const QString& query, qsizetype shown, bool cut) {
    if (cut)
        return QStringLiteral("Showing the first %1 %2")
            .arg(formatNumber(qint64(shown)), Formatters::nounFor(shown, QStringLiteral("match"), QStringLiteral("matches")));
    // While a search or a kind is shown, the folder's rows are not what the grid holds.
    if (!folder || filter != DiskFileType::all || !query.trimmed().isEmpty()) return {};
    return unlistedEntriesNote(*folder);
}

// An empty file-system type falls back to the folder-tree wording.
QString analyzingText(const QString& fileSystemType) {
    if (fileSystemType.isEmpty()) return QStringLiteral("Analyzing Storage & Computing the Folder Tree...");
    return QStringLiteral("Analyzing Storage & Computing %1 Block Tree...").arg(fileSystemType);
}

QString mediaDiscoveryTitle(DiskFileType filter) {
    return QStringLiteral("Scanning for ") + DiskFileTypes::rawValue(filter) + QStringLiteral("...");
}

QString mediaDiscoveryMessage(const QString& folderName) {
    return QStringLiteral("Discovering matching files in '") + folderName + u'\'';
}

namespace {
QString kindWord(DiskFileType filter) {
    return filter == DiskFileType::all ? QStringLiteral("Items") : DiskFileTypes::rawValue(filter);
}
}  // namespace

QString noMatchTitle(DiskFileType filter) { return QStringLiteral("No ") + kindWord(filter) + QStringLiteral(" Found"); }

QString noMatchMessage(DiskFileType filter, const QString& query, const QString& folderName) {
    if (!query.isEmpty()) return QStringLiteral("No items match your search '") + query + QStringLiteral("'.");
    return QStringLiteral("No ") + kindWord(filter).toLower() + QStringLiteral(" found in '") + folderName +
           QStringLiteral("'.");
}

bool showsShowAllButton(DiskFileType filter, const QString& query) {
    return filter != DiskFileType::all || !query.isEmpty();
}

QString drawerCountText(int count) {
    return Formatters::counted(count, QStringLiteral("item"), QStringLiteral("items")) + QStringLiteral(" staged for cleanup");
}

QString drawerSummary(qint64 totalBytes, bool permanent) {
    return QStringLiteral("Total: ") + Formatters::formatBytes(totalBytes) + QStringLiteral(" \u2022 ") +
           (permanent ? QStringLiteral("Permanent Delete") : QStringLiteral("Move to Trash"));
}

QString drawerButtonTitle(qint64 totalBytes, bool permanent) {
    return (permanent ? QStringLiteral("Permanently Delete (") : QStringLiteral("Move to Trash (")) +
           Formatters::formatBytes(totalBytes) + u')';
}

// The question's detail repeats the item count and the total bytes, and its confirm title is the
// permanent drawer button's title.
IrreversibleGate::Question stagePermanentQuestion(int count, qint64 totalBytes,
                                                  const QList<IrreversibleQuestions::QuestionEntry>& named) {
    const QString items = Formatters::counted(count, QStringLiteral("item"), QStringLiteral("items"));
    return {platform::IrreversibleAct::permanentDelete,
            QStringLiteral("Permanently Delete ") + items + u'?',
            QStringLiteral("The ") + items + QStringLiteral(" staged for cleanup (") + Formatters::formatBytes(totalBytes) +
                QStringLiteral(") will be deleted permanently, not moved to the Trash. This cannot be undone."),
            drawerButtonTitle(totalBytes, true),
            {},
            IrreversibleQuestions::entryLines(named)};
}

QString drawerIcon(bool permanent) { return permanent ? "bolt.slash.fill"_sym : "trash.fill"_sym; }

QString extensionLabel(const DiskNode& node) {
    const QString label = DiskFileTypes::label(node.fileType());
    const QString ext = node.displayExtension();
    return ext.isEmpty() ? label : label + QStringLiteral(" \u2022 ") + ext;
}

QString sizeText(const DiskNode& node) {
    return node.isPartial ? QStringLiteral("at least ") + node.formattedSize() : node.formattedSize();
}

QString logicalSizeText(qint64 allocated, std::optional<qint64> logical) {
    // The file size is hidden when both sizes format to the same text, even if their bytes differ;
    // the holes note appears only when the logical size is larger.
    if (!logical || Formatters::formatBytes(*logical) == Formatters::formatBytes(allocated)) return {};
    return QStringLiteral("File size ") + Formatters::formatBytes(*logical) +
           (*logical > allocated ? QStringLiteral(" (its holes take no space)") : QString());
}

QString partialSizeTooltip(const DiskNode& node) {
    if (!node.isPartial) return {};
    return QStringLiteral("Partial: some folders inside could not be read, so the size is at least this much.");
}

QString cardChip(const DiskNode& node) { return node.isDirectory ? QStringLiteral("FOLDER") : extensionLabel(node); }

// When the locale yields an empty string, plain digits are used instead.
QString formatNumber(qint64 value) {
    const QString text = QLocale().toString(value);
    return text.isEmpty() ? QString::number(value) : text;
}

// The English locale is fixed, so the time and month read the same in every locale; a date from an
// earlier year still shows only month and day.
QString cardDate(const QDateTime& date, const QDateTime& now) {
    const QDate day = date.date();
    if (day == now.date()) return QLocale(QLocale::English).toString(date.time(), QStringLiteral("h:mm AP"));
    if (day == now.date().addDays(-1)) return QStringLiteral("Yesterday");
    return QLocale(QLocale::English).toString(day, QStringLiteral("MMM d"));
}

QString cardMeta(const DiskNode& node, const QDateTime& now) {
    // What is mounted there was never read: no count of it is true.
    if (node.isMountPoint) return QStringLiteral("Mounted folder, not counted");
    if (node.isDirectory) {
        const qint64 count = node.entryCount();
        return formatNumber(count) + Formatters::nounFor(count, QStringLiteral(" item"), QStringLiteral(" items"));
    }
    if (const auto date = node.dateModified()) return cardDate(*date, now);
    return node.displayExtension();
}

// For a link the chip and meta describe the link and its target, and no size is set.
CardFace cardFace(const DiskNode& node, const InspectorRules::Seen& seen, const QDateTime& now) {
    if (seen.isLink()) {
        const InspectorRules::KindChip kind = InspectorRules::kindChip(node, seen);
        return {DiskFileType::other, kind.label, kind.icon, QStringLiteral("\u2192 ") + InspectorRules::leadsToText(seen), {}};
    }
    // A lower bound says so, in the card's little room.
    const DiskFileType kind = node.fileType();
    QString size = node.isPartial ? QStringLiteral("\u2265 ") + node.formattedSize() : node.formattedSize();
    // A mount point shows no size at all, not even a lower bound.
    if (node.isMountPoint) size.clear();
    // A name of a file with several names: its bytes are counted at one of them, and removing any
    // one name frees nothing; the inspector says it in full.
    const bool severalNames = !node.isDirectory && node.tree && node.index < node.tree->entrySlots() &&
                              node.tree->holdsFileOfSeveralNames(node.index);
    // A name whose node has bytes is where they are counted; a name whose node has none has its
    // bytes counted at another name.
    const QString meta = !severalNames      ? cardMeta(node, now)
                         : node.size > 0    ? QStringLiteral("Shared with other names")
                                            : QStringLiteral("Counted under another name");
    return {kind, cardChip(node), DiskFileTypes::iconName(kind), meta, size};
}

QString stageToggleTooltip(bool isStaged) {
    return isStaged ? QStringLiteral("Remove from cleanup selection") : QStringLiteral("Select for cleanup");
}

QString stageMenuTitle(bool isStaged) {
    return isStaged ? QStringLiteral("Remove from Cleanup") : QStringLiteral("Select for Cleanup");
}

QString openMenuTitle(bool isDirectory) {
    return isDirectory ? QStringLiteral("Open Folder") : QStringLiteral("Open File");
}

// For a width of 1000: (1000 + 14) / 209 = 4 columns, each (1000 − 42) / 4 = 239 wide; for a width
// of 100, one column is clamped up to 195, wider than the room.
GridColumns gridColumns(int availableWidth) {
    constexpr int kMin = 195, kMax = 300, kGap = 14;
    const int count = std::max(1, (availableWidth + kGap) / (kMin + kGap));
    const int width = (availableWidth - kGap * (count - 1)) / count;
    return {count, std::clamp(width, kMin, kMax)};
}

// A folder size of zero or less gives a share of 0 rather than dividing by it.
double share(qint64 childSize, qint64 folderSize) {
    return folderSize >= 1 ? double(childSize) / double(folderSize) : 0.0;
}

QString shareText(double value) { return Formatters::shareText(value, 1); }

QString itemsText(const DiskNode& node) {
    if (node.isMountPoint) return QStringLiteral("\u2014");
    return node.isDirectory ? QString::number(node.entryCount()) : QStringLiteral("1");
}

RowFace rowFace(const DiskNode& node, const InspectorRules::Seen& seen, qint64 folderSize, const QDateTime& now) {
    const CardFace card = cardFace(node, seen, now);
    const QString none = QStringLiteral("\u2014");
    // An empty card size, from a mount point or a link, shows dashes for the share and the size
    // and keeps the card's meta text.
    if (card.size.isEmpty()) return {itemsText(node), none, none, card.meta, 0.0};
    const double fraction = share(node.size, folderSize);
    // When a size is shown the meta column is left empty.
    return {itemsText(node), shareText(fraction), card.size, QString(), fraction};
}

}  // namespace DiskLensScreenRules
