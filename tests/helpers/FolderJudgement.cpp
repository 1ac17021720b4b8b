// SPDX-License-Identifier: GPL-3.0-or-later
// A test helper: judges one folder as a cleaner's listing and the deletion engine's last check do,
// then cleans it through the real guard and engine, in a process of its own, so a test can run it
// with few file descriptors left or as another user.
// Usage: harborstead_folder_judgement HOME SETTINGS-FILE FOLDER DESCRIPTORS MEASURES MODE
//   DESCRIPTORS: the process's limit of open files (soft and hard), 0 to leave it;
//   MEASURES: how many times the folder is measured (four at a time), each printed as a line
//   "measure: <reason>" ("measure: -" when it holds nothing);
//   MODE: "trash", "permanent" or "none": the clean, printed as "clean: <status> <reason> <held>".

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "core/SafetyGuard.h"
#include "core/SizeScanner.h"
#include "core/TrashEngine.h"
#include "platform/SettingsStore.h"

namespace {
constexpr int kSideBySide = 4;
}

int main(int argc, char** argv) {
    // Lowered before anything opens a file: a walk raises only the soft limit, never past the hard.
    if (argc == 7) {
        if (const rlim_t descriptors = rlim_t(std::strtoul(argv[4], nullptr, 10)); descriptors > 0) {
            const struct rlimit limit {descriptors, descriptors};
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 3;
        }
    }
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) return 2;
    platform::SettingsStore store(args[2]);
    SafetyGuard guard(args[1], &store);
    TrashEngine engine(guard, args[1] + "/.local/share/Trash");
    const QByteArray folder = QFile::encodeName(args[3]);
    // Measured four at a time, as a listing measures its entries side by side: each walk's files
    // then compete for the descriptors with the others'.
    const int measures = args[5].toInt();
    std::vector<QString> reasons(size_t(std::max(0, measures)));
    for (int first = 0; first < measures; first += kSideBySide) {
        std::vector<std::thread> side;
        for (int i = first; i < std::min(measures, first + kSideBySide); ++i)
            side.emplace_back([&reasons, &folder, i] {
                const std::optional<HeldCredential> held = SizeScanner::shared().measureForRemoval(folder).holds;
                reasons[size_t(i)] = held ? held->reason() : QStringLiteral("-");
            });
        for (std::thread& measure : side) measure.join();
    }
    for (const QString& reason : reasons) std::printf("measure: %s\n", qPrintable(reason));
    if (args[6] == QLatin1String("none")) return 0;
    const DeletionMode mode = args[6] == QLatin1String("trash") ? DeletionMode::moveToTrash : DeletionMode::permanentDelete;
    const ScannedItem item(args[3], 0, true, std::nullopt, ScanCategoryID::systemJunk, SafetyLevel::safe, true);
    const CleanResult result = engine.cleanItems({item}, mode, false, false);
    for (const CleanItemResult& outcome : result.itemResults)
        std::printf("clean: %d %d %s\n", int(outcome.status), int(outcome.reason), qPrintable(outcome.heldCredential));
    return 0;
}
