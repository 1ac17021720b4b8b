// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The nine tabs of the vitals screen, in the order the tab bar shows them, with their titles,
// symbols and accent colours.

#include <QList>
#include <QString>
#include <optional>

enum class SubsystemTab { overview, cpu, memory, disk, network, gpu, battery, projects, insights };

namespace subsystem_tabs {

QList<SubsystemTab> allCases();
// The title, also the tab's identifier: "Overview", "CPU", ..., "Worth a Look".
QString rawValue(SubsystemTab tab);
std::optional<SubsystemTab> fromRawValue(const QString& raw);
QString iconName(SubsystemTab tab);
// Six hexadecimal digits.
QString accentColor(SubsystemTab tab);

}  // namespace subsystem_tabs
