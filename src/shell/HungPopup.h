// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a popup hung from a tray icon where the placement rule puts it: when it is placed, and
// again whenever its size changes while it hangs there, so content that grows after the popup
// opened (a first reading arriving) moves it instead of pushing its edge into a panel.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <functional>

class QWidget;

class HungPopup : public QObject {
public:
    // Where the popup hangs from, asked each time it is placed.
    struct Anchor {
        QRect icon;       // the tray icon; empty when the tray host does not say where it is
        QPoint pointer;   // stands for the icon then
        QRect available;  // the available area of the screen that holds it
    };
    // Made as a child of `popup`, which it watches.
    HungPopup(QWidget* popup, std::function<Anchor()> anchor);

    // Moves the popup where the rule puts it for its size now, and keeps it so while it hangs.
    void place();
    // The popup no longer hangs from the icon (a window of its own, which the user moves).
    void letGo() { m_hanging = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_popup;
    std::function<Anchor()> m_anchor;
    bool m_hanging = false;
};
