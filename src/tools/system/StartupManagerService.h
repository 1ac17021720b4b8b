// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lists what starts by itself (launch agents and daemons, applications' own login items, XDG
// autostart entries and systemd user units) and switches one entry off or on. Holds no state;
// every call blocks, so run it on a worker.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/KeptItem.h"
#include "platform/CommandRunner.h"
#include "tools/system/StartupItem.h"

// Why a switch did not happen, for the entry it was asked of. Code 1: the entry belongs to the
// whole system (administrator rights); code 2: a login item could not be changed; code 0: a file
// could not be changed.
struct StartupSwitchError {
    int code = 0;
    KeptItem entry;  // the entry's name and why it was not switched
    // "Could not modify the autostart entry ⁨Name⁩: it cannot be rewritten: Permission denied.";
    // "Authorization failed for ⁨Name⁩: ..." for code 1. The entry's name comes first, before
    // any path the cause holds.
    QString message() const;
    bool operator==(const StartupSwitchError&) const = default;
};

class StartupManagerService {
public:
    struct Environment {
        QString home;
        // launchd property-list folders with the kind of their entries, in scan order.
        QList<QPair<QString, StartupItem::StartupType>> launchdFolders;
        QStringList applicationFolders;    // folders of application bundles
        QString userAutostartFolder;       // ~/.config/autostart
        QStringList systemAutostartFolders;  // /etc/xdg/autostart
        QString userUnitFolder;            // ~/.config/systemd/user
        QStringList systemUnitFolders;     // where the system's user units live, most important first
        QStringList desktops;              // this session's desktops ($XDG_CURRENT_DESKTOP)
        QStringList programFolders;        // where a TryExec program without a folder is looked for
        std::function<platform::CommandResult(const platform::CommandRequest&)> run;
        std::function<bool(const QString& program)> programExists;
        static Environment standard();
    };

    static StartupManagerService& shared();
    explicit StartupManagerService(Environment environment);

    // Enabled entries first, then by name (case-sensitive, stable).
    QList<StartupItem> scanStartupItems() const;

    // Nothing on success; the reason otherwise. Neither rescans nor changes `item`.
    std::optional<StartupSwitchError> toggleStartupItem(const StartupItem& item, bool enable) const;
    std::optional<StartupSwitchError> disableStartupItem(const StartupItem& item) const {
        return toggleStartupItem(item, false);
    }

private:
    void scanLaunchd(QSet<QString>& keys, QList<StartupItem>& out) const;
    void scanApplicationLoginItems(QSet<QString>& keys, QList<StartupItem>& out) const;
    void scanAutostart(QSet<QString>& keys, QList<StartupItem>& out) const;
    void scanSystemdUnits(QSet<QString>& keys, QList<StartupItem>& out) const;

    std::optional<StartupSwitchError> switchUserAgent(const StartupItem& item, bool enable) const;
    std::optional<StartupSwitchError> switchAutostart(const StartupItem& item, bool enable) const;
    std::optional<StartupSwitchError> switchSystemdUnit(const StartupItem& item, bool enable) const;

    // The files that may hold the autostart entry `id`: the user's, the user's switched-off copy,
    // and the first system file (empty when there is none).
    struct AutostartFiles {
        QString user;
        QString userSwitchedOff;
        QString system;
    };
    AutostartFiles autostartFiles(const QString& id) const;
    bool programFound(const QString& program) const;

    QString systemctl() const;
    platform::CommandResult run(const QString& program, const QStringList& arguments) const;

    Environment m_env;
};
