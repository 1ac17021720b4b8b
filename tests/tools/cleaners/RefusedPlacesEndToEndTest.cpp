// SPDX-License-Identifier: GPL-3.0-or-later
// The three catalogue screens on a scratch home, listing by the deletion engine's own admission
// (the real engine and guard): a place this home's setup keeps from the clean (the ignore list, a
// link on the way that is not one of the user's standing links) is not offered, and the screen's
// note names it with the reason the clean would give.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

#include "core/SafetyGuard.h"
#include "platform/SettingsStore.h"
#include "support/NoticeRecorder.h"
#include "support/TestEnvironment.h"
#include "toolkit/AdmissionSource.h"
#include "toolkit/CleanSelection.h"
#include "tools/cleaners/AIAppsEngine.h"
#include "tools/cleaners/AIHubView.h"
#include "tools/cleaners/AIHubViewModel.h"
#include "tools/cleaners/BrowserCleanerService.h"
#include "tools/cleaners/BrowserCleanerView.h"
#include "tools/cleaners/BrowserCleanerViewModel.h"
#include "tools/cleaners/DeveloperCleanerEngine.h"
#include "tools/cleaners/DeveloperCleanerView.h"
#include "tools/cleaners/DeveloperCleanerViewModel.h"

namespace {

enum class Screen { developer, browser, ai };

struct Case {
    const char* name;
    Screen screen;
    const char* cache;     // a cache folder laid out (home-relative, where it really is)
    const char* ignored;   // put on the ignore list, or nothing
    const char* linkAt;    // a link made here (home-relative), leading to `linkTo`, or nothing
    const char* linkTo;
    const char* notOffered;  // the place the screen must not offer (home-relative)
    const char* note;        // what the screen's note says of it
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"DeveloperIgnored", Screen::developer, ".cache/pip", "~/.cache/pip", nullptr, nullptr, ".cache/pip",
     "~/.cache/pip (it is on your ignore list)"},
    {"DeveloperThroughLink", Screen::developer, "disks/gradle/caches", nullptr, ".gradle", "disks/gradle",
     ".gradle/caches", "~/.gradle/caches (it is reached through a symbolic link)"},
    {"BrowserIgnored", Screen::browser, ".config/google-chrome/Default/GPUCache",
     "~/.config/google-chrome/Default/GPUCache", nullptr, nullptr, ".config/google-chrome/Default/GPUCache",
     "~/.config/google-chrome/Default/GPUCache (it is on your ignore list)"},
    // A profile kept elsewhere and linked back into the browser's folder.
    {"BrowserLinkedProfile", Screen::browser, "profiles/work/GPUCache", nullptr, ".config/google-chrome/Work",
     "profiles/work", ".config/google-chrome/Work/GPUCache",
     "~/.config/google-chrome/Work/GPUCache (it is reached through a symbolic link)"},
    {"AIIgnored", Screen::ai, ".ollama/models", "~/.ollama/models", nullptr, nullptr, ".ollama/models",
     "~/.ollama/models (it is on your ignore list)"},
    // The models kept on a bigger disk, the tool's folder linked to it.
    {"AILinkedToolFolder", Screen::ai, "disks/ollama/models", nullptr, ".ollama", "disks/ollama", ".ollama/models",
     "~/.ollama/models (it is reached through a symbolic link)"},
};

// The ignore list holds `entries` while it lives.
class IgnoreList {
public:
    explicit IgnoreList(const QStringList& entries) {
        platform::SettingsStore::shared().setStringList(SafetyGuard::ignorePathsKey, entries);
    }
    ~IgnoreList() { platform::SettingsStore::shared().remove(SafetyGuard::ignorePathsKey); }
};

ToolServices quietServices(testenv::NoticeRecorder& notices) {
    ToolServices env = ToolServices::standard();
    env.showToast = notices.toastSink();
    env.playSound = [](Theme::SoundName) {};
    env.revealInFileManager = [](const QString&, std::function<void(bool)>) {};
    return env;
}

// What a screen offers after its scan and what its note says.
struct Shown {
    QStringList offered;
    QString note;
};

template <typename View>
QString noteOf(View& view) {
    QLabel* note = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            note = view.template findChild<QLabel*>("keptWholeNote");
            return note && !note->text().isEmpty();
        },
        5000);
    return shown ? note->text() : QString();
}

