// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/state/ToolSettings.h"

#include <QDir>

#include "core/IgnoreListAnnouncer.h"
#include "core/PathText.h"
#include "platform/Locations.h"
#include "platform/SettingsStore.h"
#include "style/Theme.h"

// Each hook may be left empty; every use below checks it first, so a ToolSettings without a store
// still works but keeps nothing.
ToolSettings::ToolSettings(Hooks hooks, QObject* parent) : QObject(parent), m_hooks(std::move(hooks)) {}

void ToolSettings::setDeletionMode(DeletionMode mode) {
    // The store is written on every call, even when the value is unchanged; only the signal waits
    // for a real change, so load() writing back a value equal to the current one notifies nobody.
    const bool changed = mode != m_deletionMode;
    m_deletionMode = mode;
    if (m_hooks.settings)
        m_hooks.settings->setString(QString::fromLatin1(deletionModeKey), DeletionModes::rawValue(mode));
    if (changed) emit deletionModeChanged();
}

void ToolSettings::setLowDiskWarningThresholdGB(int gigabytes) {
    const bool changed = gigabytes != m_lowDiskGB;
    m_lowDiskGB = gigabytes;
    if (m_hooks.settings) m_hooks.settings->setInteger(QString::fromLatin1(lowDiskKey), gigabytes);
    if (changed) emit lowDiskWarningThresholdGBChanged();
}

void ToolSettings::setTrashReminderGB(int gigabytes) {
    const bool changed = gigabytes != m_trashReminderGB;
    m_trashReminderGB = gigabytes;
    if (m_hooks.settings) m_hooks.settings->setInteger(QString::fromLatin1(trashReminderKey), gigabytes);
    if (changed) emit trashReminderGBChanged();
}

void ToolSettings::setIgnorePaths(const QStringList& paths) {
    // QStringList equality is order-sensitive, so the same paths in another order count as a
    // change: they are signalled and announced again.
    const bool changed = paths != m_ignorePaths;
    m_ignorePaths = paths;
    if (m_hooks.settings) m_hooks.settings->setStringList(QString::fromLatin1(ignorePathsKey), m_ignorePaths);
    if (!changed) return;
    emit ignorePathsChanged();
    // Every open list judges its rows again against the list as it is now.
    IgnoreListAnnouncer::shared().announce();
}

QString ToolSettings::normalizedIgnorePath(const QString& path, const QString& home) {
    // Example with home "/home/a": " ~/src/ " trims to "~/src/", becomes "/home/a/src/", and
    // cleanPath gives "/home/a/src"; "src" or "~other/x" lack a leading slash after expansion and
    // give an empty string.
    QString p = path.trimmed();
    if (p == QLatin1String("~"))
        p = home;
    else if (p.startsWith(QLatin1String("~/")))
        p = home + p.mid(1);
    if (!p.startsWith(QLatin1Char('/'))) return {};
    return QDir::cleanPath(p);  // no trailing or doubled separators, no "." or ".." steps
}

QString ToolSettings::home() const {
    // The hook, when set, replaces the platform's home folder for every "~" expansion here.
    return m_hooks.homeDirectory ? m_hooks.homeDirectory() : platform::homeDirectory();
}

void ToolSettings::toast(const QString& title, const QString& message) {
    // Every notice raised by these settings is passed with isSuccess true.
    if (m_hooks.showToast) m_hooks.showToast(title, message, true);
}

void ToolSettings::addIgnorePath(const QString& path) {
    // Stored as the guard compares it; a text naming no absolute path is not a place to ignore.
    const QString normalized = normalizedIgnorePath(path, home());
    // Duplicates are judged after normalizing, so "~/x" and "/home/a/x" are one entry when home is
    // "/home/a".
    if (normalized.isEmpty() || m_ignorePaths.contains(normalized)) return;
    setIgnorePaths(m_ignorePaths + QStringList{normalized});
    toast(QStringLiteral("Added to Ignore List"), PathText::visibleName(normalized));
}

void ToolSettings::removeIgnorePath(const QString& path) {
    QStringList remaining = m_ignorePaths;
    // Both the text as given and its normalized form are removed, so an entry stored raw through
    // setIgnorePaths or load() goes as well as one added through addIgnorePath.
    remaining.removeAll(path);
    const QString normalized = normalizedIgnorePath(path, home());
    if (!normalized.isEmpty()) remaining.removeAll(normalized);
    setIgnorePaths(remaining);
    // The notice is raised even when nothing matched, and names the path as passed, not its
    // normalized form.
    toast(QStringLiteral("Removed from Ignore List"), PathText::visibleName(path));
}

void ToolSettings::load() {
    // Without a store nothing is read, and every setting keeps its default (move to Trash, 30 GB,
    // 10 GB, no ignored paths).
    if (!m_hooks.settings) return;
    platform::SettingsStore& store = *m_hooks.settings;
    // The sound-effects switch lives on Theme; it is only read here, never written by this class.
    if (const auto sound = store.boolValue(QString::fromLatin1(soundEffectsKey))) Theme::setSoundEffectsEnabled(*sound);
    // A key missing from the store leaves its value as it is; a present one goes through its
    // setter, so it is written back and signalled only if it differs.
    if (const auto low = store.integerValue(QString::fromLatin1(lowDiskKey))) setLowDiskWarningThresholdGB(int(*low));
    if (const auto trash = store.integerValue(QString::fromLatin1(trashReminderKey))) setTrashReminderGB(int(*trash));
    // Stored ignore paths are taken as they are, without normalizing them.
    if (const auto paths = store.stringListValue(QString::fromLatin1(ignorePathsKey))) setIgnorePaths(*paths);
    // A stored mode that DeletionModes does not recognise is skipped, keeping the current mode.
    if (const auto raw = store.stringValue(QString::fromLatin1(deletionModeKey)))
        if (const auto mode = DeletionModes::fromRawValue(*raw)) setDeletionMode(*mode);
}
