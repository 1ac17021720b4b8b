// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/UninstallPlan.h"

#include <QFileInfo>

#include "core/PathText.h"
#include "style/Formatters.h"
#include "tools/uninstaller/AppDiscoveryRules.h"
#include "tools/uninstaller/InstalledAppInfo.h"

// Decides how the application is removed from its install kind alone, and copies across what every
// plan carries: whether it runs, how many leftovers are ticked, and the held-back folders. The
// unmanaged kind keeps the default way `none`, with no tool and no files.
UninstallPlan planRemoval(const InstalledAppInfo& app, const QString& userApplicationsFolder) {
    UninstallPlan plan;
    // A running program only counts when this kind of removal takes the program itself, as
    // `removalTakesTheProgram` decides.
    plan.programRuns = app.isRunning && removalTakesTheProgram(app.kind);
    // Only ticked leftovers are counted; unticked ones stay.
    for (const ScannedItem& item : app.leftovers)
        if (item.isSelected) ++plan.leftoverCount;
    plan.heldBack = app.heldBackLeftovers;
    switch (app.kind) {
        case InstallKind::debianPackage:
            plan.way = UninstallPlan::Way::packageTool;
            plan.tool = QStringLiteral("apt-get");
            plan.asAdministrator = true;
            plan.package = app.packageName;
            plan.packages = app.debianPackages();
            break;
        case InstallKind::flatpak:
            plan.way = UninstallPlan::Way::packageTool;
            plan.tool = QStringLiteral("flatpak");
            // An application with no bundle identifier gets an empty package name here.
            plan.package = app.bundleIdentifier.value_or(QString());
            // A Flatpak is the only package kind whose plan records system-wide installation.
            // Unlike apt-get and snap, it does not set `asAdministrator`.
            plan.systemWide = app.flatpakSystemWide;
            break;
        case InstallKind::snap:
            plan.way = UninstallPlan::Way::packageTool;
            plan.tool = QStringLiteral("snap");
            plan.asAdministrator = true;
            plan.package = app.packageName;
            break;
        case InstallKind::appImage:
            plan.way = UninstallPlan::Way::files;
            // The AppImage file comes first, so it is the plan's first file and the one `whatGoes`
            // names.
            plan.files << app.bundleURL;
            // Its launcher goes with it only when it is this user's own entry, and with the
            // launcher the icons only it shows.
            if (!app.desktopFilePath.isEmpty() && isInsideFolder(app.desktopFilePath, userApplicationsFolder))
                plan.files << app.desktopFilePath << app.ownIconFiles;
            break;
        case InstallKind::userEntry:
            plan.way = UninstallPlan::Way::files;
            // A user's launcher entry takes only its own entry file and its own icons.
            // `programThatStays` and `programGone` let the texts say what happens to the program
            // it starts.
            plan.files << app.bundleURL << app.ownIconFiles;
            plan.launcherOnly = true;
            plan.programThatStays = app.executablePath;
            plan.programGone = app.programGone;
            break;
        case InstallKind::appBundle:
            plan.way = UninstallPlan::Way::files;
            plan.files << app.bundleURL;
            break;
        case InstallKind::unmanaged:
            break;
    }
    return plan;
}

QList<RemovedFile> filesItsRemovalTakes(const InstalledAppInfo& app, const UninstallPlan& plan) {
    // A package removal, a plan that removes nothing, and a files plan with an empty list all show
    // a single entry: the bundle location with the app's whole size.
    if (plan.way != UninstallPlan::Way::files || plan.files.isEmpty()) return {{app.bundleURL, app.appSize}};
    QList<RemovedFile> files;
    // Each file takes its size from `ownFileSizes`. A file with no entry there gets whatever
    // `value()` returns for a missing key.
    for (const QString& file : plan.files) files << RemovedFile{file, app.ownFileSizes.value(file)};
    return files;
}

