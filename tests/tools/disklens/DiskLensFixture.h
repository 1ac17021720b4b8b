// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small folder tree and a view model over it whose outside world is recorded: the real size
// scanner walks the tree, while deletions, toasts, sounds and the search index are fakes the
// tests steer.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTest>
#include <atomic>
#include <memory>
#include <mutex>
#include <ostream>

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include "core/SizeScanner.h"
#include "core/SafetyGuard.h"
#include "platform/files/FileRemoval.h"
#include "support/NoticeRecorder.h"
#include "support/DotHome.h"
#include "support/TestEnvironment.h"
#include "tools/disklens/DiskLensViewModel.h"
#include "tools/disklens/RightPanelServices.h"


namespace disklenstest {

// home/ (sizes in bytes written; the lens shows the blocks they take, in the same order)
//   Documents/ report.pdf (30000)  notes.txt (5000)  Deep/ a.pdf (9000)  Deep/Deeper/b.pdf (13000)
//   Pictures/  photo.png (30000)   Trip/ c.jpg (25000)
//   Music/     (empty)
//   big.bin (100000)
struct Fixture : testenv::NoticeRecorder {
    testenv::ScratchDir scratch;
    QString home;
    QList<QList<ScannedItem>> cleaned;
    QStringList failing;   // paths the fake engine fails on
    QStringList refusing;  // paths the fake engine's guard refuses
    QHash<QString, CleanItemResult> answering;  // what the fake engine says of a path it keeps, as the real one does
    QStringList protectedPaths;
    DeletionMode mode = DeletionMode::moveToTrash;
    std::atomic<int> indexQueries{0};
    std::atomic<int> treeBuilds{0};
    int metricsRefreshes = 0;
    std::mutex lock;
    std::unique_ptr<DiskLensViewModel> vm;

    Fixture() {
        home = scratch.makeDir("home");
        scratch.writeFile("home/Documents/report.pdf", 30000);
        scratch.writeFile("home/Documents/notes.txt", 5000);
        scratch.writeFile("home/Documents/Deep/a.pdf", 9000);
        scratch.writeFile("home/Documents/Deep/Deeper/b.pdf", 13000);
        scratch.writeFile("home/Pictures/photo.png", 30000);
        scratch.writeFile("home/Pictures/Trip/c.jpg", 25000);
        scratch.makeDir("home/Music");
        scratch.writeFile("home/big.bin", 100000);
        vm = std::make_unique<DiskLensViewModel>(environment());
    }

    QString at(const QString& relative) const { return home + "/" + relative; }
    // What du counts for a folder of the home: its own blocks and everything below it.
    qint64 du(const QString& relative) const { return testenv::referenceAllocatedBytes(at(relative)); }
    // The blocks a file of the home takes (what the lens shows for it); -1 when it is not there.
    qint64 alloc(const QString& relative) const {
        struct stat st {};
        return ::lstat(QFile::encodeName(at(relative)).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
    }

    DiskLensEnvironment environment() {
        DiskLensEnvironment env;
        env.homeDirectory = [this] { return home; };
        env.buildTree = [this](const QString& folder, int depth) {
            ++treeBuilds;
            return SizeScanner::shared().buildDiskTreeNow(folder, depth);
        };
        env.populateChildren = [](const DiskNode::Ptr& folder, int depth) {
            SizeScanner::shared().populateChildren(folder, depth);
        };
        env.clean = [this](const QList<ScannedItem>& items, const ChosenDeletion& how) {
            std::lock_guard g(lock);
            cleaned << items;
            CleanResult result;
            result.mode = how.mode();
            for (const auto& item : items) {
                if (const auto answer = answering.constFind(item.path); answer != answering.constEnd()) {
                    (answer->status == CleanItemStatus::refused ? result.refusedItems : result.failedItems) << item.path;
                    result.itemResults << *answer;
                } else if (refusing.contains(item.path)) {
                    result.refusedItems << item.path;
                } else if (failing.contains(item.path)) {
                    result.failedItems << item.path;
                } else {
                    platform::removePath(item.path);
                    result.freedBytes += item.size;
                    ++result.deletedCount;
                    result.itemResults << CleanItemResult{item.path, CleanItemStatus::removed, CleanItemReason::none, item.size};
                }
            }
            return result;
        };
        env.isProtectedSystemPath = [this](const QString& path) { return protectedPaths.contains(path); };
        env.isSafeToDelete = [](const QString&) { return true; };
        // The inspector's badge: the real guard's explanation on this home.
        env.evaluate = [guard = std::make_shared<SafetyGuard>(home)](const QString& path) { return guard->evaluate(path); };
        env.indexQuery = [this](const QString&, const QString&) -> std::optional<QByteArray> {
            ++indexQueries;
            return std::nullopt;  // as on a machine without the search tool
        };
        env.services.deletionMode = [this] { return mode; };
        env.services.showToast = toastSink();
        env.services.refreshMetrics = [this] { ++metricsRefreshes; };
        env.services.playSound = soundSink();
        return env;
    }

    // The right panel's outside world: fixed disk figures,
    // recorded toasts and confirmations answered by `confirmAnswer`.
    DiskSpace figures{500'000'000'000, 376'600'000'000, 123'400'000'000};
    bool confirmAnswer = true;
    QList<InspectorRules::Confirmation> confirmations;
    QString chosenFolder;
    RightPanelServices panelServices();

    // Both answer whether they got there; callers assert it (an assertion in here would only
    // leave the helper, and the test would go on).
    [[nodiscard]] bool waitIdle() {
        return QTest::qWaitFor([&] { return !vm->isLoading() && !vm->isCleaning() && !vm->isCheckingContents(); }, 10000);
    }
    [[nodiscard]] bool loadHome() {
        vm->analyzeDirectory(home, false);
        return waitIdle() && vm->rootNode() != nullptr;
    }
    // The entry `name` of a folder node, made from the lens's tree of every entry when the folder's
    // nodes were not made yet (as the screen does when it shows them).
    DiskNode::Ptr child(const DiskNode::Ptr& folder, const QString& name) const {
        if (!folder) return nullptr;
        if (!folder->listed && folder->tree) folder->listFromTree(1);
        for (const auto& c : folder->children)
            if (c->name == name) return c;
        return nullptr;
    }
    QStringList names(const QList<DiskNode::Ptr>& nodes) const {
        QStringList out;
        for (const auto& n : nodes) out << n->name;
        return out;
    }
};

inline RightPanelServices Fixture::panelServices() {
    RightPanelServices s;
    s.diskFigures = [this] { return figures; };
    s.tool.showToast = toastSink();
    s.tool.revealInFileManager = [](const QString&, std::function<void(bool)>) {};
    s.chooseFolder = [this](QWidget*) { return chosenFolder; };
    s.confirm = [this](QWidget*, const InspectorRules::Confirmation& c) {
        confirmations << c;
        return confirmAnswer;
    };
    s.quickWins = [this] {
        return InspectorRules::quickWins(home, at("Downloads"), at("Documents"), at("Videos"), at(".cache"),
                                         [](const QString& p) { return QFileInfo(p).isDir(); });
    };
    s.thumbnailCacheHome = at(".cache");
    return s;
}

// Size of a folder node's children, added up.
// What a folder holds: its own blocks (as they are on the disk) and its listed entries.
inline qint64 childSum(const DiskNode::Ptr& folder) {
    if (!folder->listed && folder->tree) folder->listFromTree(1);
    struct stat st {};
    qint64 total = ::lstat(QFile::encodeName(folder->url).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : 0;
    for (const auto& c : folder->children) total += c->size;
    return total;
}

}  // namespace disklenstest
