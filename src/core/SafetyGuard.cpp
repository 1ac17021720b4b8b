// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SafetyGuard.h"

#include <QHash>
#include <QSet>
#include <QFileInfo>
#include <algorithm>

#include "core/PathText.h"
#include "core/SafetyRules.h"
#include "platform/Locations.h"
#include "platform/StandingLinks.h"
#include "platform/SettingsStore.h"
#include "platform/files/KeptLinkSearch.h"
#include "platform/files/PathResolution.h"
#include "platform/files/TreeWalk.h"
#include "platform/files/TrashFolders.h"
#include "platform/shred/ChosenPath.h"

const QString SafetyGuard::ignorePathsKey = QStringLiteral("harborstead.ignore_paths");

namespace {

// `text` starts with `prefix` followed by a "/" (no string is built: this runs for every path).
bool startsWithFolder(const QString& text, const QString& prefix) {
    return text.size() > prefix.size() && text.startsWith(prefix) && text[prefix.size()] == u'/';
}

bool liesUnder(const QString& path, const QString& entry) {
    if (entry == "/") return path.startsWith('/');
    return path == entry || startsWithFolder(path, entry);
}

bool isAncestorOf(const QString& path, const QString& descendant) {
    if (path == "/") return descendant.startsWith('/') && descendant != "/";
    return startsWithFolder(descendant, path);
}

bool liesUnderAny(const QString& path, const QStringList& entries) {
    for (const QString& entry : entries) {
        if (liesUnder(path, entry)) return true;
    }
    return false;
}

// /media, /media/<user> and their /run/media twins: the folders the desktop mounts volumes in.
bool holdsRemovableMedia(const QString& path) {
    for (const QString& root : SafetyRules::removableMediaRoots()) {
        if (path == root) return true;
        if (startsWithFolder(path, root) && !QStringView(path).mid(root.size() + 1).contains(u'/')) return true;
    }
    return false;
}

bool isForbidden(const QString& path) {
    // What is below /media/<user>/ or /run/media/<user>/ lives on the user's removable volumes:
    // their files, not the system's, though /run itself is the system's.
    if (SafetyRules::isOnRemovableMedia(path)) return false;
    if (holdsRemovableMedia(path)) return true;
    return liesUnderAny(path, SafetyRules::forbiddenPrefixes()) || liesUnderAny(path, SafetyRules::linuxForbiddenPrefixes());
}

bool beginsWithAny(const QString& path, const QStringList& prefixes) {
    for (const QString& prefix : prefixes) {
        if (path.startsWith(prefix)) return true;
    }
    return false;
}

bool isAtOrInAny(const QString& path, const QStringList& places) {
    for (const QString& place : places) {
        if (SafetyRules::isAtOrInPlace(path, place)) return true;
    }
    return false;
}

// Every home joined with every relative entry of the tables: built once per snapshot.
QStringList homePrefixes(const QStringList& homes, const QStringList& table) {
    QStringList prefixes;
    for (const QString& home : homes) {
        for (const QString& relative : table) prefixes << home + "/" + relative;
        for (const QString& relative : SafetyRules::linuxCredentialUserRelatives()) prefixes << home + "/" + relative;
    }
    return prefixes;
}

// A browser's credential or history store by its name, or that store's journal.
bool isBrowserCredentialName(QStringView component) {
    for (const QString& name : SafetyRules::browserCredentialNames()) {
        if (component == name) return true;
        if (component.size() > name.size() + 1 && component.startsWith(name) && component[name.size()] == u'-') {
            const QStringView suffix = component.mid(name.size() + 1);
            if (suffix == u"journal" || suffix == u"wal" || suffix == u"shm") return true;
        }
    }
    return false;
}

bool hasBrowserCredentialComponent(const QString& path) {
    bool inApplicationData = false;
    for (const QStringView component : QStringView(path).split(u'/', Qt::SkipEmptyParts)) {
        // Browsers keep their profiles in application data; the same names elsewhere (a folder
        // "History" in the documents) are the user's own.
        const bool wasInApplicationData = inApplicationData;
        if (SafetyRules::isApplicationDataComponent(component)) inApplicationData = true;
        if (wasInApplicationData && isBrowserCredentialName(component)) return true;
    }
    return false;
}

// The catalogue's credential rule for the chosen table (as prefixes of the snapshot), joined by
// this build's own credential stores. A credential place is refused by any name that starts as
// its own does (".awsvault", ".ssh.old": a vault or a copy of it); the other places by their name
// and a version, so the user's "blender-addons-dev" is not Blender's settings.
bool isCredentialOrProtected(const QString& path, const QStringList& prefixes, const SafetyContext& ctx) {
    return beginsWithAny(path, ctx.credentialPrefixes) || isAtOrInAny(path, prefixes) ||
           hasBrowserCredentialComponent(path);
}

// "/", the home folder, anything holding it, or a mount point: never deleted by anyone.
bool isStructural(const QString& path, const SafetyContext& ctx) {
    if (path == "/") return true;
    for (const QString& home : ctx.homes) {
        if (path == home || isAncestorOf(path, home)) return true;
    }
    if (ctx.mountPoints) return ctx.mountPoints->contains(path);
    return platform::isMountPoint(path);
}

bool isIgnored(const QStringList& forms, const QStringList& ignored) {
    for (const QString& form : forms) {
        if (liesUnderAny(form, ignored)) return true;
    }
    return false;
}

bool holdsIgnored(const QStringList& forms, const QStringList& ignored) {
    for (const QString& form : forms) {
        for (const QString& entry : ignored) {
            if (isAncestorOf(form, entry)) return true;
        }
    }
    return false;
}

bool looksSecret(const QString& path, bool withPemRule) {
    if (path.contains("/.git/") || path.endsWith("/.git")) return true;
    if (path.endsWith("/.env") || path.contains("/.env.")) return true;
    if (path.endsWith(".kdbx")) return true;
    if (withPemRule && path.endsWith(".pem")) return true;
    return path.endsWith(".key");
}

bool isRootHomeOrApplications(const QString& path, const QStringList& homes) {
    if (path == "/" || path == "/Applications") return true;
    for (const QString& home : homes) {
        if (path == home || path == home + "/Applications") return true;
    }
    return false;
}

// Whether `path` is the Trash folder `root` or a part of it other than what its files/ holds.
bool isPartOf(const QString& path, QStringView root) {
    if (path.size() == root.size()) return path == root;
    if (path.size() < root.size() || !path.startsWith(root) || path[root.size()] != u'/') return false;
    const QStringView below = QStringView(path).mid(root.size() + 1);
    return !(below.size() > 6 && below.startsWith(u"files/"));
}

// A Trash folder itself and every part of it but what its files/ folder holds: files/ and info/,
// the records, expunged/ and the desktop's size records. These hold the Trash together; only
// emptying the Trash removes them, and then by its own rule, each entry with its record. The
// Trash folders are each of the snapshot's and what the freedesktop names of a volume's Trash
// ("/.Trash-1000", "/.Trash/1000") make of the path. Runs for every path a finder judges: no copy.
bool isTrashPart(const QString& path, const SafetyContext& ctx) {
    for (const QStringList* roots : {&ctx.trashFolders, &ctx.userTrashRoots})
        for (const QString& root : *roots)
            if (isPartOf(path, root)) return true;
    for (const QString& fragment : ctx.trashFragments) {
        const qsizetype at = path.indexOf(fragment);
        if (at >= 0 && isPartOf(path, QStringView(path).left(at + fragment.size()))) return true;
    }
    return false;
}

// A folder that holds a Trash of the snapshot that is there: removing it would take the Trash whole.
bool holdsTrash(const QString& path, const SafetyContext& ctx) {
    for (const QString& root : ctx.trashFolders)
        if (isAncestorOf(path, root) && platform::entryExists(PathText::exactBytes(root))) return true;
    return false;
}

QString lowerExtension(const QString& url) { return PathText::lastExtension(url).toLower(); }

// A place the tables name as a cache: inside a marker, or a tool's own cache folder itself.
bool isMarkedDisposable(const QString& P) {
    for (const QString& marker : SafetyRules::safeToCleanMarkers()) {
        const QStringView bare = QStringView(marker).chopped(1);
        if (P == bare || P.contains(marker)) return true;
        // A tool's own cache folder (".npm/_cacache", ".ollama/models", a "cache2" folder) may be
        // removed as a whole; the shared containers and the Trash only ever lose their contents.
        if (!SafetyRules::containerMarkers().contains(marker) && P.endsWith(bare)) return true;
    }
    return false;
}

// Whether a protected or credential place of `prefixes` that is there (a link counts, never
// followed) lies inside the folder `path`. A folder is kept from the user's own hand for what it
// holds, not for what a rule could name inside it.
bool holdsExistingPrefix(const QString& path, const QStringList& prefixes) {
    for (const QString& prefix : prefixes) {
        if (!startsWithFolder(prefix, path)) continue;
        if (!SafetyRules::protectedEntryThere(prefix).isEmpty()) return true;
    }
    return false;
}

// The links among a folder's entries, by name; each folder is listed once per snapshot.
class LinksInFolders {
public:
    const QStringList& in(const QString& folder) {
        auto found = m_links.find(folder);
        if (found != m_links.end()) return *found;
        QStringList links;
        if (const auto entries = platform::files::readFolder(PathText::exactBytes(folder)))
            for (const platform::files::FolderEntry& entry : *entries)
                if (entry.kind == platform::files::EntryKind::SymbolicLink)
                    links << PathText::exactText(QByteArray::fromStdString(entry.name));
        return *m_links.insert(folder, links);
    }

private:
    QHash<QString, QStringList> m_links;
};

// Where the user's links lead each of `places` (a `~/.config` or `~/.config/<app>` linked into a
// dotfiles repository): the place's folder resolved through the snapshot's cache (the places share
// few folders), and every link in that folder that is the place (its name, or its name and a
// version: `IdeaIC2024.2` linked elsewhere), resolved. A place that leads to "/", a home or a
// folder holding one names nothing new: those are never removed anyway.
QStringList placesWhereLinksLead(const QStringList& places, const SafetyContext& ctx) {
    QStringList found;
    const auto keep = [&](const QString& real, const QString& place) {
        if (real.isEmpty() || real == place || real == "/" || found.contains(real) || places.contains(real)) return;
        for (const QString& home : ctx.homes)
            if (real == home || isAncestorOf(real, home)) return;
        found << real;
    };
    LinksInFolders links;
    for (const QString& place : places) {
        const qsizetype slash = place.lastIndexOf('/');
        if (slash <= 0) continue;
        const QString folder = ctx.folders->resolved(place.left(slash));
        if (folder.isEmpty()) continue;
        keep(folder == "/" ? place.mid(slash) : folder + place.mid(slash), place);
        const QString placeName = place.mid(slash + 1);
        for (const QString& name : links.in(folder))
            if (SafetyRules::namesPlace(name, placeName))
                keep(platform::resolvedPath(place.left(slash + 1) + name), place);
    }
    return found;
}

// How many places one protected place leads to through its links, in turn, are searched: far past
// what a real home links (a settings file or key each), so only a hostile home reaches it. Like the
// guard's entry bound, a snapshot that stops at it says so, and its verdicts keep everything.
constexpr int kLinkedPlacesFollowed = 10'000;

// The bound a search of links passed, as the explanation names it: a search ended by the program
// quitting is said as the entry bound (no verdict is asked of it after).
SafetyContext::LinksBound boundOf(platform::files::LinksCutBy cut) {
    return cut == platform::files::LinksCutBy::depth ? SafetyContext::LinksBound::depth
                                                      : SafetyContext::LinksBound::entries;
}

// Where the links inside the protected places lead (`~/.ssh/id_ed25519 -> ~/keys/id_ed25519`, an
// IDE's version folder linked into a dotfiles repository): what a protected place holds is
// protected wherever it really lives. Each place that is there as a folder (its name, or its name
// and a version) is searched at any depth without following a link or entering a mount; a link
// found leads to a place judged as the place itself, and searched in turn. Targets inside the
// place, "/", a home and the folders holding one are left out (the rules keep those anyway).
// What each place led to is kept, so the second list of places (the credential places, most of
// them protected places too) shares the reads; what each folder held is kept by the guard between
// snapshots (platform::files::KeptLinkSearch), so a snapshot reads again only a folder that changed.
class LinksInsidePlaces {
public:
    LinksInsidePlaces(const SafetyContext& ctx, platform::files::KeptLinkSearch& search, qint64 entries)
        : m_ctx(ctx), m_search(search), m_entriesLeft(entries) {}

