#pragma once
// The menu-bar extra as a tray icon, when the desktop has a tray: clicking it opens the menu-bar
// companion window once a companion is registered. Without a tray there is none, and closing the
// last window quits the application.

#include <QObject>
#include <QPointer>

class QSystemTrayIcon;
class QWidget;

class MenuBarExtra : public QObject {
    Q_OBJECT
public:
    explicit MenuBarExtra(QObject* parent = nullptr);
    bool isShown() const { return m_tray != nullptr; }

private:
    void toggleCompanion();

    QSystemTrayIcon* m_tray = nullptr;
    QPointer<QWidget> m_companion;
};
