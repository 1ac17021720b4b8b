// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one gate between every cleaner and the file system: decides whether a location may be
// deleted, listed as the user's own file, or is protected, and explains a location for display.

#include <QString>
#include <QStringList>
#include <QSet>

#include "core/SafetyContext.h"
#include "core/SafetyEvaluation.h"
#include "core/ScanCategory.h"

#include <memory>
#include <optional>

namespace platform {
class SettingsStore;
namespace files {
class KeptLinkSearch;
}
}

// Why a path is refused by the protected-system test.
enum class PathRefusal {
    none,               // not refused
    invalidPath,        // not an absolute path: nothing can be judged
    protectedLocation,  // a system or protected user location, "/", the home folder, an ancestor or a mount
    trash,              // a Trash folder, a part of one (files/, info/, expunged/) or a folder holding one:
                        // only emptying the Trash removes what it holds
    linksUnread,        // the links of a protected place could not all be read (SafetyContext::linksUnread):
                        // any path might be where one leads
};

class SafetyGuard {
public:
    // The guard every cleaner, the scanner and the deletion engine share. It reads the home folder
    // from the platform and the ignore list from the shared settings store for each snapshot.
    static SafetyGuard& shared();

    // A guard over a fixed home folder and/or settings store (tests, fixtures). An empty home means
    // "ask the platform at every call"; a null store means the shared store.
    explicit SafetyGuard(QString fixedHome = {}, platform::SettingsStore* settings = nullptr);

    SafetyGuard(const SafetyGuard&) = delete;
    SafetyGuard& operator=(const SafetyGuard&) = delete;

    // The constant tables, filled once and never changed.
    const QStringList forbiddenPrefixes;
    const QStringList protectedUserRelatives;
    const QSet<QString> securityAndSigningExtensions;
    const QSet<QString> projectManifestFilenames;
    const QSet<QString> sourceCodeExtensions;

    // All operations are synchronous, side-effect free and callable from any thread. Each one
    // without a context reads a fresh one; a scan or clean takes one snapshot and passes it to the
    // overloads that take a context.

    // The context of this moment: home folder, ignore list and Trash folders.
    SafetyContext snapshot() const;

    // True when the location may be deleted. The path is normalised lexically ("a/b/.." is "a")
    // and judged as given and with its parent folder resolved: a link is judged at its own place,
    // never by its target.
    bool isSafeToDelete(const QString& url, bool allowAppUninstallation = false) const;
    bool isSafeToDelete(const QString& url, const SafetyContext& context, bool allowAppUninstallation = false) const;
    // Whether isSafeToDelete (without an uninstall's allowance) refuses every path below the folder
    // reached through folders that are no links (as a walk that never follows one reaches them),
    // whose names from the folder on are all names no shape rule reads (SafetyRules::shapeRulesRead):
    // nothing the rules name by its whole path lies inside the folder, and no shape rule answers
    // for a name no rule reads there. A walk below a refused folder then asks only of what it
    // reaches through a name the rules read, so a deep tree costs a verdict per such name, not a
    // verdict of its whole path per level. False whenever that cannot be told.
    bool refusesUnreadNamesBelow(const QString& folder, const SafetyContext& context) const;
    // Whether the path lies on the user's ignore list or holds an entry of it: why the rules keep
    // it, in the words the user chose it by.
    bool isOnIgnoreList(const QString& url, const SafetyContext& context) const;

    // True when the folder is the system's own (as given or resolved): nothing in it is ever
    // listed as the user's, so the finders do not search it.
    bool isSystemFolder(const QString& path) const;

    // True when the location may be listed to the user as a file of theirs (no cache requirement):
    // what a finder offers, so it passes the test the removal of a user's own pick asks too (no
    // protected place, such as a version manager's installed runtimes, is offered and then refused).
    bool isUserScannableFile(const QString& url) const;
    bool isUserScannableFile(const QString& url, const SafetyContext& context) const;

    // The same test for the regular files (not links) of one folder, the folder judged once: what
    // depends on the folder alone (its links, the protected, credential and ignored places around
    // it) is asked when the listing is made, and each file then only by what its own name can
    // change. Where a place the rules name lies inside the folder, each file is asked in full.
    class FolderListing {
    public:
        // Whether the regular file `name` of the folder passes isUserScannableFile.
        bool admits(const QString& name) const;

