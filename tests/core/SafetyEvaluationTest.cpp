// SPDX-License-Identifier: GPL-3.0-or-later
// The guard's explanation of single locations: each verdict with its tier, badge, flags and texts.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "core/SafetyGuard.h"
#include "platform/SettingsStore.h"
#include "style/Color.h"
#include "support/TestEnvironment.h"

namespace {

class SafetyEvaluationTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = scratch.makeDir("home/me");
        store = std::make_unique<platform::SettingsStore>(scratch / "settings.conf");
        guard = std::make_unique<SafetyGuard>(home, store.get());
    }
    QString at(const QString& path) const { return path.startsWith("~") ? home + path.mid(1) : path; }

    testenv::ScratchDir scratch;
    QString home;
    std::unique_ptr<platform::SettingsStore> store;
    std::unique_ptr<SafetyGuard> guard;
};

struct VerdictCase {
    const char* path;
    SafetyTier tier;
    SafetyStatusCategory status;
    bool safe;
    bool autoClean;
    const char* headline;
};

TEST_F(SafetyEvaluationTest, VerdictsAsATable) {
    using T = SafetyTier;
    using S = SafetyStatusCategory;
    const VerdictCase cases[] = {
        {"/System/Library/Kernels", T::systemLocked, S::systemProtected, false, false, "Protected System File"},
        {"/var/lib/dpkg/status", T::systemLocked, S::systemProtected, false, false, "Protected System File"},
        {"~/.ssh/id_ed25519", T::systemLocked, S::systemProtected, false, false, "Protected Security & Environment File"},
        {"~/.cache/huggingface/token", T::systemLocked, S::systemProtected, false, false,
         "Protected Security & Environment File"},
        {"~/.config/chromium/Default/Cookies", T::systemLocked, S::systemProtected, false, false,
         "Protected Security & Environment File"},
        {"~/Code/app/.git", T::projectWork, S::projectConfig, false, false, "Git Repository Internal Data"},
        {"~/Code/app/.git/HEAD", T::projectWork, S::projectConfig, false, false, "Git Repository Internal Data"},
        {"~/Code/app/.gitignore", T::projectWork, S::projectConfig, false, false, "Project Build & Manifest Configuration"},
        {"~/keys/deploy.JKS", T::projectWork, S::securitySigningOrKeystore, false, false, "App Signing Key / Keystore (JKS)"},
        {"~/Code/app/Cargo.toml", T::projectWork, S::projectConfig, false, false, "Project Build & Manifest Configuration"},
        {"~/Code/app/src/main.rs", T::projectWork, S::projectSource, false, false, "Project Source Code (RS)"},
        {"~/Code/app/target/debug/x/main.rs", T::verifiedCache, S::developerArtifact, true, true,
         "Intermediate Build Artifact (100% Rebuildable)"},
        // A compiler's cache the deletion rules admit is called what they judge it.
        {"~/Code/web/.next/cache/app.js", T::verifiedCache, S::disposableCache, true, true, "Disposable Temporary Cache"},
        // The containers themselves are never deleted whole: not called disposable.
        {"~/Library/Caches", T::userDocument, S::personalFile, false, false, "Personal User File (Protected)"},
        {"~/Library/Logs/x.log", T::verifiedCache, S::disposableCache, true, true, "Disposable Temporary Cache"},
        {"~/.ollama/models/blobs", T::verifiedCache, S::aiModelWeight, true, false, "Local AI Weights (Re-downloadable)"},
        {"~/.cache/huggingface/hub", T::verifiedCache, S::aiModelWeight, true, false, "Local AI Weights (Re-downloadable)"},
        {"~/.Trash", T::userDocument, S::personalFile, false, false, "Personal User File (Protected)"},
        // The Trash folder is explained as the Trash, never as the user's own document.
        {"~/.local/share/Trash", T::userDocument, S::trashItem, false, false, "The Trash"},
        {"~/.local/share/Trash/files/old.txt", T::verifiedCache, S::trashItem, true, true, "Already Discarded in Trash"},
        {"~/Library/Application Support/Gone", T::userDocument, S::personalFile, false, false,
         "Personal User File (Protected)"},
        {"~/Library/Application Support/Existing", T::userDocument, S::personalFile, false, false,
         "Personal User File (Protected)"},
        // What no one removes, not even by the user's own hand, is locked on its badge.
        {"/", T::systemLocked, S::systemProtected, false, false, "Protected Location"},
        {"~", T::systemLocked, S::systemProtected, false, false, "Protected Location"},
    };
    scratch.makeDir("home/me/Library/Application Support/Existing");
    for (const VerdictCase& c : cases) {
        const SafetyEvaluation e = guard->evaluate(at(c.path));
        EXPECT_EQ(e.tier, c.tier) << c.path;
        EXPECT_EQ(e.status, c.status) << c.path;
        EXPECT_EQ(e.isSafeToDelete, c.safe) << c.path;
        EXPECT_EQ(e.isAutoCleanable, c.autoClean) << c.path;
        EXPECT_EQ(e.headline, QString::fromUtf8(c.headline)) << c.path;
        EXPECT_FALSE(e.whyItIsSafe.isEmpty() || e.recreationBehavior.isEmpty() || e.riskSummary.isEmpty()) << c.path;
    }
}

