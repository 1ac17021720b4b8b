// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/system/StartupManagerService.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "core/PathText.h"
#include "platform/NameText.h"
#include "platform/PropertyList.h"
#include "platform/files/EntryFacts.h"
#include "platform/files/FolderEntries.h"
#include "platform/files/FolderListing.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/PathResolution.h"
#include "platform/autostart/AutostartEntry.h"
#include "tools/system/StartupRules.h"

using namespace std::chrono_literals;
using T = StartupItem::StartupType;
using O = StartupItem::Origin;

namespace {

// The folder's direct entries, hidden ones skipped, read by their exact bytes. Launchd lists and
// units are renamed through their text paths, so one whose name is not UTF-8 (no unit name is) is
// left out.
QFileInfoList listing(const QString& folder) { return platform::files::listTextEntries(folder, false).entries; }

// Autostart entries by their exact names: the session starts an entry whatever bytes its file
// name holds, and every read and switch reaches it by those bytes (the text keeps them).
QStringList autostartListing(const QString& folder) { return platform::files::listExactEntries(folder, false); }
QString fileNameOf(const QString& path) { return path.mid(path.lastIndexOf('/') + 1); }

// What lies at an exact path itself (a link described, not followed); none when nothing does.
std::optional<platform::files::EntryInfo> entryAt(const QString& path) {
    return platform::files::entryInfo(platform::names::exactBytes(path));
}
bool isLinkAt(const QString& path) {
    const auto entry = entryAt(path);
    return entry && entry->kind == platform::files::EntryKind::SymbolicLink;
}

// An entry or unit, also one linked in from elsewhere (a dotfiles repository).
QByteArray readSmallFile(const QString& path) {
    namespace pf = platform::files;
    return pf::readOutsideFile(path, pf::OutsideKind::keyFile, pf::FinalLink::resolved).value_or(QByteArray());
}

// A switch that failed on a file or a tool, said of the entry: `cause` as a clause.
StartupSwitchError fileError(const StartupItem& item, const QString& cause) {
    return {0, KeptItem(item.name, KeptItem::clauseOf(cause))};
}

// Why an application's own login item is not switched here.
QString appOwnEntry() { return QStringLiteral("it is the application's own, switched in the application's settings"); }

}  // namespace

QString StartupSwitchError::message() const {
    const QString lead = code == 1 ? QStringLiteral("Authorization failed for ") : QStringLiteral("Could not modify the autostart entry ");
    return lead + PathText::inSentence(entry.name()) + QStringLiteral(": ") + entry.cause() + u'.';
}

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

bool StartupManagerService::programFound(const QString& program) const {
    if (!m_env.programExists) return false;
    if (QDir::isAbsolutePath(program)) return m_env.programExists(program);
    if (program.contains('/')) return false;
    for (const QString& folder : m_env.programFolders)
        if (m_env.programExists(folder + "/" + program)) return true;
    return false;
}

StartupManagerService::AutostartFiles StartupManagerService::autostartFiles(const QString& id) const {
    AutostartFiles files;
    files.user = m_env.userAutostartFolder + "/" + id + ".desktop";
    files.userSwitchedOff = files.user + ".disabled";
    for (const QString& folder : m_env.systemAutostartFolders) {
        const QString candidate = folder + "/" + id + ".desktop";
        const auto entry = entryAt(candidate);
        if (entry && (entry->isRegularFile() || entry->kind == platform::files::EntryKind::SymbolicLink)) {
            files.system = candidate;
            break;
        }
    }
    return files;
}

