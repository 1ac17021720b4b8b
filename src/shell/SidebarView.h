// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The navigation column at the window's leading edge: header (hide, back, forward), the pinned
// favourites and tools, the current section when it is not pinned, the tools hub row, the
// Full Disk Access chip, the settings button and the startup-disk card. It only draws AppState and
// calls its operations; its own state is the hovered and the dragged entry.

#include <QWidget>

class AppState;
class PermissionsManager;
class SidebarSectionsView;
class SidebarFooter;
class SidebarDiskCard;

class SidebarView : public QWidget {
    Q_OBJECT
public:
    SidebarView(AppState& state, PermissionsManager& permissions, QWidget* parent = nullptr);

    SidebarSectionsView* sections() const { return m_sections; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppState& m_state;
    SidebarSectionsView* m_sections = nullptr;
};
