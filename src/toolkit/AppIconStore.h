// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Application icons for rows that paint: finding an icon's file means walking icon themes, and
// decoding it means reading a picture, so both happen on a worker. A row asks the store while it
// paints, gets the icon at once when it is known, else draws the generic symbol and paints again
// when the store says icons arrived.

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace app_icons {

// The picture file of a key (an Icon key, an application's id), empty for none. Called on a worker.
using FileLookup = std::function<QString(const QString& key)>;

// Finds each key's file with `fileOf` and decodes it at most `pixels` wide and high on a worker,
// then hands the icons found (keys without a readable picture are left out) to `done` on the main
// thread while `owner` exists.
void findIcons(QObject* owner, const QStringList& keys, FileLookup fileOf, int pixels,
               std::function<void(const QHash<QString, QIcon>&)> done);

class AppIconStore : public QObject {
    Q_OBJECT
public:
    // `lookup` finds an Icon key's file; by default the desktop's themes, hicolor and pixmaps,
    // remembered for the whole process.
    explicit AppIconStore(FileLookup lookup = {}, QObject* parent = nullptr);

    // The one every screen shares (main thread).
    static AppIconStore& shared();

    // The icon of an Icon key when it was found already; otherwise a null icon, and the key is
    // looked up on a worker (iconsArrived follows). A key without a picture stays null, asked once.
    QIcon iconForKey(const QString& iconKey);
    // As iconForKey, for a running application's desktop id (its entry's Icon key as last read).
    QIcon iconForApplication(const std::optional<QString>& desktopId);
    // Whether `iconKey` was looked up already (its icon, or its lack of one, is final).
    bool isSettled(const QString& iconKey) const { return m_icons.contains(iconKey); }

signals:
    // Icons looked up on a worker are ready: rows that drew the symbol may paint again.
    void iconsArrived();

private:
    void lookUpWanted();

    FileLookup m_lookup;
    QHash<QString, QIcon> m_icons;  // settled keys; a null icon: none found
    QSet<QString> m_asked;          // on a worker now or about to be
    QStringList m_wanted;           // asked during this turn of the event loop
};

}  // namespace app_icons
