// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The questions before a signal to a process (quitting an application, stopping a development
// server, freeing a port), asked through the irreversible gate, and the signal sent with the
// user's yes. Every screen that offers one of these (the vitals, the companion) asks here.

#include <QList>
#include <QString>
#include <functional>

#include "monitoring/ProcessRecords.h"
#include "monitoring/SystemMetrics.h"
#include "toolkit/IrreversibleGate.h"

class QMessageBox;
class QWidget;
class VitalsFeed;

namespace SignalQuestions {

// "Close Firefox?": "Quit Gracefully" (choice 0) or "Force Terminate" (choice 1); Cancel keeps it.
// An entry of several processes says how many are signalled.
IrreversibleGate::Question quitApp(const QString& appName, qsizetype processes = 1);
IrreversibleGate::Question quitApp(const AggregatedAppProcessInfo& app);
QString quitTitle(const QString& appName);
QString quitMessage(const QString& appName, qsizetype processes = 1);
// "Force Quit Firefox?" with "Force Terminate" alone (the button pressed was Force Quit): the
// question speaks only of that button and Cancel.
IrreversibleGate::Question forceQuitApp(const QString& appName, qsizetype processes = 1);
IrreversibleGate::Question forceQuitApp(const AggregatedAppProcessInfo& app);
// "Stop Dev Server?" / "Stop All Dev Servers?": the servers named, asked to stop.
IrreversibleGate::Question stopServers(const QList<DevProjectServerInfo>& servers);
// "Force Stop Dev Server?": the servers that did not stop when asked, named, forced to end.
IrreversibleGate::Question forceStopServers(const QList<DevProjectServerInfo>& servers);
// "Free Port :5432?": the process holding it is asked to quit.
IrreversibleGate::Question freePort(const ListeningPortInfo& port);

// Ask, and with the user's yes send the signal through `feed`; `then` runs after a yes. A server
// (or a port's process) asked to stop that is still running a few seconds later is named in a
// second question, which forces it only with the user's yes. Servers whose process has ended are
// left out (their rows show them ended); with none left nothing is asked and nullptr returned.
QMessageBox* askQuitApp(QWidget* parent, VitalsFeed* feed, const AggregatedAppProcessInfo& app,
                        std::function<void()> then = {});
QMessageBox* askStopServers(QWidget* parent, VitalsFeed* feed, const QList<DevProjectServerInfo>& servers,
                            std::function<void()> then = {});
QMessageBox* askFreePort(QWidget* parent, VitalsFeed* feed, const ListeningPortInfo& port,
                         std::function<void()> then = {});

}  // namespace SignalQuestions