    private:
        friend class SafetyGuard;
        enum class Mode { refused, byName, perFile };
        const SafetyGuard* m_guard = nullptr;
        const SafetyContext* m_context = nullptr;
        Mode m_mode = Mode::perFile;
        QString m_folder;    // as given
        QString m_resolved;  // with every link resolved
    };
    // The listing of `folder` (absolute) against `context`, which must outlive it.
    FolderListing listingOf(const QString& folder, const SafetyContext& context) const;

    // True when the path is a system or protected user location, a folder holding one, "/", the
    // home folder, an ancestor of it or a mount point. Judges the lexically normalised path and the path with its
    // parent folder resolved; the last component itself is never followed. Also true for a path
    // that is not absolute, which is refused as invalid (see protectedSystemPathRefusal).
    bool isProtectedSystemPath(const QString& path) const;
    bool isProtectedSystemPath(const QString& path, const SafetyContext& context) const;
    // Why the protected-system test refuses the path, or `none`. A Trash, its parts and a folder
    // holding one are refused too (`trash`): no one moves or deletes them as folders.
    PathRefusal protectedSystemPathRefusal(const QString& path, const SafetyContext& context) const;

    // `danger` when the location may not be deleted; otherwise the category's own risk tag.
    SafetyLevel classify(const QString& url, ScanCategoryID category) const;
    SafetyLevel classify(const QString& url, ScanCategoryID category, const SafetyContext& context) const;

    // True for signing keys, build manifests and source files (by name and extension).
    bool isProjectSourceOrManifest(const QString& url) const;

    // True inside a compiler's output folder.
    bool isInsideCompilerOutputDirectory(const QString& path) const;

    // Explains one location for display: one of twelve verdicts with its texts. The explanation
    // follows the deletion rules' verdict for the same snapshot: nothing they refuse is called
    // safe, and nothing they admit is called a protected personal file. A place the protected-system
    // test refuses (what a removal by the user's own hand passes) is always explained as locked.
    SafetyEvaluation evaluate(const QString& url) const;

    // The home folder the guard judges against (fixed or the platform's current one).
    QString homeDirectory() const;

    // The settings key of the user's ignore list.
    static const QString ignorePathsKey;

    // How many entries below the protected places one snapshot reads for their links, remembered
    // from earlier snapshots or read afresh: a bound no real home reaches (an editor's settings hold
    // tens of thousands). A snapshot stopped by it keeps every path (PathRefusal::linksUnread).
    static constexpr qint64 kLinkSearchEntries = 4'000'000;
    // Why the context keeps every path for links it could not read, in a sentence; empty when it does not.
    static QString whyLinksUnread(const SafetyContext& context);
    // Whether a rule that refuses a path under `context` refuses it only because the links of a
    // protected place were not all read: `admits` lets it go with those links taken as read. What
    // a list and a toast then say is that bound, not the standing rules.
    template <class Admits>
    static bool refusedOnlyForUnreadLinks(const SafetyContext& context, Admits admits) {
        if (context.linksUnread.isEmpty()) return false;
        SafetyContext read = context;
        read.linksUnread.clear();
        return admits(read);
    }
    // Another bound for this guard's snapshots (a test playing a hostile home).
    void setLinkSearchEntries(qint64 entries) { m_linkSearchEntries = entries; }

private:
    // The explanation by the path's kind alone (as given, no link resolution), before it is held
    // against the deletion rules' verdict.
    SafetyEvaluation explain(const QString& url, const SafetyContext& context) const;
    // The deletion rules for one form of a path: `lexical` as normalised, `P` with its parent resolved.
    bool admits(const QString& lexical, const QString& P, const SafetyContext& context, bool allowAppUninstallation) const;
    // The rules that admit a place by its path's shape, for one form `P` of it (`lexical` as
    // normalised): none when no such rule speaks of it, else its verdict.
    std::optional<bool> shapeVerdict(const QString& lexical, const QString& P, const SafetyContext& context) const;
    // The listing rules for one file: `lexical` as normalised, `P` with every link resolved,
    // `forms` the forms the protected-system test judges (as normalised, with the parent resolved).
    bool listsAsUsers(const QString& lexical, const QString& P, QStringList forms, const SafetyContext& context) const;
    // The protected-system test on the given forms of one path.
    PathRefusal refusalOfForms(QStringList forms, const SafetyContext& context) const;

    const QString m_fixedHome;
    platform::SettingsStore* const m_settings;
    // What the snapshots read of the protected places' folders for their links, kept between them.
    const std::shared_ptr<platform::files::KeptLinkSearch> m_linkSearch;
    qint64 m_linkSearchEntries = kLinkSearchEntries;
};
