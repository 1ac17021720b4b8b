#include "tools/uninstaller/AppUninstallerEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSysInfo>
#include <algorithm>

#include "platform/apps/BundleInfo.h"
#include "tools/uninstaller/AppDiscoveryRules.h"
#include "tools/uninstaller/LeftoverPlaces.h"
#include "tools/uninstaller/LeftoverRules.h"

namespace pa = platform::apps;
namespace pp = platform::processes;

namespace {

constexpr qint64 kLeftoverMeasureCap = 2000;
constexpr qint64 kOrphanMeasureCap = 1000;
constexpr qint64 kBundleMeasureCap = 3000;
constexpr qint64 kOrphanMinimumBytes = 262144;

// The protected bundle names of macOS, never listed where such bundles exist.
const QSet<QString>& systemProtectedAppNames() {
    static const QSet<QString> names{
        "Safari.app", "Mail.app", "Music.app", "Photos.app", "FaceTime.app", "Notes.app", "Maps.app", "Preview.app",
        "QuickTime Player.app", "System Settings.app", "System Preferences.app", "App Store.app", "Find My.app",
        "Shortcuts.app", "Podcasts.app", "News.app", "TV.app", "Messages.app", "Calculator.app", "Calendar.app",
        "Contacts.app", "Reminders.app", "TextEdit.app", "Photo Booth.app", "Chess.app", "Stickies.app",
        "Voice Memos.app", "Clock.app", "Freeform.app", "Utilities", "Siri.app", "Time Machine.app"};
    return names;
}

QString canonicalOrSelf(const QString& path) {
    if (path.isEmpty()) return path;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

std::optional<QDateTime> lastUse(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return std::nullopt;
    // The access time is the last use where the file system records it; else the last change.
    const QDateTime read = info.lastRead();
    const QDateTime modified = info.lastModified();
    if (read.isValid() && (!modified.isValid() || read > modified)) return read;
    if (modified.isValid()) return modified;
    return std::nullopt;
}

QFileInfoList entriesOf(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::NoSort);
}

// What one visible launcher entry turned out to be, before the package tools answer.
struct EntryCandidate {
    pp::DesktopEntry entry;
    QString program;  // resolved, links followed
};

}  // namespace

AppUninstallerEngine& AppUninstallerEngine::shared() {
    static AppUninstallerEngine engine(UninstallerEnvironment::standard());
    return engine;
}

AppUninstallerEngine::AppUninstallerEngine(UninstallerEnvironment environment) : m_env(std::move(environment)) {}

QList<ScannedItem> AppUninstallerEngine::findLeftovers(const std::optional<QString>& identifier,
                                                       const QString& appName) const {
    return findLeftovers(identifier, appName, m_env.admitLeftover.beginRun());
}

QList<ScannedItem> AppUninstallerEngine::findLeftovers(const std::optional<QString>& identifier, const QString& appName,
                                                       const catalogue::AdmissionSource::Admission& admits) const {
    QList<ScannedItem> found;
    QSet<QString> seen;
    for (const LeftoverPlace& place : applicationLeftoverPlaces()) {
        QStringList folders{m_env.home + "/" + place.macPlace};
        for (const QString& linux : place.linuxPlaces) folders << m_env.home + "/" + linux;
        for (const QString& folder : folders) {
            for (const QFileInfo& info : entriesOf(folder)) {
                const QString name = info.fileName();
                // A Flatpak's sandbox folder is its id exactly; names there are ids of other Flatpaks.
                const bool matches = place.isFlatpakSandbox && folder != folders.first()
                                         ? identifier && name.compare(*identifier, Qt::CaseInsensitive) == 0
                                         : isLeftoverOf(name, identifier, appName);
                if (!matches) continue;
                const QString path = info.filePath();
                if (seen.contains(path)) continue;
                if (!admits(path)) continue;
                const qint64 size = m_env.measure(path, kLeftoverMeasureCap);
                if (size < 1) continue;
                seen.insert(path);
                found << ScannedItem(path, size, info.isDir() && !info.isSymLink(), std::nullopt,
                                     ScanCategoryID::appLeftovers, SafetyLevel::safe, true, place.label);
            }
        }
    }
    return found;
}