void StartupManagerService::scanAutostart(QSet<QString>& keys, QList<StartupItem>& out) const {
    // The session reads a file of the user's folder in place of a system file of the same name;
    // a switched-off copy ("….desktop.disabled") is no file of the session's and overrides nothing.
    struct Candidate {
        QString path;
        QString id;
        bool switchedOffName;
    };
    QList<Candidate> candidates;
    const QStringList user = autostartListing(m_env.userAutostartFolder);
    for (const QString& path : user)
        if (path.endsWith(".desktop")) candidates << Candidate{path, fileNameOf(path).chopped(8), false};
    for (const QString& folder : m_env.systemAutostartFolders)
        for (const QString& path : autostartListing(folder))
            if (path.endsWith(".desktop")) candidates << Candidate{path, fileNameOf(path).chopped(8), false};
    for (const QString& path : user) {
        const QString file = fileNameOf(path);
        const QString onName = StartupRules::switchedOnName(file);
        if (file != onName && onName.endsWith(".desktop") && StartupRules::isSwitchedOffName(file))
            candidates << Candidate{path, onName.chopped(8), true};
    }
    for (const Candidate& candidate : candidates) {
        if (candidate.id.isEmpty()) continue;
        const auto desktop = platform::autostart::parseAutostartEntry(readSmallFile(candidate.path));
        if (!desktop) continue;
        const QString key = "autostart:" + candidate.id;
        if (keys.contains(key)) continue;
        keys << key;
        const bool switchedOn = !candidate.switchedOffName && !desktop->hidden && desktop->gnomeAutostartEnabled;
        const auto notHere =
            StartupRules::notStartedHereReason(*desktop, m_env.desktops, [this](const QString& p) { return programFound(p); });
        const bool sessionPart = StartupRules::isSessionComponent(candidate.id, desktop->program);
        StartupItem item(desktop->name.isEmpty() ? candidate.id : desktop->name, candidate.path, T::loginItem,
                         switchedOn && !notHere, candidate.id, !sessionPart && !notHere, std::nullopt, O::xdgAutostart,
                         desktop->icon.isEmpty() ? std::nullopt : std::optional<QString>(desktop->icon));
        item.notStartedHere = notHere;
        if (isLinkAt(candidate.path)) {
            // A link (a dotfiles repository linked in by GNU Stow) is never written through or
            // replaced: the row says where the file lives instead of a switch that cannot work.
            item.linkedTo = platform::linkDestination(candidate.path);
            item.isSafeToDisable = false;
        }
        out << item;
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
                           StartupRules::isEnabledState(state), unit, !StartupRules::isSessionUnit(unit), std::nullopt,
                           O::systemdUnit);
    };
    // The user's own units, on or off.
    for (const QFileInfo& entry : listing(m_env.userUnitFolder)) {
        if (entry.isDir() || !StartupRules::isValidUnitName(entry.fileName())) continue;
        const QString state = stateOf(entry.fileName());
        if (StartupRules::isSwitchableState(state)) add(entry.fileName(), entry.filePath(), T::userAgent, state);
    }
    // The system's units that are switched on, and those this user masked (switched off).
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        if (!StartupRules::isEnabledState(it.value()) && it.value() != "masked") continue;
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
    case O::appBundle: return StartupSwitchError{2, KeptItem(item.name, appOwnEntry())};
    case O::launchd: break;
    }
    if (item.type == T::userAgent) return switchUserAgent(item, enable);
    if (item.type == T::loginItem) return StartupSwitchError{2, KeptItem(item.name, appOwnEntry())};
    // Machine-wide agents and daemons need administrator rights, which this program never takes.
    return StartupSwitchError{
        1, KeptItem(item.name, QStringLiteral("it starts for every user of this computer, and switching it needs "
                                              "administrator rights, which this program never takes"))};
}

std::optional<StartupSwitchError> StartupManagerService::switchUserAgent(const StartupItem& item, bool enable) const {
    const QString launchctl = "/bin/launchctl";
    const QFileInfo info(item.path);
    QString error;
    if (enable) {
        const QString target = StartupRules::switchedOnName(info.fileName());
        QString loaded = item.path;
        if (target != info.fileName()) {
            if (!platform::renameInFolder(item.path, target, &error)) return fileError(item, error);
            loaded = info.absolutePath() + "/" + target;
        }
        run(launchctl, {"load", "-w", loaded});  // its answer is not read: launchd may be absent
        return std::nullopt;
    }
    run(launchctl, {"unload", "-w", item.path});
    if (item.path.endsWith(".disabled")) return std::nullopt;
    if (!platform::renameInFolder(item.path, info.fileName() + ".disabled", &error)) return fileError(item, error);
    return std::nullopt;
}

