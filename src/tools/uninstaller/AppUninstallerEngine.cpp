// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/AppUninstallerEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMultiHash>
#include <QSet>
#include <QSysInfo>
#include <algorithm>
#include <limits>

#include "core/PathText.h"
#include "platform/files/FolderListing.h"
#include "platform/apps/AppIconLookup.h"
#include "platform/apps/BundleInfo.h"
#include "platform/apps/LauncherPackages.h"
#include "platform/apps/PackageLogs.h"
#include "platform/apps/FlatpakInstallations.h"
#include "platform/apps/PackageNames.h"
#include "platform/apps/UserPackages.h"
#include "platform/StandingLinks.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/PathResolution.h"
#include "platform/files/RemovalPermission.h"
#include "platform/files/TreeRemovalPermission.h"
#include "platform/files/TreeWalk.h"
#include "style/Formatters.h"
#include "tools/uninstaller/AppDiscoveryRules.h"
#include "toolkit/CatalogueSupport.h"
#include "toolkit/CleanSentences.h"
#include "tools/uninstaller/LeftoverPlaces.h"
#include "tools/uninstaller/LeftoverRules.h"
#include "tools/uninstaller/UninstallPlan.h"

namespace pa = platform::apps;
namespace pp = platform::processes;

namespace {

// Leftovers, orphans and bundles are measured whole: a size cut at some count of entries would be
// shown as the whole size.
constexpr qint64 kLeftoverMeasureCap = std::numeric_limits<qint64>::max();  // not a cut: every entry counts
constexpr qint64 kOrphanMeasureCap = std::numeric_limits<qint64>::max();    // not a cut: every entry counts
constexpr qint64 kBundleMeasureCap = std::numeric_limits<qint64>::max();    // not a cut: every entry counts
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

// What a place the application touches says of its last run; `present` tells whether the place
// was there to ask at all.
std::optional<QDateTime> lastUse(const QString& path, bool* present) {
    const QFileInfo info(path);
    *present = info.exists();
    if (!*present) return std::nullopt;
    // A folder's access time moves whenever anything lists it (this program's own size walks
    // included); what the application wrote there is its last change.
    if (info.isDir()) return info.lastModified().isValid() ? std::optional<QDateTime>(info.lastModified()) : std::nullopt;
    // A program's access time is its last start where the file system records it (a first read
    // after the last write always moves it). Its change time is when it was written (downloaded,
    // installed), not a run: a program read no later than it was written says it never ran.
    const QDateTime read = info.lastRead();
    const QDateTime modified = info.lastModified();
    if (read.isValid() && (!modified.isValid() || read > modified)) return read;
    return std::nullopt;
}

// Read by the names' exact bytes. The records here name places by text paths and match them to an
// application's name or identifier, which are text: an entry whose name is not UTF-8 is left out.
QFileInfoList entriesOf(const QString& folder) { return platform::files::listTextEntries(folder, true).entries; }

// An application's own folder is small; one holding more entries than this is not read through to
// be judged, and is not removed from here.
constexpr qint64 kRemovalCheckEntries = 100'000;

// Why the file system keeps `entry` from this user, in their words; nothing when it lets them
// remove it.
std::optional<QString> whyEntryStays(const QByteArray& path, platform::RemovalPermission permission) {
    const qsizetype slash = path.lastIndexOf('/');
    const QString entry = PathText::inSentence(path);
    const QString folder = PathText::inSentence(slash <= 0 ? QByteArray("/") : path.left(slash));
    switch (permission) {
        case platform::RemovalPermission::allowed: return std::nullopt;
        case platform::RemovalPermission::folderNotWritable:
            return entry + " cannot be removed: you cannot change the folder " + folder + ".";
        case platform::RemovalPermission::keptForItsOwner:
            return entry + " cannot be removed: the folder " + folder + " lets only its owner remove it.";
        case platform::RemovalPermission::readOnlyFileSystem:
            return entry + " cannot be removed: it is on a read-only file system.";
        case platform::RemovalPermission::contentsNotWritable:
            return entry + " cannot be removed: you cannot change what it holds.";
        case platform::RemovalPermission::entryImmutable:
            return entry + " cannot be removed: it is marked immutable (chattr +i); clear that mark first.";
        case platform::RemovalPermission::entryAppendOnly:
            return entry + " cannot be removed: it is marked append-only (chattr +a); clear that mark first.";
        case platform::RemovalPermission::folderImmutable:
            return entry + " cannot be removed: the folder " + folder + " is marked immutable (chattr +i).";
        case platform::RemovalPermission::folderAppendOnly:
            return entry + " cannot be removed: the folder " + folder + " is marked append-only (chattr +a).";
    }
    return std::nullopt;
}

// Why the file system keeps the file a removal would take, or anything a folder it takes holds,
// from this user; nothing when all of it can go. Read before the question, so that no half of an
// application goes and the other stays. `orTooManyToCheck`: a folder holding more entries than are
// read is refused too, since what it holds is not known.
std::optional<QString> whyRemovalStays(const QString& file, bool orTooManyToCheck = true) {
    using Kind = platform::TreeRemovalObstacle::Kind;
    const platform::TreeRemovalObstacle obstacle =
        platform::treeRemovalObstacle(PathText::exactBytes(file), kRemovalCheckEntries);
    const QString entry = PathText::inSentence(obstacle.entry);
    switch (obstacle.kind) {
        case Kind::none: return std::nullopt;
        case Kind::kept: {
            const auto why = whyEntryStays(obstacle.entry, obstacle.permission);
            if (!why || obstacle.entry == PathText::exactBytes(file)) return why;
            return PathText::inSentence(file) + " cannot be removed whole: " + *why;
        }
        case Kind::mountedInside:
            return PathText::inSentence(file) + " cannot be removed whole: it holds " + entry +
                   ", a folder of another volume mounted there.";
        case Kind::unreadable:
            return PathText::inSentence(file) + " cannot be removed whole: you cannot read " + entry + ".";
        case Kind::tooManyEntries:
            if (!orTooManyToCheck) return std::nullopt;
            return PathText::inSentence(file) + " holds more than " +
                   Formatters::counted(kRemovalCheckEntries, QStringLiteral("entry"), QStringLiteral("entries")) +
                   ", too many to check that each of them can be removed; remove it yourself.";
    }
    return std::nullopt;
}

// What one visible launcher entry turned out to be, before the package tools answer.
struct EntryCandidate {
    pp::DesktopEntry entry;
    QString program;  // resolved, links followed
};

// The processor architecture of a program: what its package says, when it has one (reading the
// program is needless then); else its ELF header, read only where that leaves the program's access
// time as it was; else "Unknown".
QString programArchitecture(const QString& program, const QString& packageSays) {
    if (!packageSays.isEmpty()) return packageSays;
    const std::optional<QString> built = program.isEmpty() ? std::nullopt : pa::executableArchitecture(program);
    return built ? *built : QStringLiteral("Unknown");
}

// Every entry of a table's leftover places, listed once per scan and indexed by its lower-case
// name and by each part of it before a dot, so that matching an application costs lookups, not
// another listing of every folder.
class LeftoverListing {
public:
    struct Entry {
        QString path;
        QString name;
        bool isDir = false;
        const LeftoverPlace* place = nullptr;
        bool sandbox = false;  // a Flatpak sandbox folder (its macOS twin is not)
    };