namespace UninstallerTexts {

namespace {

// "a", "a and b", "a, b and c".
QString namesInSentence(const QStringList& names) {
    // An empty list gives an empty string, and one name is returned as it is. For example, {"a",
    // "b", "c"} joins "a, b" and adds " and c".
    if (names.size() < 2) return names.value(0);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

}  // namespace

// Builds the sentence from the plan's way, then its tool, then its kind of files. The first branch
// that matches returns.
QString whatGoes(const UninstallPlan& plan) {
    // A running program gets the quit note appended to the plain sentence. The copy has
    // `programRuns` cleared so the recursive call takes the normal path and does not recurse
    // again. A plan with way `none` never gets the note.
    if (plan.programRuns && plan.way != UninstallPlan::Way::none) {
        UninstallPlan quiet = plan;
        quiet.programRuns = false;
        return whatGoes(quiet) + QStringLiteral(" It is running and will be asked to quit first.");
    }
    if (plan.way == UninstallPlan::Way::packageTool) {
        const QString admin = plan.asAdministrator ? QStringLiteral(", as administrator") : QString();
        if (plan.tool == QLatin1String("flatpak"))
            return "The Flatpak " + plan.package + " will be uninstalled with flatpak" +
                   (plan.systemWide ? QStringLiteral(" for every user of this computer") : QString()) + ".";
        // Any tool other than flatpak and snap falls through to the apt-get wording.
        if (plan.tool == QLatin1String("snap")) return "The snap " + plan.package + " will be removed with snap" + admin + ".";
        // More than one Debian package names them all, for example "The packages a and b will be
        // removed with apt-get, as administrator."
        if (plan.packages.size() > 1)
            return "The packages " + namesInSentence(plan.packages) + " will be removed with apt-get" + admin + ".";
        return "The package " + plan.package + " will be removed with apt-get" + admin + ".";
    }
    if (plan.way == UninstallPlan::Way::none) return QStringLiteral("Nothing can be removed from here.");
    if (plan.launcherOnly) {
        // A launcher-only plan holds the launcher file plus its icons, so more than one file means
        // there are icons. The verb then turns plural: "are left, and they will be removed".
        const QString icons = plan.files.size() > 1 ? QStringLiteral(" and its own icons") : QString();
        if (plan.programThatStays.isEmpty()) return "Only the launcher" + icons + " will be removed.";
        if (plan.programGone)
            return "The program it started (" + plan.programThatStays + ") is no longer there; only the launcher" + icons +
                   (icons.isEmpty() ? QStringLiteral(" is left, and it will be removed.")
                                    : QStringLiteral(" are left, and they will be removed."));
        return "Only the launcher" + icons + " will be removed; the program it starts (" + plan.programThatStays +
               ") stays installed.";
    }
    const QString first = plan.files.value(0);
    // This counts the files of an AppImage or bundle plan: three or more means the file, its
    // launcher and icons; exactly two means the file and its launcher.
    if (plan.files.size() > 2) return "The file " + first + ", its launcher and its own icons will be removed.";
    if (plan.files.size() > 1) return "The file " + first + " and its launcher will be removed.";
    // A single path with an ".app" suffix, in any letter case, is called a folder; anything else
    // is called a file.
    return (QFileInfo(first).suffix().compare(QLatin1String("app"), Qt::CaseInsensitive) == 0 ? "The folder "
                                                                                                : "The file ") +
           first + " will be removed.";
}

// `packages` is set to 1 or 0 rather than to a flag, and `files` and `leftovers` are set from
// conditions. A plan with way `none` sets neither `packages` nor `files`.
RemovalKinds kindsIn(const UninstallPlan& plan) {
    RemovalKinds kinds;
    kinds.packages = plan.way == UninstallPlan::Way::packageTool ? 1 : 0;
    kinds.files = plan.way == UninstallPlan::Way::files;
    kinds.leftovers = plan.leftoverCount > 0;
    return kinds;
}

// Builds one bullet line per application, an optional line for orphans, then a blank line and the
// text for where things go. Any held-back folders come last, after another blank line, and the
// lines are joined with newlines.
QString batchMessage(const QList<std::pair<QString, UninstallPlan>>& plans, int orphanCount, DeletionMode mode) {
    QStringList lines;
    RemovalKinds kinds;
    // Orphaned leftovers count as leftovers even when no plan has any ticked, so `whereTheyGo`
    // still covers them.
    kinds.leftovers = orphanCount > 0;
    for (const auto& [name, plan] : plans) {
        lines << QStringLiteral("\u2022 ") + PathText::inSentence(name) + QStringLiteral(": ") + whatGoes(plan);
        kinds += kindsIn(plan);
    }
    QList<HeldBackLeftover> heldBack;
    // Held-back folders are gathered from every plan and kept once each, in the order first seen.
    // Two applications claiming the same folder therefore list it once.
    for (const auto& [name, plan] : plans)
        for (const HeldBackLeftover& held : plan.heldBack)
            if (!heldBack.contains(held)) heldBack << held;
    if (orphanCount > 0)
        lines << QStringLiteral("\u2022 ") +
                     Formatters::counted(orphanCount, QStringLiteral("orphaned leftover"), QStringLiteral("orphaned leftovers")) +
                     QStringLiteral(" will be removed.");
    // What happens to each kind the batch holds, and only to those: a package is not moved to the
    // Trash whatever the mode, and a batch of packages alone moves no file.
    lines << QString() << whereTheyGo(kinds, mode, Tense::ahead);
    if (!heldBack.isEmpty()) lines << QString() << heldBackLines(heldBack);
    return lines.join(u'\n');
}

// The message is a run of sentences joined by spaces: what goes, whether it can be restored, then
// the leftovers. The held-back folders follow after a blank line. `bytes` appears only on the
// button.
Question uninstallQuestion(const QString& name, const UninstallPlan& plan, DeletionMode mode, qint64 bytes) {
    const bool permanent = mode == DeletionMode::permanentDelete;
    Question q;
    const QString shown = PathText::inSentence(name);
    q.title = plan.launcherOnly ? "Remove the launcher '" + shown + "'?" : "Uninstall '" + shown + "'?";
    QStringList sentences{whatGoes(plan)};
    // A plan with way `none` adds no restore sentence, since nothing is removed.
    if (plan.way == UninstallPlan::Way::packageTool)
        sentences << QStringLiteral("A removed package cannot be restored from the Trash.");
    else if (plan.way == UninstallPlan::Way::files)
        sentences << (permanent ? QStringLiteral("It is deleted permanently and cannot be restored.")
                                : QStringLiteral("It is moved to the Trash."));
    // The leftover sentence follows the same mode as the files: permanent deletion or the Trash.
    if (plan.leftoverCount > 0)
        sentences << Formatters::counted(plan.leftoverCount, QStringLiteral("ticked leftover"),
                                         QStringLiteral("ticked leftovers")) +
                         " in your settings, cache and data folders " +
                         (permanent ? QStringLiteral("will be deleted permanently too.")
                                    : QStringLiteral("will be moved to the Trash too."));
    else
        sentences << QStringLiteral("No leftovers are removed.");
    q.message = sentences.join(u' ');
    if (!plan.heldBack.isEmpty()) q.message += QStringLiteral("\n\n") + heldBackLines(plan.heldBack);
    // The button names what its text says goes: support files only when ticked leftovers go too.
    q.action = (plan.launcherOnly            ? QStringLiteral("Remove Launcher (")
                : plan.leftoverCount > 0     ? QStringLiteral("Uninstall App & Support Files (")
                                             : QStringLiteral("Uninstall App (")) +
               Formatters::formatBytes(bytes) + u')';
    return q;
}

}  // namespace UninstallerTexts
