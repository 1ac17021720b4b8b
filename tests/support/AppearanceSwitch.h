#pragma once
// Switches the application to a dark or light palette for as long as the object lives, so a
// screen can be drawn in either appearance (the screen tests share it).

#include <QApplication>
#include <QPalette>

class AppearanceSwitch {
public:
    explicit AppearanceSwitch(bool dark) : m_saved(QApplication::palette()) {
        QPalette p;
        p.setColor(QPalette::Window, dark ? QColor(0x1E, 0x1E, 0x1E) : QColor(0xEC, 0xEC, 0xEC));
        p.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
        p.setColor(QPalette::Base, dark ? QColor(0x25, 0x25, 0x25) : Qt::white);
        QApplication::setPalette(p);
    }
    ~AppearanceSwitch() { QApplication::setPalette(m_saved); }
    AppearanceSwitch(const AppearanceSwitch&) = delete;
    AppearanceSwitch& operator=(const AppearanceSwitch&) = delete;

private:
    QPalette m_saved;
};