    // The targets of the links inside `place` and inside what those lead to.
    QStringList of(const QString& place) {
        auto known = m_found.find(place);
        if (known != m_found.end()) return *known;
        QStringList targets;
        QStringList pending{place};
        QSet<QString> searched;
        while (!pending.isEmpty()) {
            const QString next = pending.takeFirst();
            if (searched.contains(next)) continue;
            if (searched.size() >= kLinkedPlacesFollowed) {
                noteUnread(place, SafetyContext::LinksBound::linkedPlaces);
                break;
            }
            searched.insert(next);
            for (const QString& folder : foldersOfPlace(next)) {
                for (const QString& target : linksBelow(folder)) {
                    if (target == next || startsWithFolder(target, next) || startsWithFolder(target, folder)) continue;
                    if (!keeps(target) || targets.contains(target)) continue;
                    targets << target;
                    pending << target;
                }
            }
        }
        m_found.insert(place, targets);
        return targets;
    }

    // The places whose links were not all read, with the bound each passed.
    const QList<SafetyContext::UnreadLinks>& unread() const { return m_unread; }

private:
    bool keeps(const QString& target) const {
        if (target.isEmpty() || target == "/") return false;
        for (const QString& home : m_ctx.homes)
            if (target == home || isAncestorOf(target, home)) return false;
        return true;
    }