Shown scanScreen(Screen screen, const QString& home) {
    testenv::NoticeRecorder notices;
    Shown shown;
    switch (screen) {
        case Screen::developer: {
            DeveloperCleanerViewModel vm(
                {[home] { return DeveloperCleanerEngine(home, catalogue::AdmissionSource::catalogueRemoval()).scanFullDeveloperEnvironment(); },
                 catalogueClean(), quietServices(notices)});
            vm.loadFullScan();
            if (!QTest::qWaitFor([&] { return !vm.isLoading(); }, 10000)) return shown;
            for (const auto& group : vm.toolchainGroups())
                for (const auto& item : group.items) shown.offered << item.path;
            DeveloperCleanerView view(&vm);
            shown.note = noteOf(view);
            break;
        }
        case Screen::browser: {
            BrowserCleanerViewModel vm(
                {[home] {
                     return BrowserCleanerService(home, catalogue::AdmissionSource::catalogueRemoval(), catalogue::removalMeasure()).scan();
                 },
                 catalogueClean(), quietServices(notices)});
            vm.scanBrowserCaches();
            if (!QTest::qWaitFor([&] { return !vm.isLoading(); }, 10000)) return shown;
            for (const BrowserItem& item : vm.items()) shown.offered << item.path;
            BrowserCleanerView view(&vm, nullptr);
            shown.note = noteOf(view);
            break;
        }
        case Screen::ai: {
            AIHubViewModel vm(
                {[home] { return AIAppsEngine(home, catalogue::AdmissionSource::catalogueRemoval(), catalogue::removalMeasure()).scan(); },
                 catalogueClean(), quietServices(notices)});
            vm.scanAIStorage();
            if (!QTest::qWaitFor([&] { return !vm.isLoading(); }, 10000)) return shown;
            for (const AIItem& item : vm.items()) shown.offered << item.path;
            AIHubView view(&vm);
            shown.note = noteOf(view);
            break;
        }
    }
    return shown;
}

class RefusedPlacesEndToEnd : public ::testing::TestWithParam<Case> {};

TEST_P(RefusedPlacesEndToEnd, APlaceTheCleanWouldRefuseIsNotOfferedAndTheNoteSaysWhy) {
    const Case& c = GetParam();
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home/me");
    const testenv::HomeVariables variables(home);
    scratch.writeFile(QStringLiteral("home/me/") + c.cache + "/blob.bin", 700'000, 'j');
    if (c.linkAt) {
        QDir().mkpath(QFileInfo(home + "/" + c.linkAt).path());
        ASSERT_TRUE(QFile::link(home + "/" + c.linkTo, home + "/" + c.linkAt));
    }
    const IgnoreList ignore(c.ignored ? QStringList{c.ignored} : QStringList{});

    const Shown shown = scanScreen(c.screen, home);
    const QString refused = home + "/" + c.notOffered;
    for (const QString& path : shown.offered)
        EXPECT_FALSE(path == refused || path.startsWith(refused + "/") || refused.startsWith(path + "/"))
            << path.toStdString();
    EXPECT_EQ(shown.note, QStringLiteral("Not offered: ") + c.note + ".");
    // Nothing refused was touched.
    EXPECT_TRUE(QFileInfo::exists(home + "/" + c.cache + "/blob.bin"));
}

// Codeium's folder, with its API key file or without, and Windsurf's extensions folder, which the
// safety rules keep: the hub offers a place or says it left it out, never leaving one out without a
// word.
TEST(RefusedPlacesEndToEnd, TheAIHubSaysEveryPlaceItLeavesOut) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home/me");
    const testenv::HomeVariables variables(home);
    scratch.writeFile("home/me/.codeium/database/index.db", 1'600'000, 'c');
    const Shown without = scanScreen(Screen::ai, home);
    EXPECT_TRUE(without.offered.contains(home + "/.codeium") || without.note.contains("~/.codeium"))
        << without.note.toStdString();

    scratch.writeFile("home/me/.codeium/config.json", 300, 'k');
    scratch.writeFile("home/me/.windsurf/extensions/ext.vsix", 400'000, 'w');
    const Shown with = scanScreen(Screen::ai, home);
    EXPECT_FALSE(with.offered.contains(home + "/.codeium"));
    EXPECT_FALSE(with.offered.contains(home + "/.windsurf"));
    EXPECT_TRUE(with.note.contains("~/.codeium")) << with.note.toStdString();
    EXPECT_TRUE(with.note.contains("~/.windsurf")) << with.note.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home + "/.codeium/config.json"));
}

INSTANTIATE_TEST_SUITE_P(ThreeScreens, RefusedPlacesEndToEnd, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
