#include "shell/MenuBarExtra.h"

#include <QApplication>
#include <QGuiApplication>
#include <algorithm>
#include <QCursor>
#include <QDir>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWidget>

#include "platform/Symbols.h"
#include "shell/AppIcons.h"
#include "shell/ToolRegistry.h"

MenuBarExtra::MenuBarExtra(QObject* parent) : QObject(parent) {
    const bool trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    // With a tray the application stays when its window closes; without one it quits.
    QApplication::setQuitOnLastWindowClosed(!trayAvailable);
    if (!trayAvailable) return;

    QIcon icon;
    if (const auto image = AppIcons::firstLoadable(
            AppIcons::menuBarIconCandidates(QApplication::applicationDirPath(), QDir::currentPath())))
        icon = QIcon(QPixmap::fromImage(AppIcons::menuBarImage(*image)));
    else
        icon = platform::symbolIcon("gauge.with.dots.needle.bottom.50percent"_sym, 18, Qt::white);
    m_tray = new QSystemTrayIcon(icon, this);
    m_tray->setToolTip(QStringLiteral("Harborstead"));
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) toggleCompanion();
    });
    m_tray->show();
}

void MenuBarExtra::toggleCompanion() {
    if (m_companion && m_companion->isVisible()) {
        m_companion->hide();
        return;
    }
    if (!m_companion) {
        QWidget* content = ToolRegistry::shared().makeMenuBarCompanion(nullptr);
        if (!content) return;  // nothing to show until the companion exists
        content->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
        content->setAttribute(Qt::WA_DeleteOnClose, false);
        m_companion = content;
    }
    // Under the tray icon where the tray host tells where it is, else under the pointer; kept on
    // the screen either way.
    const QRect icon = m_tray->geometry();
    const QPoint anchor = icon.isValid() && !icon.isEmpty() ? QPoint(icon.center().x(), icon.bottom() + 4) : QCursor::pos();
    m_companion->adjustSize();
    QPoint at = anchor - QPoint(m_companion->width() / 2, 0);
    if (const QScreen* screen = QGuiApplication::screenAt(anchor)) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - m_companion->width())));
        if (at.y() + m_companion->height() > area.bottom()) at.setY(std::max(area.top(), anchor.y() - m_companion->height() - 8));
    }
    m_companion->move(at);
    m_companion->show();
}
