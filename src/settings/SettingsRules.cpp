// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsRules.h"

#include <QHash>
#include <QUrl>

#include "core/ProtectedFamilies.h"
#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Formatters.h"

namespace SettingsRules {

// Values are whole gigabytes, and 0 stands for "Disabled". The static list is built on first use,
// and the same instance is returned by reference afterwards.
const QList<Choice>& lowDiskChoices() {
    static const QList<Choice> choices{{QStringLiteral("Disabled"), 0},
                                       {QStringLiteral("Below 15 GB"), 15},
                                       {QStringLiteral("Below 30 GB"), 30},
                                       {QStringLiteral("Below 50 GB"), 50}};
    return choices;
}

const QList<Choice>& trashReminderChoices() {
    static const QList<Choice> choices{{QStringLiteral("Disabled"), 0},
                                       {QStringLiteral("Over 5 GB"), 5},
                                       {QStringLiteral("Over 10 GB"), 10},
                                       {QStringLiteral("Over 25 GB"), 25}};
    return choices;
}

QColor freeSpaceColor(qint64 freeBytes, int thresholdGB) {
    // Decimal gigabytes: 15,000,000,000 bytes gives 15.0, which is not below a threshold of 15, so
    // the colour is green. One byte less gives red. With a threshold of 0, no non-negative byte
    // count is ever below it.
    const double gigabytes = double(freeBytes) / 1'000'000'000.0;
    return gigabytes < double(thresholdGB) ? Color::appRed() : Color::appGreen();
}

QString freeSpaceLine(qint64 freeBytes) {
    return QStringLiteral("Current Free Disk: ") + Formatters::formatBytes(freeBytes);
}

// For example, a threshold of 30 gives "Free Space: " plus the formatted size, then " (Threshold:
// 30 GB)".
QString testNotificationMessage(qint64 freeBytes, int thresholdGB) {
    return QStringLiteral("Free Space: ") + Formatters::formatBytes(freeBytes) + QStringLiteral(" (Threshold: ") +
           QString::number(thresholdGB) + QStringLiteral(" GB)");
}

const QList<DeletionChoice>& deletionChoices() {
    // The list order is the order in which the tab stacks its cards: trash first, then permanent
    // delete.
    static const QList<DeletionChoice> choices{
        {DeletionMode::moveToTrash, QStringLiteral("Move to Trash (Safe & Reversible)"),
         QStringLiteral("All cleaned items are moved to the Trash so you can easily review and restore them anytime.")},
        {DeletionMode::permanentDelete, QStringLiteral("Permanent Delete (Instant Free Space)"),
         QStringLiteral("Frees disk space at once by unlinking files, without taking up space in the Trash.")},
    };
    return choices;
}

DeletionChoiceLook deletionChoiceLook(DeletionMode mode, bool selected, bool dark, const QColor& platformGrey) {
    // An unselected card looks the same for either mode: an empty circle in the given grey and no
    // fill.
    if (!selected) return {"circle"_sym, platformGrey, QColor(Qt::transparent)};
    // The selected permanent choice is tinted red, at 0.20 on dark and 0.08 on light. A selected
    // trash choice uses the appearance's white or black at 0.12 or 0.06.
    if (mode == DeletionMode::permanentDelete)
        return {"checkmark.circle.fill"_sym, Color::appRed(), Color::withOpacity(Color::appRed(), dark ? 0.20 : 0.08)};
    return {"checkmark.circle.fill"_sym, dark ? QColor(Qt::white) : QColor(Qt::black),
            Color::withOpacity(dark ? QColor(Qt::white) : QColor(Qt::black), dark ? 0.12 : 0.06)};
}

QList<ShieldTag> protectedToolchains() {
    // The symbol of each tag; a family the guard protects on this system shows its tag.
    static const QHash<QString, QString> icons{
        {QStringLiteral("Android Studio & SDKs"), "hammer.fill"_sym},
        {QStringLiteral("Xcode & DerivedData"), "wrench.and.screwdriver.fill"_sym},
        {QStringLiteral("DaVinci Resolve Backups"), "film.fill"_sym},
        {QStringLiteral("JetBrains IDE Suite"), "chevron.left.forwardslash.chevron.right"_sym},
        {QStringLiteral("Gradle & Java Runtimes"), "cup.and.saucer.fill"_sym},
        {QStringLiteral("Adobe Creative Cloud"), "photo.stack.fill"_sym},
        {QStringLiteral("Blender & Unreal Engine"), "cube.fill"_sym},
        {QStringLiteral("Git & SSH Keyrings"), "key.fill"_sym},
    };
    QList<ShieldTag> tags;
    for (const SafetyRules::ProtectedFamily& family : SafetyRules::familiesOnThisSystem())
        if (!family.tag.isEmpty()) tags << ShieldTag{family.tag, icons.value(family.tag, "lock.fill"_sym)};
    return tags;
}

MoveButtons moveButtons(int position, int pinnedCount) {
    // For four pinned rows: position 0 gets only down, 1 and 2 get both, and 3 gets only up, since
    // position <= 2 fails. With one pinned row, position 0 gets neither button.
    return {position > 0 && position < pinnedCount, position <= 2 && position < pinnedCount - 1};
}

QString topFourLine(int position, NavigationSection section) {
    // The position is zero-based, so position 0 shows as "#1".
    return QStringLiteral("#%1 %2").arg(position + 1).arg(NavigationSections::title(section));
}

QList<NavigationSection> pinnableSections() {
    QList<NavigationSection> sections;
    // Every section in allCases order except allTools, the hub itself.
    for (NavigationSection s : NavigationSections::allCases())
        if (s != NavigationSection::allTools) sections << s;
    return sections;
}

ToolCellLook toolCellLook(bool pinned, bool dark, const QColor& platformGrey) {
    const QColor tone = dark ? QColor(Qt::white) : QColor(Qt::black);
    // A pinned cell gets a filled pin in full tone, a light tint (0.12 on dark, 0.06 on light) and
    // a bold title. An unpinned cell gets an outline pin in the given grey on an opaque grey at
    // 0.14 or 0.95.
    if (pinned) return {"pin.fill"_sym, tone, Color::withOpacity(tone, dark ? 0.12 : 0.06), true};
    const float level = dark ? 0.14f : 0.95f;
    return {"pin"_sym, platformGrey, QColor::fromRgbF(level, level, level), false};
}

const QList<ProductEntry>& moreFromProducts() {
    // Built once and returned by reference, like the other static lists in this namespace.
    static const QList<ProductEntry> products{
        {QStringLiteral("Quillon Notes"),
         QStringLiteral("A quiet notebook for plain-text notes, checklists and daily journals that stay on your computer."),
         QStringLiteral("Quillon Notes"), Color::hex(u"FF9500")},
        {QStringLiteral("Quillon Focus"),
         QStringLiteral("A gentle timer that groups your work into focused sessions and short breaks."),
         QStringLiteral("Quillon Focus"), Color::hex(u"34C759")},
    };
    return products;
}

QString versionLine() { return QStringLiteral("Version 1.0.0 (Release)"); }

QStringList aboutBullets() {
    return {QStringLiteral("\u2022 Native Linux Desktop Application: Qt Widgets on X11 and Wayland, designed for "
                           "responsive performance and low background overhead."),
            QStringLiteral("\u2022 Privacy First: System scans stay on this computer. Harborstead makes no network "
                           "connections."),
            QStringLiteral("\u2022 Conservative Cleanup: Project source, manifests, credentials, settings, archives, "
                           "and personal files are excluded by default.")};
}

}  // namespace SettingsRules
