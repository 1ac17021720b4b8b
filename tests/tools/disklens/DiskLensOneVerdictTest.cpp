// SPDX-License-Identifier: GPL-3.0-or-later
// One verdict from the badge to the act in the disk lens, on the screen itself: a folder holding a
// credential or settings place is locked on its badge, offered by no button and refused by the
// stage with a reason; an item the search hides is not acted on until it shows again.

#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <QLabel>
#include <QPushButton>

#include "DiskLensFixture.h"
#include "tools/disklens/DiskLensView.h"
#include "tools/disklens/DiskRightPanel.h"
#include "tools/disklens/DiskTreeEdits.h"
#include "tools/disklens/InspectorRules.h"
#include "core/TrashEngine.h"
#include "support/DeepChain.h"
#include "support/DeepProtectedLinks.h"
#include "support/SentenceNames.h"
#include "support/TestConsent.h"
#include "support/UserDataStores.h"

using namespace disklenstest;

namespace {

bool shown(QWidget* root, QWidget* w) { return w && w->isVisibleTo(root); }

QPushButton* dockButton(DiskLensView& view, const QString& objectName) {
    QWidget* dock = view.rightPanel()->dock();
    return dock ? dock->findChild<QPushButton*>(objectName) : nullptr;
}

bool showsText(QWidget* root, const QString& text) {
    for (auto* label : root->findChildren<QLabel*>())
        if (label->text() == text && shown(root, label)) return true;
    for (auto* button : root->findChildren<QPushButton*>())
        if (button->text() == text && shown(root, button)) return true;
    return false;
}

// The fixture home with a model hub's token in the cache home and an editor's settings in the
// config home, judged by the real guard's protected-place test (the deletion engine's override).
struct GuardedLens : Fixture {
    std::unique_ptr<DiskLensView> view;

    GuardedLens() {
        scratch.writeFile("home/.cache/huggingface/token", 40);
        scratch.writeFile("home/.cache/pip/wheel.bin", 5000);
        scratch.writeFile("home/.config/Code/User/settings.json", 300);
        scratch.writeFile("home/.config/Code/Cache/data.bin", 5000);
        DiskLensEnvironment env = environment();
        auto guard = std::make_shared<SafetyGuard>(home);
        env.isProtectedSystemPath = [guard](const QString& path) { return guard->isProtectedSystemPath(path); };
        vm = std::make_unique<DiskLensViewModel>(env);
    }
    [[nodiscard]] bool showScreen() {
        if (!loadHome()) return false;
        view = std::make_unique<DiskLensView>(vm.get(), panelServices());
        view->resize(1100, 760);
        view->show();
        return QTest::qWaitForWindowExposed(view.get());
    }
    void settle() { QTest::qWait(30); }
};

TEST(DiskLensOneVerdict, AFolderHoldingAProtectedPlaceIsLockedFromTheBadgeToTheAct) {
    GuardedLens fx;
    ASSERT_TRUE(fx.showScreen());
    const struct {
        const char* place;
        bool offered;
    } cases[] = {{".cache", false}, {".config", false}, {".config/Code", false}, {".cache/pip", true},
                 {".config/Code/Cache", true}};
    for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        fx.mode = mode;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.place) + (mode == DeletionMode::permanentDelete ? " (permanent)" : ""));
            const auto node = DiskTreeEdits::find(fx.vm->rootNode(), fx.at(c.place));
            ASSERT_TRUE(node);
            fx.vm->setSelectedNode(node);
            fx.settle();
            QPushButton* remove = dockButton(*fx.view, "removeItem");
            QPushButton* notice = dockButton(*fx.view, "removalNotice");
            ASSERT_TRUE(remove && notice);
            // The badge, the dock's offer and the act are one verdict.
            EXPECT_EQ(shown(fx.view.get(), remove), c.offered);
            EXPECT_EQ(shown(fx.view.get(), notice), !c.offered);
            EXPECT_EQ(showsText(fx.view.get(), "Protected Security & Environment File") ||
                          showsText(fx.view.get(), "Holds a Protected Place"),
                      !c.offered);
            EXPECT_EQ(fx.vm->verdictFor(node).removable, c.offered);

            // "Add to Cleanup Selection" is live only when offered, and says why not; asked
            // straight, the stage refuses it with the same reason.
            QPushButton* stage = dockButton(*fx.view, "stageToggle");
            ASSERT_TRUE(shown(fx.view.get(), stage));
            EXPECT_EQ(stage->isEnabled(), c.offered);
            fx.toasts.clear();
            stage->click();
            EXPECT_EQ(fx.vm->isStaged(node->id), c.offered);
            if (!c.offered) {
                EXPECT_TRUE(stage->toolTip().contains(node->displayName())) << stage->toolTip().toStdString();
                fx.vm->stageItem(node);
                EXPECT_FALSE(fx.vm->isStaged(node->id));
                ASSERT_EQ(fx.toasts.size(), 1);
                EXPECT_EQ(fx.toasts[0].title, "System Protected");
                EXPECT_TRUE(fx.toasts[0].message.contains(node->displayName()));
            }
            fx.vm->clearStage();

            // Asked straight, the act refuses it with the same reason and never reaches the engine.
            if (!c.offered) {
                fx.toasts.clear();
                fx.vm->quickCleanItem(node);
                ASSERT_TRUE(fx.waitIdle());
                EXPECT_TRUE(fx.cleaned.isEmpty());
                ASSERT_EQ(fx.toasts.size(), 1);
                EXPECT_FALSE(fx.toasts[0].success);
            }
        }
    }
    // Selecting everything shown stages what may go and says how many it kept.
    fx.mode = DeletionMode::moveToTrash;
    fx.vm->zoomInto(DiskTreeEdits::find(fx.vm->rootNode(), fx.at(".config")));
    ASSERT_TRUE(fx.waitIdle());
    fx.toasts.clear();
    fx.vm->toggleStageAllShown();
    EXPECT_TRUE(fx.vm->stagedForTrash().isEmpty());  // Code holds its User settings
    ASSERT_EQ(fx.toasts.size(), 1);
    EXPECT_EQ(fx.toasts[0].message, "1 item shown is protected and never deleted.");
}

