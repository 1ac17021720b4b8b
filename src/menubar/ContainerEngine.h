// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running containers of the installed container engine (Docker or Podman), listed through the
// engine's own command line with JSON output, and stopped by the engine's own stop command.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Consent.h"

struct ContainerInfo {
    QString id;      // the engine's container id (hexadecimal)
    QString name;
    QString image;
    QString state;   // "running", ...
    QString status;  // "Up 2 hours"
    QList<int> hostPorts;  // ports published on the host, in the engine's order, each once

    bool operator==(const ContainerInfo&) const = default;
};

namespace container_engine {

enum class Kind { docker, podman };

struct Engine {
    Kind kind = Kind::docker;
    QString program;  // absolute path
};

// The first engine installed at the usual places (Docker before Podman); nothing without one.
std::optional<Engine> detect();

QStringList listArguments(Kind kind);
// `docker ps --format '{{json .}}'`: one JSON object per line.
QList<ContainerInfo> parseDockerLines(const QByteArray& output);
// `podman ps --format json`: one JSON array.
QList<ContainerInfo> parsePodmanJson(const QByteArray& output);
// The host ports of Docker's "0.0.0.0:8080->80/tcp, :::8080->80/tcp" text, each once.
QList<int> dockerHostPorts(const QString& ports);

// Only an engine id (hexadecimal, 12 to 64 digits) is ever passed to a stop command.
bool isContainerId(const QString& id);
// The stop command's arguments; nothing for a text that is not a container id.
std::optional<QStringList> stopArguments(const QString& id);

struct Listing {
    bool engineFound = false;
    bool reachable = false;  // the engine answered (its service runs and we may ask it)
    QList<ContainerInfo> containers;
};
// Runs the list command (a child process: call it off the main thread).
Listing listRunning();
// Runs the engine's stop command for one container, only with the user's yes to stopping it
// (stopping a container signals its processes); whether it succeeded.
bool stop(const QString& id, const platform::Consent& yes);

}  // namespace container_engine
