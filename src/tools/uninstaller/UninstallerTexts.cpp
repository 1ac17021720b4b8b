// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/UninstallerTexts.h"

#include "tools/uninstaller/InstalledSoftware.h"

#include "core/PathText.h"
#include "core/ScannedItem.h"
#include "style/Formatters.h"

namespace UninstallerTexts {

using Formatters::formatBytes;

// Formatters::counted is handed both the singular and the plural noun and picks one by the count,
// so 12 gives the "12 Apps Installed" form and 1 the singular.
QString installedBadge(int appCount) {
    return Formatters::counted(appCount, QStringLiteral("App Installed"), QStringLiteral("Apps Installed"));
}

// A batch starts with no name, so the generic line shows until the first application's removal
// begins and names it.
QString overlayLine(const std::optional<QString>& name) {
    if (!name) return QStringLiteral("Removing selected application data...");
    return "Uninstalling " + *name + "...";
}

QString batchBarLine(int selectedCount, qint64 bytes) {
    return Formatters::counted(selectedCount, QStringLiteral("App Selected"), QStringLiteral("Apps Selected")) + " (" + formatBytes(bytes) +
           ")";
}

QString batchConfirmTitle(int selectedCount) {
    return "Batch uninstall " + Formatters::counted(selectedCount, QStringLiteral("application"), QStringLiteral("applications")) +
           "?";
}

QString batchConfirmAction(qint64 bytes) { return "Uninstall All (" + formatBytes(bytes) + ")"; }

// With no names, only ticked leftovers are under check. One name is placed in the sentence through
// PathText::inSentence. Two or more collapse to a count, so three names give "3 applications".
QString checkingLine(const QStringList& names) {
    if (names.isEmpty()) return QStringLiteral("Checking what removing the ticked leftovers takes...");
    const QString what = names.size() == 1 ? PathText::inSentence(names.first())
                                           : Formatters::counted(int(names.size()), "application", "applications");
    return "Checking what removing " + what + QStringLiteral(" takes...");
}

// Package counts add up, while files and leftovers are kept as flags that stay set once any part
// has them. For example, {1, false, true} += {2, true, false} gives {3, true, true}.
RemovalKinds& RemovalKinds::operator+=(const RemovalKinds& other) {
    packages += other.packages;
    files = files || other.files;
    leftovers = leftovers || other.leftovers;
    return *this;
}

// Builds at most two sentences and joins them with a space. The first covers files and leftovers
// and follows the deletion mode. The second covers packages and never depends on the mode. When
// the kinds hold nothing, the result is an empty string.
QString whereTheyGo(const RemovalKinds& kinds, DeletionMode mode, Tense tense) {
    const bool done = tense == Tense::done;
    const bool permanent = mode == DeletionMode::permanentDelete;
    QStringList how;
    // The subject names exactly the flagged kinds: both flags give "Files and ticked leftovers",
    // only files gives "Files", only leftovers gives "Ticked leftovers".
    if (kinds.files || kinds.leftovers) {
        const QString what = kinds.files && kinds.leftovers ? QStringLiteral("Files and ticked leftovers")
                             : kinds.files                  ? QStringLiteral("Files")
                                                            : QStringLiteral("Ticked leftovers");
        if (done)
            how << what + (permanent ? QStringLiteral(" were deleted permanently.") : QStringLiteral(" were moved to the Trash."));
        else
            how << what + (permanent ? QStringLiteral(" are deleted permanently and cannot be restored.")
                                     : QStringLiteral(" are moved to the Trash."));
    }
    // Before the act one plural sentence covers any count. After it, the count chooses between the
    // singular and plural sentence, so 1 package gives "The package was uninstalled".
    if (kinds.packages > 0) {
        if (!done)
            how << QStringLiteral("Packages are uninstalled by the tool named for each: the files they installed are "
                                  "deleted, not moved to the Trash, and cannot be restored from it.");
        else if (kinds.packages == 1)
            how << QStringLiteral("The package was uninstalled by its own tool: what it installed was deleted, not "
                                  "moved to the Trash.");
        else
            how << QStringLiteral("The packages were uninstalled by their own tools: what they installed was deleted, "
                                  "not moved to the Trash.");
    }
    return how.join(u' ');
}

// A leftover count of zero gives an empty kept text. The where sentence is built only when a
// package was removed. Without one, the opening words already say whether things went to the Trash
// or were deleted.
Toast batchToast(DeletionMode mode, int removedCount, qint64 freedBytes, const QStringList& failedNames,
                 int keptLeftovers, const RemovalKinds& removed) {
    const QString kept = keptLeftovers == 0
                             ? QString()
                             : Formatters::counted(keptLeftovers, "leftover", "leftovers") + " could not be removed";
    // Where what went went, whenever a package was among it (a package never reaches the Trash).
    const QString where = removed.packages > 0 ? whereTheyGo(removed, mode, Tense::done) : QString();
    // Any failed name turns the toast into a failure titled "Partial Uninstall", whatever was
    // freed. It then lists the failed names comma-separated after the freed bytes.
    if (!failedNames.isEmpty())
        return {"Partial Uninstall",
                Formatters::sentences({"Freed " + formatBytes(freedBytes), "Failed on: " + failedNames.join(", "), where, kept}),
                false};
    // Packages take precedence over the mode because they never reach the Trash. With 2 packages
    // under Trash mode, the toast still reads "Uninstalled 3 items — freed …" and then gives the
    // where sentence.
    const QString words = removed.packages > 0                      ? "Uninstalled"
                          : mode == DeletionMode::permanentDelete ? "Permanently removed"
                                                                   : "Moved to Trash";
    // Without failures, the toast counts as a success only when every ticked leftover went
    // (keptLeftovers is 0).
    return {"Uninstall Complete",
            Formatters::sentences({words + " " + Formatters::counted(removedCount, "item", "items") + " — freed " +
                                       formatBytes(freedBytes),
                                   where, kept}),
            keptLeftovers == 0};
}

// A failure shows the supplied error as it stands, and falls back to a generic sentence only when
// the error is empty. A success is always returned as successful here; uninstallSingleApp
// downgrades it when leftovers were kept.
Toast singleToast(DeletionMode mode, const QString& appName, bool success, qint64 freedBytes, const QString& error,
                  const RemovalKinds& removed) {
    const QString name = PathText::inSentence(appName);
    if (!success)
        return {"Uninstall Failed", error.isEmpty() ? "Failed to uninstall " + name + "." : error, false};
    const QString where = removed.packages > 0 ? whereTheyGo(removed, mode, Tense::done) : QString();
    const QString words = removed.packages > 0                      ? "Uninstalled"
                          : mode == DeletionMode::permanentDelete ? "Permanently uninstalled"
                                                                   : "Uninstalled and moved to Trash";
    return {"App Uninstalled", Formatters::sentences({words + ": " + name + " (" + formatBytes(freedBytes) + ")", where}),
            true};
}

// The heading's noun agrees with the number of reasons through nounFor, and each reason becomes a
// bulleted line under it. The heading is produced even for an empty list, so callers check for
// emptiness first.
QString keptLeftoversLines(const QStringList& whys) {
    QStringList lines{Formatters::nounFor(int(whys.size()),
                                          QStringLiteral("Kept and unticked, since it cannot be removed whole:"),
                                          QStringLiteral("Kept and unticked, since they cannot be removed whole:"))};
    for (const QString& why : whys) lines << QStringLiteral("\u2022 ") + why;
    return lines.join(u'\n');
}

// The application entries and the leftover entries go to entryLines as one list. The heading is
// added only when that yields text, which lets callers test the result for emptiness.
QString goingLines(const QList<IrreversibleQuestions::QuestionEntry>& programs, const QList<ScannedItem>& leftovers) {
    const QString lines = IrreversibleQuestions::entryLines(programs + IrreversibleQuestions::goingEntries(leftovers));
    return lines.isEmpty() ? lines : QStringLiteral("What goes, largest first:\n") + lines;
}

// Unlike keptLeftoversLines, an empty list yields an empty string rather than a lone heading.
QString unlistedPlacesLines(const QStringList& notes) {
    if (notes.isEmpty()) return {};
    QStringList lines{QStringLiteral("Not looked through for leftovers, so anything of it there stays:")};
    for (const QString& note : notes) lines << QStringLiteral("\u2022 ") + note;
    return lines.join(u'\n');
}

// Every refusal becomes its own sentence, always followed by "Nothing was removed.". The toast is
// never a success.
Toast refusedToast(const QStringList& refused) {
    return {"Cannot Uninstall", Formatters::sentences(refused + QStringList{QStringLiteral("Nothing was removed.")}), false};
}

// Formats to one decimal, with %% printing a literal percent sign, so 12.345 becomes "12.3%".
QString cpuPercent(double percent) { return QString::asprintf("%.1f%%", percent); }

// When not live, the percent is ignored and "N/A" is shown.
QString cpuCurrent(bool live, double percent) {
    return live ? QString::asprintf("%.1f%% current", percent) : QStringLiteral("N/A");
}

QString processCpu(std::optional<double> percent) {
    return percent ? QString::asprintf("%.1f%% CPU", *percent) : QStringLiteral("-- CPU");
}

QString processWord(int count) { return Formatters::counted(count, QStringLiteral("process"), QStringLiteral("processes")); }

// Delegates to processWord, so both give the same text for every count.
QString processSubtitle(int count) { return processWord(count); }

// Zero and negative byte counts show "N/A".
QString memoryNow(qint64 bytes) { return bytes >= 1 ? formatBytes(bytes) : QStringLiteral("N/A"); }

// Needs both a live reading and a positive peak; zero while live still shows "N/A".
QString peakMemory(bool live, qint64 bytes) { return live && bytes > 0 ? formatBytes(bytes) : QStringLiteral("N/A"); }

// Unlike peakMemory, a live reading of 0 bytes is shown as byte text.
QString memoryChartValue(bool live, qint64 bytes) { return live ? formatBytes(bytes) : QStringLiteral("N/A"); }

QString supportFilesSubtitle(qint64 bytes) { return formatBytes(bytes) + " on disk"; }

// Negative counts are clamped to zero before summing. So (2, 1) gives "3 files", and (-1, 1) gives
// "1 file".
QString filesCount(int leftoverCount, int ownFiles) {
    return Formatters::counted(qMax(leftoverCount, 0) + qMax(ownFiles, 0), QStringLiteral("file"), QStringLiteral("files"));
}

QString uninstallButton(const QString& name, qint64 bytes) { return "Uninstall " + name + " (" + formatBytes(bytes) + ")"; }

QString confirmWindowTitle() { return QStringLiteral("Uninstall Application"); }

// The name is wrapped in typographic double quotes after passing through PathText::inSentence.
QString forceQuitTitle(const QString& name) { return "\u201C" + PathText::inSentence(name) + "\u201D did not quit"; }

QString forceQuitMessage(const QString& name) {
    return PathText::inSentence(name) + " was asked to quit and is still running. It may have unsaved work. Force it to quit and "
                  "uninstall it? Nothing has been removed yet.";
}

QString forceQuitAction() { return QStringLiteral("Force Quit and Uninstall"); }

QString leftoverCountLine(int count) {
    return "• " + Formatters::counted(count, QStringLiteral("leftover"), QStringLiteral("leftovers"));
}

QString storeText(bool isAppStoreApp) { return isAppStoreApp ? QStringLiteral("Package manager") : QStringLiteral("Third-Party"); }

}  // namespace UninstallerTexts

