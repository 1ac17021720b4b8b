// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six tabs of the settings sheet in rail order; a tab's title is its raw value and identity.

#include <QList>
#include <QString>

enum class SettingsTab { general, cleaning, sidebar, permissions, more, about };

namespace SettingsTabs {

const QList<SettingsTab>& allCases();
QString title(SettingsTab tab);     // also the raw value and `id`
QString iconName(SettingsTab tab);

}  // namespace SettingsTabs
