// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/PackageTools.h"

#include "platform/apps/PackageNames.h"
#include "platform/files/OutsideFile.h"

#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace platform::apps {

namespace {

// Package tools can be slow on a cold cache; removals wait for the user's password.
constexpr std::chrono::seconds kQueryTimeout(30);
// Removals get ten minutes since pkexec waits on the user's password before the tool even starts.
constexpr std::chrono::minutes kRemovalTimeout(10);

CommandResult query(const CommandRunnerFunction& run, const QString& program, const QStringList& arguments) {
    // Every read-only query shares kQueryTimeout and Separate output; the removals below build
    // their own requests with Merged output and kRemovalTimeout instead.
    return run(CommandRequest{program, arguments, OutputMode::Separate, kQueryTimeout, {}});
}

}  // namespace

CommandRunnerFunction systemCommandRunner() {
    return [](const CommandRequest& request) { return runCommand(request); };
}

QHash<QString, QString> packagesOwning(const CommandRunnerFunction& run, const QStringList& paths) {
    // Only absolute paths: a value read from a desktop entry that starts with "-" would be an option.
    QStringList absolute;
    for (const QString& path : paths)
        if (path.startsWith('/')) absolute << path;
    // With no absolute path left, dpkg is not run at all and the answer is empty.
    if (absolute.isEmpty()) return {};
    // dpkg answers for the paths it knows even when it exits 1 for the others.
    const CommandResult result = query(run, kDpkg, QStringList{"-S"} + absolute);
    // Only a failure to start empties the answer; the exit code is not looked at, so
    // parseDpkgSearch gets the output even when dpkg exits 1.
    if (!result.started) return {};
    return parseDpkgSearch(result.output);
}

QHash<QString, DebianPackage> debianPackages(const CommandRunnerFunction& run, const QStringList& names) {
    QStringList valid;
    for (const QString& name : names)
        if (isValidDebianPackageName(name)) valid << name;
    // Invalid names are dropped one by one rather than failing the query; if none is left,
    // dpkg-query is not run.
    if (valid.isEmpty()) return {};
    // The format prints one tab-separated line per package (name, version, installed size and
    // architecture) for parseDpkgQuery; "--" keeps a name from being read as an option.
    const CommandResult result = query(
        run, kDpkgQuery,
        QStringList{"-W", "-f=${Package}\t${Version}\t${Installed-Size}\t${Architecture}\n", "--"} + valid);
    if (!result.started) return {};
    return parseDpkgQuery(result.output);
}

// value_or turns both a missing and a failing flatpak into an empty list, losing the difference
// listedFlatpaks keeps.
QList<FlatpakApp> installedFlatpaks(const CommandRunnerFunction& run) { return listedFlatpaks(run).value_or(QList<FlatpakApp>{}); }

std::optional<QList<FlatpakApp>> listedFlatpaks(const CommandRunnerFunction& run, bool* notThere) {
    const CommandResult result =
        query(run, kFlatpak, {"list", "--app", "--columns=application,version,size,installation,arch"});
    // notThere is written before the success test, so a caller learns it even when nullopt is
    // returned.
    if (notThere) *notThere = !result.started;
    if (!result.succeeded()) return std::nullopt;
    return parseFlatpakList(result.output);
}

std::optional<QStringList> simulatedRemovals(const CommandRunnerFunction& run, const QString& package) {
    return simulatedRemovals(run, QStringList{package});
}

std::optional<QStringList> simulatedRemovals(const CommandRunnerFunction& run, const QStringList& packages) {
    // One invalid name refuses the whole list, as does an empty list, with nothing run.
    if (packages.isEmpty() || !std::all_of(packages.begin(), packages.end(), isValidDebianPackageName)) return std::nullopt;
    // apt-get -s only simulates, so no administrator rights are needed.
    const CommandResult result = query(run, kAptGet, QStringList{"-s", "remove", "--"} + packages);
    if (!result.succeeded()) return std::nullopt;
    return parseAptSimulationRemovals(result.output);
}

PackageStates packageStates(const CommandRunnerFunction& run) { return listedPackageStates(run).value_or(PackageStates{}); }

