// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fixture home for deletion-engine tests: a scratch home folder with its own settings, guard,
// Trash and engine, and small helpers to lay out files and select them.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <sys/stat.h>

#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"
#include "platform/SettingsStore.h"
#include "support/FileChecks.h"
#include "support/TestEnvironment.h"

namespace testenv {

// Members are initialised in declaration order, so scratch, home, trash and store exist before
// guard takes home and store, and guard exists before the engine takes it. The settings file lies
// in the scratch folder outside the home.
struct EngineHome {
    EngineHome()
        : home(scratch.makeDir("home/me")),
          trash(home + "/.local/share/Trash"),
          store(std::make_unique<platform::SettingsStore>(scratch / "settings.conf")),
          guard(std::make_unique<SafetyGuard>(home, store.get())),
          engine(std::make_unique<TrashEngine>(*guard, trash)) {}

    // Writes 10 bytes by default under home/me and returns the written path.
    QString file(const QString& relative, qint64 bytes = 10) const { return scratch.writeFile("home/me/" + relative, bytes); }
    QString dir(const QString& relative) const { return scratch.makeDir("home/me/" + relative); }
    QString at(const QString& relative) const { return home + "/" + relative; }

    // Whether the item is a directory is read from disk when the item is made, so the path should
    // exist first. The item is marked system junk, safe and selected by default.
    static ScannedItem item(const QString& path, qint64 size = 1, bool selected = true) {
        return ScannedItem(path, size, QFileInfo(path).isDir(), std::nullopt, ScanCategoryID::systemJunk,
                           SafetyLevel::safe, selected);
    }
    // Counts the entries in the Trash's files folder, hidden and system ones included.
    int trashCount() const {
        return int(QDir(trash + "/files")
                       .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden)
                       .size());
    }

    ScratchDir scratch;
    QString home;
    QString trash;
    std::unique_ptr<platform::SettingsStore> store;
    std::unique_ptr<SafetyGuard> guard;
    std::unique_ptr<TrashEngine> engine;
};

}  // namespace testenv