// A home whose desktop keeps its Trash in it, seen and acted on through the real guard and the
// real deletion engine.
struct TrashLens : Fixture {
    testenv::VariableOverride dataHome{"XDG_DATA_HOME", QFile::encodeName(home + "/.local/share")};
    std::shared_ptr<SafetyGuard> guard = std::make_shared<SafetyGuard>(home);
    std::shared_ptr<TrashEngine> engine = std::make_shared<TrashEngine>(*guard, home + "/.local/share/Trash");
    std::unique_ptr<DiskLensView> view;

    TrashLens() {
        scratch.writeFile("home/.local/share/Trash/files/old.bin", 30000);
        scratch.writeFile("home/.local/share/Trash/info/old.bin.trashinfo", 60);
        scratch.writeFile("home/.local/share/Trash/expunged/half-gone/part.bin", 500);
        DiskLensEnvironment env = environment();
        env.isProtectedSystemPath = [g = guard](const QString& path) { return g->isProtectedSystemPath(path); };
        env.evaluate = [g = guard](const QString& path) { return g->evaluate(path); };
        env.clean = [e = engine](const QList<ScannedItem>& items, const ChosenDeletion& how) {
            return e->removeChosen(items, how, /*allowUserOverride=*/true);
        };
        vm = std::make_unique<DiskLensViewModel>(env);
    }
    [[nodiscard]] bool showScreen() {
        if (!loadHome()) return false;
        view = std::make_unique<DiskLensView>(vm.get(), panelServices());
        view->resize(1100, 760);
        view->show();
        return QTest::qWaitForWindowExposed(view.get());
    }
};

TEST(DiskLensOneVerdict, TheTrashAndItsPartsAreTheTrashFromTheBadgeToTheAct) {
    TrashLens fx;
    ASSERT_TRUE(fx.showScreen());
    const struct {
        const char* place;
        const char* headline;
    } cases[] = {{".local/share/Trash", "The Trash"},
                 {".local/share/Trash/files", "The Trash"},
                 {".local/share/Trash/info", "The Trash"},
                 {".local/share/Trash/expunged", "The Trash"},
                 {".local/share", "Holds the Trash"},
                 {".local", "Holds the Trash"}};
    for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        fx.mode = mode;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.place) + (mode == DeletionMode::permanentDelete ? " (permanent)" : ""));
            const auto node = DiskTreeEdits::find(fx.vm->rootNode(), fx.at(c.place));
            ASSERT_TRUE(node);
            fx.vm->setSelectedNode(node);
            ASSERT_TRUE(QTest::qWaitFor([&] { return showsText(fx.view.get(), c.headline); }, 2000));
            EXPECT_FALSE(shown(fx.view.get(), dockButton(*fx.view, "removeItem")));
            EXPECT_TRUE(shown(fx.view.get(), dockButton(*fx.view, "removalNotice")));
            EXPECT_TRUE(showsText(fx.view.get(), c.headline));
            EXPECT_FALSE(showsText(fx.view.get(), "Personal User File (Protected)"));
            const DiskLensViewModel::Verdict verdict = fx.vm->verdictFor(node);
            EXPECT_FALSE(verdict.removable);
            EXPECT_EQ(verdict.evaluation.headline, c.headline);

            // Asked straight, nothing moves and the refusal says why.
            fx.toasts.clear();
            fx.vm->quickCleanItem(node, yesTo(platform::IrreversibleAct::permanentDelete));
            ASSERT_TRUE(fx.waitIdle());
            ASSERT_EQ(fx.toasts.size(), 1);
            EXPECT_FALSE(fx.toasts[0].success);
            EXPECT_TRUE(fx.toasts[0].message.contains(node->displayName())) << fx.toasts[0].message.toStdString();
        }
    }
    for (const char* kept : {".local/share/Trash/files/old.bin", ".local/share/Trash/info/old.bin.trashinfo",
                             ".local/share/Trash/expunged/half-gone/part.bin"})
        EXPECT_TRUE(QFileInfo::exists(fx.at(kept))) << kept;

    // An entry of the Trash is never offered a move into the Trash; for good it goes with its record.
    const auto entry = DiskTreeEdits::find(fx.vm->rootNode(), fx.at(".local/share/Trash/files/old.bin"));
    ASSERT_TRUE(entry);
    fx.mode = DeletionMode::moveToTrash;
    fx.vm->setSelectedNode(entry);
    ASSERT_TRUE(QTest::qWaitFor([&] { return showsText(fx.view.get(), "Already Discarded in Trash"); }, 2000));
    EXPECT_FALSE(shown(fx.view.get(), dockButton(*fx.view, "removeItem")));
    EXPECT_FALSE(fx.vm->verdictFor(entry).removable);
    EXPECT_TRUE(fx.vm->verdictFor(entry).whyKept.contains("already in the Trash"));
    fx.mode = DeletionMode::permanentDelete;
    ASSERT_TRUE(fx.vm->verdictFor(entry).removable);
    // Staged for good, then the mode turned to the Trash: the drawer's clean leaves it and says why.
    fx.vm->stageItem(entry);
    ASSERT_TRUE(fx.vm->isStaged(entry->id));
    fx.mode = DeletionMode::moveToTrash;
    fx.toasts.clear();
    fx.vm->cleanStagedItems(yesTo(platform::IrreversibleAct::permanentDelete));
    ASSERT_TRUE(fx.waitIdle());
    ASSERT_EQ(fx.toasts.size(), 1);
    EXPECT_EQ(fx.toasts[0].title, "Items Kept");
    EXPECT_FALSE(fx.toasts[0].success);
    EXPECT_TRUE(fx.toasts[0].message.contains("old.bin stays: ")) << fx.toasts[0].message.toStdString();
    EXPECT_TRUE(fx.toasts[0].message.contains("already in the Trash")) << fx.toasts[0].message.toStdString();
    EXPECT_TRUE(QFileInfo::exists(fx.at(".local/share/Trash/files/old.bin")));
    fx.mode = DeletionMode::permanentDelete;
    fx.vm->quickCleanItem(entry, yesTo(platform::IrreversibleAct::permanentDelete));
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_FALSE(QFileInfo::exists(fx.at(".local/share/Trash/files/old.bin")));
    EXPECT_FALSE(QFileInfo::exists(fx.at(".local/share/Trash/info/old.bin.trashinfo")));
}