TEST_F(SafetyEvaluationTest, TextsNameTheFileAndJudgeTheLinkItself) {
    const SafetyEvaluation manifest = guard->evaluate(at("~/Code/app/Cargo.toml"));
    EXPECT_EQ(manifest.whyItIsSafe,
              "This file (Cargo.toml) defines build targets, dependencies, or configuration for your project "
              "(e.g. Android Studio, Xcode, Gradle, Node, Cargo, Go).");
    EXPECT_EQ(manifest.riskSummary, "Critical File: Required to compile and build your application.");

    scratch.makeDir("home/me/.ssh");
    scratch.makeDir("home/me/Library/Caches");
    ASSERT_TRUE(QFile::link(home + "/.ssh", home + "/Library/Caches/evil"));
    const SafetyEvaluation viaLink = guard->evaluate(home + "/Library/Caches/evil");
    EXPECT_EQ(viaLink.status, SafetyStatusCategory::disposableCache);
    // Deleting judges the link at its own place too: removing it removes only the link, and what
    // lies through it is judged where it really is.
    EXPECT_TRUE(guard->isSafeToDelete(home + "/Library/Caches/evil"));
    EXPECT_FALSE(guard->isSafeToDelete(home + "/Library/Caches/evil/id_ed25519"));

    // What the user's ignore list keeps is not called disposable.
    EXPECT_TRUE(guard->evaluate(home + "/Library/Caches/keep").isSafeToDelete);
    store->setStringList(SafetyGuard::ignorePathsKey, {home + "/Library/Caches/keep"});
    EXPECT_FALSE(guard->evaluate(home + "/Library/Caches/keep").isSafeToDelete);
}

// The label the inspector shows follows the guard's verdict for the same place: a cache folder that
// holds a sign-in token is not "re-downloadable", and a place the guard admits is never a
// "Protected" personal file.
TEST_F(SafetyEvaluationTest, TheLabelFollowsTheGuardsVerdict) {
    scratch.writeFile("home/me/.cache/huggingface/token", 10);
    scratch.writeFile("home/me/.cache/huggingface/hub/models--gpt2/blob", 10);
    scratch.writeFile("home/me/.local/state/app/run.log", 10);
    scratch.writeFile("home/me/.local/share/nomic.ai/GPT4All/model.gguf", 10);
    scratch.writeFile("home/me/.local/share/nomic.ai/GPT4All/chats/chat.json", 10);
    const struct {
        const char* path;
        bool safe;
        SafetyStatusCategory status;
    } cases[] = {
        {"~/.cache/huggingface", false, SafetyStatusCategory::systemProtected},
        {"~/.cache/huggingface/token", false, SafetyStatusCategory::systemProtected},
        {"~/.cache/huggingface/hub", true, SafetyStatusCategory::aiModelWeight},
        {"~/.local/state/app/run.log", true, SafetyStatusCategory::disposableCache},
        {"~/.local/share/nomic.ai/GPT4All/model.gguf", true, SafetyStatusCategory::disposableCache},
        {"~/.local/share/nomic.ai/GPT4All/chats", false, SafetyStatusCategory::personalFile},
        // The cache home holds the token: what the protected-place test refuses is locked, never
        // offered as a personal file the user may move to the Trash.
        {"~/.cache", false, SafetyStatusCategory::systemProtected},
    };
    for (const auto& c : cases) {
        const SafetyEvaluation e = guard->evaluate(at(c.path));
        EXPECT_EQ(e.isSafeToDelete, guard->isSafeToDelete(at(c.path))) << c.path;
        EXPECT_EQ(e.isSafeToDelete, c.safe) << c.path;
        EXPECT_EQ(e.status, c.status) << c.path;
    }
}

