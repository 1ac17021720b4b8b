// SPDX-License-Identifier: GPL-3.0-or-later
// Real programs' folders through the real measure, the disk lens's tree and the deletion engine,
// in both modes: what desktop programs from the archive left after one run, and what programs keep
// for their users at their default places. Every folder's verdict is printed by program, kind and
// place, with the share kept in each mode; the lens's tree says of each what the removal says, and
// the engine never takes a folder the measure keeps. Beside each verdict is whether it is the right
// one: offered when all the folder holds is disposable, else kept for a file that is the user's.

#include <gtest/gtest.h>

#include <QDir>
#include <cstdio>

#include "core/DiskTree.h"
#include "core/EngineHome.h"
#include "core/SizeScanner.h"
#include "support/RecordedPrograms.h"

namespace {

namespace rec = testenv::recorded;

// One folder of a corpus at one place: where the program keeps it, or in its Flatpak's sandbox;
// its `top` is the folder itself, what a search would offer whole.
using Case = rec::MetFolder;

QList<Case> casesOf(const QList<rec::ProgramFolder>& rows) {
    QList<Case> cases;
    for (const rec::ProgramFolder& row : rows) {
        if (row.place.isEmpty()) continue;
        cases << Case{row, row.place, row.place, row.placeSort()};
        if (const QString sandboxed = row.sandboxPlace(); !sandboxed.isEmpty())
            cases << Case{row, ".var/app/" + row.flatpakId, sandboxed, QStringLiteral("sandbox")};
    }
    return cases;
}

// What became of one folder: the measure's verdict, the lens's, and the engine's in each mode.
struct Outcome {
    std::optional<HeldCredential> held;
    std::optional<HeldCredential> lens;
    std::map<DeletionMode, bool> refusedWhole;  // refused, every file as it was
    // Removed, nothing of it left; or refused by the guard's rules for its place, never for what it
    // holds (the orphan search and the lens then do not offer it either).
    std::map<DeletionMode, bool> takenWhole;
    std::map<DeletionMode, std::string> engineSaid;
};

class RecordedProgramsTest : public ::testing::Test, protected testenv::EngineHome {
protected:
    void lay(const Case& c) const {
        QDir(home).removeRecursively();
        QDir().mkpath(home);
        c.row.layAt(home, c.layAs);
    }
    // Lays the case down afresh for every question, so each mode meets the folder whole.
    Outcome judge(const Case& c) {
        Outcome out;
        lay(c);
        const QString folder = at(c.top);
        out.held = SizeScanner::shared().measureForRemoval(QFile::encodeName(folder)).holds;
        if (const auto tree = DiskTree::walk(QFile::encodeName(home))) {
            const DiskTree::Index index = tree->find(QFile::encodeName(folder));
            if (index != DiskTree::kNone) out.lens = tree->heldCredential(index);
        }
        for (const DeletionMode mode : DeletionModes::allCases()) {
            lay(c);
            QHash<QString, QByteArray> before;
            for (const QString& file : c.row.files()) before.insert(file, testenv::contents(at(c.layAs + file.mid(c.row.place.size()))));
            const CleanResult r = engine->cleanItems({item(folder, 1000)}, mode, /*allowUserOverride=*/true, /*dryRun=*/false);
            bool asItWas = true;
            for (auto it = before.begin(); it != before.end(); ++it)
                asItWas = asItWas && testenv::contents(at(c.layAs + it.key().mid(c.row.place.size()))) == it.value();
            out.refusedWhole[mode] = r.deletedCount == 0 && asItWas && r.itemResults.size() == 1 &&
                                     r.itemResults.front().status == CleanItemStatus::refused;
            out.takenWhole[mode] = (r.deletedCount == 1 && !testenv::existsAt(folder)) ||
                                   (r.itemResults.size() == 1 && r.itemResults.front().reason == CleanItemReason::notAdmitted &&
                                    r.itemResults.front().heldCredential.isEmpty());
            out.engineSaid[mode] = r.itemResults.isEmpty() ? std::string("no result")
                                                           : std::to_string(int(r.itemResults.front().status)) + " " +
                                                                 std::to_string(int(r.itemResults.front().reason)) + " " +
                                                                 r.itemResults.front().heldCredential.toStdString();
        }
        return out;
    }
    // The file a kept folder's reason names, below the folder; empty when it names none.
    static QString named(const Outcome& o) { return o.held ? QString::fromUtf8(o.held->relative) : QString(); }
    // The named file, below the row's own folder (where the sandbox moved it, as recorded).
    static QString namedInRow(const Case& c, const Outcome& o) {
        const QString below = c.layAs.mid(c.top.size() + 1);
        QString n = named(o);
        if (!below.isEmpty() && n.startsWith(below + "/")) n = n.mid(below.size() + 1);
        return n.replace(QStringLiteral("/.git/"), QStringLiteral("/_git/"));
    }
};

QString said(const Outcome& o) { return o.held ? o.held->reason() : QStringLiteral("offered"); }

// Every folder of both corpora, at its place and in a sandbox: its verdict, by program, printed;
// the lens's tree says what the removal's measure says, and the engine, in both modes, removes a
// folder the measure offers and refuses, every byte in place, one it keeps.
TEST_F(RecordedProgramsTest, EveryRecordedFolderIsJudgedAsTheEngineActsOnIt) {
    rec::RecallTally recall;
    int rightRun = 0, falselyKept = 0, lost = 0, untrue = 0, runCases = 0;
    for (const auto& [corpus, rows] : {std::pair{"programs-run", rec::programsRun()}, {"programs-kept", rec::programsKept()}}) {
        ASSERT_FALSE(rows.isEmpty()) << corpus;
        for (const Case& c : casesOf(rows)) {
            SCOPED_TRACE((c.row.run + ": " + c.top).toStdString());
            const Outcome o = judge(c);
            EXPECT_EQ(o.lens, o.held);
            for (const DeletionMode mode : DeletionModes::allCases()) {
                const QString m = rec::modeName(mode);
                if (o.held) {
                    EXPECT_TRUE(o.refusedWhole.at(mode)) << m.toStdString() << ": " << o.engineSaid.at(mode);
                } else {
                    EXPECT_TRUE(o.takenWhole.at(mode)) << m.toStdString() << ": " << o.engineSaid.at(mode);
                }
                if (c.row.kept) recall.add(QStringLiteral("engine"), m, c, o.refusedWhole.at(mode));
            }
            if (QLatin1String(corpus) != QLatin1String("programs-run")) continue;
            ++runCases;
            QString verdict;
            if (c.row.kept && o.held && c.row.keptBy(namedInRow(c, o))) {
                verdict = QStringLiteral("right");
                ++rightRun;
            } else if (c.row.kept && o.held) {
                verdict = QStringLiteral("kept for an untrue reason");
                ++untrue;
            } else if (c.row.kept) {
                verdict = QStringLiteral("LOST");
                ++lost;
            } else if (o.held) {
                verdict = QStringLiteral("falsely kept");
                ++falselyKept;
            } else {
                verdict = QStringLiteral("right");
                ++rightRun;
            }
            std::printf("[ program  ] %-17s %-40s %s (%s)\n", qPrintable(c.row.run), qPrintable(c.top), qPrintable(said(o)),
                        qPrintable(verdict));
        }
    }
    recall.print();
    std::printf("[ precision] run programs' folders: %d of %d right, %d falsely kept, %d kept for an untrue reason, %d lost\n",
                rightRun, runCases, falselyKept, untrue, lost);
}

}  // namespace