    void noteUnread(const QString& place, SafetyContext::LinksBound bound) {
        const SafetyContext::UnreadLinks unread{place, bound};
        if (!m_unread.contains(unread)) m_unread << unread;
    }

    // The real folders that are the place: itself, or its versions ("AndroidStudio2024.1").
    QStringList foldersOfPlace(const QString& place) {
        QStringList folders;
        const qsizetype slash = place.lastIndexOf('/');
        if (slash <= 0) return folders;
        const QString parent = m_ctx.folders->resolved(place.left(slash));
        if (parent.isEmpty()) return folders;
        const QString placeName = place.mid(slash + 1);
        for (const QString& name : folderNames(parent))
            if (SafetyRules::namesPlace(name, placeName)) folders << (parent == "/" ? "/" + name : parent + "/" + name);
        return folders;
    }

    // The names of the folders (not links) in `folder`, read once.
    const QStringList& folderNames(const QString& folder) {
        auto found = m_folders.find(folder);
        if (found != m_folders.end()) return *found;
        QStringList names;
        if (const auto entries = platform::files::readFolder(PathText::exactBytes(folder)))
            for (const platform::files::FolderEntry& entry : *entries)
                if (entry.kind == platform::files::EntryKind::Directory && !entry.mountPoint)
                    names << PathText::exactText(QByteArray::fromStdString(entry.name));
        return *m_folders.insert(folder, names);
    }