// What the cleaners leave but a removal by hand takes is said as what it is, with the rule that
// keeps it from the cleaners; a build folder its tool signed as a cache is called that, and only
// with the standard signature.
TEST_F(SafetyEvaluationTest, ALabelNamesTheRuleThatKeepsAPlaceFromTheCleaners) {
    scratch.writeFile("home/me/Library/Caches/keep/data.bin", 10);
    store->setStringList(SafetyGuard::ignorePathsKey, {home + "/Library/Caches/keep"});
    scratch.writeFile("home/me/Code/app/target/CACHEDIR.TAG", 0);
    QFile tag(home + "/Code/app/target/CACHEDIR.TAG");
    ASSERT_TRUE(tag.open(QIODevice::WriteOnly));
    ASSERT_GT(tag.write("Signature: 8a477f597d28d172789f06886806bc55\n"), 0);
    tag.close();
    scratch.writeFile("home/me/Code/app/target/doc/index.html", 10);
    scratch.writeFile("home/me/Code/other/target/CACHEDIR.TAG", 12, 'x');  // no signature
    struct Case {
        const char* path;
        SafetyTier tier;
        SafetyStatusCategory status;
        const char* headline;
        const char* riskPart;
    };
    using T = SafetyTier;
    using S = SafetyStatusCategory;
    const Case cases[] = {
        {"~/Library/Caches/keep", T::userDocument, S::disposableCache, "Disposable Temporary Cache",
         "as it is on your ignore list"},
        {"~/Code/app/target", T::verifiedCache, S::developerArtifact, "Cache Marked by Its Tool (Rebuildable)", ""},
        {"~/Code/app/target/doc", T::verifiedCache, S::developerArtifact, "Cache Marked by Its Tool (Rebuildable)", ""},
        {"~/Code/other/target", T::userDocument, S::personalFile, "Personal User File (Protected)", ""},
    };
    for (const Case& c : cases) {
        const SafetyEvaluation e = guard->evaluate(at(c.path));
        EXPECT_EQ(e.tier, c.tier) << c.path;
        EXPECT_EQ(e.status, c.status) << c.path;
        EXPECT_EQ(e.headline, c.headline) << c.path;
        EXPECT_TRUE(e.riskSummary.contains(c.riskPart)) << c.path << ": " << e.riskSummary.toStdString();
        EXPECT_FALSE(e.isSafeToDelete) << c.path;  // no cleaner takes it
        EXPECT_FALSE(guard->isProtectedSystemPath(at(c.path))) << c.path;  // a removal by hand does
    }
}

// The badge never offers what a removal by the user's own hand (the disk lens, the shredder) would
// refuse: every place the protected-place test refuses, a folder holding one included, is locked.
TEST_F(SafetyEvaluationTest, WhatTheProtectedPlaceTestRefusesIsLocked) {
    scratch.writeFile("home/me/.cache/huggingface/token", 10);
    scratch.writeFile("home/me/.config/Code/User/settings.json", 10);
    scratch.writeFile("home/me/.config/Code/Cache/data.bin", 10);
    scratch.writeFile("home/me/.local/share/keyrings/login.keyring", 10);
    scratch.writeFile("home/me/.git-credentials", 10);
    scratch.writeFile("home/me/Documents/letter.odt", 10);
    for (const char* place : {"~/.cache", "~/.config", "~/.config/Code", "~/.local", "~/.local/share", "~/.git-credentials",
                              "~/.config/Code/User", "~", "/", "~/.config/Code/Cache", "~/Documents",
                              "~/Documents/letter.odt", "/run/media/alex/Backup/photos", "/media/alex"}) {
        const QString path = at(place);
        EXPECT_EQ(guard->evaluate(path).tier == SafetyTier::systemLocked, guard->isProtectedSystemPath(path)) << place;
    }
    EXPECT_TRUE(guard->isProtectedSystemPath(at("~/.config")));
    // A folder holding a protected place says which place, not that it is credentials itself.
    const SafetyEvaluation cache = guard->evaluate(at("~/.cache"));
    EXPECT_EQ(cache.headline, "Holds a Protected Place");
    EXPECT_TRUE(cache.whyItIsSafe.contains("~/.cache/huggingface/token")) << cache.whyItIsSafe.toStdString();
    EXPECT_EQ(guard->evaluate(at("~/.config")).headline, "Holds a Protected Place");
    EXPECT_EQ(guard->evaluate(at("~/.git-credentials")).headline, "Protected Security & Environment File");
    // What lies on the user's removable volume is theirs, on the badge as for the deletion rules.
    EXPECT_EQ(guard->evaluate("/run/media/alex/Backup/photos").status, SafetyStatusCategory::personalFile);
}

