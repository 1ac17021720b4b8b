#include "tools/system/StartupManagerService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "platform/PropertyList.h"
#include "platform/files/FolderEntries.h"
#include "platform/processes/DesktopEntries.h"
#include "tools/system/StartupRules.h"

using namespace std::chrono_literals;
using T = StartupItem::StartupType;
using O = StartupItem::Origin;

namespace {

// The folder's direct entries, hidden ones skipped, in the order the file system lists them.
QFileInfoList listing(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
}

QByteArray readSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(1024 * 1024);
}

StartupSwitchError fileError(const QString& message) { return {0, message}; }

const char* kAuthorizationFailed = "Authorization failed";

}  // namespace

StartupManagerService::StartupManagerService(Environment environment) : m_env(std::move(environment)) {}

platform::CommandResult StartupManagerService::run(const QString& program, const QStringList& arguments) const {
    return m_env.run(platform::CommandRequest{program, arguments, platform::OutputMode::Separate, 30s, {}});
}

QString StartupManagerService::systemctl() const {
    for (const QString& candidate : {QStringLiteral("/usr/bin/systemctl"), QStringLiteral("/bin/systemctl")})
        if (m_env.programExists && m_env.programExists(candidate)) return candidate;
    return {};
}

// --- Scan -------------------------------------------------------------------------------------

QList<StartupItem> StartupManagerService::scanStartupItems() const {
    QSet<QString> keys;
    QList<StartupItem> items;
    scanLaunchd(keys, items);
    scanApplicationLoginItems(keys, items);
    scanAutostart(keys, items);
    scanSystemdUnits(keys, items);
    std::stable_sort(items.begin(), items.end(), [](const StartupItem& a, const StartupItem& b) {
        if (a.isEnabled != b.isEnabled) return a.isEnabled;
        return a.name.normalized(QString::NormalizationForm_C) < b.name.normalized(QString::NormalizationForm_C);
    });
    return items;
}

void StartupManagerService::scanLaunchd(QSet<QString>& keys, QList<StartupItem>& out) const {
    for (const auto& [folder, type] : m_env.launchdFolders) {
        for (const QFileInfo& entry : listing(folder)) {
            const QString file = entry.fileName();
            if (!StartupRules::isLaunchdEntry(file)) continue;
            const bool switchedOff = StartupRules::isSwitchedOffName(file);
            const QString label = StartupRules::launchdLabel(file);
            std::optional<QString> program;
            if (const auto plist = platform::readPropertyListDictionary(entry.filePath()); plist && !plist->isEmpty())
                program = StartupRules::launchdProgram(*plist);
            const bool inApplication = program && program->contains(".app");
            const QString name =
                StartupRules::displayName(StartupRules::launchdWorkingName(label, program), label);
            const QString path = entry.filePath();
            if (keys.contains(path) || keys.contains(label)) continue;
            keys << path << label;
            out << StartupItem(name, path, type, !switchedOff, label, !label.startsWith("com.apple."),
                               inApplication ? program : std::nullopt, O::launchd);
        }
    }
}

void StartupManagerService::scanApplicationLoginItems(QSet<QString>& keys, QList<StartupItem>& out) const {
    for (const QString& folder : m_env.applicationFolders) {
        for (const QFileInfo& entry : listing(folder)) {
            if (entry.suffix() != "app") continue;
            const QString appName = entry.completeBaseName();
            if (listing(entry.filePath() + "/Contents/Library/LoginItems").isEmpty()) continue;
            const QString key = "app_login_" + appName.toLower();
            if (keys.contains(key)) continue;
            keys << key;
            std::optional<QString> bundleID;
            if (const auto info = platform::readPropertyListDictionary(entry.filePath() + "/Contents/Info.plist")) {
                const QString identifier = info->value("CFBundleIdentifier").toString();
                if (!identifier.isEmpty()) bundleID = identifier;
            }
            out << StartupItem(appName, entry.filePath(), T::loginItem, true, bundleID, true, entry.filePath(),
                               O::appBundle);
        }
    }
}