bool showsTextContaining(QWidget* root, const QString& part) {
    for (auto* label : root->findChildren<QLabel*>())
        if (label->text().contains(part) && shown(root, label)) return true;
    return false;
}

// The badge and the button of an item say the one verdict of the act the button makes, through
// the real guard and the real deletion engine: a Trash entry, a model cache with no token yet, a
// Git database and a build folder its tool marked as a cache.
TEST(DiskLensOneVerdict, TheBadgeAndTheButtonNameTheActTheButtonMakes) {
    TrashLens fx;
    fx.scratch.writeFile("home/.cache/huggingface/hub/models--gpt2/blob.bin", 20000);  // no token
    fx.scratch.writeFile("home/projects/app/.git/HEAD", 30);
    fx.scratch.writeFile("home/projects/app/.git/objects/pack.bin", 20000);
    fx.scratch.writeFile("home/projects/app/Cargo.toml", 40);
    fx.scratch.writeFile("home/projects/app/target/debug/app", 20000);
    QFile tag(fx.at("projects/app/target/CACHEDIR.TAG"));
    ASSERT_TRUE(tag.open(QIODevice::WriteOnly));
    tag.write("Signature: 8a477f597d28d172789f06886806bc55\n# This file is a cache directory tag created by cargo.\n");
    tag.close();
    ASSERT_TRUE(fx.showScreen());
    const auto select = [&](const char* place) {
        const auto node = DiskTreeEdits::find(fx.vm->rootNode(), fx.at(place));
        if (node) fx.vm->setSelectedNode(node);
        QTest::qWait(30);
        return node;
    };
    const auto dockText = [&](const char* name) {
        QPushButton* button = dockButton(*fx.view, name);
        return button && shown(fx.view.get(), button) ? button->text().trimmed() : QString();
    };

    // A Trash entry in Trash mode: kept because it is in the Trash already, and the notice says so.
    fx.mode = DeletionMode::moveToTrash;
    ASSERT_TRUE(select(".local/share/Trash/files/old.bin"));
    EXPECT_TRUE(showsText(fx.view.get(), "Already Discarded in Trash"));
    EXPECT_EQ(dockText("removalNotice"), "Already in the Trash (Empty the Trash to Free It)");
    fx.toasts.clear();
    fx.vm->stageItem(select(".local/share/Trash/files/old.bin"));
    ASSERT_EQ(fx.toasts.size(), 1);
    EXPECT_EQ(fx.toasts[0].title, "Already in the Trash");
    fx.mode = DeletionMode::permanentDelete;
    select(".local/share/Trash/files/old.bin");
    EXPECT_TRUE(dockText("removeItem").startsWith("Permanent Delete (")) << dockText("removeItem").toStdString();
    fx.mode = DeletionMode::moveToTrash;

    const struct {
        const char* place;
        const char* headline;
        const char* subtitlePart;  // what the badge says of the act, or empty
        const char* button;
        QString question;
    } cases[] = {
        // A model store holding no sign-in: nothing keeps it, and by hand it goes to the Trash.
        {".cache/huggingface", "Local AI Weights (Re-downloadable)", "",
         "Move to Trash (", "Move '" + testenv::named("huggingface") + "' to Trash?"},
        {"projects/app/.git", "Git Repository Internal Data", "", "Move Project File to Trash (",
         "Warning: Move Critical Project Item '" + testenv::named(".git") + "' to Trash?"},
        {"projects/app/target", "Cache Marked by Its Tool (Rebuildable)", "", "Move to Trash (",
         "Move '" + testenv::named("target") + "' to Trash?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        const auto node = select(c.place);
        ASSERT_TRUE(node);
        EXPECT_TRUE(showsText(fx.view.get(), c.headline));
        EXPECT_FALSE(showsText(fx.view.get(), "Personal User File (Protected)"));
        if (*c.subtitlePart) {
            EXPECT_TRUE(showsTextContaining(fx.view.get(), c.subtitlePart));
        }
        EXPECT_TRUE(dockText("removeItem").startsWith(c.button)) << dockText("removeItem").toStdString();
        EXPECT_TRUE(fx.vm->verdictFor(node).removable);

        // The button does what both say: it asks in those words, and the real engine moves it.
        fx.confirmations.clear();
        dockButton(*fx.view, "removeItem")->click();
        ASSERT_EQ(fx.confirmations.size(), 1);
        EXPECT_EQ(fx.confirmations[0].title, c.question);
        ASSERT_TRUE(fx.waitIdle());
        EXPECT_FALSE(QFileInfo::exists(fx.at(c.place)));
    }
    EXPECT_EQ(QDir(fx.at(".local/share/Trash/files")).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
}

// A home laid out by the user's links (`layout` writes the files and makes the links below `home`):
// the lens walks the real folders, and the real guard and deletion engine judge them.
struct LinkedLens : Fixture {
    testenv::VariableOverride dataHome{"XDG_DATA_HOME", QFile::encodeName(home + "/.local/share")};
    std::shared_ptr<SafetyGuard> guard = std::make_shared<SafetyGuard>(home);
    std::shared_ptr<TrashEngine> engine = std::make_shared<TrashEngine>(*guard, home + "/.local/share/Trash");
    bool linked = false;

    explicit LinkedLens(const std::function<bool(testenv::ScratchDir&, const QString&)>& layout) {
        linked = layout(scratch, home);
        DiskLensEnvironment env = environment();
        env.isProtectedSystemPath = [g = guard](const QString& path) { return g->isProtectedSystemPath(path); };
        env.isSafeToDelete = [g = guard](const QString& path) { return g->isSafeToDelete(path, false); };
        env.clean = [e = engine](const QList<ScannedItem>& items, const ChosenDeletion& how) {
            return e->removeChosen(items, how, /*allowUserOverride=*/true);
        };
        vm = std::make_unique<DiskLensViewModel>(env);
    }
};

struct LensCase {
    const char* place;
    bool offered;
};

// The lens keeps `node` for `keptBy`, its reason saying `holds` on the badge (headed `headline`) and
// in the stage's refusal, with the removal's own words.
void expectKeptSaying(LinkedLens& fx, const DiskNode::Ptr& node, InspectorRules::KeptReason keptBy,
                      const QString& headline, const QString& holds) {
    const DiskLensViewModel::Verdict verdict = fx.vm->verdictFor(node);
    EXPECT_EQ(verdict.keptBy, keptBy);
    EXPECT_TRUE(verdict.whyKept.contains(holds)) << verdict.whyKept.toStdString();
    EXPECT_EQ(verdict.evaluation.headline, headline);
    EXPECT_EQ(InspectorRules::safetyBadge(verdict.evaluation).subtitle, verdict.whyKept);
    fx.toasts.clear();
    fx.vm->stageItem(node);
    ASSERT_EQ(fx.toasts.size(), 1);
    EXPECT_EQ(fx.toasts[0].title, headline);
    EXPECT_EQ(fx.toasts[0].message, verdict.whyKept);
    EXPECT_FALSE(fx.vm->isStaged(node->id));
}

// In both modes each place is offered and staged, or neither, and asked straight the act refuses
// what is not offered and nothing of it goes.
void checkOffered(LinkedLens& fx, std::initializer_list<LensCase> cases) {
    for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        fx.mode = mode;
        for (const LensCase& c : cases) {
            SCOPED_TRACE(std::string(c.place) + (mode == DeletionMode::permanentDelete ? " (permanent)" : ""));
            const auto node = DiskTreeEdits::find(fx.vm->rootNode(), fx.at(c.place));
            ASSERT_TRUE(node);
            EXPECT_EQ(fx.vm->verdictFor(node).removable, c.offered);
            fx.vm->stageItem(node);
            EXPECT_EQ(fx.vm->isStaged(node->id), c.offered);
            fx.vm->clearStage();
            if (c.offered) continue;
            fx.toasts.clear();
            fx.vm->quickCleanItem(node, yesTo(platform::IrreversibleAct::permanentDelete));
            ASSERT_TRUE(fx.waitIdle());
            ASSERT_EQ(fx.toasts.size(), 1);
            EXPECT_FALSE(fx.toasts[0].success);
            EXPECT_TRUE(QFileInfo::exists(fx.at(c.place)));
        }
    }
}

// A home whose ~/.config is a link into a dotfiles repository, where the Google folder is again a
// link elsewhere.
TEST(DiskLensOneVerdict, AProtectedPlaceInTheUsersDotfilesIsLockedByItsRealPath) {
    LinkedLens fx([](testenv::ScratchDir& scratch, const QString& home) {
        scratch.writeFile("home/dotfiles-config/JetBrains/IdeaIC2024.2/options/ide.general.xml", 3000);
        scratch.writeFile("home/dotfiles-config/JetBrainsMono-font-src/build.txt", 3000);
        scratch.writeFile("home/dotfiles/Google/AndroidStudio2024.1/options/other.xml", 3000);
        scratch.writeFile("home/dotfiles/Google/AndroidStudioNotes/todo.txt", 3000);
        return QFile::link(home + "/dotfiles-config", home + "/.config") &&
               QFile::link(home + "/dotfiles/Google", home + "/dotfiles-config/Google");
    });
    ASSERT_TRUE(fx.linked);
    ASSERT_TRUE(fx.loadHome());
    checkOffered(fx, {{"dotfiles-config/JetBrains/IdeaIC2024.2", false},
                      {"dotfiles-config/JetBrains", false},
                      {"dotfiles-config", false},
                      {"dotfiles/Google/AndroidStudio2024.1", false},
                      {"dotfiles/Google", false},
                      {"dotfiles", false},
                      {"dotfiles-config/JetBrainsMono-font-src", true},
                      {"dotfiles/Google/AndroidStudioNotes", true}});
    for (const char* kept : {"dotfiles-config/JetBrains/IdeaIC2024.2/options/ide.general.xml",
                             "dotfiles/Google/AndroidStudio2024.1/options/other.xml"})
        EXPECT_TRUE(QFileInfo::exists(fx.at(kept))) << kept;
}

// Links inside the protected places lead out of them: an SSH key, GnuPG's private keys, an
// editor's settings file and an IDE's version folder live elsewhere. Where they lead is locked by
// its real path, and so is every folder holding it; the user's own folders beside them are not.
TEST(DiskLensOneVerdict, WhereALinkInsideAProtectedPlaceLeadsIsLocked) {
    LinkedLens fx([](testenv::ScratchDir& scratch, const QString& home) {
        scratch.writeFile("home/keys/id_ed25519", 400);
        scratch.writeFile("home/keys-old/notes.txt", 3000);
        scratch.writeFile("home/vault/gnupg/private-keys/0A1B2C3D4E5F", 3000);
        scratch.writeFile("home/dotfiles/vscode/settings.json", 3000);
        scratch.writeFile("home/dotfiles/idea/options/ide.general.xml", 3000);
        scratch.writeFile("home/dotfiles/notes/todo.txt", 3000);
        scratch.makeDir("home/.ssh");
        scratch.makeDir("home/.gnupg");
        scratch.makeDir("home/.config/Code/User");
        scratch.makeDir("home/.config/JetBrains");
        return QFile::link(home + "/keys/id_ed25519", home + "/.ssh/id_ed25519") &&
               QFile::link(home + "/vault/gnupg/private-keys", home + "/.gnupg/private-keys-v1.d") &&
               QFile::link(home + "/dotfiles/vscode/settings.json", home + "/.config/Code/User/settings.json") &&
               // A relative link, as dotfiles managers make them.
               QFile::link("../../dotfiles/idea", home + "/.config/JetBrains/IdeaIC2024.2");
    });
    ASSERT_TRUE(fx.linked);
    ASSERT_TRUE(fx.loadHome());
    checkOffered(fx, {{"keys/id_ed25519", false},
                      {"keys", false},
                      {"vault/gnupg/private-keys/0A1B2C3D4E5F", false},
                      {"vault/gnupg/private-keys", false},
                      {"vault", false},
                      {"dotfiles/vscode/settings.json", false},
                      {"dotfiles/idea", false},
                      {"dotfiles/idea/options", false},
                      {"dotfiles", false},
                      {"dotfiles/notes", true},
                      {"keys-old", true}});
    for (const char* kept : {"keys/id_ed25519", "vault/gnupg/private-keys/0A1B2C3D4E5F", "dotfiles/vscode/settings.json",
                             "dotfiles/idea/options/ide.general.xml"})
        EXPECT_TRUE(QFileInfo::exists(fx.at(kept))) << kept;
}

// Every link of a protected place counts, however deep or late (four and five levels below
// ~/.ssh, after 2,500 files in ~/.gnupg, after 2,100 entries of an editor's settings): where each
// leads is locked, in both modes, and nothing of it goes; the user's own file beside it does not.
TEST(DiskLensOneVerdict, WhereALinkDeepOrLateInAProtectedPlaceLeadsIsLocked) {
    LinkedLens fx([](testenv::ScratchDir& scratch, const QString& home) {
        for (const testenv::LinkLeadingOut& link : testenv::deepProtectedLinks())
            scratch.writeFile(QString("home/") + link.target, 3000);
        scratch.writeFile("home/keys/notes.txt", 3000);
        return testenv::layDeepProtectedLinks(home);
    });
    ASSERT_TRUE(fx.linked);
    ASSERT_TRUE(fx.loadHome());
    checkOffered(fx, {{"keys/deepkey", false},
                      {"dotfiles/ssh-eu/config", false},
                      {"vault/trust.bin", false},
                      {"dotfiles/code/go.json", false},
                      {"keys", false},
                      {"vault", false},
                      {"keys/notes.txt", true}});
    for (const testenv::LinkLeadingOut& link : testenv::deepProtectedLinks())
        EXPECT_TRUE(QFileInfo::exists(fx.at(link.target))) << link.target;
}

// A folder is judged by what it holds: a cache folder holding a private key and a .env file is
// locked with what it holds named, and so is every folder holding it; a tool's own tree below a
// folder (a package's test key in node_modules) and a public certificate hold nothing of the user's.
TEST(DiskLensOneVerdict, AFolderHoldingACredentialIsLockedWithWhatItHolds) {
    const auto put = [](const QString& path, const QByteArray& content) {
        QFile file(path);
        return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
               file.write(content) == content.size();
    };
    LinkedLens fx([&](testenv::ScratchDir& scratch, const QString& home) {
        scratch.writeFile("home/.cache/notesync/Cache.db", 20000);
        scratch.writeFile("home/.cache/builder/node_modules/agent/test/server.key", 300);
        scratch.writeFile("home/.cache/builder/blob.bin", 20000);
        scratch.writeFile("home/projects/app/src/main.c", 3000);
        return put(home + "/.cache/notesync/server.pem", "-----BEGIN PRIVATE KEY-----\nMIIEvQ\n-----END PRIVATE KEY-----\n") &&
               put(home + "/.cache/notesync/.env", "API_TOKEN=abc") &&
               put(home + "/.cache/certs/ca.pem", "-----BEGIN CERTIFICATE-----\nMIID\n-----END CERTIFICATE-----\n") &&
               put(home + "/projects/app/.env", "DATABASE_URL=postgres://me:secret@db");
    });
    ASSERT_TRUE(fx.linked);
    ASSERT_TRUE(fx.loadHome());
    checkOffered(fx, {{".cache/notesync", false},
                      {".cache", false},
                      {"projects/app", false},
                      {"projects", false},
                      {".cache/notesync/Cache.db", true},
                      {".cache/certs", true},
                      {".cache/builder", true},
                      {"projects/app/src", true}});
    // The reason is the one the removal's own walk gives, on the badge and in the refusal.
    const auto notesync = DiskTreeEdits::find(fx.vm->rootNode(), fx.at(".cache/notesync"));
    ASSERT_TRUE(notesync);
    expectKeptSaying(fx, notesync, InspectorRules::KeptReason::holdsCredential, "Holds a Credential",
                     "holds a private key: server.pem");
    EXPECT_TRUE(QFileInfo::exists(fx.at(".cache/notesync/server.pem")));
    EXPECT_TRUE(QFileInfo::exists(fx.at("projects/app/.env")));

    // Once the secrets are gone (another screen's removal announced), the folder is the user's to
    // remove again.
    ASSERT_TRUE(QFile::remove(fx.at(".cache/notesync/server.pem")) && QFile::remove(fx.at(".cache/notesync/.env")));
    fx.vm->dropRemovedPaths({QFile::encodeName(fx.at(".cache/notesync/server.pem")),
                             QFile::encodeName(fx.at(".cache/notesync/.env"))});
    EXPECT_TRUE(fx.vm->verdictFor(notesync).removable);
}

// What a program keeps for its user where it keeps its settings and data is locked before any
// delete, by the deletion engine's own verdict: a program's data folder holding a database (SQLite
// by its header, whatever its name) or the user's notes is kept with what it holds named, and so is
// every folder holding it, on the badge, in the stage's refusal and by select-all; a settings folder
// holding only its settings, and a plug-in's own documents beside its manifest, stay offered.
TEST(DiskLensOneVerdict, AProgramsFolderHoldingTheUsersDataIsLockedWithWhatItHolds) {
    using testenv::userdata::put;
    LinkedLens fx([](testenv::ScratchDir&, const QString& home) {
        // A user's home of its own inside the lens's root: places are known by a home's shape.
        const QString me = home + "/me";
        testenv::userdata::database(me + "/.local/share/someapp/notes.db",
                                    "CREATE TABLE entries(id INTEGER PRIMARY KEY, body TEXT);"
                                    "INSERT INTO entries(body) VALUES ('buy milk');");
        testenv::userdata::database(me + "/.local/share/ledgerapp/state", "CREATE TABLE runs(id INTEGER, at TEXT);");
        put(me + "/.local/share/someapp/window.ini", "[Window]\nwidth=800\nheight=600\n");
        put(me + "/.local/share/jotter/todo.md", "# Today\n- call the plumber about the kitchen tap\n");
        put(me + "/.config/otherapp/settings.conf", "[General]\ntheme=dark\nfont=Sans 11\nrecent=3\n");
        put(me + "/.local/share/editor/plugins/spell/package.json", "{\"name\": \"spell\", \"version\": \"1.2.0\"}\n");
        put(me + "/.local/share/editor/plugins/spell/usage.md", "# Usage\nSelect a word and press F7 to check it.\n");
        put(me + "/Documents/letter.txt", "Dear Ana, the meeting moved to Thursday at ten.\n");
        return true;
    });
    ASSERT_TRUE(fx.linked);
    ASSERT_TRUE(fx.loadHome());
    checkOffered(fx, {{"me/.local/share/someapp", false},
                      {"me/.local/share/ledgerapp", false},
                      {"me/.local/share/jotter", false},
                      {"me/.local", false},
                      {"me/.config/otherapp", true},
                      {"me/.local/share/editor", true},
                      {"me/Documents", true}});
    const struct {
        const char* place;
        const char* holds;
    } reasons[] = {{"me/.local/share/someapp", "holds a database: notes.db"},
                   {"me/.local/share/ledgerapp", "holds a database: state"},
                   {"me/.local/share/jotter", "holds notes and documents: todo.md"},
                   {"me/.local", "holds notes and documents: share/jotter/todo.md"}};
    for (const auto& r : reasons) {
        SCOPED_TRACE(r.place);
        const auto node = DiskTreeEdits::find(fx.vm->rootNode(), fx.at(r.place));
        ASSERT_TRUE(node);
        expectKeptSaying(fx, node, InspectorRules::KeptReason::holdsUserData, "Holds Your Data", QString(r.holds) + ". ");
    }
    // Everything shown at once: the program folders holding the user's data are left out.
    fx.vm->zoomInto(DiskTreeEdits::find(fx.vm->rootNode(), fx.at("me/.local/share")));
    ASSERT_TRUE(fx.waitIdle());
    fx.toasts.clear();
    fx.vm->toggleStageAllShown();
    EXPECT_EQ(fx.names(fx.vm->stagedForTrash()), QStringList{"editor"});
    ASSERT_EQ(fx.toasts.size(), 1);
    EXPECT_EQ(fx.toasts[0].title, "Some Items Were Not Added");
    EXPECT_TRUE(QFileInfo::exists(fx.at("me/.local/share/someapp/notes.db")));
}

// Names are bytes: a key under a folder named in Latin-1 and a key 2,100 folders down (a path
// longer than one system call takes) lock the folder holding them, named as the lists name them;
// where a link inside ~/.ssh leads is locked when the link, or a folder on its way, is named in
// Latin-1. The user's own folder beside them stays offered.
TEST(DiskLensOneVerdict, ANameThatIsNotUtf8OrFarDownIsJudgedByItsBytes) {
    constexpr int kLevels = 2100;
    const QByteArray key = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQ\n"
                           "-----END OPENSSH PRIVATE KEY-----\n";
    const auto put = [](const QByteArray& path, const QByteArray& content) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        const bool written = fd >= 0 && ::write(fd, content.constData(), size_t(content.size())) == content.size();
        if (fd >= 0) ::close(fd);
        return written;
    };
    QString deepTop;
    LinkedLens fx([&](testenv::ScratchDir& scratch, const QString& home) {
        const QByteArray h = QFile::encodeName(home);
        scratch.writeFile("home/Work/latin/readme.txt", 3000);
        scratch.writeFile("home/Work/deep/readme.txt", 3000);
        scratch.writeFile("home/dotfiles/k2", 400);
        scratch.writeFile("home/dotfiles/ssh-hote/config", 300);
        scratch.writeFile("home/dotfiles/notes/todo.txt", 3000);
        scratch.makeDir("home/.ssh");
        deepTop = home + "/Work/deep";
        const int deepest = deepchain::make(deepTop, "d", kLevels);
        const int keyFd = deepest >= 0 ? ::openat(deepest, "deploy", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600) : -1;
        const bool deepKey = keyFd >= 0 && ::write(keyFd, key.constData(), size_t(key.size())) == key.size();
        if (keyFd >= 0) ::close(keyFd);
        if (deepest >= 0) ::close(deepest);
        return deepKey && ::mkdir(h + "/Work/latin/caf\xe9", 0700) == 0 && put(h + "/Work/latin/caf\xe9/deploy", key) &&
               ::symlink(h + "/dotfiles/k2", h + "/.ssh/cl\xe9") == 0 && ::mkdir(h + "/.ssh/h\xf4te", 0700) == 0 &&
               ::symlink(h + "/dotfiles/ssh-hote/config", h + "/.ssh/h\xf4te/config") == 0;
    });
    const std::unique_ptr<void, std::function<void(void*)>> takeDown(&fx, [&](void*) { deepchain::clear(deepTop); });
    ASSERT_TRUE(fx.linked);
    ASSERT_TRUE(fx.loadHome());
    checkOffered(fx, {{"Work/latin", false},
                      {"Work/deep", false},
                      {"Work", false},
                      {"dotfiles/k2", false},
                      {"dotfiles/ssh-hote/config", false},
                      {"dotfiles/ssh-hote", false},
                      {"dotfiles/notes", true},
                      {"Work/latin/readme.txt", true}});
    // The key is named by its bytes, as the lists show a name that is not UTF-8.
    const auto latin = DiskTreeEdits::find(fx.vm->rootNode(), fx.at("Work/latin"));
    ASSERT_TRUE(latin);
    EXPECT_TRUE(fx.vm->verdictFor(latin).whyKept.contains("holds a private key: caf\\xE9/deploy"))
        << fx.vm->verdictFor(latin).whyKept.toStdString();
    const auto deep = DiskTreeEdits::find(fx.vm->rootNode(), fx.at("Work/deep"));
    ASSERT_TRUE(deep);
    EXPECT_TRUE(fx.vm->verdictFor(deep).whyKept.contains("holds a private key: d/d/d/")) << fx.vm->verdictFor(deep).whyKept.left(200).toStdString();
    EXPECT_TRUE(fx.vm->verdictFor(deep).whyKept.contains("/d/deploy."));
    EXPECT_TRUE(QFileInfo::exists(fx.at("dotfiles/k2")));
    EXPECT_TRUE(QFileInfo::exists(fx.at("dotfiles/ssh-hote/config")));
    int depth = 0;
    const int deepest = deepchain::deepest(deepTop, "d", &depth);
    EXPECT_EQ(depth, kLevels);
    EXPECT_EQ(deepest >= 0 ? ::faccessat(deepest, "deploy", F_OK, 0) : -1, 0);
    if (deepest >= 0) ::close(deepest);
}