// A folder is locked for a protected place it really holds, and that place is the one named; a
// place a rule names but nobody made is never named, and the folder is judged by what it holds.
TEST_F(SafetyEvaluationTest, OnlyAProtectedPlaceThatIsThereIsNamed) {
    scratch.writeFile("home/me/.cache/pip/wheel.bin", 10);
    scratch.writeFile("home/me/.local/share/fonts/a.ttf", 10);
    scratch.writeFile("home/me/.local/share/Steam/game.bin", 10);
    for (const char* place : {"~/.cache", "~/.local", "~/.local/share"}) {
        SCOPED_TRACE(place);
        const SafetyEvaluation e = guard->evaluate(at(place));
        EXPECT_NE(e.headline, "Holds a Protected Place") << e.whyItIsSafe.toStdString();
        EXPECT_FALSE(e.whyItIsSafe.contains("huggingface")) << e.whyItIsSafe.toStdString();
        EXPECT_FALSE(e.whyItIsSafe.contains("AndroidStudio")) << e.whyItIsSafe.toStdString();
        EXPECT_EQ(e.tier == SafetyTier::systemLocked, guard->isProtectedSystemPath(at(place)));
    }
    // Once a place is made inside, that place is the one named, whichever the rules list first.
    scratch.writeFile("home/me/.local/share/keyrings/login.keyring", 10);
    const SafetyEvaluation local = guard->evaluate(at("~/.local"));
    EXPECT_EQ(local.headline, "Holds a Protected Place");
    EXPECT_TRUE(local.whyItIsSafe.contains("~/.local/share/keyrings")) << local.whyItIsSafe.toStdString();
    EXPECT_TRUE(guard->isProtectedSystemPath(at("~/.local")));
    // A place that is a link (a dotfiles layout) is there, wherever it leads.
    ASSERT_TRUE(QDir().mkpath(home + "/.cache/huggingface"));
    ASSERT_TRUE(QFile::link(scratch / "elsewhere/token", home + "/.cache/huggingface/token"));
    const SafetyEvaluation cache = guard->evaluate(at("~/.cache"));
    EXPECT_TRUE(cache.whyItIsSafe.contains("~/.cache/huggingface/token")) << cache.whyItIsSafe.toStdString();
}

// A place the tables name by the start of its name (one settings folder per version:
// "AndroidStudio2024.1") is there when such a folder is: its parent is locked and names it; a
// parent holding no such folder is not locked for it.
TEST_F(SafetyEvaluationTest, AVersionedProtectedFolderLocksItsParent) {
    scratch.writeFile("home/me/.config/Google/AndroidStudio2024.1/options/other.xml", 10);
    scratch.writeFile("home/me/.local/share/Google/Chrome/x.bin", 10);
    const SafetyContext context = guard->snapshot();
    EXPECT_EQ(guard->protectedSystemPathRefusal(at("~/.config/Google"), context), PathRefusal::protectedLocation);
    const SafetyEvaluation holding = guard->evaluate(at("~/.config/Google"));
    EXPECT_EQ(holding.headline, "Holds a Protected Place");
    EXPECT_TRUE(holding.whyItIsSafe.contains("~/.config/Google/AndroidStudio2024.1,")) << holding.whyItIsSafe.toStdString();
    EXPECT_EQ(guard->protectedSystemPathRefusal(at("~/.local/share/Google"), context), PathRefusal::none);
    const SafetyEvaluation without = guard->evaluate(at("~/.local/share/Google"));
    EXPECT_NE(without.headline, "Holds a Protected Place") << without.whyItIsSafe.toStdString();
    EXPECT_NE(without.tier, SafetyTier::systemLocked);
}