    // Where the links below the real folder `folder` lead, at any depth, asked once per snapshot.
    // Only a link whose text may lead out of the folder is resolved: one that stays inside by its
    // text reaches the folder itself or what another link, listed, leads to. Where a link leads to
    // a home or a folder holding one (which no place names), the others may reach anything through
    // it: every link is resolved then.
    const QStringList& linksBelow(const QString& folder) {
        auto known = m_links.find(folder);
        if (known != m_links.end()) return *known;
        const platform::files::KeptLinks found = m_search.linksBelow(PathText::exactBytes(folder), m_entriesLeft);
        m_entriesLeft -= found.entries;
        if (found.cut) noteUnread(folder, boundOf(found.cutBy));
        QStringList targets;
        bool throughAHome = false;
        const auto take = [&](const QByteArray& link) {
            const QString real = platform::resolvedPath(PathText::exactText(link));
            if (!real.isEmpty() && !keeps(real)) throughAHome = true;
            if (!real.isEmpty() && !targets.contains(real)) targets << real;
        };
        for (const QByteArray& link : found.leadingOut) take(link);
        if (throughAHome)
            for (const QByteArray& link : found.staying) take(link);
        return *m_links.insert(folder, targets);
    }

    const SafetyContext& m_ctx;
    platform::files::KeptLinkSearch& m_search;
    QHash<QString, QStringList> m_found;
    QHash<QString, QStringList> m_folders;
    QHash<QString, QStringList> m_links;
    QList<SafetyContext::UnreadLinks> m_unread;
    qint64 m_entriesLeft;
};

bool hasDotComponents(const QString& path) {
    const QStringList parts = path.split('/');
    return parts.contains(QStringLiteral("..")) || parts.contains(QStringLiteral("."));
}

}  // namespace

SafetyGuard& SafetyGuard::shared() {
    static SafetyGuard* instance = new SafetyGuard();
    return *instance;
}

SafetyGuard::SafetyGuard(QString fixedHome, platform::SettingsStore* settings)
    : forbiddenPrefixes(SafetyRules::forbiddenPrefixes()),
      protectedUserRelatives(SafetyRules::protectedUserRelatives()),
      securityAndSigningExtensions(SafetyRules::securityAndSigningExtensions()),
      projectManifestFilenames(SafetyRules::projectManifestFilenames()),
      sourceCodeExtensions(SafetyRules::sourceCodeExtensions()),
      m_fixedHome(std::move(fixedHome)),
      m_settings(settings),
      m_linkSearch(std::make_shared<platform::files::KeptLinkSearch>()) {}

QString SafetyGuard::homeDirectory() const {
    QString home = m_fixedHome.isEmpty() ? platform::homeDirectory() : m_fixedHome;
    while (home.size() > 1 && home.endsWith('/')) home.chop(1);
    return home;
}

