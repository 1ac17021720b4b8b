// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one channel software is installed through holds, as read from its own records on disk:
// the names it installed, and the places of its records that are there but could not be read.

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform::apps {

struct InstalledName {
    QString name;   // as the channel names it: an application id, a distribution, a program
    QString place;  // the record it was read from (a folder or a file)
    QString owner;  // what installed it: the distribution of a script, the crate of a program, the
                    // tool environment of a distribution; empty when it is the name itself
    bool operator==(const InstalledName&) const = default;
    QString installedBy() const { return owner.isEmpty() ? name : owner; }
};

struct ChannelReading {
    QList<InstalledName> names;
    // Records that are there but could not be read: what they name is not known, so whatever the
    // channel could claim is treated as claimed. Each place once, in its canonical form (a PATH
    // that names a folder twice, or by a link and by its real place, names one place).
    QStringList unreadPlaces;
    bool readWhole() const { return unreadPlaces.isEmpty(); }
    // Notes `place` as unread, unless it is noted already.
    void noteUnread(const QString& place);
    // The entries of `folder`, its hidden ones only with `withHidden`: an absent folder holds none,
    // one that is there but cannot be listed is noted as unread.
    QFileInfoList list(const QString& folder, bool withHidden = false);
    void add(const ChannelReading& other) {
        names += other.names;
        for (const QString& place : other.unreadPlaces) noteUnread(place);
    }
};

}  // namespace platform::apps
