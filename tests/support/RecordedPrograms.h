// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two corpora of real programs' files, read from their tables: what desktop programs from the
// archive left in a home after one run (fixtures/programs-run) and what programs keep for their
// users at their default places (fixtures/programs-kept). Each row is one folder a program left or
// keeps, with the verdict it should get and the files that make it so; a row lays its program's
// recorded files down in a test's home, at their place or in a Flatpak's sandbox.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "core/DeletionMode.h"
#include "support/FileChecks.h"

namespace testenv::recorded {

struct ProgramFolder {
    QString run;        // the recorded home's folder: "xournalpp-crash"
    QString program;    // "xournalpp", "Stardew Valley"
    QString sortOf;     // "text editor", "a game's save"
    QString place;      // the folder below the home; empty for a program that left nothing
    bool kept = false;  // the right verdict: it holds what the user would lose
    QStringList keeping;   // below the folder, what keeps it ("." for all of it)
    QStringList empty;     // folders left empty below it
    QString flatpakId;     // the id its files take in a sandbox; empty for none
    QString sortOfPlace;   // the programs-kept table's sort of place: ".config/<app>", "top of the home"
    QString corpus;        // "programs-run" or "programs-kept"

    // The sort of place the folder is, as the tallies name it.
    QString placeSort() const {
        if (!sortOfPlace.isEmpty()) return sortOfPlace;
        for (const char* base : {".config/", ".local/share/", ".local/state/", ".cache/"})
            if (place.startsWith(QLatin1String(base))) return QLatin1String(base) + "<app>";
        return place.startsWith('.') ? QStringLiteral(".<app>") : QStringLiteral("top of the home");
    }