SafetyContext SafetyGuard::snapshot() const {
    SafetyContext ctx;
    const QString home = homeDirectory();
    ctx.home = home;
    ctx.homes << home;
    const QString realHome = platform::resolvedPath(home);
    if (!realHome.isEmpty() && realHome != home) ctx.homes << realHome;

    platform::SettingsStore& store = m_settings ? *m_settings : platform::SettingsStore::shared();
    const QStringList stored = store.stringListValue(ignorePathsKey).value_or(QStringList{});
    for (QString entry : stored) {
        entry = entry.trimmed();
        if (entry == "~") entry = home;
        else if (entry.startsWith("~/")) entry = home + entry.mid(1);
        if (!entry.startsWith('/')) continue;
        entry = PathText::standardized(entry);
        ctx.ignored << entry;
        const QString real = platform::resolvedPath(entry);
        if (!real.isEmpty() && real != entry) ctx.ignored << real;
    }

    // One reading of the mount table answers every question of this snapshot.
    const std::optional<QByteArray> mountinfo = platform::mountInfoText();
    const QString trashRoot = PathText::standardized(platform::userTrashDirectory());
    ctx.userTrashRoots << trashRoot;
    // Where a linked Trash leads counts as the Trash only where it is one (never Documents).
    const QString realTrashRoot = platform::resolvedPath(trashRoot);
    if (!realTrashRoot.isEmpty() && realTrashRoot != trashRoot &&
        platform::homeTrashFolder(trashRoot, home, mountinfo).refusal == platform::TrashRefusal::none)
        ctx.userTrashRoots << realTrashRoot;
    for (const QString& root : ctx.userTrashRoots) ctx.userTrashFiles << root + "/files";
    for (const platform::TrashFolder& trash : platform::trashFolders(trashRoot, home, mountinfo)) {
        const QString given = PathText::standardized(trash.path);
        ctx.trashFolders << given;
        const QString real = platform::resolvedPath(given);
        if (!real.isEmpty() && real != given) ctx.trashFolders << real;
    }
    ctx.trashFragments = platform::trashDirectoriesOnMount("/");
    ctx.trashFragments << QStringLiteral("/.local/share/Trash");
    ctx.taken = true;
    if (mountinfo) ctx.mountPoints = platform::parseMountInfo(*mountinfo);
    ctx.protectedPrefixes = homePrefixes(ctx.homes, SafetyRules::protectedUserRelatives());
    ctx.credentialPrefixes = homePrefixes(ctx.homes, SafetyRules::credentialUserRelatives());

    // The cache, config, data and state folders the environment moved away from the home layout: the
    // rules' home-relative credential and settings places follow them there.
    const platform::BaseFolders folders = platform::baseFolders(home);
    const platform::BaseFolders standard = platform::BaseFolders::under(home);
    const QList<QPair<QString, QString>> pairs{
        {folders.cache, standard.cache}, {folders.config, standard.config}, {folders.data, standard.data},
        {folders.state, standard.state}};
    for (const auto& [folder, standsFor] : pairs) {
        // A base folder in its place but linked elsewhere (a ~/.config kept in a dotfiles
        // repository) is the user's standing layout: the lists name what it holds at its real
        // place, where the rules must know it as the same folder.
        const QString given = PathText::standardized(folder);
        QStringList forms;
        if (folder != standsFor) forms << given;
        const QString real = folder != standsFor ? platform::resolvedPath(given) : platform::atRealPlace(given, home);
        if (!real.isEmpty() && real != given) forms << real;
        for (const QString& form : forms) ctx.movedFolders.append({form, standsFor});
    }
    for (const SafetyContext::MovedFolder& moved : ctx.movedFolders) {
        for (QStringList* prefixes : {&ctx.protectedPrefixes, &ctx.credentialPrefixes}) {
            QStringList added;
            for (const QString& prefix : *prefixes)
                if (prefix.startsWith(moved.standsFor + "/")) added << moved.folder + prefix.mid(moved.standsFor.size());
            *prefixes += added;
        }
    }
    // A protected place is refused by every path that reaches it: the disk lens walks real paths.
    for (QStringList* prefixes : {&ctx.protectedPrefixes, &ctx.credentialPrefixes})
        *prefixes += placesWhereLinksLead(*prefixes, ctx);
    // ... and what the links inside those places lead to: the lens, the finders and the cleaners
    // meet those targets by their own paths.
    LinksInsidePlaces inside(ctx, *m_linkSearch, m_linkSearchEntries);
    for (QStringList* prefixes : {&ctx.protectedPrefixes, &ctx.credentialPrefixes}) {
        QStringList added;
        for (const QString& place : std::as_const(*prefixes))
            for (const QString& target : inside.of(place))
                if (!prefixes->contains(target) && !added.contains(target)) added << target;
        *prefixes += added;
    }
    ctx.linksUnread = inside.unread();
    return ctx;
}

bool SafetyGuard::isOnIgnoreList(const QString& url, const SafetyContext& ctx) const {
    if (!ctx.taken) return isOnIgnoreList(url, snapshot());
    if (!url.startsWith('/')) return false;
    const QString lexical = PathText::standardized(url);
    const QStringList forms{ctx.pathWithResolvedParent(lexical), lexical};
    return isIgnored(forms, ctx.ignored) || holdsIgnored(forms, ctx.ignored);
}

bool SafetyGuard::isSafeToDelete(const QString& url, bool allowAppUninstallation) const {
    return isSafeToDelete(url, snapshot(), allowAppUninstallation);
}

bool SafetyGuard::isSafeToDelete(const QString& url, const SafetyContext& ctx, bool allowAppUninstallation) const {
    if (!ctx.taken) return isSafeToDelete(url, snapshot(), allowAppUninstallation);
    if (!url.startsWith('/')) return false;
    // Judged in its normalised form, at its own place: what removing it would touch.
    const QString lexical = PathText::standardized(url);
    if (!admits(lexical, ctx.pathWithResolvedParent(lexical), ctx, allowAppUninstallation)) return false;
    // A path with "." or ".." means something else to the kernel once links are followed: a
    // caller that opens it as given must not reach anything the normalised form would not.
    if (!hasDotComponents(url)) return true;
    const QString kernelForm = platform::pathWithResolvedParent(url);
    return admits(kernelForm, kernelForm, ctx, allowAppUninstallation);
}

