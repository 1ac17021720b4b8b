// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/SignalQuestions.h"

#include <QPointer>
#include <QStringList>

#include "toolkit/VitalsFeed.h"

namespace SignalQuestions {

QString quitTitle(const QString& appName) { return QStringLiteral("Close ") + appName + QStringLiteral("?"); }

QString quitMessage(const QString& appName) {
    return QStringLiteral("Are you sure you want to quit ") + appName +
           QStringLiteral("? Choose 'Quit Gracefully' to allow saving work, or 'Force Terminate' if the app is "
                          "unresponsive. Click 'Cancel' to keep it running.");
}

IrreversibleGate::Question quitApp(const QString& appName) {
    return {platform::IrreversibleAct::signalProcess, quitTitle(appName), quitTitle(appName),
            QStringLiteral("Quit Gracefully"), {QStringLiteral("Force Terminate")}, quitMessage(appName)};
}

IrreversibleGate::Question stopServers(const QList<DevProjectServerInfo>& servers) {
    QStringList names;
    for (const DevProjectServerInfo& s : servers)
        names << s.projectName + QStringLiteral(" (:") + QString::number(s.port) + QLatin1Char(')');
    const QString title =
        servers.size() == 1 ? QStringLiteral("Stop Dev Server?") : QStringLiteral("Stop All Dev Servers?");
    return {platform::IrreversibleAct::signalProcess, title, title,
            servers.size() == 1 ? QStringLiteral("Stop") : QStringLiteral("Stop All"), {},
            (servers.size() == 1 ? QStringLiteral("This server will be force-stopped, and unsaved work in it is lost: ")
                                 : QStringLiteral("These servers will be force-stopped, and unsaved work in them is lost: ")) +
                names.join(QStringLiteral(", ")) + QLatin1Char('.')};
}

IrreversibleGate::Question freePort(const ListeningPortInfo& port) {
    const QString title = QStringLiteral("Free Port :") + QString::number(port.port) + QLatin1Char('?');
    return {platform::IrreversibleAct::signalProcess, title, title, QStringLiteral("Force Quit"), {},
            port.processName + QStringLiteral(" (process ") + QString::number(port.pid) +
                QStringLiteral(") holds the port and will be forced to end; unsaved work in it is lost.")};
}

QMessageBox* askQuitApp(QWidget* parent, VitalsFeed* feed, const AggregatedAppProcessInfo& app, std::function<void()> then) {
    QPointer<VitalsFeed> target(feed);
    return IrreversibleGate::ask(parent, quitApp(app.name), [target, app, then](const platform::Consent& yes, int choice) {
        if (target) target->quitApp(app, /*force=*/choice == 1, yes);
        if (then) then();
    });
}

QMessageBox* askStopServers(QWidget* parent, VitalsFeed* feed, const QList<DevProjectServerInfo>& servers,
                            std::function<void()> then) {
    QPointer<VitalsFeed> target(feed);
    return IrreversibleGate::ask(parent, stopServers(servers), [target, servers, then](const platform::Consent& yes, int) {
        if (target)
            for (const DevProjectServerInfo& s : servers) target->stopDevProject(s, /*force=*/true, yes);
        if (then) then();
    });
}

QMessageBox* askFreePort(QWidget* parent, VitalsFeed* feed, const ListeningPortInfo& port, std::function<void()> then) {
    QPointer<VitalsFeed> target(feed);
    return IrreversibleGate::ask(parent, freePort(port), [target, port, then](const platform::Consent& yes, int) {
        if (target) target->freePort(port, yes);
        if (then) then();
    });
}

}  // namespace SignalQuestions
