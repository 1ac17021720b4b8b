// SPDX-License-Identifier: GPL-3.0-or-later
// The guard's explanation of one location: twelve verdicts tested in order on the path as given.

#include <QFileInfo>

#include "core/PathText.h"
#include "core/SafetyGuard.h"
#include "core/SafetyRules.h"
#include "platform/files/KeptLinkSearch.h"
#include "platform/files/ToolTreeMarks.h"

namespace {

SafetyEvaluation make(SafetyTier tier, SafetyStatusCategory status, bool safe, bool autoClean, QString headline,
                      QString why, QString recreation, QString risk) {
    return SafetyEvaluation{tier,           status,          safe, autoClean, std::move(headline), std::move(why),
                            std::move(recreation), std::move(risk)};
}

SafetyEvaluation disposableCache() {
    return make(SafetyTier::verifiedCache, SafetyStatusCategory::disposableCache, true, true,
                "Disposable Temporary Cache",
                "Apps store temporary web resources, thumbnail images, and query buffers here to load faster. "
                "Your saved documents and preferences are stored separately.",
                "Apps automatically create clean, fresh cache files the next time they launch.",
                "Low risk: apps may run more slowly once while recreating this cache.");
}

SafetyEvaluation protectedEnvironment() {
    return make(SafetyTier::systemLocked, SafetyStatusCategory::systemProtected, false, false,
                "Protected Security & Environment File",
                "Contains authentication credentials, security keys, shell profiles, or active toolchain runtimes.",
                "Cannot be recreated. Deleting will break your developer environment or lock you out of services.",
                "Locked: Protected by Harborstead Zero-Trust security rules.");
}

SafetyEvaluation personalFile() {
    return make(SafetyTier::userDocument, SafetyStatusCategory::personalFile, false, false,
                "Personal User File (Protected)",
                "This is your personal file, download, or document. Harborstead never auto-deletes personal files.",
                "Personal files cannot be recreated automatically. Always verify before moving to Trash.",
                "Manual Action Only: Protected by Zero-Trust default.");
}

QString shownInHome(const QString& path, const QString& home) {
    return path.startsWith(home + u'/') ? QStringLiteral("~") + path.mid(home.size()) : path;
}

// Named like a cache, but the cleaners leave it: the user's ignore list holds it, or it holds a
// place where credentials or settings are kept, none there yet. What it is stays said; the rule
// that keeps it from the cleaners is named, and nothing calls it a personal document.
SafetyEvaluation keptFromTheCleaners(const SafetyEvaluation& named, const QString& path, const SafetyContext& ctx) {
    QString why;
    for (const QString& entry : ctx.ignored)
        if (path == entry || path.startsWith(entry + u'/') || entry.startsWith(path + u'/'))
            why = QStringLiteral("it is on your ignore list");
    for (const QString& prefix : ctx.protectedPrefixes)
        if (why.isEmpty() && prefix.startsWith(path + u'/'))
            why = shownInHome(prefix, ctx.home) + QStringLiteral(" inside it is where credentials or settings are kept");
    // A container of caches (the cache home itself) is emptied by the cleaners, never removed
    // whole: no rule of a place of its own keeps it, and it stays the user's to judge.
    if (why.isEmpty()) return personalFile();
    SafetyEvaluation kept = named;
    kept.tier = SafetyTier::userDocument;
    kept.isSafeToDelete = false;
    kept.isAutoCleanable = false;
    kept.riskSummary = QStringLiteral("Removed only by your own hand: the cleaners leave it, as ") + why + u'.';
    return kept;
}

// The top of a tree its tool marked as a cache it makes again (CACHEDIR.TAG with its standard
// signature: Cargo's target/, ccache), or anything below one. No cleaner lists it; by hand it goes
// like any other folder.
SafetyEvaluation markedToolCache() {
    return make(SafetyTier::verifiedCache, SafetyStatusCategory::developerArtifact, false, false,
                "Cache Marked by Its Tool (Rebuildable)",
                "Its tool marked this folder as a cache it makes again (CACHEDIR.TAG), as Cargo does for target/. "
                "Your source code lies outside it.",
                "The tool makes it again the next time it builds or runs.",
                "Low risk: the next build or run may take longer while the tool fills it again.");
}

// Whether the path, or a folder above it inside the home, carries a signed CACHEDIR.TAG. Read
// without following the last component; the folders above are reached as the parent resolves.
bool liesInMarkedCache(const QString& path, const SafetyContext& ctx) {
    const QString resolved = ctx.pathWithResolvedParent(path);
    if (resolved.isEmpty()) return false;
    for (QString at = resolved; !at.isEmpty() && at != QStringLiteral("/"); at = at.left(at.lastIndexOf(u'/'))) {
        bool inHome = false;
        for (const QString& home : ctx.homes) inHome = inHome || at.startsWith(home + u'/');
        if (!inHome) return false;
        const platform::files::ToolTreeMark* mark = platform::files::toolTreeMarkAt(PathText::exactBytes(at));
        if (mark && qstrcmp(mark->entry, "CACHEDIR.TAG") == 0) return true;
    }
    return false;
}

// A folder that is no protected place itself but holds one: said with the place it holds, not as
// if the folder were credentials ("~/.cache" holds "~/.cache/huggingface/token").
SafetyEvaluation holdsProtectedPlace(const QString& place, const QString& home) {
    const QString shown = shownInHome(place, home);
    return make(SafetyTier::systemLocked, SafetyStatusCategory::systemProtected, false, false,
                "Holds a Protected Place",
                "Holds " + shown + ", where credentials, keys or settings are kept. Deleting this folder would take it "
                "with it.",
                "What it holds cannot be recreated. Remove what you no longer need inside it instead.",
                "Locked: Harborstead never deletes a folder that holds a protected place.");
}

// A Trash folder or one of its parts (files/, info/, expunged/): it holds what the user threw
// away and is emptied by the Trash's own rule, never moved or deleted as a folder.
SafetyEvaluation theTrash() {
    return make(SafetyTier::userDocument, SafetyStatusCategory::trashItem, false, false, "The Trash",
                "This is your Trash: it keeps the files you moved to the Trash until you empty it.",
                "The Trash folder is made again the next time something is moved to the Trash.",
                "Empty the Trash to free this space; what is emptied cannot be restored.");
}

// A folder that holds a Trash: removing it would take the Trash whole, records and all.
SafetyEvaluation holdsTheTrash(const QString& trash, const QString& home) {
    const QString shown = shownInHome(trash, home);
    return make(SafetyTier::systemLocked, SafetyStatusCategory::systemProtected, false, false, "Holds the Trash",
                "Holds " + shown + ", the Trash, with what you moved there. Deleting or moving this folder would "
                "take the Trash with it.",
                "Empty the Trash to free what it holds; the folder itself stays.",
                "Locked: Harborstead never deletes or moves a folder that holds the Trash.");
}

// The Trash a folder refused as the Trash holds, when it holds one rather than being a part.
QString trashHeldBy(const QString& path, const SafetyContext& ctx) {
    const QString folder = PathText::standardized(path) + u'/';
    for (const QString& trash : ctx.trashFolders)
        if (trash.startsWith(folder)) return trash;
    return {};
}

// Every path, while the links of a protected place could not all be read: any might be where one leads.
SafetyEvaluation linksNotAllRead(const SafetyContext& ctx) {
    return make(SafetyTier::systemLocked, SafetyStatusCategory::systemProtected, false, false, "Links Not All Read",
                SafetyGuard::whyLinksUnread(ctx), "A protected place's files cannot be recreated.",
                "Locked while the links of a protected place cannot all be read.");
}

// The home folder, a folder holding it or a mount point (a drive's, or a bind mount's): removed by no one.
SafetyEvaluation structuralLocation() {
    return make(SafetyTier::systemLocked, SafetyStatusCategory::systemProtected, false, false,
                "Protected Location",
                "This is the home folder, a folder that holds it, or a folder a drive or another folder is mounted on.",
                "Cannot be recreated. Deleting it would take everything inside with it.",
                "Locked: Harborstead never deletes or moves this folder.");
}

// "/", a home folder, a folder holding one, or a mount point.
bool isStructuralPlace(const QString& url, const SafetyContext& ctx) {
    const QString path = PathText::standardized(url);
    if (path == "/") return true;
    for (const QString& home : ctx.homes)
        if (path == home || home.startsWith(path + "/")) return true;
    return ctx.mountPoints && ctx.mountPoints->contains(path);
}

// Whether the path is, or lies in, a protected or credential place of the snapshot.
bool isOrLiesInProtected(const QString& path, const SafetyContext& ctx) {
    for (const QString& prefix : ctx.credentialPrefixes)
        if (path.startsWith(prefix)) return true;
    for (const QString& prefix : ctx.protectedPrefixes)
        if (SafetyRules::isAtOrInPlace(path, prefix)) return true;
    return false;
}

// The protected or credential place that is there (a link counts, never followed) inside the
// folder `path`; empty when none is. A place a rule names but nobody made is never named.
QString protectedPlaceInside(const QString& path, const SafetyContext& ctx) {
    const QString folder = path + "/";
    for (const QString& prefix : ctx.protectedPrefixes) {
        if (!prefix.startsWith(folder)) continue;
        const QString place = SafetyRules::protectedEntryThere(prefix);
        if (!place.isEmpty()) return place;
    }
    return {};
}

// Whether the path is, lies in or holds a protected place: what it holds only when it is there.
bool holdsOrIsProtected(const QString& path, const SafetyContext& ctx) {
    return isOrLiesInProtected(path, ctx) || !protectedPlaceInside(path, ctx).isEmpty();
}

// Why a place the protected-place test refuses is locked: what it is, or the place it holds.
SafetyEvaluation protectedExplanation(const QString& path, const SafetyContext& ctx) {
    if (isOrLiesInProtected(path, ctx)) return protectedEnvironment();
    return holdsProtectedPlace(protectedPlaceInside(path, ctx), ctx.home);
}

bool containsAny(const QString& path, const QStringList& fragments) {
    for (const QString& fragment : fragments) {
        if (path.contains(fragment)) return true;
    }
    return false;
}

bool liesUnderAny(const QString& path, const QStringList& entries) {
    for (const QString& entry : entries) {
        if (path == entry || path.startsWith(entry + "/")) return true;
    }
    return false;
}

bool beginsWithHomeRelative(const QString& path, const QString& home, const QStringList& relatives) {
    for (const QString& relative : relatives) {
        if (path.startsWith(home + "/" + relative)) return true;
    }
    return false;
}

bool isAtOrInHomeRelative(const QString& path, const QString& home, const QStringList& relatives) {
    for (const QString& relative : relatives) {
        if (SafetyRules::isAtOrInPlace(path, home + "/" + relative)) return true;
    }
    return false;
}

bool hasCredentialName(const QString& path) {
    bool inApplicationData = false;
    for (const QString& component : path.split('/', Qt::SkipEmptyParts)) {
        const bool wasInApplicationData = inApplicationData;
        if (SafetyRules::isApplicationDataComponent(component)) inApplicationData = true;
        if (!wasInApplicationData) continue;
        for (const QString& name : SafetyRules::browserCredentialNames()) {
            if (component == name || component == name + "-journal" || component == name + "-wal" ||
                component == name + "-shm")
                return true;
        }
    }
    return false;
}

bool isInUserTrash(const QString& path, const SafetyContext& ctx) {
    if (path.contains(".Trash") || path.contains("/.local/share/Trash/")) return true;
    for (const QString& trash : ctx.userTrashRoots)
        if (path.startsWith(trash + "/")) return true;
    return false;
}

bool existsAt(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

}  // namespace

QString SafetyGuard::whyLinksUnread(const SafetyContext& ctx) {
    if (ctx.linksUnread.isEmpty()) return {};
    using Bound = SafetyContext::LinksBound;
    // Each bound passed is named with its places, and what would bring the home within it.
    struct Said {
        Bound bound;
        QString reached;  // "%1": the places
        QString until;
    };
    const Said said[] = {
        {Bound::depth,
         QStringLiteral("Harborstead follows the folders of a protected place at most %L1 levels deep to know where "
                        "its links lead, and folders lie deeper than that in %2")
             .arg(platform::files::KeptLinkSearch::kMaxDepth),
         QStringLiteral("its folders lie fewer levels deep")},
        {Bound::entries,
         QStringLiteral("Harborstead reads at most so many entries to know where the links of the protected places "
                        "lead, and this home holds more in %1"),
         QStringLiteral("the place holds fewer")},
        {Bound::linkedPlaces,
         QStringLiteral("Harborstead follows at most so many places linked to from a protected place, and the links "
                        "in %1 lead to more"),
         QStringLiteral("fewer places are linked to")},
    };
    QStringList reached;
    QStringList until;
    for (const Said& each : said) {
        QStringList places;
        for (const SafetyContext::UnreadLinks& unread : ctx.linksUnread)
            if (unread.bound == each.bound) places << PathText::inSentence(shownInHome(unread.place, ctx.home));
        if (places.isEmpty()) continue;
        reached << each.reached.arg(places.join(", "));
        until << each.until;
    }
    return reached.join("; ") + ". Any file might be where one of those links leads, so nothing is deleted, moved or "
                                "listed as yours until " +
           until.join(" and ") + ".";
}

SafetyEvaluation SafetyGuard::evaluate(const QString& url) const {
    // One snapshot for the explanation and the verdict it must agree with: the same home, the same
    // moved cache, config and data folders, the same ignore list.
    const SafetyContext ctx = snapshot();
    const PathRefusal refusal = protectedSystemPathRefusal(url, ctx);
    if (refusal == PathRefusal::linksUnread) return linksNotAllRead(ctx);
    if (refusal == PathRefusal::trash) {
        const QString held = trashHeldBy(url, ctx);
        return held.isEmpty() ? theTrash() : holdsTheTrash(held, ctx.home);
    }
    const SafetyEvaluation explained = explain(url, ctx);
    // What the user removes by hand (the disk lens, the shredder) passes the protected-place test
    // only: a place it refuses (a folder holding a credential or settings folder included) is
    // shown locked, so no screen offers what its act would refuse.
    if (explained.tier != SafetyTier::systemLocked && refusal != PathRefusal::none)
        return isStructuralPlace(url, ctx) || !holdsOrIsProtected(url, ctx) ? structuralLocation()
                                                                             : protectedExplanation(url, ctx);
    const bool admitted = isSafeToDelete(url, ctx);
    if (explained.isSafeToDelete && !admitted) {
        // Named like a cache, but the guard keeps it: a credential or settings place is (or lies)
        // inside, or the user's ignore list holds it. Never shown as disposable.
        if (holdsOrIsProtected(url, ctx)) return protectedExplanation(url, ctx);
        return keptFromTheCleaners(explained, PathText::standardized(url), ctx);
    }
    // A place the deletion rules admit is disposable, never a protected personal file.
    if (!explained.isSafeToDelete && explained.status == SafetyStatusCategory::personalFile && admitted)
        return disposableCache();
    return explained;
}

SafetyEvaluation SafetyGuard::explain(const QString& url, const SafetyContext& ctx) const {
    const QString& P = url;
    const QString N = PathText::lastComponent(P).toLower();
    const QString X = PathText::lastExtension(P).toLower();
    const QString H = ctx.home;
    // The path as the rules name it: in a moved cache, config or data folder, its place in the
    // home layout too ("~/mycache/x" is also "~/.cache/x").
    const QStringList forms = QStringList{P} + ctx.homeLayoutForms(P);
    auto anyForm = [&](const auto& test) {
        for (const QString& form : forms)
            if (test(form)) return true;
        return false;
    };

    // The user's removable volumes are theirs, as the deletion rules judge them.
    if (!SafetyRules::isOnRemovableMedia(P) &&
        (liesUnderAny(P, forbiddenPrefixes) || liesUnderAny(P, SafetyRules::linuxForbiddenPrefixes()))) {
        return make(SafetyTier::systemLocked, SafetyStatusCategory::systemProtected, false, false,
                    "Protected System File",
                    "This file is a vital part of the operating system or system configuration.",
                    "Cannot be recreated automatically. Deleting will damage your system.",
                    "Locked: Harborstead strictly protects all operating system components.");
    }
    if (anyForm([&](const QString& form) {
            return isAtOrInHomeRelative(form, H, protectedUserRelatives) ||
                   beginsWithHomeRelative(form, H, SafetyRules::credentialUserRelatives()) ||
                   beginsWithHomeRelative(form, H, SafetyRules::linuxCredentialUserRelatives());
        }) ||
        hasCredentialName(P)) {
        return protectedEnvironment();
    }
    if (P.contains("/.git/") || P.endsWith("/.git")) {
        return make(SafetyTier::projectWork, SafetyStatusCategory::projectConfig, false, false,
                    "Git Repository Internal Data",
                    "Contains your commit history, branches, stashes, and remote repository metadata.",
                    "Cannot be recreated if unpushed commits exist. Deleting will corrupt your Git workspace.",
                    "Do Not Delete: Core version control database.");
    }
    if (securityAndSigningExtensions.contains(X)) {
        return make(SafetyTier::projectWork, SafetyStatusCategory::securitySigningOrKeystore, false, false,
                    "App Signing Key / Keystore (" + X.toUpper() + ")",
                    "This file is a cryptographic release signing key used to authenticate app releases (e.g. Android "
                    "Google Play APK/AAB signing or Apple Provisioning).",
                    "CRITICAL: If you lose or delete this signing key without a backup, you will PERMANENTLY LOSE the "
                    "ability to publish updates for your app to the Google Play Store or App Store!",  // names Apple's own product
                    "Extreme Danger: Irreplaceable cryptographic signing credential.");
    }
    if (projectManifestFilenames.contains(N)) {
        return make(SafetyTier::projectWork, SafetyStatusCategory::projectConfig, false, false,
                    "Project Build & Manifest Configuration",
                    "This file (" + PathText::lastComponent(P) +
                        ") defines build targets, dependencies, or configuration for your project (e.g. Android "
                        "Studio, Xcode, Gradle, Node, Cargo, Go).",
                    "Must NOT be deleted. Deleting this will completely break your project build and IDE workspace.",
                    "Critical File: Required to compile and build your application.");
    }
    if (sourceCodeExtensions.contains(X) && !isInsideCompilerOutputDirectory(P)) {
        return make(SafetyTier::projectWork, SafetyStatusCategory::projectSource, false, false,
                    "Project Source Code (" + X.toUpper() + ")",
                    "This file contains written source code or resource definitions for your project.",
                    "Cannot be recreated automatically. Deleting will destroy uncommitted project code.",
                    "Critical Source File: Never delete active project code.");
    }
    if (containsAny(P, SafetyRules::buildArtifactMarkers())) {
        return make(SafetyTier::verifiedCache, SafetyStatusCategory::developerArtifact, true, true,
                    "Intermediate Build Artifact (100% Rebuildable)",
                    "These are compiled binary objects, module caches, and index files created during compiler "
                    "builds. Your source code and git repositories are completely untouched.",
                    "Xcode, Gradle, or your compiler will automatically rebuild these files on your next compile.",
                    "Low risk: the next build may take longer while tools rebuild this data.");
    }
    if (P.contains("Library/Caches") || P.contains("Library/Logs")) {
        return disposableCache();
    }
    if (anyForm([](const QString& form) {
            return form.contains(".ollama/models") || form.contains(".cache/lm-studio") ||
                   form.contains(".cache/huggingface");
        })) {
        return make(SafetyTier::verifiedCache, SafetyStatusCategory::aiModelWeight, true, false,
                    "Local AI Weights (Re-downloadable)",
                    "These are large neural network model weights (GGUF/safetensors). Deleting will immediately "
                    "free gigabytes of disk space.",
                    "Your AI runner (Ollama, LM Studio) will re-download the model weights if you run this model "
                    "again.",
                    "Re-download required only if you decide to use this specific AI model again.");
    }
    if (isInUserTrash(P, ctx)) {
        return make(SafetyTier::verifiedCache, SafetyStatusCategory::trashItem, true, true,
                    "Already Discarded in Trash",
                    "These are files you already chose to delete and placed in the Trash bin.",
                    "Files are permanently removed if Trash is emptied.",
                    "Safe: Previously marked by user as unneeded.");
    }
    if ((P.contains("Library/Containers") || P.contains("Library/Application Support")) && !existsAt(P)) {
        return make(SafetyTier::verifiedCache, SafetyStatusCategory::appLeftover, true, false,
                    "Orphaned Application Leftover",
                    "Contains leftover configuration from applications. Safe to remove if the application is no "
                    "longer installed.",
                    "If you reinstall the application, default new settings will be generated.",
                    "Safe: Moves to Trash for easy undo.");
    }
    // The explanations above know the catalogue's cache folders by their macOS names; the deletion
    // rules also know the Linux ones (~/.cache, a Flatpak's cache home and the caches the cleaners
    // list). A place those rules admit is a cache, never a protected personal file.
    if (anyForm([](const QString& form) {
            return containsAny(form, SafetyRules::linuxSafeToCleanMarkers()) || SafetyRules::isFlatpakCacheEntry(form);
        }) &&
        isSafeToDelete(P, ctx)) {
        return disposableCache();
    }
    if (liesInMarkedCache(P, ctx)) return markedToolCache();
    return personalFile();
}