bool SafetyGuard::admits(const QString& lexical, const QString& P, const SafetyContext& ctx,
                         bool allowAppUninstallation) const {
    if (P.isEmpty() || lexical.isEmpty()) return false;
    // Any path might be where an unread link of a protected place leads.
    if (!ctx.linksUnread.isEmpty()) return false;

    if (isStructural(P, ctx) || (lexical != P && isStructural(lexical, ctx))) return false;
    if (isForbidden(P) || isForbidden(lexical)) return false;
    const QStringList& prefixes = allowAppUninstallation ? ctx.credentialPrefixes : ctx.protectedPrefixes;
    if (isCredentialOrProtected(P, prefixes, ctx) || isCredentialOrProtected(lexical, prefixes, ctx)) return false;
    // A folder that holds a credential or a settings folder goes whole or not at all: refuse it.
    // The prefixes are the tables joined with each home (and each moved cache, config or data
    // folder), so they name the same places the tables do. A folder is kept for what is there, not
    // for what a rule could name inside it: what it holds beyond the tables' places, the walk that
    // sizes it judges by content.
    if (holdsExistingPrefix(P, prefixes)) return false;
    // A path in a moved cache, config or data folder is also judged where the rules name it.
    const QStringList homeLayout = ctx.homeLayoutForms(P) + (lexical != P ? ctx.homeLayoutForms(lexical) : QStringList{});
    for (const QString& form : homeLayout)
        if (isCredentialOrProtected(form, prefixes, ctx) || holdsExistingPrefix(form, prefixes)) return false;
    if (isIgnored({P, lexical}, ctx.ignored) || holdsIgnored({P, lexical}, ctx.ignored)) return false;
    if (looksSecret(P, true) || securityAndSigningExtensions.contains(lowerExtension(lexical))) return false;
    if (isRootHomeOrApplications(P, ctx.homes)) return false;
    if (isProjectSourceOrManifest(lexical) && !isInsideCompilerOutputDirectory(P)) return false;
    if (isTrashPart(P, ctx) || isTrashPart(lexical, ctx) || holdsTrash(P, ctx) || holdsTrash(lexical, ctx)) return false;
    // A volume's shared Trash folder holds every user's Trash: no cleaner removes it.
    if (P.endsWith("/.Trash") || lexical.endsWith("/.Trash")) return false;
    if (allowAppUninstallation) return true;
    return shapeVerdict(lexical, P, ctx).value_or(false);
}

std::optional<bool> SafetyGuard::shapeVerdict(const QString& lexical, const QString& P, const SafetyContext& ctx) const {
    for (const QString& home : ctx.homes)
        if (SafetyRules::isStateLogFile(P, home)) return true;
    if (SafetyRules::isFlatpakCacheEntry(P)) return true;
    // An application folder holding models beside the user's chats and images: its model and
    // cache entries only.
    if (const std::optional<bool> store = SafetyRules::appDataModelStoreAdmits(P)) {
        if (!*store) return false;
        if (lexical != P) {
            const std::optional<bool> lexicalStore = SafetyRules::appDataModelStoreAdmits(lexical);
            if (lexicalStore && !*lexicalStore) return false;
        }
        return true;
    }

    if (isMarkedDisposable(P)) return true;
    // Only the path's own place in a moved folder: its other forms were judged above.
    for (const QString& form : ctx.homeLayoutForms(P))
        if (isMarkedDisposable(form)) return true;
    for (const QString& marker : SafetyRules::freedesktopTrashMarkers()) {
        if (P.contains(marker)) return true;
    }
    for (const QString& trashFiles : ctx.userTrashFiles) {
        if (isAncestorOf(trashFiles, P)) return true;
    }
    return std::nullopt;
}

bool SafetyGuard::isSystemFolder(const QString& path) const {
    if (!path.startsWith('/')) return false;
    const QString lexical = PathText::standardized(path);
    return isForbidden(lexical) || isForbidden(platform::resolvedPath(lexical));
}

bool SafetyGuard::isUserScannableFile(const QString& url) const { return isUserScannableFile(url, snapshot()); }

bool SafetyGuard::isUserScannableFile(const QString& url, const SafetyContext& ctx) const {
    if (!ctx.taken) return isUserScannableFile(url, snapshot());
    if (!url.startsWith('/')) return false;
    const QString lexical = PathText::standardized(url);
    const QString P = platform::resolvedPath(lexical);
    if (P.isEmpty()) return false;
    const QString parentResolved = ctx.pathWithResolvedParent(lexical);
    if (parentResolved.isEmpty()) return false;
    QStringList forms{lexical, parentResolved};
    if (hasDotComponents(url)) {
        const QString kernelForm = platform::pathWithResolvedParent(url);
        if (kernelForm.isEmpty()) return false;
        forms << PathText::standardized(kernelForm);
    }
    return listsAsUsers(lexical, P, forms, ctx);
}

