// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sidebar's footer: the Full Disk Access chip (opens its settings pane) and the settings
// button.

#include <QWidget>

class AppState;
class PermissionsManager;

class SidebarFooter : public QWidget {
    Q_OBJECT
public:
    SidebarFooter(AppState& state, PermissionsManager& permissions, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {215, 8 + 24}; }
    QRectF chipRect() const;
    QRectF settingsRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    AppState& m_state;
    PermissionsManager& m_permissions;
};