std::optional<PackageStates> listedPackageStates(const CommandRunnerFunction& run) {
    const CommandResult result = query(run, kDpkgQuery, {"-W", "-f=${db:Status-Abbrev}\t${Package}\n"});
    // A dpkg-query that did not start gives empty states, not nullopt, so packageStates' value_or
    // only flattens a dpkg-query that ran and exited nonzero.
    if (!result.started) return PackageStates{};
    if (result.exitCode != 0) return std::nullopt;
    return parseDpkgStates(result.output);
}

QList<SnapPackage> installedSnaps(const CommandRunnerFunction& run) { return listedSnaps(run).value_or(QList<SnapPackage>{}); }

std::optional<QList<SnapPackage>> listedSnaps(const CommandRunnerFunction& run, bool* notThere) {
    const CommandResult result = query(run, kSnap, {"list"});
    if (notThere) *notThere = !result.started;
    if (!result.succeeded()) return std::nullopt;
    return parseSnapList(result.output);
}

std::optional<QString> executableArchitecture(const QString& path) {
    // Only the first 64 bytes are read, with the access time kept; an unreadable or empty file
    // gives nullopt before elfArchitecture is asked.
    const auto header = files::readOutsideFileHead(path, 64, files::AccessTime::kept);
    if (!header || header->isEmpty()) return std::nullopt;
    return elfArchitecture(*header);
}

RemovalOutcome uninstallFlatpak(const CommandRunnerFunction& run, const QString& id, bool systemWide) {
    if (!isValidFlatpakId(id)) return {false, "\"" + id + "\" is not a Flatpak application id."};
    const CommandResult result =
        run(CommandRequest{kFlatpak,
                           {"uninstall", "--noninteractive", systemWide ? "--system" : "--user", "--", id},
                           OutputMode::Merged, kRemovalTimeout, {}});
    if (!result.started) return {false, "Flatpak is not available."};
    // Any nonzero exit is one failure; flatpak's own output is not put in the message.
    if (result.exitCode != 0) return {false, "Flatpak could not uninstall " + id + "."};
    return {true, {}};
}

RemovalOutcome removeDebianPackage(const CommandRunnerFunction& run, const QString& package) {
    return removeDebianPackage(run, QStringList{package});
}

RemovalOutcome removeDebianPackage(const CommandRunnerFunction& run, const QStringList& packages) {
    for (const QString& package : packages)
        if (!isValidDebianPackageName(package)) return {false, "\"" + package + "\" is not a Debian package name."};
    // Validation runs first, so a bad name is reported even when the others are fine; an empty
    // list gets its own message.
    if (packages.isEmpty()) return {false, QStringLiteral("No package was named.")};
    // Joined only for the failure message: "foo" and "bar" give "apt-get could not remove the
    // package foo, bar."
    const QString package = packages.join(QStringLiteral(", "));
    // pkexec runs apt-get by its full path; "--yes" keeps apt-get from stopping at its
    // confirmation question, and "--" keeps a name from being taken as an option.
    const CommandResult result = run(CommandRequest{kPkexec, QStringList{kAptGet, "remove", "--yes", "--"} + packages,
                                                    OutputMode::Merged, kRemovalTimeout, {}});
    if (!result.started) return {false, "Administrator rights are not available (pkexec is missing)."};
    // pkexec answers 126 when the user dismissed the password dialog and 127 when not authorised.
    if (result.exitCode == 126 || result.exitCode == 127) return {false, "The administrator password was refused."};
    if (result.exitCode != 0) return {false, "apt-get could not remove the package " + package + "."};
    return {true, {}};
}

RemovalOutcome removeSnap(const CommandRunnerFunction& run, const QString& name) {
    if (!isValidSnapName(name)) return {false, "\"" + name + "\" is not a snap name."};
    const CommandResult result =
        run(CommandRequest{kPkexec, {kSnap, "remove", "--", name}, OutputMode::Merged, kRemovalTimeout, {}});
    if (!result.started) return {false, "Administrator rights are not available (pkexec is missing)."};
    // pkexec's 126 and 127 are read the same way as for apt-get above; any other nonzero exit is
    // snap's own failure.
    if (result.exitCode == 126 || result.exitCode == 127) return {false, "The administrator password was refused."};
    if (result.exitCode != 0) return {false, "snap could not remove " + name + "."};
    return {true, {}};
}

}  // namespace platform::apps