std::optional<StartupSwitchError> StartupManagerService::switchAutostart(const StartupItem& item, bool enable) const {
    // The switch acts on the files as they are now, not as the list last saw them: a list not yet
    // rescanned may name a file that has been renamed or copied since.
    const QString id = item.bundleID.value_or(QString());
    if (id.isEmpty() || id.contains('/') || id.startsWith('.')) return fileError(item, "\"" + id + "\" is not the name of an autostart entry");
    const AutostartFiles files = autostartFiles(id);
    QString error;
    if (isLinkAt(files.user)) return fileError(item, StartupRules::linkedEntryReason(platform::linkDestination(files.user)));
    if (entryAt(files.user)) {
        // The user's file is the one the session reads: its keys are the switch. Renaming it away
        // would bring back a system entry of the same name.
        const QByteArray text = readSmallFile(files.user);
        const auto entry = platform::autostart::parseAutostartEntry(text);
        if (!entry) return fileError(item, "its file " + files.user + " cannot be read as an autostart entry");
        if (enable && !files.system.isEmpty()) {
            // The copy this program wrote to switch a system entry goes again, so the system entry
            // (and every later package change of it) is the one the session reads. A marked copy
            // goes whatever the system file has become since; when that file is itself off, the
            // switch writes a fresh copy of it.
            const QByteArray system = readSmallFile(files.system);
            const auto systemEntry = platform::autostart::parseAutostartEntry(system);
            if (systemEntry && StartupRules::isMarkedSwitchCopy(text)) {
                if (!platform::removeRegularFile(files.user, &error)) return fileError(item, error);
                return switchAutostart(item, true);
            }
            if (systemEntry && !systemEntry->hidden && systemEntry->gnomeAutostartEnabled &&
                StartupRules::isSwitchCopyOf(text, system)) {
                if (!platform::removeRegularFile(files.user, &error)) return fileError(item, error);
                return std::nullopt;
            }
        }
        QByteArray updated = StartupRules::withDesktopEntryKey(text, "Hidden", enable ? "false" : "true");
        if (enable && !entry->gnomeAutostartEnabled)
            updated = StartupRules::withDesktopEntryKey(updated, "X-GNOME-Autostart-enabled", "true");
        if (updated != text && !platform::replaceFileContents(files.user, updated, &error)) return fileError(item, error);
        return std::nullopt;
    }
    const bool switchedOffCopy = entryAt(files.userSwitchedOff).has_value();
    if (enable && switchedOffCopy) {
        if (!platform::renameInFolder(files.userSwitchedOff, id + ".desktop", &error)) return fileError(item, error);
        return switchAutostart(item, true);  // its own keys may keep it off
    }
    if (!files.system.isEmpty()) {
        // A system entry is switched for this user by a copy of it in the user's folder.
        const QByteArray text = readSmallFile(files.system);
        const auto entry = platform::autostart::parseAutostartEntry(text);
        if (!entry) return fileError(item, "the system's file " + files.system + " cannot be read as an autostart entry");
        if (enable && !entry->hidden && entry->gnomeAutostartEnabled) return std::nullopt;
        QByteArray copy = StartupRules::withDesktopEntryKey(StartupRules::markedAsSwitchCopy(text), "Hidden",
                                                            enable ? "false" : "true");
        if (enable) copy = StartupRules::withDesktopEntryKey(copy, "X-GNOME-Autostart-enabled", "true");
        if (!platform::makeFolders(m_env.userAutostartFolder, &error))
            return fileError(item, "your autostart folder " + PathText::belowHome(m_env.userAutostartFolder, m_env.home) + ": " + error);
        if (!platform::createFileExclusively(files.user, copy, &error)) return fileError(item, error);
        return std::nullopt;
    }
    if (!enable && switchedOffCopy) return std::nullopt;
    return fileError(item, "its file " + id + ".desktop no longer exists");
}

std::optional<StartupSwitchError> StartupManagerService::switchSystemdUnit(const StartupItem& item, bool enable) const {
    const QString unit = item.bundleID.value_or(QString());
    if (!StartupRules::isValidUnitName(unit)) return fileError(item, "\"" + unit + "\" is not a unit name");
    if (!enable && StartupRules::isSessionUnit(unit))
        return fileError(item, "it is a part of the session and stays on");
    const QString tool = systemctl();
    if (tool.isEmpty()) return fileError(item, "systemctl is not installed.");
    auto systemctlRun = [&](const QString& verb) { return run(tool, {"--user", verb, "--", unit}); };
    auto stateNow = [&] {
        return QString::fromUtf8(systemctlRun("is-enabled").output).split('\n').value(0).trimmed();
    };
    auto failure = [&](const platform::CommandResult& result) {
        const QString output = QString::fromUtf8(result.errorOutput + result.output).simplified();
        return fileError(item, output.isEmpty() ? QStringLiteral("systemctl could not switch it") : "systemctl answered: " + output);
    };
    // A unit of the system's folders may be switched on for every user (its wants link lies in
    // the system's folders), where `disable` does nothing: this user's own off switch is `mask`.
    const bool systemUnit = item.type == T::systemAgent;
    platform::CommandResult result;
    if (!enable) {
        result = systemctlRun(systemUnit ? "mask" : "disable");
    } else {
        if (systemUnit && stateNow() == "masked") {
            result = systemctlRun("unmask");
            if (!result.started) return fileError(item, "systemctl could not be started.");
            if (result.exitCode != 0) return failure(result);
        }
        result = StartupRules::isEnabledState(stateNow()) ? platform::CommandResult{true, false, 0, {}, {}}
                                                          : systemctlRun("enable");
    }
    if (!result.started) return fileError(item, "systemctl could not be started.");
    if (result.exitCode != 0) return failure(result);
    // systemctl may succeed without effect: the state it reports afterwards decides.
    const QString state = stateNow();
    if (StartupRules::isEnabledState(state) == enable) return std::nullopt;
    return fileError(item, "systemctl left it " + (state.isEmpty() ? QStringLiteral("unchanged") : state));
}
