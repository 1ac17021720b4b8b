// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/hub/ToolCatalogue.h"

#include "platform/Symbols.h"
#include "shell/ToolRegistry.h"
#include "style/Color.h"

namespace ToolCatalogue {

QList<ToolCardItem> tools() {
    using S = NavigationSection;
    // Each card carries its section's sidebar name, so the hub, the sidebar and the Navigate menu
    // call a tool by one name.
    static const QList<ToolCardItem> cards = [] {
        // Fields follow ToolCardItem's order: section, title (left empty and filled in below),
        // subtitle, icon, colour, badge and category. The category strings must match names in
        // categories() exactly, or a card appears only under "All".
        QList<ToolCardItem> table = {
            {S::smartScan, {}, "One-click comprehensive system optimization", "wand.and.stars"_sym,
             Color::hex(u"FF6B4A"), QStringLiteral("POPULAR"), "Cleaning"},
            {S::explore, {}, "Interactive visual spatial storage analyzer", "folder.fill"_sym,
             Color::hex(u"FF8A65"), std::nullopt, "Cleaning"},
            {S::uninstaller, {}, "Complete app removal, leftover cache cleaner & startup manager",
             "shippingbox.fill"_sym, Color::hex(u"FFA756"), std::nullopt, "Cleaning"},
            {S::duplicates, {}, "Byte-for-byte duplicate file detection", "doc.on.doc.fill"_sym,
             Color::hex(u"FF7E60"), std::nullopt, "Cleaning"},
            {S::largeFiles, {}, "Find forgotten heavy archives, videos & files", "doc.badge.ellipsis"_sym,
             Color::hex(u"FF5252"), std::nullopt, "Cleaning"},
            {S::aiHub, {}, "Manage local Ollama, LM Studio & model weights", "brain.head.profile"_sym,
             Color::hex(u"FF7043"), QStringLiteral("AI"), "Cleaning"},
            {S::developer, {}, "Package manager, toolchain & editor caches", "hammer.fill"_sym,
             Color::hex(u"10B981"), QStringLiteral("DEV"), "Cleaning"},
            {S::shredder, {}, "Overwrites files, then removes them", "lock.slash.fill"_sym,
             Color::hex(u"EF4444"), QStringLiteral("SECURE"), "Security"},
            {S::stats, {}, "Lifetime storage and items cleaned, by tool and session", "chart.pie.fill"_sym,
             Color::hex(u"FF6B4A"), QStringLiteral("STATS"), "Analytics"},
            {S::vitals, {}, "Live CPU, GPU, memory, disk, network, battery & dev projects hub",
             "gauge.with.dots.needle.bottom.50percent"_sym, Color::hex(u"34C759"), QStringLiteral("VITALS"), "Performance"},
            {S::maintenance, {}, "Run this system's maintenance routines",
             "wrench.and.screwdriver.fill"_sym, Color::hex(u"FF9500"), std::nullopt, "Performance"},
            {S::privacy, {}, "Clear web browsers' caches", "safari.fill"_sym,
             Color::hex(u"3B82F6"), std::nullopt, "Privacy"},
            {S::extensions, {}, "Manage shell extensions, thumbnailers & plug-ins",
             "puzzlepiece.extension.fill"_sym, Color::hex(u"0284C7"), std::nullopt, "Performance"},
            {S::startup, {}, "Choose the autostart entries and user services started at login", "paperplane.fill"_sym,
             Color::hex(u"6366F1"), std::nullopt, "Performance"},
        };
        // Titles come from NavigationSections::title, so a card's name is the section's title.
        for (ToolCardItem& card : table) card.title = NavigationSections::title(card.section);
        return table;
    }();
    // The static table is copied on each call, so promise subtitles never change it, and a promise
    // registered later still appears on the next call.
    QList<ToolCardItem> drawn = cards;
    for (ToolCardItem& card : drawn)
        if (const auto promise = ToolRegistry::shared().promise(card.section, 4)) card.subtitle = *promise;
    return drawn;
}

const QStringList& categories() {
    // The list is in the chips' order. Its first entry must equal allCategory(), because filter
    // treats that string as "every category".
    static const QStringList names = {"All", "Cleaning", "Performance", "Analytics", "Privacy", "Security"};
    return names;
}

QList<ToolCardItem> filter(const QList<ToolCardItem>& tools, const QString& category, const QString& searchText) {
    QList<ToolCardItem> shown;
    for (const ToolCardItem& tool : tools) {
        // Categories are compared exactly, so case matters here, unlike in the search.
        const bool inCategory = category == allCategory() || tool.category == category;
        // The search matches substrings without regard to case, in the title or subtitle only;
        // badges and categories are not searched. Blanks count, so "disk " does not match "disk,".
        const bool matches = searchText.isEmpty() || tool.title.contains(searchText, Qt::CaseInsensitive) ||
                             tool.subtitle.contains(searchText, Qt::CaseInsensitive);
        // Cards keep catalogue order; with nothing matching, the result is empty.
        if (inCategory && matches) shown << tool;
    }
    return shown;
}

QString summaryLine(qsizetype toolCount) {
    // The count is inserted into the fixed sentence; 14 gives "Explore all 14 native Linux
    // maintenance, optimization, and privacy modules".
    return QStringLiteral("Explore all %1 native Linux maintenance, optimization, and privacy modules").arg(toolCount);
}

}  // namespace ToolCatalogue