void StartupManagerService::scanAutostart(QSet<QString>& keys, QList<StartupItem>& out) const {
    // The user's folder first: an entry there with the same file name overrides the system's.
    QStringList folders{m_env.userAutostartFolder};
    folders << m_env.systemAutostartFolders;
    for (const QString& folder : folders) {
        for (const QFileInfo& entry : listing(folder)) {
            const QString file = entry.fileName();
            const QString onName = StartupRules::switchedOnName(file);
            if (!onName.endsWith(".desktop") || !(file == onName || StartupRules::isSwitchedOffName(file))) continue;
            const QString id = onName.chopped(int(qstrlen(".desktop")));
            const auto desktop = platform::processes::parseDesktopEntry(readSmallFile(entry.filePath()), id);
            if (!desktop) continue;
            const QString key = "autostart:" + onName;
            if (keys.contains(key)) continue;
            keys << key;
            const bool enabled = file == onName && !desktop->hidden && desktop->autostartEnabled;
            out << StartupItem(desktop->name.isEmpty() ? id : desktop->name, entry.filePath(), T::loginItem, enabled,
                               id, true, std::nullopt, O::xdgAutostart,
                               desktop->icon.isEmpty() ? std::nullopt : std::optional<QString>(desktop->icon));
        }
    }
}

void StartupManagerService::scanSystemdUnits(QSet<QString>& keys, QList<StartupItem>& out) const {
    QHash<QString, QString> states;
    const QString tool = systemctl();
    if (!tool.isEmpty()) {
        const auto result = run(tool, {"--user", "list-unit-files", "--no-legend", "--no-pager"});
        if (result.succeeded()) states = StartupRules::parseUnitFileStates(result.output);
    }
    // Without systemctl's answer, a user unit is on when one of the user's targets wants it.
    auto stateOf = [&](const QString& unit) -> QString {
        if (states.contains(unit)) return states.value(unit);
        if (!states.isEmpty()) return {};
        for (const QFileInfo& wants : listing(m_env.userUnitFolder))
            if (wants.isDir() && (wants.fileName().endsWith(".wants") || wants.fileName().endsWith(".requires")) &&
                QFileInfo(wants.filePath() + "/" + unit).isSymLink())
                return "enabled";
        return "disabled";
    };
    auto add = [&](const QString& unit, const QString& path, T type, const QString& state) {
        const QString key = "unit:" + unit;
        if (keys.contains(key)) return;
        keys << key;
        const QString description = StartupRules::unitDescription(readSmallFile(path));
        out << StartupItem(description.isEmpty() ? unit : description, path, type,
                           StartupRules::isEnabledState(state), unit, true, std::nullopt, O::systemdUnit);
    };
    // The user's own units, on or off.
    for (const QFileInfo& entry : listing(m_env.userUnitFolder)) {
        if (entry.isDir() || !StartupRules::isValidUnitName(entry.fileName())) continue;
        const QString state = stateOf(entry.fileName());
        if (StartupRules::isSwitchableState(state)) add(entry.fileName(), entry.filePath(), T::userAgent, state);
    }
    // The system's units that are switched on.
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        if (!StartupRules::isEnabledState(it.value())) continue;
        for (const QString& folder : m_env.systemUnitFolders) {
            const QString path = folder + "/" + it.key();
            if (!QFileInfo::exists(path)) continue;
            add(it.key(), path, T::systemAgent, it.value());
            break;
        }
    }
}

// --- Switching ----------------------------------------------------------------------------------

std::optional<StartupSwitchError> StartupManagerService::toggleStartupItem(const StartupItem& item, bool enable) const {
    switch (item.origin) {
    case O::xdgAutostart: return switchAutostart(item, enable);
    case O::systemdUnit: return switchSystemdUnit(item, enable);
    case O::appBundle: return StartupSwitchError{2, "Could not modify login item"};
    case O::launchd: break;
    }
    if (item.type == T::userAgent) return switchUserAgent(item, enable);
    if (item.type == T::loginItem) return StartupSwitchError{2, "Could not modify login item"};
    // Machine-wide agents and daemons need administrator rights, which this program never takes.
    return StartupSwitchError{1, kAuthorizationFailed};
}

