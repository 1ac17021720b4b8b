// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Knows where local AI tools keep model weights and index caches under the home folder and turns
// each such folder that the safety guard approves and that holds more than 100 KiB into an item.
// Read-only: it never deletes anything.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "platform/processes/DesktopEntries.h"
#include "toolkit/AdmissionSource.h"
#include "tools/cleaners/AIItem.h"
#include "toolkit/CatalogueSupport.h"

class AIAppsEngine {
public:
    // One catalogue row with what its group gives it.
    struct Row {
        QString relativePath;
        QString name;
        AICategoryType type;
        QString appSource;
        std::optional<QString> bundleIdentifier;
        std::optional<QString> appPath;
        QString note;
        // Where the same tool keeps the same data on Linux, relative to the home folder; empty for
        // tools that exist only on macOS. `relativePath` is the literal macOS place.
        QStringList linuxPaths;
        // The application is made for macOS only: never named as a tool of this system.
        bool macOSApplication = false;

        catalogue::Places places() const { return {relativePath, linuxPaths}; }
    };

    static constexpr qint64 minimumBytes = 102'400;  // a folder must hold more
    static constexpr int maxEntriesPerWalk = catalogue::kWholeTree;
    // The identifier under which the Draw Things image generator is published.
    static constexpr const char* drawThingsBundleIdentifier = "com.liuliu.draw-things";

    // The Icon key of the installed application's desktop entry for an owner (its name and its
    // bundle identifier); empty when none is installed.
    using DesktopIconLookup = std::function<QString(const QString& appSource, const std::optional<QString>& bundleId)>;

    AIAppsEngine(QString home, catalogue::AdmissionSource admits, catalogue::SizeFunction size,
                 DesktopIconLookup desktopIcon = {});

    // The desktop entry among `entries` that belongs to an owner: its id is the bundle identifier,
    // or its id or Name is the owner's name (letter case, blanks, dashes and dots aside).
    static QString desktopIconKeyFor(const QList<platform::processes::DesktopEntry>& entries,
                                     const QString& appSource, const std::optional<QString>& bundleId);
    // The lookup over the desktop's installed entries, read once on first use (from any thread).
    static DesktopIconLookup installedDesktopIcons();

    // The engine of the application: the user's home folder, the safety guard, the size scanner.
    static AIAppsEngine& shared();

    // The 68 rows in walking order.
    static const QList<Row>& catalogue();
    // The tools (rows' appSource) with a row that lists a Linux place, in catalogue order, each once:
    // the names the screen's header may speak of.
    static QStringList toolsWithPlaces();
    // The first few of them, as the header and the scan's wait name them: "Ollama, LM Studio, … and".
    static QString headlineTools(const QString& lastJoin);
    // What the cards promise the hub cleans: the first `count` of those tools and then local
    // models ("Ollama, LM Studio & local models").
    static QString promise(int count);

    // Every qualifying folder, largest first (equal sizes in walking order). Blocks while it
    // measures: call it from a worker thread.
    // A folder that holds a credential is left out and named with why in `keptWhole`, when given;
    // one the clean's admission refuses, with the reason it gives, in `refused`: every place left
    // out is said, the ones the safety rules keep with the credential their content shows, where
    // it shows one.
    QList<AIItem> scanAllAIStorage(QStringList* keptWhole = nullptr, QStringList* refused = nullptr) const;
    catalogue::ScanOutput<AIItem> scan() const;

    const QString& home() const { return m_home; }
    // Where each scan looks for the cache, config and data folders (read once as a scan begins).
    void setBaseFolders(catalogue::BaseFoldersSource source) { m_baseFolders = std::move(source); }

private:
    QString m_home;
    catalogue::BaseFoldersSource m_baseFolders;
    catalogue::AdmissionSource m_admits;
    catalogue::SizeFunction m_size;
    DesktopIconLookup m_desktopIcon;
};