    LeftoverListing(const platform::BaseFolders& layout, const QList<LeftoverPlace>& places) {
        visit(layout, places, &m_unlisted, [this](Entry entry) {
            const int index = int(m_entries.size());
            const QString lower = entry.name.toLower();
            m_entries << std::move(entry);
            m_byKey.insert(lower, index);
            for (qsizetype dot = lower.indexOf('.', 1); dot > 0; dot = lower.indexOf('.', dot + 1))
                m_byKey.insert(lower.left(dot), index);
        });
    }

    // Every entry of the places handed over as it is read, none of them kept: a cache folder of
    // half a million entries costs one entry at a time. A place that is there but could not be
    // listed goes to `unlisted` with why: what it holds was not looked at, which is said.
    static void visit(const platform::BaseFolders& layout, const QList<LeftoverPlace>& places,
                      catalogue::KeptWholePlaces* unlisted, const std::function<void(Entry)>& take) {
        for (const LeftoverPlace& place : places) {
            const QStringList folders = placeFolders(layout, place);
            for (const QString& folder : folders) {
                const bool sandbox = place.isFlatpakSandbox && !place.macPlace.isEmpty() && folder != folders.first();
                // The place folder itself may be the user's link (a dotfiles layout): resolved once,
                // here, and its entries named where they really are, so the removal reaches what
                // was listed without a link on the way.
                const QString real = platform::atRealPlace(folder, layout.home);
                const QString prefix = real.endsWith('/') ? real : real + '/';
                const bool listed = platform::files::visitFolder(real, [&](const platform::files::DirectoryEntry& entry) {
                    // This program's own settings, data and cache are never anyone's leftover.
                    if (isHarborsteadItself(entry.name, entry.name, {}, {})) return;
                    // Leftovers are matched and removed by text paths, as the other listings here
                    // are: a name that is not UTF-8 would name a neighbour whose name reads the same.
                    if (PathText::exactBytes(entry.name) != entry.nativePath.mid(entry.nativePath.lastIndexOf('/') + 1))
                        return;
                    take(Entry{prefix + entry.name, entry.name, entry.info && entry.info->isDirectory(), &place, sandbox});
                });
                if (!listed && unlisted) unlisted->addUnlisted(real);
            }
        }
    }

    const QList<Entry>& entries() const { return m_entries; }
    // The places that are there but could not be listed, each with why.
    const catalogue::KeptWholePlaces& unlisted() const { return m_unlisted; }

