// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/UninstallerTexts.h"

#include "core/PathText.h"
#include "style/Formatters.h"

namespace UninstallerTexts {

using Formatters::formatBytes;

QString installedBadge(int appCount) {
    return Formatters::counted(appCount, QStringLiteral("App Installed"), QStringLiteral("Apps Installed"));
}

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

QString checkingLine(const QStringList& names) {
    const QString what = names.size() == 1 ? PathText::inSentence(names.first())
                                           : Formatters::counted(int(names.size()), "application", "applications");
    return "Checking what removing " + what + QStringLiteral(" takes...");
}

Toast batchToast(DeletionMode mode, int removedCount, qint64 freedBytes, const QStringList& failedNames,
                 int keptLeftovers) {
    const QString kept = keptLeftovers == 0
                             ? QString()
                             : Formatters::counted(keptLeftovers, "leftover", "leftovers") + " could not be removed";
    if (!failedNames.isEmpty())
        return {"Partial Uninstall",
                Formatters::sentences({"Freed " + formatBytes(freedBytes), "Failed on: " + failedNames.join(", "), kept}),
                false};
    const QString words = mode == DeletionMode::permanentDelete ? "Permanently removed" : "Moved to Trash";
    return {"Uninstall Complete",
            Formatters::sentences({words + " " + Formatters::counted(removedCount, "item", "items") + " — freed " +
                                       formatBytes(freedBytes),
                                   kept}),
            keptLeftovers == 0};
}

Toast singleToast(DeletionMode mode, const QString& appName, bool success, qint64 freedBytes, const QString& error) {
    const QString name = PathText::inSentence(appName);
    if (!success)
        return {"Uninstall Failed", error.isEmpty() ? "Failed to uninstall " + name + "." : error, false};
    const QString words =
        mode == DeletionMode::permanentDelete ? "Permanently uninstalled" : "Uninstalled and moved to Trash";
    return {"App Uninstalled", Formatters::sentences({words + ": " + name + " (" + formatBytes(freedBytes) + ")"}), true};
}

Toast refusedToast(const QStringList& refused) {
    return {"Cannot Uninstall", Formatters::sentences(refused + QStringList{QStringLiteral("Nothing was removed.")}), false};
}

QString cpuPercent(double percent) { return QString::asprintf("%.1f%%", percent); }

QString cpuCurrent(bool live, double percent) {
    return live ? QString::asprintf("%.1f%% current", percent) : QStringLiteral("N/A");
}

QString processCpu(std::optional<double> percent) {
    return percent ? QString::asprintf("%.1f%% CPU", *percent) : QStringLiteral("-- CPU");
}

QString processWord(int count) { return Formatters::counted(count, QStringLiteral("process"), QStringLiteral("processes")); }

QString processSubtitle(int count) { return processWord(count); }

QString memoryNow(qint64 bytes) { return bytes >= 1 ? formatBytes(bytes) : QStringLiteral("N/A"); }

QString peakMemory(bool live, qint64 bytes) { return live && bytes > 0 ? formatBytes(bytes) : QStringLiteral("N/A"); }

QString memoryChartValue(bool live, qint64 bytes) { return live ? formatBytes(bytes) : QStringLiteral("N/A"); }

QString supportFilesSubtitle(qint64 bytes) { return formatBytes(bytes) + " on disk"; }

QString filesCount(int leftoverCount, int ownFiles) {
    return Formatters::counted(qMax(leftoverCount, 0) + qMax(ownFiles, 0), QStringLiteral("file"), QStringLiteral("files"));
}

QString uninstallButton(const QString& name, qint64 bytes) { return "Uninstall " + name + " (" + formatBytes(bytes) + ")"; }

QString confirmWindowTitle() { return QStringLiteral("Uninstall Application"); }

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