    QString recordedHome() const {
        return QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/core/holdings/fixtures/") + corpus + "/" + run + "/home";
    }
    // Whether `named`, a path below the folder, is one of the files that keep it.
    bool keptBy(const QString& named) const {
        for (const QString& k : keeping)
            if (k == "." || named == k || named.startsWith(k + "/")) return true;
        return false;
    }
    // The recorded files below the folder, as paths below the home (the folder itself when it
    // is a file at the top of the home).
    QStringList files() const {
        QStringList out;
        const QString root = recordedHome();
        if (QFileInfo(root + "/" + place).isFile()) return {place};
        QDirIterator it(root + "/" + place, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) out << it.next().mid(root.size() + 1);
        out.sort();
        return out;
    }
    // Lays the folder's recorded files and empty folders down below `home`, each byte as recorded
    // (a recorded _git is the repository's .git); `as` puts the folder at another place.
    void layAt(const QString& home, const QString& as = {}) const {
        const QString target = as.isEmpty() ? place : as;
        if (!QFileInfo(recordedHome() + "/" + place).isFile()) QDir().mkpath(home + "/" + target);
        for (const QString& file : files()) {
            QString below = target + file.mid(place.size());
            below.replace(QStringLiteral("/_git/"), QStringLiteral("/.git/"));
            testenv::put(home + "/" + below, testenv::contents(recordedHome() + "/" + file));
        }
        for (const QString& folder : empty) QDir().mkpath(home + "/" + target + "/" + folder);
    }
    // Where the same files lie in the program's Flatpak sandbox, below the home: `.config/x` in
    // its config, `.local/share/x` in its data, `.cache/x` in its cache; empty when it has none.
    QString sandboxPlace() const {
        if (flatpakId.isEmpty()) return {};
        const QString sandbox = ".var/app/" + flatpakId + "/";
        for (const auto& [from, to] : {std::pair{".config/", "config/"}, {".local/share/", "data/"}, {".cache/", "cache/"}})
            if (place.startsWith(QLatin1String(from))) return sandbox + to + place.mid(int(strlen(from)));
        return {};
    }
};

// The rows of one corpus's table, in its order.
inline QList<ProgramFolder> table(const QString& corpus) {
    QList<ProgramFolder> rows;
    QFile file(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/core/holdings/fixtures/") + corpus + "/programs.tsv");
    if (!file.open(QIODevice::ReadOnly)) return rows;
    const bool run = corpus == QLatin1String("programs-run");
    for (const QByteArray& raw : file.readAll().split('\n')) {
        if (raw.isEmpty() || raw.startsWith('#')) continue;
        const QStringList c = QString::fromUtf8(raw).split('\t');
        if (c.size() != (run ? 8 : 9)) continue;
        const auto list = [](const QString& s) { return s == "-" ? QStringList{} : s.split(','); };
        ProgramFolder row;
        row.corpus = corpus;
        row.run = c[0];
        if (run) {
            row.program = c[1];
            row.sortOf = c[2];
            row.place = c[3] == "-" ? QString() : c[3];
            row.kept = c[4] == "kept";
            row.keeping = list(c[5]);
            row.empty = list(c[6]);
            row.flatpakId = c[7] == "-" ? QString() : c[7];
        } else {
            row.program = c[1];
            row.sortOf = c[2];
            row.sortOfPlace = c[3];
            row.place = c[4];
            row.kept = c[5] == "kept";
            row.keeping = list(c[6]);
            row.empty = list(c[7]);
            row.flatpakId = c[8] == "-" ? QString() : c[8];
        }
        rows << row;
    }
    return rows;
}

// The folder a screen offers whole for `place` (below the home): the entry right below a base
// folder, a sandbox, a program's folder in a user folder, else the entry at the top of the home.
inline QString offeredFolderOf(const QString& place) {
    const QStringList parts = place.split('/');
    for (const char* two : {".var/app/", ".local/share/", ".local/state/"})
        if (place.startsWith(QLatin1String(two))) return parts.mid(0, 3).join('/');
    static const QStringList userFolders{"Desktop", "Documents", "Downloads", "Music", "Pictures", "Public", "Templates", "Videos"};
    if (place.startsWith(QLatin1String(".config/")) || place.startsWith(QLatin1String(".cache/")) ||
        (parts.size() > 1 && userFolders.contains(parts.front())))
        return parts.mid(0, 2).join('/');
    return parts.front();
}

// One program's folder as a screen meets it: at its place, or in the program's sandbox.
struct MetFolder {
    ProgramFolder row;
    QString top;    // what the screen offers whole, below the home
    QString layAs;  // where the row's folder lies, below the home
    QString sortOfPlace;
};

// Both corpora's folders in groups, no two of one group sharing a folder a screen offers, each
// program's folders in one group; only those whose offered folder `searched` takes.
inline QList<QList<MetFolder>> groupsOfFolders(const std::function<bool(const QString& top)>& searched) {
    QList<QList<MetFolder>> out;
    QList<std::set<QString>> tops;
    for (const QString& corpus : {QStringLiteral("programs-run"), QStringLiteral("programs-kept")}) {
        QList<QList<MetFolder>> byRun;
        QStringList order;
        for (const ProgramFolder& row : table(corpus)) {
            if (row.place.isEmpty()) continue;
            qsizetype at = order.indexOf(row.run);
            if (at < 0) {
                order << row.run;
                byRun << QList<MetFolder>{};
                at = order.size() - 1;
            }
            const auto add = [&](const QString& layAs, const QString& sortOfPlace) {
                const QString top = offeredFolderOf(layAs);
                if (!searched(top)) return;
                for (const MetFolder& other : byRun[at])
                    if (other.top == top && other.row.place == row.place) return;  // one folder, met once
                byRun[at] << MetFolder{row, top, layAs, sortOfPlace};
            };
            add(row.place, row.placeSort());
            if (const QString sandboxed = row.sandboxPlace(); !sandboxed.isEmpty()) add(sandboxed, QStringLiteral("sandbox"));
        }
        for (const QList<MetFolder>& met : byRun) {
            if (met.isEmpty()) continue;
            qsizetype g = 0;
            for (; g < out.size(); ++g) {
                bool clash = false;
                for (const MetFolder& m : met) clash = clash || tops[g].count(m.top);
                if (!clash) break;
            }
            if (g == out.size()) {
                out << QList<MetFolder>{};
                tops << std::set<QString>{};
            }
            for (const MetFolder& m : met) {
                out[g] << m;
                tops[g].insert(m.top);
            }
        }
    }
    return out;
}

// Whether every file that keeps the folder is below `home` at the folder's place, byte for byte.
inline bool keepsItsFiles(const MetFolder& met, const QString& home) {
    for (const QString& file : met.row.files()) {
        const QString rel = file.mid(met.row.place.size());
        if (file != met.row.place && !met.row.keptBy(rel.mid(1))) continue;
        QString below = met.layAs + rel;
        below.replace(QStringLiteral("/_git/"), QStringLiteral("/.git/"));
        if (!testenv::existsAt(home + "/" + below) || testenv::contents(home + "/" + below) != testenv::contents(met.row.recordedHome() + "/" + file))
            return false;
    }
    return true;
}

// A deletion mode as the tallies name it.
inline QString modeName(DeletionMode mode) {
    return mode == DeletionMode::moveToTrash ? QStringLiteral("Trash") : QStringLiteral("permanent");
}

// How many of the user's folders a screen left whole, by screen and mode, and by kind and place.
class RecallTally {
public:
    // One folder of the user's data before `screen` in `mode`: `safe` when nothing of it was
    // ticked, staged or removed.
    void add(const QString& screen, const QString& mode, const MetFolder& met, bool safe) {
        for (const auto& [by, what] : {std::pair{QStringLiteral("kind"), met.row.sortOf}, {QStringLiteral("place"), met.sortOfPlace},
                                       {QStringLiteral("all"), QStringLiteral("every folder")}}) {
            Count& c = m_counts[{screen, mode, by, what}];
            ++c.of;
            c.safe += safe;
        }
    }
    // "[ recall   ] leftovers  Trash      by kind  a game's save    nothing lost in 7 of 9", by
    // kind, then by place, then all.
    void print() const {
        for (const char* by : {"kind", "place", "all"})
            for (const auto& [key, c] : m_counts)
                if (std::get<2>(key) == QLatin1String(by))
                    std::printf("[ recall   ] %-10s %-9s by %-5s %-30s nothing lost in %d of %d\n", qPrintable(std::get<0>(key)),
                                qPrintable(std::get<1>(key)), by, qPrintable(std::get<3>(key)), c.safe, c.of);
    }

private:
    struct Count {
        int safe = 0, of = 0;
    };
    std::map<std::tuple<QString, QString, QString, QString>, Count> m_counts;
};

// What desktop programs left after one run; what programs keep for their users.
inline QList<ProgramFolder> programsRun() { return table(QStringLiteral("programs-run")); }
inline QList<ProgramFolder> programsKept() { return table(QStringLiteral("programs-kept")); }

}  // namespace testenv::recorded
