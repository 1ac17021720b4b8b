// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/SignalQuestions.h"

#include <QPointer>
#include <QWidget>
#include <QStringList>
#include <memory>

#include "core/PathText.h"
#include "style/Formatters.h"

#include "toolkit/VitalsFeed.h"

namespace SignalQuestions {

// Used both as the question's title and as its second text field.
QString quitTitle(const QString& appName) { return QStringLiteral("Close ") + PathText::inSentence(appName) + QStringLiteral("?"); }

namespace {

// Quitting an entry signals every process it counts: the question says how many.
QString eachProcess(qsizetype processes) {
    // Empty for 0 or 1 processes, so a single-process app gets no extra sentence. For 3 it adds "
    // Each of its 3 processes is signalled.", the leading space joining it to the sentence before.
    return processes <= 1 ? QString()
                          : QStringLiteral(" Each of its ") +
                                Formatters::counted(processes, QStringLiteral("process"), QStringLiteral("processes")) +
                                QStringLiteral(" is signalled.");
}

}  // namespace

QString quitMessage(const QString& appName, qsizetype processes) {
    const QString which = eachProcess(processes);
    return QStringLiteral("Are you sure you want to quit ") + PathText::inSentence(appName) + QStringLiteral("?") + which +
           QStringLiteral(" Choose 'Quit Gracefully' to allow saving work, or 'Force Terminate' if the app is "
                          "unresponsive. Click 'Cancel' to keep it running.");
}

// "Quit Gracefully" is the main button and "Force Terminate" the one alternative; askQuitApp reads
// choice 1 as force.
IrreversibleGate::Question quitApp(const QString& appName, qsizetype processes) {
    return {platform::IrreversibleAct::signalProcess, quitTitle(appName), quitTitle(appName),
            QStringLiteral("Quit Gracefully"), {QStringLiteral("Force Terminate")}, quitMessage(appName, processes)};
}

IrreversibleGate::Question quitApp(const AggregatedAppProcessInfo& app) {
    // Counts processesToSignal(), not the child list, so the number said matches what a quit
    // signals.
    return quitApp(app.name, app.processesToSignal().size());
}

IrreversibleGate::Question forceQuitApp(const QString& appName, qsizetype processes) {
    const QString title = QStringLiteral("Force Quit ") + PathText::inSentence(appName) + QStringLiteral("?");
    // A single button: there is no graceful path to choose here.
    return {platform::IrreversibleAct::signalProcess, title, title, QStringLiteral("Force Terminate"), {},
            QStringLiteral("Are you sure you want to force ") + PathText::inSentence(appName) + QStringLiteral(" to quit?") +
                eachProcess(processes) +
                QStringLiteral(" 'Force Terminate' ends it at once, and unsaved work in it is lost. Click 'Cancel' to keep "
                               "it running.")};
}

IrreversibleGate::Question forceQuitApp(const AggregatedAppProcessInfo& app) {
    return forceQuitApp(app.name, app.processesToSignal().size());
}

namespace {

// Joins each server as its project name and port, for example "api (:3000), db (:5432)".
QString serverNames(const QList<DevProjectServerInfo>& servers) {
    QStringList names;
    for (const DevProjectServerInfo& s : servers)
        names << PathText::inSentence(s.projectName) + QStringLiteral(" (:") + QString::number(s.port) + QLatin1Char(')');
    return names.join(QStringLiteral(", "));
}

}  // namespace

IrreversibleGate::Question stopServers(const QList<DevProjectServerInfo>& servers) {
    // The wording is singular only for exactly one server. askStopServers returns before an empty
    // list reaches here.
    const bool one = servers.size() == 1;
    const QString title = one ? QStringLiteral("Stop Dev Server?") : QStringLiteral("Stop All Dev Servers?");
    // A server (a database among them) is asked to stop, so it can finish its writes and shut
    // down; it is forced only after it did not stop and the user agreed.
    return {platform::IrreversibleAct::signalProcess, title, title, one ? QStringLiteral("Stop") : QStringLiteral("Stop All"),
            {},
            (one ? QStringLiteral("This server will be asked to stop: ") : QStringLiteral("These servers will be asked to stop: ")) +
                serverNames(servers) +
                (one ? QStringLiteral(". If it is still running a few seconds later, you can force it to end.")
                     : QStringLiteral(". If one is still running a few seconds later, you can force it to end."))};
}

IrreversibleGate::Question forceStopServers(const QList<DevProjectServerInfo>& servers) {
    const bool one = servers.size() == 1;
    const QString title = one ? QStringLiteral("Force Stop Dev Server?") : QStringLiteral("Force Stop Dev Servers?");
    return {platform::IrreversibleAct::signalProcess, title, title, QStringLiteral("Force Stop"), {},
            (one ? QStringLiteral("This server did not stop when asked and is still running: ")
                 : QStringLiteral("These servers did not stop when asked and are still running: ")) +
                serverNames(servers) +
                (one ? QStringLiteral(". Forcing it ends it at once, and unsaved work in it is lost.")
                     : QStringLiteral(". Forcing them ends them at once, and unsaved work in them is lost."))};
}

IrreversibleGate::Question freePort(const ListeningPortInfo& port) {
    const QString title = QStringLiteral("Free Port :") + QString::number(port.port) + QLatin1Char('?');
    // Names the process and its pid, since a port is held by a process rather than a listed
    // project.
    return {platform::IrreversibleAct::signalProcess, title, title, QStringLiteral("Quit Process"), {},
            PathText::inSentence(port.processName) + QStringLiteral(" (process ") + QString::number(port.pid) +
                QStringLiteral(") holds the port and will be asked to quit. If it is still running a few seconds later, "
                               "you can force it to end.")};
}

namespace {

// Follows the stops asked over `parent`: once every one has ended, those still running are named
// in one question that forces them with the user's yes. Lives until then (or until the feed goes).
void offerForceForUnstopped(QWidget* parent, VitalsFeed* feed, const QList<DevProjectServerInfo>& asked) {
    // Parented to the feed, so the follower and its connection go with the feed even if not every
    // stop ever ends.
    auto* follower = new QObject(feed);
    // Ids still awaited. Each end removes one, and an end for a server not asked about, or one
    // already counted, fails removeOne and is ignored.
    auto pending = std::make_shared<QStringList>();
    for (const DevProjectServerInfo& s : asked) pending->append(s.id);
    auto unstopped = std::make_shared<QList<DevProjectServerInfo>>();
    QPointer<QWidget> over(parent);
    QPointer<VitalsFeed> target(feed);
    QObject::connect(feed, &VitalsFeed::serverStopEnded, follower,
                     [follower, pending, unstopped, over, target](const DevProjectServerInfo& server, ServerStop outcome) {
                         if (!pending->removeOne(server.id)) return;
                         if (outcome == ServerStop::stillRunning) unstopped->append(server);
                         // The question waits for the last end, so all unstopped servers are named
                         // in one question rather than one question each.
                         if (!pending->isEmpty()) return;
                         // Deferred deletion: the slot is still running. Any end that arrives
                         // before deletion finds `pending` empty and returns at the removeOne
                         // check.
                         follower->deleteLater();
                         // No question when every server stopped or the feed is gone.
                         if (unstopped->isEmpty() || !target) return;
                         const QList<DevProjectServerInfo> servers = *unstopped;
                         IrreversibleGate::ask(over, forceStopServers(servers),
                                               [target, servers](const platform::Consent& yes, int) {
                                                   // Forces with the consent from this second answer,
                                                   // not the first, and only while the feed still
                                                   // exists.
                                                   if (target)
                                                       for (const DevProjectServerInfo& s : servers)
                                                           target->stopDevProject(s, /*force=*/true, yes);
                                               });
                     });
}

}  // namespace

QMessageBox* askQuitApp(QWidget* parent, VitalsFeed* feed, const AggregatedAppProcessInfo& app, std::function<void()> then) {
    QPointer<VitalsFeed> target(feed);
    return IrreversibleGate::ask(parent, quitApp(app), [target, app, then](const platform::Consent& yes, int choice) {
        // Any choice other than 1 asks for a graceful quit. `then` runs even when the feed is
        // gone.
        if (target) target->quitApp(app, /*force=*/choice == 1, yes);
        if (then) then();
    });
}

QMessageBox* askStopServers(QWidget* parent, VitalsFeed* feed, const QList<DevProjectServerInfo>& asked,
                            std::function<void()> then) {
    // A server whose process has ended since it was listed is shown ended, never asked about.
    const QList<DevProjectServerInfo> servers = feed ? feed->stillRunningServers(asked) : asked;
    // With nothing still running, no question is shown, nullptr is returned and `then` is not
    // called.
    if (servers.isEmpty()) return nullptr;
    QPointer<VitalsFeed> target(feed);
    QPointer<QWidget> over(parent);
    return IrreversibleGate::ask(parent, stopServers(servers), [target, over, servers, then](const platform::Consent& yes, int) {
        if (target) {
            // The follower is connected before any stop is requested, so an end reported while the
            // stops are being asked is not missed.
            offerForceForUnstopped(over, target, servers);
            // Every server is first asked to stop, not forced; forcing waits for the follow-up
            // question.
            for (const DevProjectServerInfo& s : servers) target->stopDevProject(s, /*force=*/false, yes);
        }
        if (then) then();
    });
}

QMessageBox* askFreePort(QWidget* parent, VitalsFeed* feed, const ListeningPortInfo& port, std::function<void()> then) {
    QPointer<VitalsFeed> target(feed);
    QPointer<QWidget> over(parent);
    return IrreversibleGate::ask(parent, freePort(port), [target, over, port, then](const platform::Consent& yes, int) {
        if (target) {
            // The port's holder is described as a one-entry server list built from its process
            // name, port and pid. This lets the same follower await its end and offer to force it.
            offerForceForUnstopped(over, target, {DevProjectServerInfo(port.processName, QString(), port.port, port.pid,
                                                                        port.processName, QString(), false)});
            // Asked after the follower is connected, for the same reason as in askStopServers.
            target->freePort(port, yes);
        }
        if (then) then();
    });
}

}  // namespace SignalQuestions