bool SafetyGuard::listsAsUsers(const QString& lexical, const QString& P, QStringList forms,
                               const SafetyContext& ctx) const {
    if (isForbidden(P)) return false;
    if (isCredentialOrProtected(P, ctx.credentialPrefixes, ctx)) return false;
    for (const QString& form : ctx.homeLayoutForms(P))
        if (isCredentialOrProtected(form, ctx.credentialPrefixes, ctx)) return false;
    if (isIgnored({P, lexical}, ctx.ignored)) return false;
    if (looksSecret(P, false)) return false;
    if (isRootHomeOrApplications(P, ctx.homes)) return false;
    return refusalOfForms(std::move(forms), ctx) == PathRefusal::none;
}

namespace {

QString joined(const QString& folder, const QString& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// Whether a name completes the tail that marks a volume's Trash ("/.Trash-1000", "/.Trash/1000")
// or the user's: a path ending in it is a Trash whatever folder holds it. No tail holds a slash
// but at its start and before its last component, so only a name starting with that component can.
bool completesTrashTail(const QString& name, const SafetyContext& ctx) {
    for (const QString& tail : ctx.trashFragments)
        if (name.startsWith(QStringView(tail).mid(tail.lastIndexOf('/') + 1))) return true;
    return false;
}

// Whether a place the listing rules name by its whole path (a protected or credential place, an
// ignored entry, a home or its Applications folder, a Trash, a mount point, a moved folder, a
// system folder) lies inside `folder`: then what a file of it is depends on more than its name.
bool namesPlaceInside(const QString& folder, const SafetyContext& ctx) {
    const QString inside = folder.endsWith('/') ? folder : folder + '/';
    auto any = [&](const auto& places) {
        return std::any_of(places.begin(), places.end(), [&](const QString& place) { return place.startsWith(inside); });
    };
    if (any(ctx.credentialPrefixes) || any(ctx.protectedPrefixes) || any(ctx.ignored) || any(ctx.homes) ||
        any(ctx.trashFolders) || any(ctx.userTrashRoots))
        return true;
    if (!ctx.mountPoints || any(*ctx.mountPoints)) return true;
    for (const SafetyContext::MovedFolder& moved : ctx.movedFolders)
        if (moved.folder.startsWith(inside)) return true;
    // A home holds its Applications folder, which the rules name by its whole path.
    for (const QString& home : ctx.homes)
        if (inside.size() == home.size() + 1 && inside.startsWith(home)) return true;
    return inside == "/" || any(SafetyRules::forbiddenPrefixes()) || any(SafetyRules::linuxForbiddenPrefixes()) ||
           any(SafetyRules::removableMediaRoots());
}

// The forms of `folder` the rules judge it by (as normalised, its links resolved, and their places
// in the home layout) when no place the rules name by its whole path lies inside any of them; none
// when one does, or the folder cannot be told.
std::optional<QStringList> formsWithNoPlaceInside(const QString& folder, const SafetyContext& ctx) {
    if (!ctx.taken || !folder.startsWith('/') || hasDotComponents(folder)) return std::nullopt;
    const QString lexical = PathText::standardized(folder);
    const QString resolved = platform::resolvedPath(lexical);
    if (resolved.isEmpty()) return std::nullopt;
    QStringList forms{lexical, resolved};
    for (const QString& form : QStringList(forms)) forms += ctx.homeLayoutForms(form);
    for (const QString& form : std::as_const(forms))
        if (namesPlaceInside(form, ctx)) return std::nullopt;
    return forms;
}

}  // namespace

bool SafetyGuard::refusesUnreadNamesBelow(const QString& folder, const SafetyContext& ctx) const {
    if (!ctx.taken || !folder.startsWith('/') || hasDotComponents(folder)) return false;
    // Any path might be where an unread link of a protected place leads: every one is refused.
    if (!ctx.linksUnread.isEmpty()) return true;
    // A place named by its whole path inside it (a moved folder, a Trash, a home) can admit what
    // lies in it whatever its names.
    const std::optional<QStringList> forms = formsWithNoPlaceInside(folder, ctx);
    if (!forms) return false;
    // Every other rule that admits reads the names below the folder, or already speaks of a name
    // no rule reads there: the name NUL, which no entry can have, stands for those.
    const QString probe(QChar(u'\0'));
    for (const QString& form : *forms) {
        const QString below = joined(form, probe);
        if (shapeVerdict(below, below, ctx)) return false;
    }
    return true;
}

SafetyGuard::FolderListing SafetyGuard::listingOf(const QString& folder, const SafetyContext& ctx) const {
    FolderListing listing;
    listing.m_guard = this;
    listing.m_context = &ctx;
    listing.m_folder = folder;
    const std::optional<QStringList> forms = formsWithNoPlaceInside(folder, ctx);
    if (!forms) return listing;
    const QString& lexical = forms->at(0);
    const QString& resolved = forms->at(1);
    // Nothing the rules name lies inside: every rule answers alike for each name but those that
    // look at the name itself (a secret's, a browser store's, a Trash's). A name no such rule looks at stands
    // for them all; a name may never hold a NUL, so no entry is called so.
    const QString probe(QChar(u'\0'));
    const QString probeLexical = joined(lexical, probe);
    const QString parentResolved = ctx.pathWithResolvedParent(probeLexical);
    const bool admitted = !parentResolved.isEmpty() &&
                          listsAsUsers(probeLexical, joined(resolved, probe), {probeLexical, parentResolved}, ctx);
    listing.m_mode = admitted ? FolderListing::Mode::byName : FolderListing::Mode::refused;
    listing.m_resolved = resolved;
    return listing;
}

bool SafetyGuard::FolderListing::admits(const QString& name) const {
    switch (m_mode) {
        case Mode::refused: return false;
        case Mode::byName:
            if (!isBrowserCredentialName(name) && !completesTrashTail(name, *m_context))
                return !looksSecret(joined(m_resolved, name), false);
            break;
        case Mode::perFile: break;
    }
    return m_guard->isUserScannableFile(joined(m_folder, name), *m_context);
}

bool SafetyGuard::isProtectedSystemPath(const QString& path) const { return isProtectedSystemPath(path, snapshot()); }

bool SafetyGuard::isProtectedSystemPath(const QString& path, const SafetyContext& ctx) const {
    return protectedSystemPathRefusal(path, ctx) != PathRefusal::none;
}

PathRefusal SafetyGuard::protectedSystemPathRefusal(const QString& path, const SafetyContext& ctx) const {
    if (!ctx.taken) return protectedSystemPathRefusal(path, snapshot());
    if (!path.startsWith('/')) return PathRefusal::invalidPath;
    const QString lexical = PathText::standardized(path);
    const QString parentResolved = ctx.pathWithResolvedParent(lexical);
    if (parentResolved.isEmpty()) return PathRefusal::protectedLocation;
    QStringList forms{lexical, parentResolved};
    // "lnk/.." reaches the link target's parent through the kernel, not the folder it names
    // lexically: that form is judged too.
    if (hasDotComponents(path)) {
        const QString kernelForm = platform::pathWithResolvedParent(path);
        if (kernelForm.isEmpty()) return PathRefusal::protectedLocation;
        forms << PathText::standardized(kernelForm);
    }
    return refusalOfForms(std::move(forms), ctx);
}

PathRefusal SafetyGuard::refusalOfForms(QStringList forms, const SafetyContext& ctx) const {
    for (const QString& form : QStringList(forms)) forms += ctx.homeLayoutForms(form);
    for (const QString& form : forms) {
        if (isForbidden(form)) return PathRefusal::protectedLocation;
        if (isCredentialOrProtected(form, ctx.protectedPrefixes, ctx)) return PathRefusal::protectedLocation;
        // A folder holding an SDK, a settings folder or a credential would take it along.
        if (holdsExistingPrefix(form, ctx.protectedPrefixes)) return PathRefusal::protectedLocation;
        if (isStructural(form, ctx)) return PathRefusal::protectedLocation;
    }
    for (const QString& form : forms)
        if (isTrashPart(form, ctx) || holdsTrash(form, ctx)) return PathRefusal::trash;
    // Any path might be where an unread link of a protected place leads.
    if (!ctx.linksUnread.isEmpty()) return PathRefusal::linksUnread;
    return PathRefusal::none;
}

SafetyLevel SafetyGuard::classify(const QString& url, ScanCategoryID category) const {
    return classify(url, category, snapshot());
}

SafetyLevel SafetyGuard::classify(const QString& url, ScanCategoryID category, const SafetyContext& ctx) const {
    if (!isSafeToDelete(url, ctx, false)) return SafetyLevel::danger;
    switch (category) {
        case ScanCategoryID::developerJunk:
        case ScanCategoryID::appLeftovers:
        case ScanCategoryID::largeFiles: return SafetyLevel::caution;
        case ScanCategoryID::systemJunk:
        case ScanCategoryID::trashBins: return SafetyLevel::safe;
    }
    return SafetyLevel::danger;
}

bool SafetyGuard::isProjectSourceOrManifest(const QString& url) const {
    const QString name = PathText::lastComponent(url).toLower();
    const QString extension = lowerExtension(url);
    return securityAndSigningExtensions.contains(extension) || projectManifestFilenames.contains(name) ||
           sourceCodeExtensions.contains(extension);
}

bool SafetyGuard::isInsideCompilerOutputDirectory(const QString& path) const {
    for (const QString& marker : SafetyRules::compilerOutputMarkers()) {
        if (path.contains(marker)) return true;
    }
    return false;
}
