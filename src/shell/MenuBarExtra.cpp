#include "shell/MenuBarExtra.h"

#include <QApplication>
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
    if (m_companion) {
        m_companion->setVisible(!m_companion->isVisible());
        return;
    }
    QWidget* content = ToolRegistry::shared().makeMenuBarCompanion(nullptr);
    if (!content) return;  // nothing to show until the companion exists
    content->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    content->setAttribute(Qt::WA_DeleteOnClose, false);
    const QPoint at = QCursor::pos();
    content->adjustSize();
    content->move(at - QPoint(content->width() / 2, 0));
    content->show();
    m_companion = content;
}
