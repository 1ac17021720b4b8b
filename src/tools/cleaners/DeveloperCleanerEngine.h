// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Knows where developer tools leave disposable data under the home folder and turns each location
// that the safety guard approves and that is big enough into a sized, cleanable item, grouped by
// tool family. Read-only: it never deletes anything.

#include <QList>
#include <QString>

#include "core/SizeScanner.h"
#include "toolkit/AdmissionSource.h"
#include "toolkit/CatalogueSupport.h"
#include "toolkit/DeveloperCacheGroup.h"

class DeveloperCleanerEngine {
public:
    // One catalogue row: its literal macOS place, the label its items carry, and where the same
    // tool keeps the same data on Linux (all relative to the home folder). Every place that
    // exists becomes an item of its own.
    struct Row {
        QString relativePath;
        QString label;
        QStringList linuxPaths;

        catalogue::Places places() const { return {relativePath, linuxPaths}; }
    };
    // One catalogue group; group 1 (DerivedData) has no rows: its items are its folder's entries.
    struct GroupDefinition {
        QString id;
        QString title;
        QString subtitle;
        QString iconName;
        DevTabCategory categoryType;
        QString whySafeExplanation;
        QList<Row> rows;
        // The tools its rows serve, as the screens' words name them; a tool counts as this
        // system's only where a row with a Linux place names it (see promisedTools).
        QStringList tools;
    };

    static constexpr const char* derivedDataRelativePath = "Library/Developer/Xcode/DerivedData";

    // The tabs the screen draws: "All" and each category with a catalogue row that lists a Linux
    // place. A category whose tools exist only on the other system has no place here.
    static QList<DevTabCategory> tabsWithPlaces();
    // A tab's title, naming only what has a place here ("IDEs", not "IDEs & Docker Layers", while
    // no container row lists a Linux place).
    static QString tabTitle(DevTabCategory tab);
    // The tools the hub's card and the walkthrough promise the cleaner cleans: each group's tools
    // that a row with a Linux place names, taken one group after another ("npm, pip, Cargo, ...").
    static QStringList promisedTools();
    // The promise as a card says it: "npm, pip, Cargo, JetBrains, pnpm & uv caches" (at most `count`).
    static QString promise(int count);
    static constexpr qint64 derivedDataMinimumBytes = 102'400;  // an entry must be larger
    static constexpr qint64 catalogueMinimumBytes = 524'288;    // a row must be larger
    static constexpr qint64 maxEntriesPerWalk = catalogue::kWholeTree;

    // `size` measures one location and judges what it holds (measureForRemoval in the application).
    using Measure = std::function<SizeScanner::RemovalMeasure(const QString& path)>;

    DeveloperCleanerEngine(QString home, catalogue::AdmissionSource admits, Measure size = measureForRemoval);

    // The engine of the application: the user's home folder, the safety guard, the accurate size.
    static DeveloperCleanerEngine& shared();

    // The seven groups, in catalogue order.
    static const QList<GroupDefinition>& catalogue();

    // Walks the catalogue and returns the groups that found something, in catalogue order, each
    // with its items largest first. Blocks while it measures: call it from a worker thread.
    // A place that holds a credential is never removed whole: it is left out of the groups and
    // named with why in `keptWhole`, when given; a place the clean's admission refuses is left out
    // and named with the reason it gives in `refused`, when given.
    QList<DeveloperCacheGroup> scanAllDeveloperCaches(QStringList* keptWhole = nullptr, QStringList* refused = nullptr) const;
    DeveloperScanOutput scanFullDeveloperEnvironment() const;

    // Bytes on disk of a file or folder as the size scanner measures it (the whole tree, hidden
    // entries included, hard links once); a symbolic link counts as itself. Nothing there gives 0.
    static qint64 calculateAccurateSize(const QString& path);
    // The same walk, also judging each entry it meets by the guard's credential rules.
    static SizeScanner::RemovalMeasure measureForRemoval(const QString& path);

    const QString& home() const { return m_home; }
    // Where each scan looks for the cache, config and data folders (read once as a scan begins).
    void setBaseFolders(catalogue::BaseFoldersSource source) { m_baseFolders = std::move(source); }

private:
    // What one scan asks and leaves out: the run's admission, the places it refused, and those
    // kept whole for what they hold.
    struct Run {
        catalogue::Admission admits;
        catalogue::RefusedPlaces refused;
        catalogue::KeptWholePlaces keptWhole;
    };
    std::optional<DeveloperCacheGroup> scanDerivedData(const GroupDefinition& group, const platform::BaseFolders& folders,
                                                       Run& run) const;
    std::optional<DeveloperCacheGroup> scanRows(const GroupDefinition& group, const platform::BaseFolders& folders,
                                                Run& run) const;

    QString m_home;
    catalogue::BaseFoldersSource m_baseFolders;
    catalogue::AdmissionSource m_admits;
    Measure m_size;
};
