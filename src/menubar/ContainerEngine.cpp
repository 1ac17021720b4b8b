// SPDX-License-Identifier: GPL-3.0-or-later
#include "menubar/ContainerEngine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "platform/CommandRunner.h"
#include "platform/WholeTextGrammar.h"

namespace container_engine {

std::optional<Engine> detect() {
    // Docker is tried before Podman, and /usr/bin before /usr/local/bin, so on a machine with both
    // engines Docker is used.
    const QList<std::pair<Kind, const char*>> candidates{
        {Kind::docker, "/usr/bin/docker"}, {Kind::docker, "/usr/local/bin/docker"},
        {Kind::podman, "/usr/bin/podman"}, {Kind::podman, "/usr/local/bin/podman"}};
    for (const auto& [kind, path] : candidates)
        if (platform::programExists(QString::fromLatin1(path))) return Engine{kind, QString::fromLatin1(path)};
    return std::nullopt;
}

QStringList listArguments(Kind kind) {
    // Docker's Go template prints one JSON object per container on its own line, while Podman's
    // json format prints a single array; this is why each engine has its own parser below.
    if (kind == Kind::docker) return {QStringLiteral("ps"), QStringLiteral("--format"), QStringLiteral("{{json .}}")};
    return {QStringLiteral("ps"), QStringLiteral("--format"), QStringLiteral("json")};
}

QList<int> dockerHostPorts(const QString& ports) {
    // Captures the host port between a colon and "->". For a range such as ":8000-8002->" only its
    // first port, 8000, is taken.
    static const QRegularExpression published(QStringLiteral(":(\\d+)(?:-\\d+)?->"));
    QList<int> out;
    for (auto it = published.globalMatch(ports); it.hasNext();) {
        const int port = it.next().captured(1).toInt();
        if (port > 0 && port < 65536 && !out.contains(port)) out.append(port);
    }
    return out;
}

QList<ContainerInfo> parseDockerLines(const QByteArray& output) {
    QList<ContainerInfo> list;
    for (const QByteArray& line : output.split('\n')) {
        // Each line is parsed on its own, so a blank trailing line or a malformed one is skipped
        // without losing the others.
        const QJsonDocument doc = QJsonDocument::fromJson(line.trimmed());
        if (!doc.isObject()) continue;
        const QJsonObject o = doc.object();
        ContainerInfo c;
        c.id = o.value(QStringLiteral("ID")).toString();
        // Docker joins several names with commas and only the first is kept. split() always
        // returns at least one element, so first() has one to return even when Names is missing.
        c.name = o.value(QStringLiteral("Names")).toString().split(QLatin1Char(',')).first();
        c.image = o.value(QStringLiteral("Image")).toString();
        c.state = o.value(QStringLiteral("State")).toString();
        c.status = o.value(QStringLiteral("Status")).toString();
        c.hostPorts = dockerHostPorts(o.value(QStringLiteral("Ports")).toString());
        // Only entries whose id passes isContainerId are listed, so every listed id can later be
        // turned into stop arguments.
        if (isContainerId(c.id)) list.append(c);
    }
    return list;
}

QList<ContainerInfo> parsePodmanJson(const QByteArray& output) {
    QList<ContainerInfo> list;
    // Output that is not a JSON array gives an empty array here, and so an empty list.
    const QJsonDocument doc = QJsonDocument::fromJson(output);
    for (const QJsonValue& value : doc.array()) {
        const QJsonObject o = value.toObject();
        ContainerInfo c;
        c.id = o.value(QStringLiteral("Id")).toString();
        const QJsonArray names = o.value(QStringLiteral("Names")).toArray();
        // A container without names is shown under the first 12 characters of its id.
        c.name = names.isEmpty() ? c.id.left(12) : names.first().toString();
        c.image = o.value(QStringLiteral("Image")).toString();
        c.state = o.value(QStringLiteral("State")).toString();
        c.status = o.value(QStringLiteral("Status")).toString();
        for (const QJsonValue& p : o.value(QStringLiteral("Ports")).toArray()) {
            // A port object without host_port reads as 0 and is rejected by the range check;
            // duplicates are kept once, as in dockerHostPorts.
            const int port = p.toObject().value(QStringLiteral("host_port")).toInt();
            if (port > 0 && port < 65536 && !c.hostPorts.contains(port)) c.hostPorts.append(port);
        }
        if (isContainerId(c.id)) list.append(c);
    }
    return list;
}

bool isContainerId(const QString& id) {
    // Only lowercase hexadecimal of 12 to 64 digits is accepted, so an uppercase id or any text
    // beginning with "-" fails. The grammar is built once and reused.
    static const platform::WholeTextGrammar hex(QStringLiteral("[0-9a-f]{12,64}"));
    return hex.matches(id);
}

std::optional<QStringList> stopArguments(const QString& id) {
    // Text that fails the check is never handed to the engine as an argument.
    if (!isContainerId(id)) return std::nullopt;
    return QStringList{QStringLiteral("stop"), id};
}

Listing listRunning() {
    Listing listing;
    const auto engine = detect();
    // With no engine, engineFound and reachable both stay false and the list stays empty.
    if (!engine) return listing;
    listing.engineFound = true;
    const platform::CommandResult result = platform::runCommand(engine->program, listArguments(engine->kind),
                                                                platform::OutputMode::Separate, std::chrono::seconds(5));
    // A failing command leaves engineFound true and reachable false, so callers can tell "no
    // engine installed" from "engine not answering".
    if (!result.succeeded()) return listing;
    listing.reachable = true;
    // The engine kind picks the parser that matches the format chosen by listArguments.
    listing.containers = engine->kind == Kind::docker ? parseDockerLines(result.output) : parsePodmanJson(result.output);
    return listing;
}

bool stop(const QString& id, const platform::Consent& yes) {
    // Without consent that covers signalling processes, no command runs and the answer is false.
    if (!yes.covers(platform::IrreversibleAct::signalProcess)) return false;
    const auto engine = detect();
    const auto arguments = stopArguments(id);
    // Both an installed engine and a valid id are required. The stop command gets 20 seconds, four
    // times the listing's limit, because stopping waits for the container's processes to end.
    if (!engine || !arguments) return false;
    return platform::runCommand(engine->program, *arguments, platform::OutputMode::Separate, std::chrono::seconds(20))
        .succeeded();
}

}  // namespace container_engine
