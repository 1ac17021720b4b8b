// SPDX-License-Identifier: GPL-3.0-or-later
// One rule for every XDG base-folder variable, asked of every part of the program that uses the
// folder: the settings file, the startup list, the history database, the Trash, the launcher and
// icon folders, the uninstaller's leftover search, the maintenance routines and the runtime folder.
// A value that is the home folder, "/", relative, a file or a FIFO is ignored by all of them alike,
// and a usable one is followed by all of them alike.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <pwd.h>
#include <unistd.h>

#include "monitoring/history/MetricsHistoryService.h"
#include "platform/Locations.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "platform/apps/AppIconLookup.h"
#include "platform/processes/SessionProcesses.h"
#include "platform/processes/DesktopEntries.h"
#include "support/HostileFiles.h"
#include "support/TestEnvironment.h"
#include "tools/system/MaintenanceService.h"
#include "tools/system/StartupManagerService.h"
#include "tools/uninstaller/AppUninstallerEngine.h"
#include "tools/uninstaller/LeftoverPlaces.h"

namespace {

// The uninstaller's leftover folders of the place with this note.
QStringList leftoverFolders(const QString& label) {
    const platform::BaseFolders layout = UninstallerEnvironment::standard().layout();
    for (const LeftoverPlace& place : applicationLeftoverPlaces())
        if (place.label == label) return placeFolders(layout, place);
    return {};
}

// One place of the program that uses a base folder: what it answers, and where that lies in the
// folder the program should have chosen.
struct Reader {
    const char* name;
    std::function<QString()> answer;
    QString below;  // the answer is the chosen folder followed by this
};

struct Variable {
    const char* name;
    QString standardFolder;  // below home
    QList<Reader> readers;
};

QList<Variable> variables() {
    using namespace platform;
    return {
        {"XDG_CONFIG_HOME",
         ".config",
         {{"the settings file", [] { return SettingsStore::defaultFilePath(); }, "/Harborstead/Harborstead.conf"},
          {"the startup list", [] { return StartupManagerService::Environment::standard().userAutostartFolder; }, "/autostart"},
          {"the user's services", [] { return StartupManagerService::Environment::standard().userUnitFolder; }, "/systemd/user"},
          {"the uninstaller's preferences", [] { return leftoverFolders("Preferences").value(1); }, ""},
          {"the base folders", [] { return baseFolders().config; }, ""}}},
        {"XDG_DATA_HOME",
         ".local/share",
         {{"the history database", [] { return MetricsHistoryService::defaultDatabasePath().value_or(QString()); },
           "/Harborstead/metrics_history.sqlite"},
          {"the Trash", [] { return userTrashDirectory(); }, "/Trash"},
          {"the launcher folders", [] { return processes::applicationFolders().value(0); }, "/applications"},
          {"the icon folders", [] { return apps::IconSearch::current().dataFolders.value(0); }, ""},
          {"the uninstaller's launchers", [] { return UninstallerEnvironment::standard().userApplicationsFolder; }, "/applications"},
          {"the uninstaller's application data", [] { return leftoverFolders("Application Support").value(1); }, ""},
          {"the desktop databases", [] { return MaintenanceService::Environment::standard().dataFolder; }, ""}}},
        {"XDG_CACHE_HOME",
         ".cache",
         {{"the thumbnails", [] { return MaintenanceService::Environment::standard().thumbnailsFolder; }, "/thumbnails"},
          {"the uninstaller's caches", [] { return leftoverFolders("Caches").value(1); }, ""},
          {"the base folders", [] { return baseFolders().cache; }, ""}}},
        {"XDG_STATE_HOME",
         ".local/state",
         {{"the uninstaller's saved state", [] { return leftoverFolders("Saved Application State").value(1); }, ""},
          {"the base folders", [] { return baseFolders().state; }, ""}}},
    };
}

// The values a user's environment may hold, each made real in `scratch`; nullopt: unset.
struct Value {
    const char* name;
    std::function<std::optional<QByteArray>(const testenv::ScratchDir& scratch)> make;
    bool usable;
};

QList<Value> values() {
    return {
        {"unset", [](const testenv::ScratchDir&) { return std::nullopt; }, false},
        {"the home folder", [](const testenv::ScratchDir&) { return QFile::encodeName(platform::homeDirectory()); }, false},
        {"/", [](const testenv::ScratchDir&) { return QByteArray("/"); }, false},
        {"relative", [](const testenv::ScratchDir&) { return QByteArray("relative/folder"); }, false},
        {"a file",
         [](const testenv::ScratchDir& scratch) { return QFile::encodeName(scratch.writeFile("a-file", 10)); }, false},
        {"a FIFO",
         [](const testenv::ScratchDir& scratch) {
             testenv::makeFifo(scratch / "a-fifo");
             return QFile::encodeName(scratch / "a-fifo");
         },
         false},
        {"a folder of the user's", [](const testenv::ScratchDir& scratch) { return QFile::encodeName(scratch.makeDir("moved")); }, true},
    };
}

TEST(BaseFolders, EveryReaderTakesEveryXdgValueByOneRule) {
    const QString home = platform::homeDirectory();
    for (const Variable& variable : variables()) {
        for (const Value& value : values()) {
            testenv::ScratchDir scratch;
            const std::optional<QByteArray> set = value.make(scratch);
            testenv::VariableOverride override(variable.name, set.value_or(QByteArray()));
            const QString chosen = value.usable ? QFile::decodeName(*set) : home + "/" + variable.standardFolder;
            for (const Reader& reader : variable.readers) {
                EXPECT_EQ(reader.answer(), chosen + reader.below)
                    << variable.name << " = " << value.name << ": " << reader.name;
            }
        }
    }
}

// The runtime folder: a usable value is a folder of the user's that no one else may enter; every
// other value gives the same folder Qt's default would, made private, and nothing is printed. The
// process's own variable then names it, so that Qt, asking while its platform starts, agrees.
TEST(BaseFolders, TheRuntimeFolderTakesEveryValueByOneRuleAndSaysNothing) {
    testenv::ScratchDir temporary;
    testenv::VariableOverride tmpdir("TMPDIR", QFile::encodeName(temporary.path()));
    // As Qt names it: the user's name, else (a uid with no entry in the user database) the number.
    const struct passwd* user = ::getpwuid(::geteuid());
    const QString fallback =
        temporary / ("runtime-" + (user && user->pw_name ? QString::fromLocal8Bit(user->pw_name) : QString::number(::geteuid())));
    testenv::VariableOverride wayland("WAYLAND_DISPLAY", "wayland-0");
    QList<Value> cases = values();
    cases.append({"a folder others may enter",
                  [](const testenv::ScratchDir& scratch) {
                      const QString open = scratch.makeDir("open");
                      QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                      QFileDevice::ReadOther | QFileDevice::ExeOther);
                      return QFile::encodeName(open);
                  },
                  false});
    for (const Value& value : cases) {
        testenv::ScratchDir scratch;
        const std::optional<QByteArray> set = value.make(scratch);
        if (value.usable)
            QFile::setPermissions(QFile::decodeName(*set), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        testenv::VariableOverride runtime("XDG_RUNTIME_DIR", set.value_or(QByteArray()));
        const QString expected = value.usable ? QFile::decodeName(*set) : fallback;
        testing::internal::CaptureStderr();
        EXPECT_EQ(platform::runtimeDirectory(), expected) << value.name;
        EXPECT_EQ(platform::SingleInstance(QStringLiteral("table")).socketPath(), expected + "/table.socket") << value.name;
        // What Qt and the libraries it loads read from now on is that same folder.
        platform::settleRuntimeDirectory();
        EXPECT_EQ(QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR")), expected) << value.name;
        // The session's own value stays known: the compositor's socket is found where it put it.
        EXPECT_EQ(platform::runtimeDirectoryAsSet(), QFile::decodeName(set.value_or(QByteArray()))) << value.name;
        if (set && set->startsWith('/')) {
            EXPECT_TRUE(platform::processes::SessionAnchors::current().displaySockets.contains(QFile::decodeName(*set) +
                                                                                               "/wayland-0"))
                << value.name;
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << value.name;
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        EXPECT_EQ(QFileInfo(expected).permissions() & others, QFileDevice::Permissions()) << value.name;
    }
}

// The system folders after the user's: the absolute entries of the list, else the standard ones.
TEST(BaseFolders, SystemFoldersKeepTheAbsoluteEntriesOfTheirList) {
    struct Case {
        const char* value;  // nullptr: unset
        QStringList data;
        QStringList config;
    };
    const QList<Case> cases{
        {nullptr, {"/usr/local/share", "/usr/share"}, {"/etc/xdg"}},
        {"", {"/usr/local/share", "/usr/share"}, {"/etc/xdg"}},
        {"relative:also/relative", {"/usr/local/share", "/usr/share"}, {"/etc/xdg"}},
        {"/opt/a/:relative::/opt/b:/opt/a", {"/opt/a", "/opt/b"}, {"/opt/a", "/opt/b"}},
    };
    for (const Case& c : cases) {
        const QByteArray value = c.value ? QByteArray(c.value) : QByteArray();
        testenv::VariableOverride data("XDG_DATA_DIRS", value);
        testenv::VariableOverride config("XDG_CONFIG_DIRS", value);
        EXPECT_EQ(platform::systemDataFolders(), c.data) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(platform::systemConfigFolders(), c.config) << (c.value ? c.value : "(unset)");
        QStringList autostart;
        for (const QString& folder : c.config) autostart << folder + "/autostart";
        EXPECT_EQ(StartupManagerService::Environment::standard().systemAutostartFolders, autostart);
        EXPECT_EQ(platform::processes::applicationFolders().mid(1).first(), c.data.first() + "/applications");
    }
}

}  // namespace