// A cache home moved by XDG_CACHE_HOME is the cache home for the label as for the deletion rules.
TEST_F(SafetyEvaluationTest, AMovedCacheHomeIsJudgedAsTheCacheHome) {
    const QString cacheHome = scratch.makeDir("home/me/mycache");
    testenv::VariableOverride variable("XDG_CACHE_HOME", QFile::encodeName(cacheHome));
    scratch.writeFile("home/me/mycache/pip/http/wheel.bin", 10);
    scratch.writeFile("home/me/mycache/huggingface/token", 10);
    const struct {
        const char* path;
        SafetyStatusCategory status;
    } cases[] = {
        {"~/mycache/pip", SafetyStatusCategory::disposableCache},
        {"~/mycache/pip/http/wheel.bin", SafetyStatusCategory::disposableCache},
        {"~/mycache/huggingface/hub", SafetyStatusCategory::aiModelWeight},
        {"~/mycache/huggingface/token", SafetyStatusCategory::systemProtected},
        {"~/mycache/huggingface", SafetyStatusCategory::systemProtected},
    };
    for (const auto& c : cases) {
        const SafetyEvaluation e = guard->evaluate(at(c.path));
        EXPECT_EQ(e.status, c.status) << c.path;
        EXPECT_EQ(e.isSafeToDelete, guard->isSafeToDelete(at(c.path))) << c.path;
    }
}

TEST_F(SafetyEvaluationTest, LinuxCachePlacesAreCachesAndPersonalFilesStayPersonal) {
    const struct {
        const char* path;
        SafetyStatusCategory status;
    } cases[] = {
        {"~/.cache/pip", SafetyStatusCategory::disposableCache},
        {"~/.cache/thumbnails/large", SafetyStatusCategory::disposableCache},
        {"~/.var/app/org.example.App/cache/fontconfig", SafetyStatusCategory::disposableCache},
        {"~/Documents/letter.odt", SafetyStatusCategory::personalFile},
        {"~/.var/app/org.example.App/data/notes.db", SafetyStatusCategory::personalFile},
    };
    for (const auto& c : cases) {
        const SafetyEvaluation e = guard->evaluate(at(c.path));
        EXPECT_EQ(e.status, c.status) << c.path;
        EXPECT_EQ(e.isSafeToDelete, c.status == SafetyStatusCategory::disposableCache) << c.path;
    }
}

TEST(SafetyStatusCategory, BadgesAndRawValues) {
    using S = SafetyStatusCategory;
    const std::tuple<S, const char*, QColor> cases[] = {
        {S::systemProtected, "Locked System Item", Color::appRed()},
        {S::securitySigningOrKeystore, "App Signing Key / Keystore", Color::hex(u"FF3B30")},
        {S::projectSource, "Critical Project Source", Color::appRed()},
        {S::projectConfig, "Build & Manifest Config", Color::hex(u"FF9500")},
        {S::personalFile, "Personal User File", Color::hex(u"0A84FF")},
        {S::developerArtifact, "Rebuildable Build Cache", Color::appGreen()},
        {S::disposableCache, "Verified Disposable Cache", Color::appGreen()},
        {S::appLeftover, "Orphaned App Leftover", Color::hex(u"30D158")},
        {S::aiModelWeight, "AI Model \u2014 Re-downloadable", Color::hex(u"BF5AF2")},
        {S::trashItem, "Already in Trash", Color::appGreen()},
    };
    for (const auto& [status, title, color] : cases) {
        EXPECT_EQ(SafetyStatusCategories::badgeTitle(status), QString::fromUtf8(title));
        EXPECT_EQ(SafetyStatusCategories::badgeColor(status), color) << title;
        EXPECT_EQ(SafetyStatusCategories::fromRawValue(SafetyStatusCategories::rawValue(status)), status);
    }
    EXPECT_EQ(SafetyStatusCategories::rawValue(S::aiModelWeight), "aiModelWeight");
    EXPECT_FALSE(SafetyStatusCategories::fromRawValue("AIModelWeight").has_value());
    EXPECT_EQ(SafetyTiers::fromRawValue("verifiedCache"), SafetyTier::verifiedCache);
    EXPECT_FALSE(SafetyTiers::fromRawValue("cache").has_value());
}

}  // namespace