#include "tools/uninstaller/InstalledAppInfo.h"

namespace UninstallerTexts {

// Debian and Snap badges name the package from app.packageName, while Flatpak names only its
// remote. Every other kind falls to the default, which says no check was made.
OriginBadge originBadge(const InstalledAppInfo& app) {
    switch (app.kind) {
        case InstallKind::debianPackage:
            return {"From the Debian package " + app.packageName,
                    QStringLiteral("Not checked here: the package manager verified it when it was installed.")};
        case InstallKind::flatpak:
            return {QStringLiteral("From a Flatpak remote"),
                    QStringLiteral("Not checked here: Flatpak verified it when it was installed.")};
        case InstallKind::snap:
            return {"From the Snap Store (" + app.packageName + ")",
                    QStringLiteral("Not checked here: snapd verified it when it was installed.")};
        default:
            return {QStringLiteral("Origin not verified"),
                    QStringLiteral("No signature or package check was made for this application.")};
    }
}

}  // namespace UninstallerTexts

namespace UninstallerTexts {

// Each channel contributes its name to the list, plus a "channel: places" entry. The entries are
// later joined with "; " inside the parentheses.
QString unreadChannelsNote(const QList<UnreadChannel>& unread) {
    if (unread.isEmpty()) return {};
    QStringList channels, places;
    for (const UnreadChannel& channel : unread) {
        channels << channel.channel;
        places << channel.channel + QStringLiteral(": ") + PathText::inSentence(channel.places.join(QStringLiteral(", ")));
    }
    // The names are joined in English style: one stays as it is, two give "A and B", and three
    // give "A, B and C".
    const QString through = channels.size() < 2 ? channels.first()
                                                : channels.mid(0, channels.size() - 1).join(QStringLiteral(", ")) +
                                                      QStringLiteral(" and ") + channels.last();
    return QStringLiteral("Not offered as orphaned: folders installed software may keep, since what is installed "
                          "through ") +
           through + QStringLiteral(" could not be read (") + places.join(QStringLiteral("; ")) + QStringLiteral(").");
}

// The verb agrees with the line count, so one line "puts" and several "put".
QString unreadPathLinesNote(const QStringList& lines) {
    if (lines.isEmpty()) return {};
    return QStringLiteral("What ") + PathText::inSentence(lines.join(QStringLiteral(", "))) +
           Formatters::nounFor(lines.size(), QStringLiteral(" puts"), QStringLiteral(" put")) +
           QStringLiteral(" on your PATH could not be read without running it, so the programs there claim no folder.");
}

// The heading is always emitted, even for an empty list. Each entry pairs its path with the
// claimant in parentheses.
QString heldBackLines(const QList<HeldBackLeftover>& heldBack) {
    QStringList lines{QStringLiteral("Kept, since other installed software may keep its data there:")};
    for (const HeldBackLeftover& held : heldBack)
        lines << QStringLiteral("\u2022 ") + PathText::inSentence(held.path) + QStringLiteral(" (") + held.claimant + u')';
    return lines.join(u'\n');
}

// The same entries as heldBackLines, comma-separated in one sentence ending with a period. An
// empty list gives an empty string.
QString heldBackNote(const QList<HeldBackLeftover>& heldBack) {
    if (heldBack.isEmpty()) return {};
    QStringList named;
    for (const HeldBackLeftover& held : heldBack)
        named << PathText::inSentence(held.path) + QStringLiteral(" (") + held.claimant + u')';
    return QStringLiteral("Kept, since other installed software may keep its data there: ") +
           named.join(QStringLiteral(", ")) + u'.';
}

}  // namespace UninstallerTexts
