// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an uninstall removes and how, worked out from the listed application before anything is
// asked or done: the question says it, the engine does it, so the two never differ.

#include <QString>
#include <QList>
#include <QStringList>
#include <optional>
#include <utility>

#include "core/DeletionMode.h"
#include "tools/uninstaller/InstalledAppInfo.h"
#include "tools/uninstaller/UninstallerTexts.h"

struct UninstallPlan {
    enum class Way {
        packageTool,  // the package's own tool removes it (apt-get, flatpak, snap)
        files,        // the deletion engine removes the files below
        none,         // nothing can remove it from here
    };
    Way way = Way::none;
    QString tool;                // "apt-get", "flatpak" or "snap"
    bool asAdministrator = false;
    QString package;             // the package, Flatpak id or snap name the tool is given
    QStringList packages;        // every Debian package apt-get is given (a launcher's and its program's)
    bool systemWide = false;     // a Flatpak installed for every user
    QStringList files;           // the program's own files, in the order the engine removes them
    bool launcherOnly = false;   // a user's launcher: the program it starts stays
    QString programThatStays;    // the program such a launcher starts; may be empty
    bool programGone = false;    // that program is no longer there: only its launcher is left
    int leftoverCount = 0;       // leftovers still ticked: they go once the application is gone
    // Folders named as its leftovers are that other installed software claims: they stay.
    QList<HeldBackLeftover> heldBack;
    bool programRuns = false;    // the program it takes runs: it is asked to quit before anything goes
    // Why the removal cannot go ahead, when that was checked before asking (see
    // AppUninstallerEngine::checkedPlan); nothing when it can or was not checked.
    std::optional<QString> obstacle;
};

// `userApplicationsFolder` is this user's launcher folder: an AppImage's launcher there goes with it.
UninstallPlan planRemoval(const InstalledAppInfo& app, const QString& userApplicationsFolder);

// One file the removal itself takes, with its bytes as listed.
struct RemovedFile {
    QString path;
    qint64 bytes = 0;
};
// What the application's removal itself takes, as its Files tab lists it: every file of a removal
// by files, in the plan's order; else the place of the package the tool removes, with its size.
QList<RemovedFile> filesItsRemovalTakes(const InstalledAppInfo& app, const UninstallPlan& plan);

namespace UninstallerTexts {

// The question asked before an uninstall, drawn from its plan and the deletion mode it will use:
// the title names the act ("Remove the launcher 'X'?" for a user's launcher), the message says
// what goes, by which tool, and whether it can be taken back.
struct Question {
    QString title;
    QString message;
    QString action;  // the button that says yes
};
Question uninstallQuestion(const QString& name, const UninstallPlan& plan, DeletionMode mode, qint64 bytes);
// The kinds one plan takes (its package, its own files, its ticked leftovers).
RemovalKinds kindsIn(const UninstallPlan& plan);
// What one plan removes, in a sentence ("Only the launcher will be removed; ...").
QString whatGoes(const UninstallPlan& plan);
// The batch question's text: one line per application with what goes, then how (`orphanCount`
// ticked orphaned leftovers go too).
QString batchMessage(const QList<std::pair<QString, UninstallPlan>>& plans, int orphanCount, DeletionMode mode);

}  // namespace UninstallerTexts