QList<InstalledAppInfo> AppUninstallerEngine::scanInstalledApps() const {
    const QDateTime now = m_env.now();
    // One run: every application's leftovers are judged against the same snapshot.
    const catalogue::AdmissionSource::Admission admits = m_env.admitLeftover.beginRun();
    const QString architecture = QSysInfo::currentCpuArchitecture();

    // 1. The visible launcher entries, with the program each starts.
    QList<EntryCandidate> candidates;
    for (const pp::DesktopEntry& entry : pp::readDesktopEntries(m_env.applicationFolders)) {
        if (!entry.isApplication || entry.hidden || entry.noDisplay || entry.name.isEmpty()) continue;
        const QString program = canonicalOrSelf(pp::resolveProgram(entry.program, m_env.programSearchFolders));
        if (isHarborsteadItself(entry.name, entry.id, program, m_env.ownExecutable)) continue;
        candidates << EntryCandidate{entry, program};
    }

    // 2. Flatpak's and Debian's answers, each in one run.
    QHash<QString, pa::FlatpakApp> flatpaks;
    for (const pa::FlatpakApp& app : pa::installedFlatpaks(m_env.run)) flatpaks.insert(app.id, app);
    auto isFlatpakEntry = [&](const EntryCandidate& c) {
        if (flatpaks.contains(c.entry.id)) return true;
        for (const QString& folder : m_env.flatpakExportFolders)
            if (isInsideFolder(c.entry.filePath, folder)) return true;
        return QFileInfo(c.entry.program).fileName() == QLatin1String("flatpak");
    };
    QStringList ownerQueries;
    for (const EntryCandidate& c : candidates) {
        if (isFlatpakEntry(c) || hasAppImageExtension(c.program)) continue;
        if (!c.program.isEmpty()) ownerQueries << c.program;
        ownerQueries << c.entry.filePath;
    }
    ownerQueries.removeDuplicates();
    const QHash<QString, QString> owners = pa::packagesOwning(m_env.run, ownerQueries);
    QStringList packageNames = owners.values();
    packageNames.removeDuplicates();
    const QHash<QString, pa::DebianPackage> packages = pa::debianPackages(m_env.run, packageNames);

    QHash<QString, qint64> runningMemory;
    QHash<QString, int> runningCount;
    if (m_env.runningApplications) {
        for (const RunningAppSample& running : m_env.runningApplications()) {
            runningMemory[running.desktopId] += running.residentBytes;
            runningCount[running.desktopId] += 1;
        }
    }

    QList<InstalledAppInfo> apps;
    QSet<QString> referencedAppImages;
    auto finish = [&](InstalledAppInfo app) {
        app.architecture = architecture;
        app.lastUsedDate = lastUse(app.kind == InstallKind::flatpak || app.kind == InstallKind::debianPackage
                                       ? (app.executablePath.isEmpty() ? app.desktopFilePath : app.executablePath)
                                       : app.bundleURL);
        app.isUnusedOver6Months = isUnusedOverSixMonths(app.lastUsedDate, now);
        app.leftovers = findLeftovers(app.bundleIdentifier, app.name, admits);
        if (app.bundleIdentifier) {
            const int count = runningCount.value(*app.bundleIdentifier);
            app.isRunning = count > 0;
            app.liveProcessCount = std::max(count, 1);
            app.liveMemoryBytes = runningMemory.value(*app.bundleIdentifier);
        }
        apps << app;
    };

    // 3. One record per visible entry, by the way it was installed.
    for (const EntryCandidate& c : candidates) {
        InstalledAppInfo app;
        app.id = c.entry.filePath;
        app.name = c.entry.name;
        app.bundleIdentifier = c.entry.id;
        app.iconKey = c.entry.icon;
        app.desktopFilePath = c.entry.filePath;
        app.executablePath = c.program;
        app.bundleURL = c.program.isEmpty() ? c.entry.filePath : c.program;
        if (isFlatpakEntry(c)) {
            const pa::FlatpakApp flatpak = flatpaks.value(c.entry.id, pa::FlatpakApp{c.entry.id, {}, 0, true});
            app.kind = InstallKind::flatpak;
            app.isAppStoreApp = true;
            app.flatpakSystemWide = flatpak.systemWide;
            app.appSize = flatpak.sizeBytes;
            if (!flatpak.version.isEmpty()) app.version = flatpak.version;
            app.executablePath.clear();  // runs inside its sandbox; quit through its own processes only
            app.bundleURL = (flatpak.systemWide ? QStringLiteral("/var/lib/flatpak/app/")
                                                : m_env.home + "/.local/share/flatpak/app/") + c.entry.id;
        } else if (hasAppImageExtension(c.program)) {
            app.kind = InstallKind::appImage;
            app.bundleURL = c.program;
            app.appSize = m_env.measure(c.program, 1);
            app.version = appImageNameAndVersion(QFileInfo(c.program).fileName()).second;
            referencedAppImages.insert(c.program);
        } else if (const QString package = owners.value(c.program, owners.value(c.entry.filePath)); !package.isEmpty()) {
            app.kind = InstallKind::debianPackage;
            app.isAppStoreApp = true;
            app.packageName = package;
            const pa::DebianPackage info = packages.value(package);
            app.appSize = info.installedBytes;
            if (!info.version.isEmpty()) app.version = info.version;
        } else if (isInsideFolder(c.entry.filePath, m_env.userApplicationsFolder)) {
            app.kind = InstallKind::userEntry;
            app.bundleURL = c.entry.filePath;
            app.appSize = m_env.measure(c.entry.filePath, 1);
        } else {
            app.kind = InstallKind::unmanaged;
        }
        finish(app);
    }

    // 4. AppImages that no entry starts.
    for (const QString& folder : m_env.appImageFolders) {
        for (const QFileInfo& info : entriesOf(folder)) {
            if (!info.isFile() || info.isSymLink() || !hasAppImageExtension(info.fileName())) continue;
            const QString path = canonicalOrSelf(info.filePath());
            if (referencedAppImages.contains(path)) continue;
            const auto [name, version] = appImageNameAndVersion(info.fileName());
            if (isHarborsteadItself(name, {}, path, m_env.ownExecutable)) continue;
            referencedAppImages.insert(path);
            InstalledAppInfo app;
            app.id = path;
            app.name = name;
            app.bundleURL = path;
            app.executablePath = path;
            app.version = version;
            app.kind = InstallKind::appImage;
            app.appSize = m_env.measure(path, 1);
            finish(app);
        }
    }

    // 5. ".app" bundles where such folders exist.
    for (InstalledAppInfo app : appBundles()) {
        app.appSize = m_env.measure(app.bundleURL, kBundleMeasureCap);
        finish(app);
    }

    std::stable_sort(apps.begin(), apps.end(),
                     [](const InstalledAppInfo& a, const InstalledAppInfo& b) { return a.totalSize() > b.totalSize(); });
    return apps;
}

