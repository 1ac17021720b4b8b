// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The startup-disk card at the foot of the sidebar: the root volume's label (else "System Disk"),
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
    void readRootLabel();

    AppState& m_state;
    QString m_rootLabel;  // read once, off the main thread, after the card's first picture
    bool m_rootLabelRequested = false;
};
