// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The live vitals as a second screen sees them (the menu-bar companion beside the vitals screen):
// the running applications of the latest sampling pass, sampling held while the screen is shown,
// quitting an application, stopping a development server, freeing a port and purging memory. The
// vitals view model is the one implementation; the screens reach it through this interface.

#include <QList>
#include <QObject>

#include "monitoring/ProcessRecords.h"
#include "monitoring/processes/AnomalyDetectionService.h"
#include "monitoring/SystemMetrics.h"
#include "platform/Consent.h"
#include "shell/tools/ToolViewModel.h"

// What became of a server asked to stop: it ended (its row goes at once), it still runs after the
// few seconds it was given (the screen that asked offers to force it), or it was not signalled.
enum class ServerStop { stopped, stillRunning, notStopped };

class VitalsFeed : public ToolViewModel {
    Q_OBJECT
public:
    explicit VitalsFeed(QObject* parent = nullptr) : ToolViewModel(parent) {}

    virtual const QList<AggregatedAppProcessInfo>& aggregatedApps() const = 0;
    // The anomalies the latest pass found and the user has not dismissed.
    virtual const QList<SystemAnomaly>& activeAnomalies() const = 0;
    // A screen that shows the figures holds the feed while shown.
    virtual void holdSampling(const QObject* holder) = 0;
    virtual void releaseSampling(const QObject* holder) = 0;
    virtual bool isPurging() const = 0;
    // Returns at once while a purge runs.
    virtual void purgeMemory() = 0;
    // Each signal needs the user's yes to signalling a process (asked through the irreversible
    // gate, see SignalQuestions); any other yes sends nothing.
    // Signals every process the entry counts.
    virtual void quitApp(const AggregatedAppProcessInfo& app, bool force, const platform::Consent& yes) = 0;
    // Without `force`, asks the server's process to stop (SIGTERM) and watches it for a few seconds
    // (serverStopEnded says how it went); with `force`, ends one that did not stop (SIGKILL).
    virtual void stopDevProject(const DevProjectServerInfo& project, bool force, const platform::Consent& yes) = 0;
    // The servers among `servers` whose process (its id and start time) still runs. One whose
    // process ended is withdrawn from the figures at once, so its row shows it ended and nothing
    // asks about it; a question asks this when it is asked. Reads a line per server.
    virtual QList<DevProjectServerInfo> stillRunningServers(const QList<DevProjectServerInfo>& servers) = 0;
    // Asks the process holding a listening port to end, only while it still holds that port, as a
    // server is stopped (the port's row stands for a server here).
    virtual void freePort(const ListeningPortInfo& port, const platform::Consent& yes) = 0;

signals:
    void aggregatedAppsChanged();
    // A purge ran to its end; `bytes` is what it reclaimed (0 included).
    void purgeFinished(qint64 bytes);
    // A server (or a port's process) asked to stop without force: what became of it.
    void serverStopEnded(const DevProjectServerInfo& server, ServerStop outcome);
};
