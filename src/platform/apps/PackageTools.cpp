#include "platform/apps/PackageTools.h"

namespace platform::apps {

namespace {

// Package tools can be slow on a cold cache; removals wait for the user's password.
constexpr std::chrono::seconds kQueryTimeout(30);
constexpr std::chrono::minutes kRemovalTimeout(10);

CommandResult query(const CommandRunnerFunction& run, const QString& program, const QStringList& arguments) {
    return run(CommandRequest{program, arguments, OutputMode::Separate, kQueryTimeout, {}});
}

}  // namespace

CommandRunnerFunction systemCommandRunner() {
    return [](const CommandRequest& request) { return runCommand(request); };
}

QHash<QString, QString> packagesOwning(const CommandRunnerFunction& run, const QStringList& paths) {
    if (paths.isEmpty()) return {};
    // dpkg answers for the paths it knows even when it exits 1 for the others.
    const CommandResult result = query(run, kDpkg, QStringList{"-S"} + paths);
    if (!result.started) return {};
    return parseDpkgSearch(result.output);
}

QHash<QString, DebianPackage> debianPackages(const CommandRunnerFunction& run, const QStringList& names) {
    if (names.isEmpty()) return {};
    const CommandResult result =
        query(run, kDpkgQuery, QStringList{"-W", "-f=${Package}\t${Version}\t${Installed-Size}\n"} + names);
    if (!result.started) return {};
    return parseDpkgQuery(result.output);
}

QList<FlatpakApp> installedFlatpaks(const CommandRunnerFunction& run) {
    const CommandResult result =
        query(run, kFlatpak, {"list", "--app", "--columns=application,version,size,installation"});
    if (!result.succeeded()) return {};
    return parseFlatpakList(result.output);
}

std::optional<QStringList> simulatedRemovals(const CommandRunnerFunction& run, const QString& package) {
    const CommandResult result = query(run, kAptGet, {"-s", "remove", package});
    if (!result.succeeded()) return std::nullopt;
    return parseAptSimulationRemovals(result.output);
}

RemovalOutcome uninstallFlatpak(const CommandRunnerFunction& run, const QString& id, bool systemWide) {
    const CommandResult result =
        run(CommandRequest{kFlatpak,
                           {"uninstall", "--noninteractive", systemWide ? "--system" : "--user", id},
                           OutputMode::Merged, kRemovalTimeout, {}});
    if (!result.started) return {false, "Flatpak is not available."};
    if (result.exitCode != 0) return {false, "Flatpak could not uninstall " + id + "."};
    return {true, {}};
}

RemovalOutcome removeDebianPackage(const CommandRunnerFunction& run, const QString& package) {
    const CommandResult result = run(CommandRequest{kPkexec, {kAptGet, "remove", "--yes", package},
                                                    OutputMode::Merged, kRemovalTimeout, {}});
    if (!result.started) return {false, "Administrator rights are not available (pkexec is missing)."};
    // pkexec answers 126 when the user dismissed the password dialog and 127 when not authorised.
    if (result.exitCode == 126 || result.exitCode == 127) return {false, "The administrator password was refused."};
    if (result.exitCode != 0) return {false, "apt-get could not remove the package " + package + "."};
    return {true, {}};
}

}  // namespace platform::apps
