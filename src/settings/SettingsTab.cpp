// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsTab.h"

#include "platform/Symbols.h"

namespace SettingsTabs {

// This order is the rail's top-to-bottom order, since SettingsView::buildRail iterates the list
// directly.
const QList<SettingsTab>& allCases() {
    static const QList<SettingsTab> cases{SettingsTab::general, SettingsTab::cleaning, SettingsTab::sidebar,
                                          SettingsTab::permissions, SettingsTab::more, SettingsTab::about};
    return cases;
}

QString title(SettingsTab tab) {
    // Each enumerator returns inside the switch; the empty string after it only covers a value
    // outside the enum.
    switch (tab) {
        case SettingsTab::general: return QStringLiteral("General");
        case SettingsTab::cleaning: return QStringLiteral("Safety & Rules");
        case SettingsTab::sidebar: return QStringLiteral("Favorites");
        case SettingsTab::permissions: return QStringLiteral("Permissions");
        case SettingsTab::more: return QStringLiteral("More from Quillon");
        case SettingsTab::about: return QStringLiteral("About");
    }
    return {};
}

// A symbol name for each tab, drawn at the left of its rail row by TabRow::paintEvent.
QString iconName(SettingsTab tab) {
    switch (tab) {
        case SettingsTab::general: return "gearshape.fill"_sym;
        case SettingsTab::cleaning: return "shield.lefthalf.filled"_sym;
        case SettingsTab::sidebar: return "star.fill"_sym;
        case SettingsTab::permissions: return "lock.shield.fill"_sym;
        case SettingsTab::more: return "square.grid.2x2.fill"_sym;
        case SettingsTab::about: return "info.circle.fill"_sym;
    }
    return {};
}

}  // namespace SettingsTabs