// Bundles directly in a root or up to two folder levels below it; "System" and "Library" folders
// and bundles themselves are never entered.
QList<InstalledAppInfo> AppUninstallerEngine::appBundles() const {
    QList<InstalledAppInfo> found;
    QSet<QString> taken;
    std::function<void(const QString&, int)> walk = [&](const QString& folder, int depth) {
        for (const QFileInfo& info : entriesOf(folder)) {
            const QString name = info.fileName();
            if (name.startsWith('.') && name != QLatin1String(".localized")) continue;
            if (info.suffix() == QLatin1String("app") && info.isDir()) {
                if (systemProtectedAppNames().contains(name)) continue;
                const QString target = info.isSymLink() ? info.symLinkTarget() : QString();
                if (target.contains("/System/") || target.contains("/Cryptexes/")) continue;
                if (info.filePath().startsWith("/System/")) continue;
                const auto bundle = pa::readBundleInfo(info.filePath());
                QString displayName = info.completeBaseName();
                std::optional<QString> identifier, version;
                if (bundle) {
                    displayName = bundle->displayName.value_or(bundle->name.value_or(displayName));
                    identifier = bundle->identifier;
                    version = bundle->shortVersion;
                }
                static const QSet<QString> systemIds{"com.apple.AppStore", "com.apple.Safari", "com.apple.systempreferences"};
                if (identifier && systemIds.contains(*identifier)) continue;
                if (isHarborsteadItself(displayName, identifier.value_or(QString()), info.filePath(), m_env.ownExecutable))
                    continue;
                if (taken.contains(info.filePath())) continue;
                taken.insert(info.filePath());
                InstalledAppInfo app;
                app.id = info.filePath();
                app.name = displayName;
                app.bundleURL = info.filePath();
                app.bundleIdentifier = identifier;
                app.version = version;
                app.isAppStoreApp = QFileInfo::exists(info.filePath() + "/Contents/_MASReceipt/receipt");
                app.kind = InstallKind::appBundle;
                found << app;
            } else if (info.isDir() && !info.isSymLink() && depth < 2 && name != QLatin1String("System") &&
                       name != QLatin1String("Library")) {
                walk(info.filePath(), depth + 1);
            }
        }
    };
    for (const QString& root : m_env.bundleRoots) walk(root, 0);
    return found;
}

