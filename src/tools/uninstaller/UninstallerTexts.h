// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every text of the uninstaller screen and inspector that depends on a value: counts, sizes,
// confirmation titles, toasts and the live readings.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/DeletionMode.h"
#include "toolkit/IrreversibleQuestions.h"

struct ScannedItem;

namespace UninstallerTexts {

QString installedBadge(int appCount);                          // "12 Apps Installed"
QString overlayLine(const std::optional<QString>& name);       // "Uninstalling Vim..."
QString batchBarLine(int selectedCount, qint64 bytes);         // "3 Apps Selected (1.2 GB)"
QString batchConfirmTitle(int selectedCount);                  // "Batch uninstall 3 applications?"
QString batchConfirmAction(qint64 bytes);                      // "Uninstall All (1.2 GB)"
// While what stops the removals is checked: "Checking what removing Vim takes...", or for several
// "Checking what removing 3 applications takes..."; for none, the ticked leftovers are checked.
QString checkingLine(const QStringList& names);

// What a removal takes, by what happens to it: a package goes through its own tool (apt-get,
// flatpak, snap), which deletes what it installed and never moves it to the Trash; an application's
// own files and ticked leftovers follow the deletion mode.
struct RemovalKinds {
    int packages = 0;
    bool files = false;
    bool leftovers = false;
    RemovalKinds& operator+=(const RemovalKinds& other);
};
// Where each kind a removal holds goes, and only those, in the deletion mode: before the act
// ("Files are moved to the Trash. Packages are uninstalled by ...") or after it ("... were ...").
// Every question and toast of the uninstaller that speaks of the Trash for more than one kind
// says it from here.
enum class Tense { ahead, done };
QString whereTheyGo(const RemovalKinds& kinds, DeletionMode mode, Tense tense);

struct Toast {
    QString title;
    QString message;
    bool isSuccess = false;
    bool operator==(const Toast&) const = default;
};
// The end of a batch: what was freed, where what went went (`removed`: the kinds that went), which
// applications failed (with why) and how many leftovers the safety rules kept.
Toast batchToast(DeletionMode mode, int removedCount, qint64 freedBytes, const QStringList& failedNames,
                 int keptLeftovers, const RemovalKinds& removed = {});
Toast singleToast(DeletionMode mode, const QString& name, bool success, qint64 freedBytes, const QString& error,
                  const RemovalKinds& removed = {});
// The ticked leftovers the check before a question unticked, each as why it stays: a heading, then
// one line each ("• ~/.config/app cannot be removed whole: ...").
QString keptLeftoversLines(const QStringList& whys);
// What an uninstall's question names as going: a heading, then the largest of the applications'
// own removals (`programs`) and of the ticked leftovers that go, each with its size and what its
// walk found it holds ("• /home/me/.config/Notes (1.2 MB): A database and settings: 2 files,
// largest notes.db (1.2 MB)"); empty when nothing goes.
QString goingLines(const QList<IrreversibleQuestions::QuestionEntry>& programs, const QList<ScannedItem>& leftovers);
// The leftover places that could not be listed, so were not looked through: a heading, then one
// line each ("• ~/.config is a folder that could not be read (no permission)"); empty for none.
QString unlistedPlacesLines(const QStringList& notes);
// Nothing asked, nothing removed: each removal found unable to go ahead, as "Name: why".
Toast refusedToast(const QStringList& refused);

QString cpuPercent(double percent);                 // "12.3%"
QString cpuCurrent(bool live, double percent);      // "12.3% current" or "N/A"
QString processCpu(std::optional<double> percent);  // "12.3% CPU", or "-- CPU" before a share is measured
QString processWord(int count);                     // "1 process", "2 processes", "0 processes"
QString processSubtitle(int count);                 // "1 process", "2 processes", "0 process"
QString memoryNow(qint64 bytes);                    // byte text, or "N/A" below 1 byte
QString peakMemory(bool live, qint64 bytes);        // byte text, or "N/A"
QString memoryChartValue(bool live, qint64 bytes);  // byte text (zero included), or "N/A"
QString supportFilesSubtitle(qint64 bytes);         // "1.2 MB on disk"
QString filesCount(int leftoverCount, int ownFiles = 1); // leftovers plus the application's own: "3 files"
QString uninstallButton(const QString& name, qint64 bytes);
// The confirmation window's own title: short, so no title bar cuts it.
QString confirmWindowTitle();
QString forceQuitTitle(const QString& name);   // "“Name” did not quit"
QString forceQuitMessage(const QString& name);
QString forceQuitAction();
QString leftoverCountLine(int count);               // "• 3 leftovers"
QString storeText(bool isAppStoreApp);              // "Package manager" or "Third-Party"

}  // namespace UninstallerTexts

struct InstalledAppInfo;
struct HeldBackLeftover;
struct UnreadChannel;

namespace UninstallerTexts {

// What a search for orphaned leftovers did not offer because a channel of installed software
// could not be read, naming each with where; empty when every channel was read.
QString unreadChannelsNote(const QList<UnreadChannel>& unread);
// What the lines of the session's files that set the PATH in a way read only by running them
// ("~/.profile:12") leave out: empty for none.
QString unreadPathLinesNote(const QStringList& lines);
// The folders an uninstall holds back because other installed software claims them, for its
// question: a heading, then one line each ("• /home/me/.config/Logseq (the AppImage ...)").
QString heldBackLines(const QList<HeldBackLeftover>& heldBack);
// The same in one sentence, for its toast.
QString heldBackNote(const QList<HeldBackLeftover>& heldBack);

// What the overview can honestly say about the application's origin and checks: nothing is
// verified here, so it names where the application came from and that it was not checked.
struct OriginBadge {
    QString title;
    QString subtitle;
    bool operator==(const OriginBadge&) const = default;
};
OriginBadge originBadge(const InstalledAppInfo& app);

}  // namespace UninstallerTexts
