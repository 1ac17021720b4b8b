#pragma once
// Finds the disposable caches of web browsers under the home folder: a catalogue of known cache
// folders, the cache2 folder of every Gecko profile, and browser-like folders of Library/Caches.
// Every location must pass the safety guard and a minimum size. Read-only.

#include <QList>
#include <QString>

#include "tools/cleaners/BrowserItem.h"
#include "tools/cleaners/CatalogueSupport.h"

class BrowserCleanerService {
public:
    struct CatalogueRow {
        QString browserName;
        QString category;
        QString relativePath;
        QString icon;
    };
    struct ProfileRoot {
        QString browserName;
        QString relativePath;  // the folder that holds the profiles
        QString icon;
    };

    static constexpr qint64 catalogueMinimumBytes = 51'200;     // catalogue and profile folders must be larger
    static constexpr qint64 cachesFolderMinimumBytes = 102'400; // browser-like entries of Library/Caches
    static constexpr int catalogueMaxEntries = 2'000;
    static constexpr int cachesFolderMaxEntries = 1'000;

    BrowserCleanerService(QString home, catalogue::Admission admits, catalogue::SizeFunction size);

    // The service of the application: the user's home folder, the safety guard, the size scanner.
    static BrowserCleanerService& shared();

    static const QList<CatalogueRow>& catalogue();
    static const QList<ProfileRoot>& geckoProfileRoots();

    // Whether a Library/Caches entry name suggests a browser, and the browser name it gets.
    static bool looksLikeBrowserCache(const QString& entryName);
    static QString browserNameForCacheEntry(const QString& entryName);

    // Every qualifying folder, all selected, largest first (equal sizes in the order found).
    // Blocks while it measures: call it from a worker thread.
    QList<BrowserItem> scanBrowserCaches() const;

    const QString& home() const { return m_home; }

private:
    QString m_home;
    catalogue::Admission m_admits;
    catalogue::SizeFunction m_size;
};
