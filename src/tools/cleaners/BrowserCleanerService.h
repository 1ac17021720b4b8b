// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds the disposable caches of web browsers under the home folder: a catalogue of known cache
// folders (macOS and Linux places), the cache2 folder of every Gecko profile, and browser-like
// folders of the user-caches folder (Library/Caches, ~/.cache).
// Every location must pass the safety guard and a minimum size. Read-only.

#include <QList>
#include <QString>

#include "toolkit/AdmissionSource.h"
#include "tools/cleaners/GeckoProfiles.h"
#include "tools/cleaners/BrowserItem.h"
#include "toolkit/CatalogueSupport.h"

class BrowserCleanerService {
public:
    // One known cache folder: `relativePath` is its literal macOS place, `linuxPaths` where the same
    // browser keeps the same cache on Linux ("*" stands for each profile folder); both relative to
    // the home folder.
    struct CatalogueRow {
        QString browserName;
        QString category;
        QString relativePath;
        QString icon;
        QStringList linuxPaths;

        catalogue::Places places() const { return {relativePath, linuxPaths}; }
    };
    // A Gecko browser's profiles: on macOS the folder that holds them (each with its cache2); on
    // Linux the folder with profiles.ini and the cache home folder that mirrors the profiles.
    struct ProfileRoot {
        QString browserName;
        QString relativePath;
        QString icon;
        QString linuxProfilesFolder;
        QString linuxCacheFolder;
    };
    using GeckoProfile = cleaners::GeckoProfile;

    static constexpr qint64 catalogueMinimumBytes = 51'200;     // catalogue and profile folders must be larger
    static constexpr qint64 cachesFolderMinimumBytes = 102'400; // browser-like entries of Library/Caches
    static constexpr int catalogueMaxEntries = catalogue::kWholeTree;
    static constexpr int cachesFolderMaxEntries = catalogue::kWholeTree;

    // `ownCacheFolder` is this application's own cache folder, never listed.
    BrowserCleanerService(QString home, catalogue::AdmissionSource admits, catalogue::SizeFunction size,
                          QString ownCacheFolder = {});

    // The service of the application: the user's home folder, the safety guard, the size scanner.
    static BrowserCleanerService& shared();

    static const QList<CatalogueRow>& catalogue();
    static const QList<ProfileRoot>& geckoProfileRoots();
    // The home-relative folders whose browser-like entries the last pass looks at: Library/Caches
    // and its Linux counterpart, the cache home.
    static const QStringList& userCacheFolders();
    // The profiles a Gecko profiles.ini names, in file order.
    static QList<GeckoProfile> geckoProfiles(const QString& profilesIni);

    // Whether a Library/Caches entry name suggests a browser, and the browser name it gets.
    static bool looksLikeBrowserCache(const QString& entryName);
    static QString browserNameForCacheEntry(const QString& entryName);

    // Every qualifying folder, all selected, largest first (equal sizes in the order found).
    // Blocks while it measures: call it from a worker thread. A folder that holds a credential is
    // left out and named with why in `keptWhole`, when given; one the clean's admission refuses,
    // with the reason it gives, in `refused`.
    QList<BrowserItem> scanBrowserCaches(QStringList* keptWhole = nullptr, QStringList* refused = nullptr) const;
    catalogue::ScanOutput<BrowserItem> scan() const;

    const QString& home() const { return m_home; }
    // Where each scan looks for the cache, config and data folders (read once as a scan begins).
    void setBaseFolders(catalogue::BaseFoldersSource source) { m_baseFolders = std::move(source); }

private:
    // The cache2 folders of the Linux profiles that a root's profiles.ini names, each with the
    // profile's name (its folder name when the file gives none).
    QList<QPair<QString, QString>> linuxGeckoCacheFolders(const ProfileRoot& root,
                                                           const platform::BaseFolders& folders) const;

    QString m_home;
    catalogue::BaseFoldersSource m_baseFolders;
    catalogue::AdmissionSource m_admits;
    catalogue::SizeFunction m_size;
    QString m_ownCacheFolder;
};