    // Entries whose name is `key` or starts with `key` followed by a dot, in listing order.
    QList<int> candidates(const QStringList& keys) const {
        QList<int> found;
        for (const QString& key : keys)
            if (!key.isEmpty()) found << m_byKey.values(key.toLower());
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

private:
    QList<Entry> m_entries;
    QMultiHash<QString, int> m_byKey;
    catalogue::KeptWholePlaces m_unlisted;
};

// A leftover that holds a credential or the user's data, or that was not read through, is never
// removed whole, and one the removal's admission keeps never goes: it stays listed, unticked and
// never tickable, its note saying why (the size counts in no figure while it is unticked).
void keptForWhy(ScannedItem& item, const catalogue::AdmissionVerdict& verdict,
                const SizeScanner::RemovalMeasure& measured) {
    if (!verdict) {
        item.isSelected = false;
        item.keptBecause = keptBecause(verdict.refusal);
        item.detailNote = QStringLiteral("Kept: ") + *item.keptBecause;
    } else if (measured.holds) {
        item.isSelected = false;
        item.heldCredential = measured.holds->reason();
        item.detailNote = QStringLiteral("Kept: it ") + *item.heldCredential;
    } else if (measured.cut) {
        // The reading stopped at its bound: what the rest holds, the user's data perhaps, is not known.
        item.isSelected = false;
        item.keptBecause = QStringLiteral("it could not be read through, so what it holds is not known");
        item.detailNote = QStringLiteral("Kept: ") + *item.keptBecause;
    }
}

// The row of a leftover or an orphan found at `entry`: listed by what its removal frees, ticked as
// `ticked` asks unless it is kept, and saying what it holds by kind from the walk that measured it.
ScannedItem leftoverRow(const QString& path, bool isDir, const QString& label, SafetyLevel level, bool ticked,
                        const catalogue::AdmissionVerdict& verdict, const SizeScanner::RemovalMeasure& measured) {
    ScannedItem item(path, measured.bytes, isDir, std::nullopt, ScanCategoryID::appLeftovers, level, ticked, label);
    if (measured.contents) item.contents = measured.contents->sentence();
    keptForWhy(item, verdict, measured);
    return item;
}

// Whether a place the leftover search met is listed: what the removal's admission keeps because of
// this home's setup (the ignore list, a link or a mount on the way) is listed as kept, with why, so
// the user knows it stays; what the safety rules keep on every machine is no leftover to list.
bool listedAsLeftover(const catalogue::AdmissionVerdict& verdict) {
    return verdict || verdict.refusal != CleanItemReason::notAdmitted;
}

LeftoverPlaceKind placeKindOf(const LeftoverListing::Entry& entry) {
    if (entry.place->isSnapData) return LeftoverPlaceKind::snapData;
    return entry.sandbox ? LeftoverPlaceKind::flatpakSandbox : LeftoverPlaceKind::shared;
}

// `kinds`, when given, receives the kind of place of each leftover found, by its path.
QList<ScannedItem> leftoversIn(const LeftoverListing& listing, const std::optional<QString>& identifier,
                               const QStringList& names, const QString& snapName,
                               const catalogue::AdmissionSource::Admission& admits,
                               const decltype(UninstallerEnvironment::measure)& measure,
                               QHash<QString, LeftoverPlaceKind>* kinds = nullptr) {
    QList<ScannedItem> found;
    for (const int index : listing.candidates(QStringList{identifier.value_or(QString()), snapName} + names)) {
        const LeftoverListing::Entry& entry = listing.entries()[index];
        bool matches = false;
        if (entry.place->isSnapData) {
            // ~/snap holds one folder per snap: only a snap's own name there.
            matches = !snapName.isEmpty() && entry.name == snapName;
        } else if (entry.sandbox) {
            // A Flatpak's sandbox folder is its id exactly; names there are ids of other Flatpaks.
            matches = identifier && entry.name.compare(*identifier, Qt::CaseInsensitive) == 0;
        } else {
            matches = isLeftoverOf(entry.name, identifier, names);
        }
        if (!matches) continue;
        const catalogue::AdmissionVerdict verdict = admits(entry.path);
        if (!listedAsLeftover(verdict)) continue;
        const SizeScanner::RemovalMeasure measured = measure(entry.path, kLeftoverMeasureCap);
        // Listed by what it takes; its row counts what its removal frees.
        if (measured.walkedBytes() < 1) continue;
        found << leftoverRow(entry.path, entry.isDir, entry.place->label, SafetyLevel::safe, true, verdict, measured);
        if (kinds) kinds->insert(entry.path, placeKindOf(entry));
    }
    return found;
}

// Takes out of each application's leftovers what another installed application claims, by the
// one claim list: it is held back, naming the claimant. What an application stands for is its own:
// its launcher, its packages, its Flatpak, snap, AppImage or bundle, and those of every launcher
// its removal takes with it (the same package, Flatpak or snap).
void holdBackWhatOthersClaim(QList<InstalledAppInfo>& apps, const InstalledClaims& claims,
                             const QHash<QString, LeftoverPlaceKind>& kinds) {
    // What each removal stands for, by its identity and by each Debian package: asked only of
    // removals with leftovers to judge.
    QHash<QString, QSet<QString>> keys;
    for (const InstalledAppInfo& app : std::as_const(apps)) {
        if (app.leftovers.isEmpty()) continue;
        keys.insert(app.removalIdentity(), {});
        for (const QString& package : app.debianPackages()) keys.insert("deb:" + package, {});
    }
    if (keys.isEmpty()) return;
    for (const InstalledAppInfo& app : std::as_const(apps)) {
        const auto identity = keys.find(app.removalIdentity());
        QStringList packages = app.debianPackages();
        packages.removeIf([&](const QString& package) { return !keys.contains("deb:" + package); });
        if (identity == keys.end() && packages.isEmpty()) continue;
        const QSet<QString> own = claimantKeysOf(app);
        if (identity != keys.end()) *identity += own;
        for (const QString& package : packages) keys["deb:" + package] += own;
    }
    for (InstalledAppInfo& app : apps) {
        if (app.leftovers.isEmpty()) continue;
        QSet<QString> own = keys.value(app.removalIdentity());
        for (const QString& package : app.debianPackages()) own += keys.value("deb:" + package);
        QList<ScannedItem> its;
        for (const ScannedItem& item : std::as_const(app.leftovers)) {
            const auto claimant = claims.claimantBesides(item.name, kinds.value(item.path), own);
            if (claimant) app.heldBackLeftovers << HeldBackLeftover{item.path, claimant->description()};
            else its << item;
        }
        app.leftovers = its;
    }
}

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
    const LeftoverListing listing(m_env.layout(), applicationLeftoverPlaces());
    return leftoversIn(listing, identifier, leftoverNames(appName, {}), {}, admits, m_env.measure);
}

QList<InstalledAppInfo> AppUninstallerEngine::scanInstalledApps() const {
    const QDateTime now = m_env.now();
    // One run: every application's leftovers are judged against the same snapshot, and the
    // leftover places are listed once for all applications.
    const catalogue::AdmissionSource::Admission admits = m_env.admitLeftover.beginRun();
    const LeftoverListing listing(m_env.layout(), applicationLeftoverPlaces());
    // What is installed, through every channel, read once: the launchers, AppImages and bundles
    // listed below are those it read, and it claims what is no application's own leftover.
    const InstalledSoftware installed = installedSoftware();

    // 1. The visible launcher entries, with the program each starts.
    const QList<pp::DesktopEntry>& allEntries = installed.launchers;
    QList<EntryCandidate> candidates;
    for (const pp::DesktopEntry& entry : allEntries) {
        if (!pa::isShownApplication(entry)) continue;
        const QString program = canonicalOrSelf(pp::resolveProgram(entry.program, m_env.programSearchFolders));
        if (isHarborsteadItself(entry.name, entry.id, program, m_env.ownExecutable)) continue;
        candidates << EntryCandidate{entry, program};
    }
    // Icon keys by how many entries use them: a user entry's icon files go with it only when no
    // other entry shows the same icon.
    QHash<QString, int> iconUsers;
    for (const pp::DesktopEntry& entry : allEntries)
        if (!entry.icon.isEmpty()) iconUsers[entry.icon] += 1;
    const QString dataHome = QFileInfo(m_env.userApplicationsFolder).path();
    // An icon file is the launcher's own only where its removal takes it: asked of the removal's
    // own admission, so one reached through a link (an icon folder linked to the user's pictures)
    // is never listed, counted or promised, as the removal would keep it.
    const catalogue::AdmissionSource::Admission admitsOwnFile = m_env.admitOwnFile.beginRun();
    auto ownIcon = [&](const QString& path) {
        const QFileInfo info(path);
        return info.isFile() && !info.isSymLink() && bool(admitsOwnFile(path));
    };
    auto userIconFiles = [&](const QString& key, int users) {
        QStringList files;
        if (key.isEmpty() || users != 1) return files;
        if (QDir::isAbsolutePath(key)) {
            // Only an icon kept in this user's own icon folders; a system or shared picture stays.
            const QString clean = QDir::cleanPath(key);
            if ((isInsideFolder(clean, dataHome + "/icons") || isInsideFolder(clean, dataHome + "/pixmaps")) && ownIcon(clean))
                files << clean;
            return files;
        }
        if (key.contains('/')) return files;
        for (const QString& candidate : pa::iconFileCandidates(key, {dataHome}))
            if (ownIcon(candidate)) files << candidate;
        // Sizes the lookup does not try (16x16, 24x24, 1024x1024...) hold the same picture.
        for (const QFileInfo& size : entriesOf(dataHome + "/icons/hicolor")) {
            for (const char* extension : {".png", ".svg", ".xpm"}) {
                const QString candidate = size.filePath() + "/apps/" + key + extension;
                if (!files.contains(candidate) && ownIcon(candidate)) files << candidate;
            }
        }
        return files;
    };

    // 2. Flatpak's, snap's and Debian's answers, each in one run.
    QHash<QString, pa::FlatpakApp> flatpaks;
    for (const pa::FlatpakApp& app : installed.flatpakList.value_or(QList<pa::FlatpakApp>{})) flatpaks.insert(app.id, app);
    QHash<QString, pa::SnapPackage> snaps;
    for (const pa::SnapPackage& snap : installed.snaps.value_or(QList<pa::SnapPackage>{})) snaps.insert(snap.name, snap);

    // A launcher in the user's own folder is the user's entry, whatever program it starts (a web
    // app, a game, a Wine program): only an entry overriding a system entry of the same file name
    // stands for that system entry's application.
    auto isUserEntry = [&](const EntryCandidate& c) {
        return isInsideFolder(c.entry.filePath, m_env.userApplicationsFolder) &&
               pa::overriddenSystemEntry(c.entry.filePath, m_env.userApplicationsFolder, m_env.applicationFolders).isEmpty();
    };
    auto systemEntryOf = [&](const EntryCandidate& c) {
        const QString overridden =
            pa::overriddenSystemEntry(c.entry.filePath, m_env.userApplicationsFolder, m_env.applicationFolders);
        return overridden.isEmpty() ? c.entry.filePath : overridden;
    };
    auto isAppImage = [](const EntryCandidate& c) {
        return hasAppImageExtension(c.program) && QFileInfo(c.program).isFile();
    };
    auto snapNameOf = [&](const EntryCandidate& c) -> QString {
        bool fromSnap = c.entry.program.startsWith(QLatin1String("/snap/bin/"));
        for (const QString& folder : m_env.snapDesktopFolders) fromSnap = fromSnap || isInsideFolder(c.entry.filePath, folder);
        if (!fromSnap) return {};
        // snapd names its entries "<snap>_<app>.desktop" and its commands "/snap/bin/<snap>[.<app>]".
        const QString name = c.entry.id.contains('_') ? c.entry.id.section('_', 0, 0)
                                                      : QFileInfo(c.entry.program).fileName().section('.', 0, 0);
        return pa::isValidSnapName(name) ? name : QString();
    };
    auto isFlatpakEntry = [&](const EntryCandidate& c) {
        if (flatpaks.contains(c.entry.id)) return true;
        for (const QString& folder : m_env.flatpakExportFolders)
            if (isInsideFolder(c.entry.filePath, folder)) return true;
        return QFileInfo(c.entry.program).fileName() == QLatin1String("flatpak");
    };
    // How many launchers start each program: a program several start (a browser its web apps, Steam
    // its games) runs for all of them, so its runs date none of the user's launchers.
    QHash<QString, int> launchersOfProgram;
    for (const EntryCandidate& c : candidates)
        if (!c.program.isEmpty()) ++launchersOfProgram[c.program];
    QStringList ownerQueries;
    for (const EntryCandidate& c : candidates) {
        if (isAppImage(c)) continue;
        const bool user = isUserEntry(c);
        if (user) continue;
        if (isFlatpakEntry(c) || !snapNameOf(c).isEmpty()) continue;
        if (!c.program.isEmpty()) ownerQueries << c.program;
        ownerQueries << systemEntryOf(c);
    }
    ownerQueries.removeDuplicates();
    const QHash<QString, QString> owners = pa::packagesOwning(m_env.run, ownerQueries);
    QStringList packageNames = owners.values();
    packageNames.removeDuplicates();
    const QHash<QString, pa::DebianPackage> packages = pa::debianPackages(m_env.run, packageNames);

    // The files a removal by the deletion engine takes, each measured once: what the Files tab
    // lists, the question counts and the act removes.
    auto measureOwnFiles = [&](InstalledAppInfo& app) {
        app.appSize = 0;
        for (const QString& file : planRemoval(app, m_env.userApplicationsFolder).files) {
            const qint64 bytes = m_env.measure(file, 1).bytes;
            app.ownFileSizes.insert(file, bytes);
            app.appSize += bytes;
        }
    };
    QList<InstalledAppInfo> apps;
    QSet<QString> referencedAppImages;
    QHash<QString, LeftoverPlaceKind> leftoverKinds;
    // `architectureOf`: the program whose header says the architecture; `packageSays`: what its
    // package says, which is taken without reading the program.
    auto finish = [&](InstalledAppInfo app, const QStringList& usedPlaces, const QString& architectureOf = {},
                      const QString& packageSays = {}) {
        // The last use is read from what the application itself touches (its program's last read,
        // the data folder its sandbox makes when it runs), never from its launcher entry, which
        // this scan has just read. Where nothing tells of a run, nothing is said of one.
        std::optional<QDateTime> used;
        bool asked = false;
        for (const QString& place : usedPlaces) {
            bool present = false;
            const auto candidate = lastUse(place, &present);
            asked |= present;
            if (candidate && (!used || *candidate > *used)) used = candidate;
        }
        app.lastUsedDate = used;
        app.neverRan = asked && !used;
        app.isUnusedOver6Months = isUnusedOverSixMonths(app.lastUsedDate, now);
        if (app.architecture.isEmpty()) app.architecture = programArchitecture(architectureOf, packageSays);
        const QString ownProgram =
            app.kind == InstallKind::appImage ? appImageNameAndVersion(QFileInfo(app.bundleURL).fileName()).first : QString();
        app.leftovers = leftoversIn(listing, app.bundleIdentifier, leftoverNames(app.name, ownProgram),
                                    app.kind == InstallKind::snap ? app.packageName : QString(), admits, m_env.measure,
                                    &leftoverKinds);
        app.unlistedLeftoverPlaces = listing.unlisted().notes(m_env.home);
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
        QStringList usedPlaces;
        QString packageArchitecture;
        const QString snapName = snapNameOf(c);
        if (isAppImage(c)) {
            app.kind = InstallKind::appImage;
            app.bundleURL = c.program;
            // Its launcher goes with it when that is this user's own, and with the launcher the
            // icons only it shows, as for any launcher of this user.
            if (isInsideFolder(c.entry.filePath, m_env.userApplicationsFolder))
                app.ownIconFiles = userIconFiles(c.entry.icon, iconUsers.value(c.entry.icon));
            // Its size is what its removal takes.
            measureOwnFiles(app);
            app.version = appImageNameAndVersion(QFileInfo(c.program).fileName()).second;
            referencedAppImages.insert(c.program);
            usedPlaces << c.program;
        } else if (isUserEntry(c)) {
            app.kind = InstallKind::userEntry;
            app.bundleURL = c.entry.filePath;
            app.ownIconFiles = userIconFiles(c.entry.icon, iconUsers.value(c.entry.icon));
            app.programGone = isGoneProgram(c.program);
            measureOwnFiles(app);
            // A launcher is used when the program it starts runs: folders named like it may have
            // been made by whatever installed it, and say nothing of a run. A program other
            // launchers start too says nothing of this one.
            if (!c.program.isEmpty() && launchersOfProgram.value(c.program) == 1) usedPlaces << c.program;
        } else if (isFlatpakEntry(c)) {
            const pa::FlatpakApp flatpak = flatpaks.value(c.entry.id, pa::FlatpakApp{c.entry.id, {}, 0, true, {}});
            app.kind = InstallKind::flatpak;
            app.isAppStoreApp = true;
            app.flatpakSystemWide = flatpak.systemWide;
            app.appSize = flatpak.sizeBytes;
            app.architecture = flatpak.architecture.isEmpty() ? QStringLiteral("Unknown") : flatpak.architecture;
            if (!flatpak.version.isEmpty()) app.version = flatpak.version;
            app.executablePath.clear();  // runs inside its sandbox; quit through its own processes only
            app.bundleURL = (flatpak.systemWide ? QStringLiteral("/var/lib/flatpak/app/")
                                                : m_env.layout().data + "/flatpak/app/") + c.entry.id;
            const QString data = m_env.home + "/.var/app/" + c.entry.id;
            usedPlaces << data << data + "/config" << data + "/data" << data + "/cache";
        } else if (!snapName.isEmpty()) {
            const pa::SnapPackage snap = snaps.value(snapName);
            app.kind = InstallKind::snap;
            app.isAppStoreApp = true;
            app.packageName = snapName;
            if (!snap.version.isEmpty()) app.version = snap.version;
            app.bundleURL = m_env.snapRoot + '/' + snapName;
            const QString file = m_env.snapFilesFolder + '/' + snapName + '_' + snap.revision + ".snap";
            app.appSize = !snap.revision.isEmpty() && QFileInfo(file).isFile() ? QFileInfo(file).size() : 0;
            // snapd installs the revision built for this machine's processor.
            app.architecture = QSysInfo::currentCpuArchitecture();
            app.executablePath.clear();  // /snap/bin/<name> only starts it; its processes run from /snap
            usedPlaces << m_env.home + "/snap/" + snapName;
        } else if (const QString package = pa::launcherPackage(owners, c.program, systemEntryOf(c)); !package.isEmpty()) {
            app.kind = InstallKind::debianPackage;
            app.isAppStoreApp = true;
            app.packageName = package;
            const pa::DebianPackage info = packages.value(package);
            app.appSize = info.installedBytes;
            app.packageSizes.insert(package, info.installedBytes);
            // The program the launcher starts may come in a package of its own (the launcher in
            // vim-common, the editor in vim): the application is both, in its size, its files and
            // its removal.
            const QString program = pa::programPackage(owners, c.program);
            if (!program.isEmpty() && program != package) {
                app.appSize += packages.value(program).installedBytes;
                app.packageSizes.insert(program, packages.value(program).installedBytes);
                app.programPackageName = program;
            }
            // The architecture is the program's, as for every other kind: the launcher's package
            // may be "all" while the editor it starts is built for this processor.
            packageArchitecture = pa::debianArchitectureName(
                packages.value(program.isEmpty() ? package : program, info).architecture);
            if (!info.version.isEmpty()) app.version = info.version;
            if (!c.program.isEmpty()) usedPlaces << c.program;
        } else {
            app.kind = InstallKind::unmanaged;
            if (!c.program.isEmpty()) usedPlaces << c.program;
        }
        finish(app, usedPlaces, c.program, packageArchitecture);
    }

    // 4. AppImages that no entry starts.
    for (const QString& path : installed.appImages) {
        if (referencedAppImages.contains(path)) continue;
        const auto [name, version] = appImageNameAndVersion(QFileInfo(path).fileName());
        if (isHarborsteadItself(name, {}, path, m_env.ownExecutable)) continue;
        referencedAppImages.insert(path);
        InstalledAppInfo app;
        app.id = path;
        app.name = name;
        app.bundleURL = path;
        app.executablePath = path;
        app.version = version;
        app.kind = InstallKind::appImage;
        measureOwnFiles(app);
        finish(app, {path}, path);
    }

    // 5. ".app" bundles where such folders exist.
    for (InstalledAppInfo app : installed.bundles) {
        app.appSize = m_env.measure(app.bundleURL, kBundleMeasureCap).bytes;
        app.ownFileSizes.insert(app.bundleURL, app.appSize);
        finish(app, {app.bundleURL});
    }

    // A folder another installed application claims is never this one's leftover.
    holdBackWhatOthersClaim(apps, claimsOf(installed, /*namingClaimants=*/true), leftoverKinds);

    // What of each runs now, by the one rule of an application's processes, from one reading.
    if (m_env.runningApplications) {
        const QHash<QString, RunningAppSample> running = m_env.runningApplications(apps);
        for (InstalledAppInfo& app : apps) {
            const RunningAppSample sample = running.value(app.id);
            app.isRunning = sample.processes > 0;
            app.liveProcessCount = sample.processes;
            app.liveMemoryBytes = sample.residentBytes;
        }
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

InstalledSoftware AppUninstallerEngine::installedSoftware() const {
    InstalledSoftware installed;
    installed.launchers = pp::readDesktopEntries(m_env.applicationFolders);
    installed.flatpakExportFolders = m_env.flatpakExportFolders;
    installed.snapDesktopFolders = m_env.snapDesktopFolders;
    for (const QString& folder : m_env.appImageFolders)
        for (const QFileInfo& info : entriesOf(folder))
            if (info.isFile() && !info.isSymLink() && hasAppImageExtension(info.fileName()))
                installed.appImages << canonicalOrSelf(info.filePath());
    installed.bundles = appBundles();
    auto noteUnread = [&](const QString& channel, const pa::ChannelReading& reading) {
        if (!reading.readWhole()) installed.unread << UnreadChannel{channel, reading.unreadPlaces};
    };
    // The Flatpaks deployed in the installations' own folders, whether or not flatpak runs, and
    // those flatpak lists where it does; unknown only when neither could be read.
    installed.flatpakFolders = pa::readFlatpakInstallations(m_env.flatpakInstallations, m_env.flatpakInstallationsConfig);
    installed.flatpakList = pa::listedFlatpaks(m_env.run);
    if (!installed.flatpakList) noteUnread(QStringLiteral("Flatpak"), installed.flatpakFolders);
    if (const auto states = pa::listedPackageStates(m_env.run)) installed.packages = *states;
    else installed.unread << UnreadChannel{QStringLiteral("dpkg"), {pa::kDpkgQuery}};
    if (!m_env.snapDesktopFolders.isEmpty() && m_env.programExists(pa::kSnap)) {
        bool snapNotThere = false;
        installed.snaps = pa::listedSnaps(m_env.run, &snapNotThere);
        if (!installed.snaps && !snapNotThere) installed.unread << UnreadChannel{QStringLiteral("snap"), {pa::kSnap}};
    }
    installed.pythonPackages = pa::readPythonPackages(m_env.pythonLibFolders);
    installed.pythonTools = pa::readPythonToolEnvironments(m_env.pythonToolEnvironments);
    installed.nodeModules = pa::readNpmGlobalModules(m_env.npmUserConfig, m_env.npmPrefix, m_env.home);
    // The PATH as the desktop session sets it, beside this program's own: a folder the user's
    // profile puts on it holds programs as much as one this program was started with.
    const pa::SessionVariables session = pa::readSessionVariables(m_env.sessionFiles, m_env.home, m_env.sessionStart);
    QStringList pathFolders;
    for (const QString& folder : m_env.programSearchFolders + session.pathFolders)
        if (!pathFolders.contains(folder)) pathFolders << folder;  // a PATH may name a folder twice
    installed.pathLinesUnread = session.unparsedLines;
    const auto sessionValue = [&](const char* name) {
        const QString value = session.values.value(QLatin1String(name));
        return value.contains(pa::SessionVariables::kUnknownPart) ? QString() : value;
    };
    // cargo installs into its home, CARGO_INSTALL_ROOT, its configuration's root, and any folder
    // named with --root, whose bin folder is put on the PATH: its record lies beside that.
    pa::CargoPlaces cargo = m_env.cargoPlaces;
    for (const char* name : {"CARGO_HOME", "CARGO_INSTALL_ROOT"}) cargo.roots << sessionValue(name);
    for (const QString& folder : pathFolders) cargo.roots << QFileInfo(folder).path();
    QStringList pnpmHomes = m_env.pnpmHomes;
    pnpmHomes << sessionValue("PNPM_HOME");
    installed.pnpmModules = pa::readPnpmGlobalModules(pnpmHomes);
    installed.cargoCrates = pa::readCargoInstalls(cargo);
    installed.userPrograms = pa::readProgramNames(m_env.userProgramFolders);
    installed.versionManagers = pa::readVersionManagers(m_env.versionManagers);
    installed.pathPrograms = pa::readPathPrograms(pathFolders, m_env.home, m_env.optFolders);
    for (const QString& file : session.unreadFiles) installed.pathPrograms.noteUnread(file);
    noteUnread(QStringLiteral("pip"), installed.pythonPackages);
    noteUnread(QStringLiteral("pipx"), installed.pythonTools);
    noteUnread(QStringLiteral("npm"), installed.nodeModules);
    noteUnread(QStringLiteral("pnpm"), installed.pnpmModules);
    noteUnread(QStringLiteral("cargo"), installed.cargoCrates);
    noteUnread(QStringLiteral("your program folders"), installed.userPrograms);
    noteUnread(QStringLiteral("version managers"), installed.versionManagers);
    noteUnread(QStringLiteral("your PATH"), installed.pathPrograms);
    return installed;
}

QList<ScannedItem> AppUninstallerEngine::scanOrphanedLeftovers(const QList<InstalledAppInfo>& installedApps,
                                                                QString* note) const {
    const InstalledSoftware installed = installedSoftware();
    InstalledClaims claims = claimsOf(installed);
    for (const InstalledAppInfo& app : installedApps) addClaimsOf(claims, app);
    return orphansFor(installed, claims, note);
}

QList<ScannedItem> AppUninstallerEngine::scanOrphanedLeftovers(QString* note) const {
    const InstalledSoftware installed = installedSoftware();
    return orphansFor(installed, claimsOf(installed), note);
}

RemovedSoftware AppUninstallerEngine::removedSoftware() const { return removedSoftware(installedSoftware()); }

RemovedSoftware AppUninstallerEngine::removedSoftware(const InstalledSoftware& installed) const {
    RemovedSoftware removed;
    const pa::PackageStates& states = installed.packages;
    removed.packages = states.configFilesOnly;
    if (!states.installed.isEmpty()) {
        // Without dpkg's states nothing tells which logged removals were installed again.
        // The logs logrotate kept too: a program removed before this month's rotation.
        for (const QString& name : pa::parseDpkgLogRemovals(platform::apps::readPackageLogs(m_env.dpkgLog)))
            if (!states.installed.contains(name) && !removed.packages.contains(name)) removed.packages << name;
    }

    // The data folders named as such software is, of none installed now.
    const auto foldersOfNone = [](const QString& folder, const QSet<QString>& installedNames,
                                  bool (*named)(const QString&)) {
        QStringList gone;
        for (const QFileInfo& info : entriesOf(folder))
            if (info.isDir() && !info.isSymLink() && named(info.fileName()) && !installedNames.contains(info.fileName()))
                gone << info.fileName();
        return gone;
    };
    if (const auto flatpaks = installed.flatpakIds())
        removed.flatpakIds = foldersOfNone(m_env.home + "/.var/app", *flatpaks, pa::isValidFlatpakId);

    // A user launcher whose AppImage is gone names the application it started.
    for (const pp::DesktopEntry& entry : installed.launchers) {
        if (!isInsideFolder(entry.filePath, m_env.userApplicationsFolder) || !startsMissingAppImage(entry.program)) continue;
        const QString name = appImageNameAndVersion(QFileInfo(entry.program).fileName()).first;
        if (!name.isEmpty() && !removed.appImageNames.contains(name)) removed.appImageNames << name;
        if (!entry.name.isEmpty() && !removed.appImageNames.contains(entry.name)) removed.appImageNames << entry.name;
    }

    if (installed.snaps) {
        QSet<QString> snaps;
        for (const pa::SnapPackage& snap : *installed.snaps) snaps.insert(snap.name);
        removed.snapNames = foldersOfNone(m_env.home + "/snap", snaps, pa::isValidSnapName);
    }
    return removed;
}

QList<ScannedItem> AppUninstallerEngine::orphansFor(const InstalledSoftware& installed, const InstalledClaims& claims,
                                                    QString* note) const {
    // What a channel that could not be read may claim is offered by no search, and what a place
    // that could not be listed holds is not looked at: the card says both.
    catalogue::KeptWholePlaces unlisted;
    const RemovedSoftware removed = removedSoftware(installed);
    // Names of software Linux records as removed, lower-cased; a folder of one of these names is
    // that software's, whatever its shape, unless something installed claims it.
    QSet<QString> removedNames;
    auto addRemoved = [&](const QString& name) {
        const QString lower = name.toLower();
        if (lower.size() >= 3) removedNames.insert(lower);
    };
    for (const QString& package : removed.packages)
        for (const QString& name : packageFolderNames(package)) addRemoved(name);
    for (const QString& id : removed.flatpakIds) addRemoved(id);
    for (const QString& name : removed.appImageNames) addRemoved(name);
    const QSet<QString> goneFlatpaks(removed.flatpakIds.begin(), removed.flatpakIds.end());
    const QSet<QString> goneSnaps(removed.snapNames.begin(), removed.snapNames.end());
    auto isRecordedOrphan = [&](const QString& name) {
        const QString lower = name.toLower();
        if (isSharedDesktopFolder(name)) return false;
        if (removedNames.contains(lower)) return true;
        // Settings named by a removed id followed by a dot ("org.example.App.json").
        for (qsizetype dot = lower.indexOf('.', 1); dot > 0; dot = lower.indexOf('.', dot + 1))
            if (goneFlatpaks.contains(name.left(dot))) return true;
        return false;
    };

    QList<ScannedItem> orphans;
    const catalogue::AdmissionSource::Admission admits = m_env.admitLeftover.beginRun();
    LeftoverListing::visit(m_env.layout(), orphanLeftoverPlaces(), &unlisted, [&](const LeftoverListing::Entry& entry) {
        // A channel that could not be read claims whatever it could.
        if (claims.mayBeClaimedUnread(entry.name.toLower(), placeKindOf(entry))) return;
        bool orphan = false;
        if (entry.place->isSnapData) {
            orphan = goneSnaps.contains(entry.name);
        } else if (entry.sandbox) {
            orphan = goneFlatpaks.contains(entry.name) || isOrphanCandidate(entry.name, true, claims);
        } else {
            // Whatever records a removal, an entry something installed claims is that one's.
            orphan = isRecordedOrphan(entry.name) ? !claims.claims(entry.name.toLower())
                                                  : isOrphanCandidate(entry.name, false, claims);
        }
        if (!orphan) return;
        const catalogue::AdmissionVerdict verdict = admits(entry.path);
        if (!listedAsLeftover(verdict)) return;
        const SizeScanner::RemovalMeasure measured = m_env.measure(entry.path, kOrphanMeasureCap);
        if (measured.walkedBytes() <= kOrphanMinimumBytes) return;
        orphans << leftoverRow(entry.path, entry.isDir, entry.place->label, SafetyLevel::caution, false, verdict, measured);
    });
    std::stable_sort(orphans.begin(), orphans.end(), [](const ScannedItem& a, const ScannedItem& b) { return a.size > b.size; });
    if (note) {
        QStringList sentences{UninstallerTexts::unreadChannelsNote(installed.unread),
                              UninstallerTexts::unreadPathLinesNote(installed.pathLinesUnread),
                              catalogue::notOfferedSentence(unlisted.notes(m_env.home))};
        sentences.removeAll(QString());
        *note = sentences.join(u' ');
    }
    return orphans;
}

std::optional<QString> AppUninstallerEngine::removalObstacle(const InstalledAppInfo& app) const {
    switch (app.kind) {
        case InstallKind::flatpak: {
            const QString id = app.bundleIdentifier.value_or(QString());
            if (!pa::isValidFlatpakId(id)) return "\"" + id + "\" is not a Flatpak application id.";
            if (!m_env.programExists(pa::kFlatpak)) return QStringLiteral("Flatpak is not available.");
            return std::nullopt;
        }
        case InstallKind::snap:
            if (!pa::isValidSnapName(app.packageName)) return "\"" + app.packageName + "\" is not a snap name.";
            if (!m_env.programExists(pa::kSnap)) return QStringLiteral("snap is not available.");
            if (!m_env.programExists(pa::kPkexec))
                return QStringLiteral("Administrator rights are not available (pkexec is missing).");
            return std::nullopt;
        case InstallKind::debianPackage: {
            const QStringList packages = app.debianPackages();
            if (packages.isEmpty()) return "\"" + app.packageName + "\" is not a Debian package name.";
            for (const QString& package : packages)
                if (!pa::isValidDebianPackageName(package)) return "\"" + package + "\" is not a Debian package name.";
            if (!m_env.programExists(pa::kPkexec))
                return QStringLiteral("Administrator rights are not available (pkexec is missing).");
            const QString named = Formatters::nounFor(packages.size(), QStringLiteral("the package "), QStringLiteral("the packages ")) +
                                  packages.join(" and ");
            const auto removals = pa::simulatedRemovals(m_env.run, packages);
            if (!removals) return "Could not check what removing " + named + " would remove.";
            for (const QString& package : packages)
                if (!removals->contains(package)) return "The package " + package + " cannot be removed.";
            QStringList others = *removals;
            for (const QString& package : packages) others.removeAll(package);
            if (!others.isEmpty()) return "Removing " + named + " would also remove: " + others.join(", ") + ".";
            return std::nullopt;
        }
        case InstallKind::appImage:
        case InstallKind::userEntry:
        case InstallKind::appBundle: {
            if (!QFileInfo::exists(app.bundleURL) && !QFileInfo(app.bundleURL).isSymLink())
                return app.bundleURL + " is no longer there.";
            // Every file the removal takes must be one its own admission takes and the user may
            // remove, with all it holds: found here, before the question, so that no half of an
            // application goes and the other stays.
            const catalogue::AdmissionSource::Admission admits = m_env.admitOwnFile.beginRun();
            for (const QString& file : plan(app).files) {
                if (const catalogue::AdmissionVerdict verdict = admits(file); !verdict)
                    return PathText::inSentence(file) + " cannot be removed: " + keptBecause(verdict.refusal) + ".";
                if (const auto why = whyRemovalStays(file)) return *why;
            }
            return std::nullopt;
        }
        case InstallKind::unmanaged:
            return app.name + " was installed outside a package manager; remove it with its own uninstaller.";
    }
    return QStringLiteral("Unknown kind of installation.");
}

UninstallPlan AppUninstallerEngine::plan(const InstalledAppInfo& app) const {
    return planRemoval(app, m_env.userApplicationsFolder);
}

UninstallPlan AppUninstallerEngine::checkedPlan(const InstalledAppInfo& app) const {
    UninstallPlan checked = plan(app);
    checked.obstacle = removalObstacle(app);
    // Looked at again: the program a launcher starts may have gone (or come back) since.
    if (checked.launcherOnly) checked.programGone = isGoneProgram(app.executablePath);
    // Looked at again: it may have started or ended since it was listed.
    if (m_env.runsNow) checked.programRuns = removalTakesTheProgram(app.kind) && m_env.runsNow(app);
    return checked;
}

UninstallResult AppUninstallerEngine::removeApplication(const InstalledAppInfo& app, DeletionMode mode) const {
    switch (app.kind) {
        case InstallKind::flatpak: {
            const auto outcome = pa::uninstallFlatpak(m_env.run, app.bundleIdentifier.value_or(QString()), app.flatpakSystemWide);
            return {outcome.removed, outcome.removed ? app.appSize : 0, outcome.failure};
        }
        case InstallKind::snap: {
            const auto outcome = pa::removeSnap(m_env.run, app.packageName);
            return {outcome.removed, outcome.removed ? app.appSize : 0, outcome.failure};
        }
        case InstallKind::debianPackage: {
            const auto outcome = pa::removeDebianPackage(m_env.run, app.debianPackages());
            return {outcome.removed, outcome.removed ? app.appSize : 0, outcome.failure};
        }
        case InstallKind::appImage:
        case InstallKind::userEntry:
        case InstallKind::appBundle: {
            // The files its question named: the program (an AppImage's own launcher of this user
            // with it), or a user's launcher with its own icons, never the program it starts. Each
            // is measured as its question measured it.
            const UninstallPlan plan = this->plan(app);
            QList<ScannedItem> items;
            for (const QString& file : plan.files) {
                const bool bundle = file == app.bundleURL && app.kind == InstallKind::appBundle;
                items << ScannedItem(file, bundle ? app.appSize : m_env.measure(file, 1).bytes, bundle, std::nullopt,
                                     ScanCategoryID::appLeftovers, SafetyLevel::safe, true);
            }
            // The program goes first and alone: when it stays, nothing else of it goes (a launcher
            // without its program, or the other way round, is half an uninstall).
            const CleanResult first = m_env.deleteItems(items.mid(0, 1), mode);
            const bool gone = !QFileInfo::exists(app.bundleURL) && !QFileInfo(app.bundleURL).isSymLink();
            if (!gone) {
                const QStringList why = keptWithReasons(first, m_env.home);
                return {false, 0,
                        why.isEmpty() ? "Could not remove " + app.bundleURL + "." : "Could not remove " + why.join(", ") + "."};
            }
            const CleanResult rest = items.size() > 1 ? m_env.deleteItems(items.mid(1), mode) : CleanResult{};
            UninstallResult removed{true, first.freedBytes + rest.freedBytes, {}};
            if (plan.launcherOnly)
                removed.note = app.executablePath.isEmpty() ? QStringLiteral("Only the launcher was removed.")
                               : isGoneProgram(app.executablePath)
                                   ? "The program it started (" + app.executablePath +
                                         ") was no longer there; only the launcher was left, and it was removed."
                                   : "Only the launcher was removed; the program it started (" + app.executablePath +
                                         ") stays installed.";
            // What stayed of it after the program went is named, with why; the bytes are those that went.
            removed.keptLeftovers = keptWithReasons(rest, m_env.home);
            return removed;
        }
        case InstallKind::unmanaged:
            break;
    }
    return {false, 0, removalObstacle(app).value_or(QString())};
}

namespace {

// Why the leftover at `path` stayed, as the listing's own admission (before the engine saw it) or
// the engine said; one that neither names is kept by the safety rules.
QString whyLeftoverStayed(const CleanResult& result, const QString& path) {
    const CleanItemResult* item = result.resultFor(path);
    return item ? keptBecause(*item) : keptBecause(CleanItemReason::notAdmitted);
}

}  // namespace

QStringList keptWithReasons(const CleanResult& result, const QString& home) {
    QStringList kept;
    for (const QString& path : result.refusedItems + result.failedItems) {
        const QString shown = path.startsWith(home + '/') ? QStringLiteral("~") + path.mid(home.size()) : path;
        const QString entry = PathText::inSentence(shown) + " (" + whyLeftoverStayed(result, path) + ")";
        if (!kept.contains(entry)) kept << entry;
    }
    return kept;
}

UninstallResult AppUninstallerEngine::uninstallApp(const InstalledAppInfo& app, DeletionMode mode,
                                                   const platform::Consent& yes,
                                                   const std::optional<platform::Consent>& forceQuitYes) const {
    if (!yes.covers(platform::IrreversibleAct::uninstall))
        return {false, 0, "Uninstalling " + app.name + " was not confirmed; nothing was removed."};
    // Plan first: nothing is asked to quit before the removal is known to be able to go ahead.
    if (const auto obstacle = removalObstacle(app)) return {false, 0, *obstacle};
    const bool quitsFirst = removalTakesTheProgram(app.kind);
    if (quitsFirst && m_env.runsSession && m_env.runsSession(app))
        return {false, 0,
                app.name + " runs this desktop session or the terminal Harborstead was started from, so it is not "
                           "asked to quit; close it yourself, then uninstall it. Nothing was removed."};
    if (quitsFirst && m_env.quitApplication && !m_env.quitApplication(app, yes, forceQuitYes)) {
        UninstallResult running{false, 0, app.name + " did not quit; nothing was removed."};
        running.stillRunning = true;
        return running;
    }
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
    const CleanResult cleaned = removeLeftovers(leftovers, mode);
    result.freedBytes += cleaned.freedBytes;
    result.error.clear();
    // What other installed software claims stayed, as its question said.
    result.note = Formatters::sentences({result.note, UninstallerTexts::heldBackNote(app.heldBackLeftovers)});
    // What was ticked and stayed is named with its reason, never passed over.
    result.keptLeftovers += keptWithReasons(cleaned, m_env.home);
    if (!result.keptLeftovers.isEmpty()) {
        const QString kept = "Kept " + Formatters::counted(result.keptLeftovers.size(), "leftover", "leftovers") + ": " +
                             result.keptLeftovers.join(", ") + ".";
        result.note = Formatters::sentences({result.note, kept});
    }
    return result;
}

std::optional<QString> AppUninstallerEngine::leftoverObstacle(const QString& path) const {
    // A leftover is a folder of settings, data or cache, often a large one: one holding more
    // entries than are read is removed as a clean is (what stays named with why), not refused for
    // its size.
    return whyRemovalStays(path, /*orTooManyToCheck=*/false);
}

CleanResult AppUninstallerEngine::removeLeftovers(const QList<ScannedItem>& items, DeletionMode mode) const {
    QList<ScannedItem> admitted;
    QStringList refused;
    // Each refused leftover keeps the reason its admission gave, so what stayed is said truly.
    QList<CleanItemResult> refusals;
    const catalogue::AdmissionSource::Admission admits = m_env.admitLeftover.beginRun();
    for (const ScannedItem& item : items) {
        if (!item.isSelected) continue;
        if (const catalogue::AdmissionVerdict verdict = admits(item.path); !verdict) {
            refused << item.path;
            refusals << CleanItemResult{item.path, CleanItemStatus::refused, verdict.refusal};
        } else if (leftoverObstacle(item.path)) {
            // Read again just before the act: one that holds an entry that cannot go (marked so
            // since the question, or never checked) is not half removed.
            refused << item.path;
            refusals << CleanItemResult{item.path, CleanItemStatus::refused, CleanItemReason::error};
        } else {
            admitted << item;
        }
    }
    CleanResult result;
    result.mode = mode;
    if (!admitted.isEmpty()) result = m_env.deleteItems(admitted, mode);
    result.refusedItems = refused + result.refusedItems;
    result.itemResults = refusals + result.itemResults;
    return result;
}