TEST(DiskLensOneVerdict, ASearchThatHidesTheSelectionLeavesNothingLiveOnIt) {
    GuardedLens fx;
    ASSERT_TRUE(fx.showScreen());
    const auto big = fx.child(fx.vm->rootNode(), "big.bin");
    ASSERT_TRUE(big);
    fx.vm->setSelectedNode(big);
    fx.vm->setSearchQuery("big");
    fx.settle();
    EXPECT_TRUE(shown(fx.view.get(), dockButton(*fx.view, "removeItem")));

    // A search that hides every item: the selected file is no longer what the screen shows.
    fx.vm->setSearchQuery("no such name");
    fx.settle();
    EXPECT_TRUE(fx.vm->filteredChildren().isEmpty());
    EXPECT_FALSE(shown(fx.view.get(), dockButton(*fx.view, "removeItem")));
    EXPECT_TRUE(showsText(fx.view.get(), "Hidden by the Filter (Show It to Act)"));
    const DiskLensViewModel::Verdict verdict = fx.vm->verdictFor(big);
    EXPECT_FALSE(verdict.removable);
    EXPECT_TRUE(verdict.hidden);
    fx.vm->quickCleanItem(big);
    fx.vm->stageItem(big);
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_TRUE(fx.cleaned.isEmpty());
    EXPECT_TRUE(fx.vm->stagedForTrash().isEmpty());
    ASSERT_EQ(fx.toasts.size(), 2);
    for (const auto& toast : fx.toasts) {
        EXPECT_EQ(toast.title, "Hidden Item");
        EXPECT_TRUE(toast.message.contains("big.bin"));
    }
    EXPECT_TRUE(QFileInfo::exists(fx.at("big.bin")));
    // The dock's stage toggle answers with the same verdict: not live, and it says why.
    QPushButton* stage = dockButton(*fx.view, "stageToggle");
    ASSERT_TRUE(shown(fx.view.get(), stage));
    EXPECT_FALSE(stage->isEnabled());
    EXPECT_TRUE(stage->toolTip().contains("big.bin"));
    stage->click();
    EXPECT_TRUE(fx.vm->stagedForTrash().isEmpty());

    // Staged while shown, then hidden: the drawer's clean leaves it, staged, and says so; the
    // toggle still takes it off the stage.
    fx.vm->setSearchQuery(QString());
    fx.settle();
    EXPECT_TRUE(stage->isEnabled());
    stage->click();
    ASSERT_TRUE(fx.vm->isStaged(big->id));
    fx.vm->setSearchQuery("no such name");
    fx.settle();
    fx.toasts.clear();
    fx.vm->cleanStagedItems();
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_TRUE(fx.cleaned.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(fx.at("big.bin")));
    EXPECT_TRUE(fx.vm->isStaged(big->id));
    ASSERT_EQ(fx.toasts.size(), 1);
    EXPECT_EQ(fx.toasts[0].title, "Hidden Items Kept");
    EXPECT_TRUE(fx.toasts[0].message.contains("big.bin"));
    EXPECT_TRUE(stage->isEnabled());
    stage->click();
    EXPECT_FALSE(fx.vm->isStaged(big->id));

    // A kind filter that hides it holds it back the same way; shown again, it is offered again.
    fx.vm->setSearchQuery(QString());
    fx.vm->setFileTypeFilter(DiskFileType::folder);
    fx.settle();
    EXPECT_FALSE(fx.vm->verdictFor(big).removable);
    fx.vm->setFileTypeFilter(DiskFileType::all);
    fx.settle();
    EXPECT_TRUE(fx.vm->verdictFor(big).removable);
    EXPECT_TRUE(shown(fx.view.get(), dockButton(*fx.view, "removeItem")));
}

}  // namespace
