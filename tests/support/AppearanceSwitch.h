// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Switches the application to a dark or light palette for as long as the object lives, so a
// screen can be drawn in either appearance (every screen and paint test uses it).

#include <QApplication>
#include <QPalette>

class AppearanceSwitch {
public:
    explicit AppearanceSwitch(bool dark) : m_saved(QApplication::palette()) {
        QPalette p;
        const QColor window = dark ? QColor(0x1E, 0x1E, 0x1E) : QColor(0xEC, 0xEC, 0xEC);
        const QColor text = dark ? Qt::white : Qt::black;
        p.setColor(QPalette::Window, window);
        p.setColor(QPalette::Base, dark ? QColor(0x28, 0x28, 0x28) : Qt::white);
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::Text, text);
        p.setColor(QPalette::ButtonText, text);
        p.setColor(QPalette::Button, window);
        QApplication::setPalette(p);
    }
    ~AppearanceSwitch() { QApplication::setPalette(m_saved); }
    AppearanceSwitch(const AppearanceSwitch&) = delete;
    AppearanceSwitch& operator=(const AppearanceSwitch&) = delete;

private:
    QPalette m_saved;
};
