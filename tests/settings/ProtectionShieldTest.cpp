// SPDX-License-Identifier: GPL-3.0-or-later
// The safety shield's tags and the sentences that promise the same protection, held against the
// real guard on a Linux home: every tag shown leads to places the guard refuses (with the user's
// override, as the disk lens, Large Files and the extensions screen delete), and no tag, sentence
// names a suite the guard keeps no place of on this system.

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>

#include "core/ProtectedFamilies.h"
#include "core/SafetyGuard.h"
#include "core/SafetyRules.h"
#include "core/TrashEngine.h"
#include "platform/SettingsStore.h"
#include "settings/SettingsRules.h"
#include "support/TestEnvironment.h"

namespace {

struct Fixture {
    testenv::ScratchDir scratch;
    QString home = scratch.makeDir("home");
    platform::SettingsStore store{scratch / "settings.conf"};
    SafetyGuard guard{home, &store};
    TrashEngine engine{guard};

    // A file inside the place, so the place and what lies in it both exist.
    QString make(const QString& relative) const {
        scratch.writeFile("home/" + relative + "/inside.bin", 10);
        return home + "/" + relative;
    }
    bool refusedEverywhere(const QString& path) const {
        return !engine.isAdmitted(path, true) && !guard.isSafeToDelete(path, false);
    }
};

TEST(ProtectionShield, EveryTagLeadsToLinuxPlacesTheRealGuardRefuses) {
    Fixture f;
    const QList<SettingsRules::ShieldTag> tags = SettingsRules::protectedToolchains();
    ASSERT_FALSE(tags.isEmpty());
    for (const SettingsRules::ShieldTag& tag : tags) {
        const auto families = SafetyRules::familiesOnThisSystem();
        const auto family = std::find_if(families.begin(), families.end(), [&](const auto& x) { return x.tag == tag.name; });
        ASSERT_NE(family, families.end()) << qPrintable(tag.name);
        ASSERT_FALSE(family->linuxPlaces.isEmpty()) << qPrintable(tag.name);
        for (const QString& place : family->linuxPlaces) {
            const QString path = f.make(place);
            EXPECT_TRUE(f.refusedEverywhere(path)) << qPrintable(place);
            EXPECT_TRUE(f.refusedEverywhere(path + "/inside.bin")) << qPrintable(place);
        }
    }
}

TEST(ProtectionShield, TheLinuxPlacesOfEveryProtectedSuiteAreRefused) {
    Fixture f;
    // Where each suite keeps its SDK or settings on Linux; the guard once admitted all of these.
    for (const char* place :
         {"Android/Sdk/platform-tools", ".config/Google/AndroidStudio2024.1", ".local/share/Google/AndroidStudio2024.1",
          ".config/blender/4.1/config", ".local/share/DaVinciResolve", ".config/unity3d", ".config/Epic", ".jdks/openjdk-21",
          ".sdkman/candidates", ".sdkman/candidates/java/21", ".rustup/toolchains/stable-x86_64-unknown-linux-gnu",
          ".config/JetBrains/IntelliJIdea2024.1"})
        EXPECT_TRUE(f.refusedEverywhere(f.make(place))) << place;
    // A folder holding one is not removed whole either: the SDK would go with it.
    EXPECT_FALSE(f.engine.isAdmitted(f.home + "/Android", true));
    // What lies beside them stays the user's to remove.
    EXPECT_TRUE(f.engine.isAdmitted(f.make("Android/projects/app"), true));
    EXPECT_TRUE(f.engine.isAdmitted(f.make(".config/notes-app"), true));
}

// Git's stored passwords and its XDG settings are one family with ~/.gitconfig and the keyrings,
// the one the shield tags "Git & SSH Keyrings": the cleaners, the finders, the lens and the
// shredder (the guard's override test) and the inspector's badge give one answer for each.
TEST(ProtectionShield, GitsCredentialsAndSettingsAreTheKeyringFamilyForEveryTool) {
    Fixture f;
    const auto families = SafetyRules::familiesOnThisSystem();
    const auto git = std::find_if(families.begin(), families.end(),
                                  [](const SafetyRules::ProtectedFamily& x) { return x.tag == "Git & SSH Keyrings"; });
    ASSERT_NE(git, families.end());
    for (const char* place : {".git-credentials", ".config/git/config", ".config/git/credentials", ".gitconfig"}) {
        SCOPED_TRACE(place);
        EXPECT_TRUE(git->linuxPlaces.contains(place));
        const QString path = f.scratch.writeFile(QStringLiteral("home/") + place, 64);
        EXPECT_FALSE(f.guard.isSafeToDelete(path, false));       // the cleaners
        EXPECT_FALSE(f.guard.isSafeToDelete(path, true));        // an uninstall
        EXPECT_TRUE(f.guard.isProtectedSystemPath(path));        // the lens and the shredder
        EXPECT_FALSE(f.engine.isAdmitted(path, true));           // the deletion engine, by the user's hand
        EXPECT_FALSE(f.guard.isUserScannableFile(path));         // Large Files and duplicates
        EXPECT_EQ(f.guard.evaluate(path).tier, SafetyTier::systemLocked);  // the inspector's badge
    }
    // The folder holding Git's settings goes whole or not at all.
    EXPECT_TRUE(f.guard.isProtectedSystemPath(f.home + "/.config/git"));
    // Names that only begin alike are the user's.
    EXPECT_FALSE(f.guard.isProtectedSystemPath(f.make(".config/github-desktop-notes")));
}

TEST(ProtectionShield, NoTagForASuiteWithoutAPlaceOnThisSystem) {
    QStringList names;
    for (const SettingsRules::ShieldTag& tag : SettingsRules::protectedToolchains()) names << tag.name;
    EXPECT_EQ(names, (QStringList{"Android Studio & SDKs", "DaVinci Resolve Backups", "JetBrains IDE Suite",
                                  "Gradle & Java Runtimes", "Blender & Unreal Engine", "Git & SSH Keyrings"}));
    for (const SettingsRules::ShieldTag& tag : SettingsRules::protectedToolchains()) EXPECT_FALSE(tag.icon.isEmpty());
}

TEST(ProtectionShield, TheFamiliesAreTheRuleTables) {
    const QStringList rules = SafetyRules::protectedUserRelatives() + SafetyRules::credentialUserRelatives() +
                              SafetyRules::linuxCredentialUserRelatives();
    QStringList named;
    for (const SafetyRules::ProtectedFamily& family : SafetyRules::protectedFamilies()) {
        for (const QString& place : family.macPlaces + family.linuxPlaces) {
            EXPECT_TRUE(rules.contains(place)) << qPrintable(place);
            named << place;
        }
    }
    // Every protected place belongs to a family, so none is left without its Linux answer.
    for (const QString& place : SafetyRules::protectedUserRelatives()) EXPECT_TRUE(named.contains(place)) << qPrintable(place);
}

TEST(ProtectionShield, ListsAreWrittenAsSentences) {
    EXPECT_EQ(SafetyRules::listedNames({"a"}), "a");
    EXPECT_EQ(SafetyRules::listedNames({"a", "b"}), "a and b");
    EXPECT_EQ(SafetyRules::listedNames({"a", "b", "c"}), "a, b, and c");
    EXPECT_EQ(SafetyRules::protectedApplicationsListed(), "Android Studio and DaVinci Resolve");
}

}  // namespace
