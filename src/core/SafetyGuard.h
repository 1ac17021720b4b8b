#pragma once
// The one gate between every cleaner and the file system: decides whether a location may be
// deleted, listed as the user's own file, or is protected, and explains a location for display.

#include <QString>
#include <QStringList>
#include <QSet>

#include "core/SafetyEvaluation.h"
#include "core/ScanCategory.h"

namespace platform {
class SettingsStore;
}

class SafetyGuard {
public:
    // The guard every cleaner, the scanner and the deletion engine share. It reads the home folder
    // from the platform and the ignore list from the shared settings store at every call.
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

    // All operations are synchronous, side-effect free and callable from any thread.

    // True when the location may be deleted. Links in the path are resolved before judging.
    bool isSafeToDelete(const QString& url, bool allowAppUninstallation = false) const;

    // True when the location may be listed to the user as a file of theirs (no cache requirement).
    bool isUserScannableFile(const QString& url) const;

    // True when the path is a system or protected user location, "/", the home folder, an
    // ancestor of it or a mount point. Judges the lexically normalised path and the path with its
    // parent folder resolved; the last component itself is never followed.
    bool isProtectedSystemPath(const QString& path) const;

    // `danger` when the location may not be deleted; otherwise the category's own risk tag.
    SafetyLevel classify(const QString& url, ScanCategoryID category) const;

    // True for signing keys, build manifests and source files (by name and extension).
    bool isProjectSourceOrManifest(const QString& url) const;

    // True inside a compiler's output folder.
    bool isInsideCompilerOutputDirectory(const QString& path) const;

    // Explains one location for display: one of twelve verdicts with its texts. Judges the path as
    // given (no link resolution) and ignores the ignore list.
    SafetyEvaluation evaluate(const QString& url) const;

    // The home folder the guard judges against (fixed or the platform's current one).
    QString homeDirectory() const;

    // The settings key of the user's ignore list.
    static const QString ignorePathsKey;

private:
    struct Context;
    Context context() const;

    const QString m_fixedHome;
    platform::SettingsStore* const m_settings;
};
