// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/AppIconStore.h"

#include <QImage>
#include <QPixmap>

#include "core/MainThreadHandoff.h"
#include "platform/apps/AppIconLookup.h"
#include "platform/processes/RunningApplications.h"

namespace app_icons {

namespace {
// Twice a 32-point tile: sharp on a doubled-density screen too; smaller rows scale it down.
constexpr int kIconPixels = 64;
}  // namespace

void findIcons(QObject* owner, const QStringList& keys, FileLookup fileOf, int pixels,
               std::function<void(const QHash<QString, QIcon>&)> done) {
    if (keys.isEmpty()) return;
    runOffMainThread(
        owner,
        [keys, fileOf = std::move(fileOf), pixels] {
            // Decoded and scaled here too: a 256-pixel picture shown at 28 costs the main thread
            // nothing but the hand-over.
            QList<QPair<QString, QImage>> images;
            for (const QString& key : keys)
                if (const QString file = fileOf(key); !file.isEmpty())
                    images.append({key, platform::apps::iconImage(file, pixels)});
            return images;
        },
        [done = std::move(done)](const QList<QPair<QString, QImage>>& images) {
            QHash<QString, QIcon> icons;
            for (const auto& [key, image] : images)
                if (!image.isNull()) icons.insert(key, QIcon(QPixmap::fromImage(image)));
            done(icons);
        });
}

AppIconStore::AppIconStore(FileLookup lookup, QObject* parent) : QObject(parent), m_lookup(std::move(lookup)) {}

AppIconStore& AppIconStore::shared() {
    static auto* store = new AppIconStore;  // lives as long as the process; workers hold a guard
    return *store;
}

QIcon AppIconStore::iconForKey(const QString& iconKey) {
    if (iconKey.isEmpty()) return {};
    if (const auto found = m_icons.constFind(iconKey); found != m_icons.constEnd()) return *found;
    if (!m_asked.contains(iconKey)) {
        m_asked.insert(iconKey);
        m_wanted.append(iconKey);
        // Every row painted in this pass joins one worker job.
        if (m_wanted.size() == 1) deferOnMainThread(this, [this] { lookUpWanted(); });
    }
    return {};
}

QIcon AppIconStore::iconForApplication(const std::optional<QString>& desktopId) {
    if (!desktopId) return {};
    return iconForKey(platform::processes::desktopIconKey(*desktopId));
}

void AppIconStore::lookUpWanted() {
    const QStringList keys = std::exchange(m_wanted, {});
    FileLookup lookup = m_lookup;
    if (!lookup) {
        // The desktop's theme is Qt's answer, so it is read here and handed to the worker.
        lookup = [search = platform::apps::IconSearch::current()](const QString& key) {
            return platform::apps::cachedIconFileForKey(key, search);
        };
    }
    findIcons(this, keys, std::move(lookup), kIconPixels, [this, keys](const QHash<QString, QIcon>& icons) {
        for (const QString& key : keys) {
            m_icons.insert(key, icons.value(key));
            m_asked.remove(key);
        }
        emit iconsArrived();
    });
}

}  // namespace app_icons
