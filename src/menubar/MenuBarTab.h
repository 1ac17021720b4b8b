// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The five tabs of the menu-bar companion, in the tab bar's order, with their symbols, tints,
// section titles and primary buttons.

#include <QList>
#include <QString>
#include <optional>

#include "shell/NavigationSection.h"

enum class MenuBarTab { overview, cpu, memory, disk, developer };

namespace menubar_tabs {

QList<MenuBarTab> allCases();
// "Overview", "CPU", "Memory", "Storage", "Containers" (also the identifier).
QString rawValue(MenuBarTab tab);
std::optional<MenuBarTab> fromRawValue(const QString& raw);
QString icon(MenuBarTab tab);
QString tintHex(MenuBarTab tab);
QString sectionTitle(MenuBarTab tab);
QString primaryIcon(MenuBarTab tab);
// The section the primary button opens; nothing for Memory, whose button purges.
std::optional<NavigationSection> primarySection(MenuBarTab tab);

}  // namespace menubar_tabs
