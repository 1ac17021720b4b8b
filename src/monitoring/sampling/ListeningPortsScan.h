// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the machine's listening TCP sockets into the development-related ports and servers the
// monitor shows: system daemons are dropped, each process and port is reported once, and a
// listener counts when its command is a development tool or its port a development port.

#include <QList>
#include <QString>

#include "monitoring/SystemMetrics.h"
#include "platform/machine/ListeningSockets.h"

namespace ListeningPortsScan {

// One listener as a port-listing tool prints it: command, process identifier, address.
struct ListenerLine {
    QString command;
    QString pidText;
    QString address;  // "127.0.0.1:3000", "*:8080", "[::1]:5173"
    QString workingFolder = {};  // the process's working folder; empty when unknown
};

struct Result {
    QList<ListeningPortInfo> ports;          // ascending by port
    QList<DevProjectServerInfo> servers;     // in the order the listeners were found
};

// The rows of `lsof -iTCP -sTCP:LISTEN -n -P` output (header skipped; lines with fewer than nine
// fields dropped).
QList<ListenerLine> parseLsofOutput(const QString& output);

// The same rows from the kernel's socket table.
QList<ListenerLine> linesFromSockets(const QList<platform::machine::ListeningSocket>& sockets);

// A server is named by its project: the folder it runs in, where that folder is one inside the
// home folder (a server started from the home folder itself, or from outside it, says nothing of
// a project); else by its program (serverLabel). Its project path is that folder, else the home.
Result classify(const QList<ListenerLine>& lines, const QString& homePath);

// Notes each server's process start time as the process folder gives it now, so that a later look
// can tell the server's process from another that took its id.
void noteStartTimes(QList<DevProjectServerInfo>& servers, const QString& procRoot = QStringLiteral("/proc"));

// Puts the servers in the order their processes started (servers of one start keep the scan's
// order): a server that starts later is listed after those already running, so a list on screen
// takes it at its end.
void orderByStart(QList<DevProjectServerInfo>& servers);

// The project a working folder names: its last component when it lies below `homePath`, else empty.
QString projectFolderName(const QString& workingFolder, const QString& homePath);

// "Node.js Server", "Vite App", ... or the command capitalised word by word.
QString serverLabel(const QString& command);

// Bound to the loopback address only ("127.0.0.1", "localhost" or "[::1]").
bool isLocalAddress(const QString& address);

}  // namespace ListeningPortsScan