QList<ScannedItem> AppUninstallerEngine::scanOrphanedLeftovers(const QList<InstalledAppInfo>& installedApps) const {
    InstalledClaims claims;
    for (const InstalledAppInfo& app : installedApps) {
        if (app.bundleIdentifier) claims.addIdentifier(*app.bundleIdentifier);
        claims.addName(app.name);
        if (app.kind == InstallKind::flatpak && app.bundleIdentifier) claims.flatpakIds.insert(app.bundleIdentifier->toLower());
        if (!app.packageName.isEmpty()) claims.addIdentifier(app.packageName);
    }
    // Launcher entries hidden from the list (NoDisplay, helpers) still claim their data, and so do
    // Flatpaks without a launcher entry.
    for (const pp::DesktopEntry& entry : pp::readDesktopEntries(m_env.applicationFolders)) claims.addIdentifier(entry.id);
    for (const pa::FlatpakApp& flatpak : pa::installedFlatpaks(m_env.run)) {
        claims.flatpakIds.insert(flatpak.id.toLower());
        claims.addIdentifier(flatpak.id);
    }

    QList<ScannedItem> orphans;
    const catalogue::AdmissionSource::Admission admits = m_env.admitLeftover.beginRun();
    for (const LeftoverPlace& place : orphanLeftoverPlaces()) {
        QStringList folders{m_env.home + "/" + place.macPlace};
        for (const QString& linux : place.linuxPlaces) folders << m_env.home + "/" + linux;
        for (const QString& folder : folders) {
            const bool sandbox = place.isFlatpakSandbox && folder != folders.first();
            for (const QFileInfo& info : entriesOf(folder)) {
                if (!isOrphanCandidate(info.fileName(), sandbox, claims)) continue;
                const QString path = info.filePath();
                if (!admits(path)) continue;
                const qint64 size = m_env.measure(path, kOrphanMeasureCap);
                if (size <= kOrphanMinimumBytes) continue;
                orphans << ScannedItem(path, size, info.isDir() && !info.isSymLink(), std::nullopt,
                                       ScanCategoryID::appLeftovers, SafetyLevel::caution, false, place.label);
            }
        }
    }
    std::stable_sort(orphans.begin(), orphans.end(), [](const ScannedItem& a, const ScannedItem& b) { return a.size > b.size; });
    return orphans;
}

