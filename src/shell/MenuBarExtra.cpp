// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MenuBarExtra.h"

#include "shell/HungPopup.h"

#include <QApplication>
#include <QGuiApplication>
#include <algorithm>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include "platform/Symbols.h"
#include "shell/AppIcons.h"
#include "shell/QuitSequence.h"
#include "shell/ToolRegistry.h"

namespace {
MenuBarExtra* g_instance = nullptr;
}

MenuBarExtra* MenuBarExtra::instance() { return g_instance; }

void MenuBarExtra::openMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<QMainWindow*>(w)) {
            if (main->isMinimized()) main->showNormal();
            main->show();
            main->raise();
            main->activateWindow();
            return;
        }
    }
}

QMenu* MenuBarExtra::makeTrayMenu() {
    auto* menu = new QMenu;
    menu->addAction(QStringLiteral("Open Harborstead"), menu, &MenuBarExtra::openMainWindow);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Quit Harborstead"), menu, [] { QuitSequence::shared().request(); });
    return menu;
}

MenuBarExtra::MenuBarExtra(QObject* parent) : QObject(parent) {
    g_instance = this;
    m_trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    // With a tray the application stays when its window closes; without one it quits.
    QApplication::setQuitOnLastWindowClosed(!m_trayAvailable);
    // On X11 the icon docks through the tray's selection (XEmbed), and Qt follows that selection
    // for an icon it has shown: made now, the icon appears in a panel started later or again.
    if (m_trayAvailable || QGuiApplication::platformName() == QLatin1String("xcb")) makeTrayIcon();
    if (m_trayAvailable) return;
    // Until a tray is there, it is looked for now and then, for the rule of the last window.
    auto* watch = new QTimer(this);
    watch->setInterval(2000);
    connect(watch, &QTimer::timeout, this, [this, watch] {
        lookForTray();
        if (m_trayAvailable) watch->deleteLater();
    });
    watch->start();
}

void MenuBarExtra::makeTrayIcon() {
    m_tray = new QSystemTrayIcon(this);
    // The panel's colour is not the application's palette (a light desktop often has a dark
    // panel), so the icon is drawn to read on either.
    m_tray->setIcon(AppIcons::trayIcon());
    m_tray->setToolTip(QStringLiteral("Harborstead"));
    m_menu = makeTrayMenu();
    m_tray->setContextMenu(m_menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) toggleCompanion();
    });
    m_tray->show();
}

void MenuBarExtra::lookForTray() {
    if (m_trayAvailable || !QSystemTrayIcon::isSystemTrayAvailable()) return;
    m_trayAvailable = true;
    QApplication::setQuitOnLastWindowClosed(false);
    if (!m_tray) makeTrayIcon();
}

MenuBarExtra::~MenuBarExtra() {
    if (g_instance == this) g_instance = nullptr;
    delete m_menu;
    if (m_companion) m_companion->deleteLater();
}

QWidget* MenuBarExtra::companion() {
    if (!m_companion) {
        QWidget* content = ToolRegistry::shared().makeMenuBarCompanion(nullptr);
        if (!content) return nullptr;  // nothing to show until the companion exists
        content->setAttribute(Qt::WA_DeleteOnClose, false);
        m_companion = content;
    }
    return m_companion;
}

void MenuBarExtra::showCompanion() {
    if (isShown()) {
        if (!m_companion || !m_companion->isVisible()) toggleCompanion();
        return;
    }
    QWidget* panel = companion();
    if (!panel) return;
    if (!m_companionIsWindow) {
        // No tray to hang from: a small window of its own, which the user moves and closes.
        if (m_hung) m_hung->letGo();
        panel->setWindowFlags(Qt::Window);
        panel->setWindowTitle(QStringLiteral("Harborstead Companion"));
        m_companionIsWindow = true;
    }
    panel->adjustSize();
    panel->show();
    panel->raise();
    panel->activateWindow();
}

void MenuBarExtra::toggleCompanion() {
    if (m_companion && m_companion->isVisible()) {
        m_companion->hide();
        return;
    }
    if (!m_companion || m_companionIsWindow) {
        // A companion first opened as a window, before a tray came, hangs from the icon now.
        if (!companion()) return;
        m_companion->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
        m_companionIsWindow = false;
    }
    // Beside the tray icon where the tray host tells where it is, else at the pointer; whole inside
    // the available area of the screen that holds it, whichever edge its panel is on, also once
    // its content has grown.
    if (!m_hung)
        m_hung = new HungPopup(m_companion, [this]() -> HungPopup::Anchor {
            const QRect icon = m_tray ? m_tray->geometry() : QRect();
            const QPoint pointer = QCursor::pos();
            const QPoint probe = icon.isValid() && !icon.isEmpty() ? icon.center() : pointer;
            const QScreen* screen = QGuiApplication::screenAt(probe);
            if (!screen) screen = QGuiApplication::screenAt(pointer);
            if (!screen) screen = QGuiApplication::primaryScreen();
            const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), m_companion->size());
            return {icon, pointer, area};
        });
    m_companion->adjustSize();
    m_hung->place();
    m_companion->show();
}