std::optional<StartupSwitchError> StartupManagerService::switchUserAgent(const StartupItem& item, bool enable) const {
    const QString launchctl = "/bin/launchctl";
    const QFileInfo info(item.path);
    QString error;
    if (enable) {
        const QString target = StartupRules::switchedOnName(info.fileName());
        QString loaded = item.path;
        if (target != info.fileName()) {
            if (!platform::renameInFolder(item.path, target, &error)) return fileError(error);
            loaded = info.absolutePath() + "/" + target;
        }
        run(launchctl, {"load", "-w", loaded});  // its answer is not read: launchd may be absent
        return std::nullopt;
    }
    run(launchctl, {"unload", "-w", item.path});
    if (item.path.endsWith(".disabled")) return std::nullopt;
    if (!platform::renameInFolder(item.path, info.fileName() + ".disabled", &error)) return fileError(error);
    return std::nullopt;
}

std::optional<StartupSwitchError> StartupManagerService::switchAutostart(const StartupItem& item, bool enable) const {
    const QFileInfo info(item.path);
    QString error;
    const bool isUsers = QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(m_env.userAutostartFolder);
    if (isUsers) {
        if (!enable) {
            if (StartupRules::isSwitchedOffName(info.fileName())) return std::nullopt;
            if (!platform::renameInFolder(item.path, info.fileName() + ".disabled", &error)) return fileError(error);
            return std::nullopt;
        }
        QString path = item.path;
        const QString target = StartupRules::switchedOnName(info.fileName());
        if (target != info.fileName()) {
            if (!platform::renameInFolder(item.path, target, &error)) return fileError(error);
            path = info.absolutePath() + "/" + target;
        }
        // An entry switched off by its own keys is switched on by them too.
        const QByteArray text = readSmallFile(path);
        const auto entry = platform::processes::parseDesktopEntry(text, target);
        if (entry && (entry->hidden || !entry->autostartEnabled)) {
            QByteArray updated = StartupRules::withDesktopEntryKey(text, "Hidden", "false");
            updated = StartupRules::withDesktopEntryKey(updated, "X-GNOME-Autostart-enabled", "true");
            if (!platform::replaceFileContents(path, updated, &error)) return fileError(error);
        }
        return std::nullopt;
    }
    // A system entry is switched for this user by a copy of it in the user's folder.
    const QByteArray text = readSmallFile(item.path);
    if (text.isEmpty()) return fileError(item.path + " cannot be read.");
    QByteArray copy = StartupRules::withDesktopEntryKey(text, "Hidden", enable ? "false" : "true");
    if (enable) copy = StartupRules::withDesktopEntryKey(copy, "X-GNOME-Autostart-enabled", "true");
    if (!QDir().mkpath(m_env.userAutostartFolder))
        return fileError(m_env.userAutostartFolder + " cannot be created.");
    const QString target = m_env.userAutostartFolder + "/" + StartupRules::switchedOnName(info.fileName());
    if (!platform::createFileExclusively(target, copy, &error)) return fileError(error);
    return std::nullopt;
}

std::optional<StartupSwitchError> StartupManagerService::switchSystemdUnit(const StartupItem& item, bool enable) const {
    const QString unit = item.bundleID.value_or(QString());
    if (!StartupRules::isValidUnitName(unit)) return fileError("\"" + unit + "\" is not a unit name.");
    const QString tool = systemctl();
    if (tool.isEmpty()) return fileError("systemctl is not installed.");
    const auto result = run(tool, {"--user", enable ? "enable" : "disable", "--", unit});
    if (!result.started) return fileError("systemctl could not be started.");
    const bool machineWide = item.type == T::systemAgent;
    if (result.exitCode != 0) {
        const QString output = QString::fromUtf8(result.errorOutput + result.output).simplified();
        return StartupSwitchError{machineWide ? 1 : 0,
                                  output.isEmpty() ? QString("systemctl could not switch %1.").arg(unit) : output};
    }
    // systemctl succeeds without effect on a unit switched on for all users: check the outcome.
    const auto check = run(tool, {"--user", "is-enabled", "--", unit});
    const QString state = QString::fromUtf8(check.output).split('\n').value(0).trimmed();
    if (StartupRules::isEnabledState(state) == enable) return std::nullopt;
    if (machineWide)
        return StartupSwitchError{1, QString("%1: %2 is switched on for all users and needs administrator rights.")
                                         .arg(kAuthorizationFailed, unit)};
    return fileError(QString("%1 is still %2.").arg(unit, state.isEmpty() ? QStringLiteral("unchanged") : state));
}
