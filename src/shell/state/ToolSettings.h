// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings the tools read: the default deletion mode, the low-disk and Trash reminders and
// the folders the cleaners leave alone. Each assignment is stored at once under its key, and
// observers are told only when the value changed.

#include <QObject>
#include <QStringList>
#include <functional>

#include "core/DeletionMode.h"

namespace platform {
class SettingsStore;
}

class ToolSettings : public QObject {
    Q_OBJECT
public:
    static constexpr const char* soundEffectsKey = "vellomar.sound_effects";
    static constexpr const char* lowDiskKey = "harborstead.low_disk_gb";
    static constexpr const char* trashReminderKey = "harborstead.trash_reminder_gb";
    static constexpr const char* ignorePathsKey = "harborstead.ignore_paths";
    static constexpr const char* deletionModeKey = "harborstead.default_deletion_mode";

    struct Hooks {
        platform::SettingsStore* settings = nullptr;  // nullptr: nothing is stored or loaded
        std::function<QString()> homeDirectory;       // what "~" stands for in an ignored path
        std::function<void(const QString& title, const QString& message, bool isSuccess)> showToast;
    };

    explicit ToolSettings(Hooks hooks, QObject* parent = nullptr);

    DeletionMode deletionMode() const { return m_deletionMode; }
    void setDeletionMode(DeletionMode mode);
    int lowDiskWarningThresholdGB() const { return m_lowDiskGB; }
    void setLowDiskWarningThresholdGB(int gigabytes);
    int trashReminderGB() const { return m_trashReminderGB; }
    void setTrashReminderGB(int gigabytes);
    QStringList ignorePaths() const { return m_ignorePaths; }
    void setIgnorePaths(const QStringList& paths);
    // Adds the path as the guard compares it ("~" expanded, no trailing "/"); a path already listed,
    // or a text that names no absolute path, changes nothing.
    void addIgnorePath(const QString& path);
    void removeIgnorePath(const QString& path);
    static QString normalizedIgnorePath(const QString& path, const QString& home);
    // Reads every stored value (and the sound-effects switch, which the theme keeps).
    void load();

signals:
    void deletionModeChanged();
    void lowDiskWarningThresholdGBChanged();
    void trashReminderGBChanged();
    void ignorePathsChanged();

private:
    QString home() const;
    void toast(const QString& title, const QString& message);

    Hooks m_hooks;
    DeletionMode m_deletionMode = DeletionMode::moveToTrash;
    int m_lowDiskGB = 30;
    int m_trashReminderGB = 10;
    QStringList m_ignorePaths;
};