UninstallResult AppUninstallerEngine::removeApplication(const InstalledAppInfo& app, DeletionMode mode) const {
    switch (app.kind) {
        case InstallKind::flatpak: {
            const auto outcome = pa::uninstallFlatpak(m_env.run, app.bundleIdentifier.value_or(QString()), app.flatpakSystemWide);
            return {outcome.removed, outcome.removed ? app.appSize : 0, outcome.failure};
        }
        case InstallKind::debianPackage: {
            const auto removals = pa::simulatedRemovals(m_env.run, app.packageName);
            if (!removals) return {false, 0, "Could not check what removing the package " + app.packageName + " would remove."};
            QStringList others = *removals;
            others.removeAll(app.packageName);
            if (!removals->contains(app.packageName))
                return {false, 0, "The package " + app.packageName + " cannot be removed."};
            if (!others.isEmpty())
                return {false, 0,
                        "Removing the package " + app.packageName + " would also remove: " + others.join(", ") + "."};
            const auto outcome = pa::removeDebianPackage(m_env.run, app.packageName);
            return {outcome.removed, outcome.removed ? app.appSize : 0, outcome.failure};
        }
        case InstallKind::appImage:
        case InstallKind::userEntry:
        case InstallKind::appBundle: {
            QList<ScannedItem> items{ScannedItem(app.bundleURL, app.appSize, app.kind == InstallKind::appBundle,
                                                 std::nullopt, ScanCategoryID::appLeftovers, SafetyLevel::safe, true)};
            // An AppImage's own launcher entry of this user goes with it.
            if (app.kind == InstallKind::appImage && !app.desktopFilePath.isEmpty() &&
                isInsideFolder(app.desktopFilePath, m_env.userApplicationsFolder))
                items << ScannedItem(app.desktopFilePath, 0, false, std::nullopt, ScanCategoryID::appLeftovers,
                                     SafetyLevel::safe, true);
            const CleanResult result = m_env.deleteItems(items, mode);
            const bool gone = !QFileInfo::exists(app.bundleURL) && !QFileInfo(app.bundleURL).isSymLink();
            if (!gone) return {false, 0, "Could not remove " + app.bundleURL + "."};
            return {true, result.freedBytes, {}};
        }
        case InstallKind::unmanaged:
            return {false, 0, app.name + " was installed outside a package manager; remove it with its own uninstaller."};
    }
    return {false, 0, {}};
}

UninstallResult AppUninstallerEngine::uninstallApp(const InstalledAppInfo& app, DeletionMode mode) const {
    if (m_env.quitApplication) m_env.quitApplication(app);
    UninstallResult result = removeApplication(app, mode);
    if (!result.success) {
        if (result.error.isEmpty()) result.error = "Could not uninstall " + app.name + ".";
        result.freedBytes = 0;
        return result;
    }
    // The leftovers go only once the application is gone, and only those still ticked.
    QList<ScannedItem> leftovers;
    for (const ScannedItem& item : app.leftovers)
        if (item.isSelected) leftovers << item;
    result.freedBytes += removeLeftovers(leftovers, mode).freedBytes;
    result.error.clear();
    return result;
}

CleanResult AppUninstallerEngine::removeLeftovers(const QList<ScannedItem>& items, DeletionMode mode) const {
    QList<ScannedItem> admitted;
    QStringList refused;
    const catalogue::AdmissionSource::Admission admits = m_env.admitLeftover.beginRun();
    for (const ScannedItem& item : items) {
        if (!item.isSelected) continue;
        if (!admits(item.path)) refused << item.path;
        else admitted << item;
    }
    CleanResult result;
    result.mode = mode;
    if (!admitted.isEmpty()) result = m_env.deleteItems(admitted, mode);
    result.refusedItems = refused + result.refusedItems;
    return result;
}
