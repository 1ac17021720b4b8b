// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The disk card at the foot of the sidebar: the home volume as every screen names it,
// the share used, a usage bar and the free and total sizes from the latest machine snapshot.

#include <QWidget>

class AppState;

class SidebarDiskCard : public QWidget {
    Q_OBJECT
public:
    explicit SidebarDiskCard(AppState& state, QWidget* parent = nullptr);
    // The name the card shows.
    QString title() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppState& m_state;
};
