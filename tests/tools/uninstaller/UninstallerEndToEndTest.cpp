// SPDX-License-Identifier: GPL-3.0-or-later
// The whole uninstaller on a fixture machine with the real safety guard and deletion engine: it
// lists, selects, removes and records exactly what it should, in both deletion modes, and a name
// already in the Trash is never overwritten.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QLabel>
#include <QMap>
#include <linux/fs.h>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "support/AttributeMark.h"
#include "support/NoticeRecorder.h"
#include "UninstallerFixture.h"
#include "core/PathText.h"
#include "core/SafetyGuard.h"
#include "core/SizeScanner.h"
#include "core/TrashEngine.h"
#include "platform/SettingsStore.h"
#include "style/Formatters.h"
#include "support/TestConsent.h"
#include "support/UserDataStores.h"
#include "support/Unprivileged.h"
#include "core/WorkerPool.h"
#include "toolkit/AdmissionSource.h"
#include "tools/uninstaller/AppDiscoveryRules.h"
#include "tools/uninstaller/AppInspectorPane.h"
#include "tools/uninstaller/LiveTelemetry.h"
#include "tools/uninstaller/UninstallerViewModel.h"

namespace {

using namespace uninstallertest;

struct EndToEnd {
    FixtureMachine m;
    QString trash;
    testenv::NoticeRecorder notices;
    std::unique_ptr<platform::SettingsStore> store;
    std::unique_ptr<SafetyGuard> guard;
    std::unique_ptr<TrashEngine> deletion;
    std::unique_ptr<AppUninstallerEngine> engine;
    std::unique_ptr<UninstallerViewModel> vm;
    QList<std::tuple<qint64, int, QString>> records;

    // `allocated`: the engine measures as the application does (allocated blocks, SizeScanner), so
    // the bytes a question states can be compared with the bytes the deletion engine reports.
    // `adjust` changes the machine's environment before the engine is made of it.
    explicit EndToEnd(DeletionMode mode, bool allocated = false,
                      const std::function<void(UninstallerEnvironment&)>& adjust = {}) {
        trash = m.home() + "/.local/share/Trash";
        store = std::make_unique<platform::SettingsStore>(m.root / "settings.conf");
        guard = std::make_unique<SafetyGuard>(m.home(), store.get());
        deletion = std::make_unique<TrashEngine>(*guard, trash);
        m.lay({
            desk::program("usr/bin/harborstead"),
            desk::launcher(desk::Launchers::user, "my-tool", "Name=My Tool\nExec={home}/opt/mytool\n"),
            desk::homeFile("Applications/Obsidian-1.4.16-x86_64.AppImage", 1000),
            desk::homeFile(".local/share/Obsidian/vault.json", 300),
            desk::homeFile(".config/Obsidian-backup/keep", 50),
            desk::homeFile(".config/My Tool/settings.ini", 20),
            desk::homeFile(".cache/com.lost.Player/blob", 400'000),
            desk::homeFile(".config/com.removed.Editor/state", 300'000),
        });
        m.tools.flatpakList = "";

        auto env = m.environment();
        if (allocated)
            env.measure = [](const QString& path, qint64 maxItems) {
                return SizeScanner::shared().measureForRemoval(QFile::encodeName(path), maxItems);
            };
        // Listed and ticked by the rule the removal applies, as the application wires it.
        env.admitLeftover = catalogue::AdmissionSource::leftoverRemoval(*deletion);
        env.admitOwnFile = catalogue::AdmissionSource::chosenRemoval(*deletion);
        env.deleteItems = [this](const QList<ScannedItem>& items, DeletionMode mode) {
            return deletion->cleanItems(items, mode, /*allowUserOverride=*/true, false);
        };
        if (adjust) adjust(env);
        engine = std::make_unique<AppUninstallerEngine>(env);

        UninstallerViewModel::Dependencies deps;
        deps.scanApps = [this] { return engine->scanInstalledApps(); };
        deps.scanOrphans = [this](const QList<InstalledAppInfo>& apps) { return engine->scanOrphanedLeftovers(apps); };
        deps.uninstall = [this](const InstalledAppInfo& app, DeletionMode mode, const platform::Consent& yes) {
            return engine->uninstallApp(app, mode, yes);
        };
        deps.removeOrphans = [this](const QList<ScannedItem>& items, DeletionMode mode) {
            return engine->removeLeftovers(items, mode);
        };
        // The plan the questions and the Files tab show, and the check before a question, as the
        // application wires them.
        deps.plan = [this](const InstalledAppInfo& app) { return engine->plan(app); };
        deps.checkedPlan = [this](const InstalledAppInfo& app) { return engine->checkedPlan(app); };
        deps.leftoverObstacle = [this](const QString& path) { return engine->leftoverObstacle(path); };
        deps.services.deletionMode = [mode] { return mode; };
        deps.services.showToast = notices.toastSink();
        deps.services.recordCleanup = [this](const QString&, qint64 bytes, int items, const QString& notes, const QString&) {
            records << std::make_tuple(bytes, items, notes);
        };
        vm = std::make_unique<UninstallerViewModel>(deps);
    }

    QString h(const QString& relative) const { return m.home() + "/" + relative; }
    // The listed application of that name, as the list holds it now.
    std::optional<InstalledAppInfo> listed(const QString& name) const {
        const auto found = std::find_if(vm->apps().begin(), vm->apps().end(),
                                        [&](const InstalledAppInfo& app) { return app.name == name; });
        return found == vm->apps().end() ? std::nullopt : std::optional(*found);
    }
    int trashed() const { return int(QDir(trash + "/files").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size()); }
};

TEST(UninstallerEndToEnd, ListsSelectsRemovesAndRecordsExactlyWhatItShouldInBothModes) {
    for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        EndToEnd e(mode);
        e.vm->loadApps();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isLoading(); }, 10000));
        QStringList names;
        for (const auto& app : e.vm->apps()) names << app.name;
        EXPECT_EQ(names, (QStringList{"Obsidian", "My Tool"}));
        QStringList orphans;
        for (const auto& item : e.vm->orphanedResiduals()) orphans << item.path;
        EXPECT_EQ(orphans, (QStringList{e.h(".cache/com.lost.Player"), e.h(".config/com.removed.Editor")}));

        for (const auto& app : e.vm->apps()) e.vm->toggleAppSelection(app.id);
        e.vm->toggleLeftoverSelection(e.vm->apps()[1].id, e.h(".config/My Tool"));  // keep its settings
        e.vm->selectAllOrphans(true);
        e.vm->uninstallSelected(yesTo(platform::IrreversibleAct::uninstall));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isUninstalling(); }, 10000));

        EXPECT_FALSE(QFileInfo::exists(e.h("Applications/Obsidian-1.4.16-x86_64.AppImage")));
        EXPECT_FALSE(QFileInfo::exists(e.h(".local/share/Obsidian")));
        EXPECT_FALSE(QFileInfo::exists(e.m.userApps() + "/my-tool.desktop"));
        EXPECT_FALSE(QFileInfo::exists(e.h(".cache/com.lost.Player")));
        EXPECT_TRUE(QFileInfo::exists(e.h(".config/My Tool/settings.ini")));       // unticked
        EXPECT_TRUE(QFileInfo::exists(e.h(".config/Obsidian-backup/keep")));        // decoy
        EXPECT_FALSE(QFileInfo::exists(e.h(".config/com.removed.Editor")));
        EXPECT_EQ(e.trashed(), mode == DeletionMode::moveToTrash ? 5 : 0);

        ASSERT_EQ(e.records.size(), 1);
        const auto [bytes, items, notes] = e.records[0];
        EXPECT_EQ(items, 4);  // two applications and two orphans
        EXPECT_GE(bytes, 1000 + 300 + 400'000 + 300'000);
        // Freed bytes are the allocated blocks that really went: each file rounds up to whole blocks.
        EXPECT_LT(bytes, 1000 + 300 + 400'000 + 300'000 + 10 * 4096);
        EXPECT_EQ(e.notices.titles(), (QStringList{"Uninstall Complete"}));
        EXPECT_TRUE(e.vm->apps().isEmpty());
    }
}

// A leftover its removal would never take is listed as what stays: one holding a private key (its
// removal's own walk keeps it whole), one on the ignore list (its admission keeps it). It is
// unticked, its box dead, its note naming the reason, in no figure; in either mode the application
// goes and the leftover stays byte for byte.
TEST(UninstallerEndToEnd, ALeftoverItsRemovalKeepsIsListedUntickedWithWhy) {
    const QByteArray key = "-----BEGIN PRIVATE KEY-----\nMIIEvQIBADANBgkqhkiG9w0BAQEFAASC\n-----END PRIVATE KEY-----\n";
    const struct Case {
        const char* what;
        std::function<void(EndToEnd&)> arrange;
        QString note;
    } cases[] = {
        {"a private key inside", [&](EndToEnd& e) { e.m.file(e.h(".local/share/Obsidian/server.pem"), 0, key); },
         "Kept: it holds a private key: server.pem"},
        {"on the ignore list",
         [](EndToEnd& e) { e.store->setStringList(SafetyGuard::ignorePathsKey, {"~/.local/share/Obsidian"}); },
         "Kept: it is on your ignore list"},
    };
    for (const Case& c : cases) {
        for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
            SCOPED_TRACE(std::string(c.what) + " " + DeletionModes::rawValue(mode).toStdString());
            EndToEnd e(mode, /*allocated=*/true);
            c.arrange(e);
            const QByteArray vault = [&] {
                QFile file(e.h(".local/share/Obsidian/vault.json"));
                return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            }();
            e.vm->loadApps();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isLoading(); }, 10000));
            const auto shown = [&] {
                return *std::find_if(e.vm->apps().begin(), e.vm->apps().end(),
                                     [](const InstalledAppInfo& app) { return app.name == "Obsidian"; });
            };
            ASSERT_TRUE(std::any_of(e.vm->apps().begin(), e.vm->apps().end(),
                                    [](const InstalledAppInfo& app) { return app.name == "Obsidian"; }));
            const InstalledAppInfo obsidian = shown();
            ASSERT_EQ(obsidian.leftovers.size(), 1);
            const ScannedItem& data = obsidian.leftovers[0];
            EXPECT_EQ(data.path, e.h(".local/share/Obsidian"));
            EXPECT_FALSE(data.isSelected);
            EXPECT_TRUE(data.isKept());
            EXPECT_EQ(obsidian.selectedLeftoversSize(), 0);
            e.vm->toggleLeftoverSelection(obsidian.id, data.id);
            EXPECT_FALSE(shown().leftovers[0].isSelected);
            {
                AppInspectorPane pane(e.vm.get(), {});
                pane.setApp(shown());
                e.vm->setActiveInspectorTab(AppInspectorTab::files);
                QCoreApplication::processEvents();
                ASSERT_TRUE(QTest::qWaitFor([&] { return pane.findChild<QLabel*>("leftover-kept") != nullptr; }, 5000));
                EXPECT_EQ(pane.findChild<QLabel*>("leftover-kept")->text(), c.note);
                EXPECT_FALSE(pane.findChild<QPushButton*>("leftover-tick")->isEnabled());
            }
            e.vm->uninstallSingleApp(shown(), yesTo(platform::IrreversibleAct::uninstall));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isUninstalling(); }, 10000));
            EXPECT_FALSE(QFileInfo::exists(e.h("Applications/Obsidian-1.4.16-x86_64.AppImage")));
            QFile kept(e.h(".local/share/Obsidian/vault.json"));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), vault);
            if (c.note.contains("private key")) {
                QFile pem(e.h(".local/share/Obsidian/server.pem"));
                ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
                EXPECT_EQ(pem.readAll(), key);
            }
            e.store->remove(SafetyGuard::ignorePathsKey);
        }
    }
}

// An installed program's leftover that holds the user's data (a chat program's messages) comes
// unticked with the verdict's reason: no tick of the application, Select All or the leftover's own
// toggle ticks it, and neither question names it among what goes, while its ticked settings go.
TEST(UninstallerEndToEnd, AnInstalledProgramsLeftoverHoldingTheUsersDataComesUntickedWithItsReason) {
    namespace ud = testenv::userdata;
    EndToEnd e(DeletionMode::permanentDelete, /*allocated=*/true);
    e.m.lay({desk::homeFile("Applications/Chatty-2.1-x86_64.AppImage", 1000),
             desk::homeFile(".config/Chatty/config", 40)});
    const QString messages = e.h(".local/share/Chatty");
    ud::database(messages + "/chat.db", "CREATE TABLE conversations(id TEXT);CREATE TABLE messages(id TEXT, body TEXT);"
                                        "INSERT INTO messages VALUES('1', zeroblob(200000));");
    e.vm->loadApps();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isLoading(); }, 10000));
    const auto chatty = [&] { return e.listed("Chatty"); };
    ASSERT_TRUE(chatty());
    const auto leftover = [&](const QString& path) {
        const std::optional<InstalledAppInfo> listed = chatty();
        for (const ScannedItem& item : listed->leftovers)
            if (item.path == path) return std::optional(item);
        return std::optional<ScannedItem>();
    };
    ASSERT_TRUE(leftover(messages) && leftover(e.h(".config/Chatty")));
    EXPECT_TRUE(leftover(messages)->isKept());
    EXPECT_FALSE(leftover(messages)->isSelected);
    EXPECT_FALSE(leftover(messages)->keptBecause.value_or(leftover(messages)->heldCredential.value_or(QString())).isEmpty());
    EXPECT_TRUE(leftover(e.h(".config/Chatty"))->isSelected);

    e.vm->toggleAppSelection(chatty()->id);
    e.vm->selectAllApps(true);
    e.vm->toggleLeftoverSelection(chatty()->id, messages);
    EXPECT_FALSE(leftover(messages)->isSelected) << "a kept leftover is never ticked";
    const QString inBatch = e.vm->batchQuestionMessage();
    const QString single = e.vm->uninstallQuestion(*chatty()).message;
    for (const QString& question : {inBatch, single}) {
        EXPECT_FALSE(question.contains("\u2068" + messages + "\u2069 (")) << question.toStdString();
        EXPECT_TRUE(question.contains("\u2068" + e.h(".config/Chatty") + "\u2069 (")) << question.toStdString();
    }
}

// Every leftover row says what its folder holds, by kind, from the walk that measured it: an
// application's own in its Files tab and its question, an orphan in the list; an orphan holding a
// chat database keeps its reason too and Select All leaves it unticked.
TEST(UninstallerEndToEnd, EveryLeftoverSaysWhatItHoldsAndSelectAllLeavesTheUsersData) {
    namespace ud = testenv::userdata;
    EndToEnd e(DeletionMode::moveToTrash, /*allocated=*/true);
    const QString chat = e.h(".config/com.removed.Chat");
    ud::database(chat + "/chat.db", "CREATE TABLE conversations(id TEXT);CREATE TABLE messages(id TEXT, body TEXT);"
                                    "INSERT INTO messages VALUES('1', zeroblob(300000));");
    ud::put(chat + "/settings.json", "{\"theme\": \"dark\"}\n");
    const auto size = [](const QString& path) {
        struct stat st {};
        return Formatters::formatBytes(::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1);
    };
    e.vm->loadApps();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isLoading(); }, 10000));

    e.vm->selectAllOrphans(true);
    QMap<QString, std::pair<QString, bool>> orphans;  // what each says it holds, and whether it is ticked
    for (const ScannedItem& item : e.vm->orphanedResiduals()) orphans.insert(item.path, {item.contents, item.isSelected});
    EXPECT_EQ(orphans.value(chat),
              std::make_pair("A database and settings: 2 files, largest chat.db (" + size(chat + "/chat.db") + ")", false));
    EXPECT_EQ(orphans.value(e.h(".config/com.removed.Editor")),
              std::make_pair("Another file: state (" + size(e.h(".config/com.removed.Editor/state")) + ")", true));

    const std::optional<InstalledAppInfo> obsidian = e.listed("Obsidian");
    ASSERT_TRUE(obsidian);
    ASSERT_EQ(obsidian->leftovers.size(), 1);
    const QString holds = "Settings: vault.json (" + size(e.h(".local/share/Obsidian/vault.json")) + ")";
    EXPECT_EQ(obsidian->leftovers[0].contents, holds);
    // The line a question gives an entry that goes: its path, its size and what it holds.
    const auto named = [](const QString& message, const QString& path, const QString& what) {
        const qsizetype at = message.indexOf("\u2022 \u2068" + path + "\u2069 (");
        return at >= 0 && message.mid(at).section(u'\n', 0, 0).endsWith("): " + what);
    };
    const QString single = e.vm->uninstallQuestion(*obsidian).message;
    EXPECT_TRUE(single.contains("What goes, largest first:\n")) << single.toStdString();
    EXPECT_TRUE(named(single, e.h(".local/share/Obsidian"), holds)) << single.toStdString();
    EXPECT_TRUE(single.contains("\u2022 \u2068Obsidian\u2069 (")) << "the application itself goes too";
    // The batch question says it as the single one does, for the ticked orphans too.
    e.vm->toggleAppSelection(obsidian->id);
    const QString batch = e.vm->batchQuestionMessage();
    EXPECT_TRUE(named(batch, e.h(".local/share/Obsidian"), holds)) << batch.toStdString();
    EXPECT_TRUE(named(batch, e.h(".config/com.removed.Editor"),
                      "Another file: state (" + size(e.h(".config/com.removed.Editor/state")) + ")"))
        << batch.toStdString();
    EXPECT_FALSE(batch.contains(chat + "\u2069")) << "what is not ticked is not said to go";
    AppInspectorPane pane(e.vm.get(), {});
    pane.setApp(*obsidian);
    e.vm->setActiveInspectorTab(AppInspectorTab::files);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.findChild<QLabel*>("leftover-contents") != nullptr; }, 5000));
    EXPECT_EQ(pane.findChild<QLabel*>("leftover-contents")->text(), holds);
}

// With no flatpak program, the sandboxes of mail and chat clients that are gone are orphans: each
// is listed kept, unticked even by Select All, its note saying what of the user's data it holds,
// and stays byte for byte in both modes while the other orphans go. Mail put into a ticked orphan
// after the listing keeps it too: the removal looks again just before it acts.
TEST(UninstallerEndToEnd, AnOrphanedSandboxHoldingTheUsersDataIsKeptWholeAndSaid) {
    namespace ud = testenv::userdata;
    for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        EndToEnd e(mode, /*allocated=*/true, [](UninstallerEnvironment& env) {
            env.programExists = [](const QString& program) { return program == platform::apps::kPkexec; };
        });
        e.m.tools.flatpakList = QString();
        const QString thunderbird = e.h(".var/app/org.mozilla.Thunderbird");
        const QString evolution = e.h(".var/app/org.gnome.Evolution");
        const QString signal = e.h(".var/app/org.signal.Signal");
        ud::thunderbirdProfile(thunderbird + "/.thunderbird/x1y2.default-release");
        ud::evolutionData(evolution + "/data");
        ud::signalConfig(signal + "/config/Signal");
        for (const QString& sandbox : {thunderbird, evolution, signal})
            ud::put(sandbox + "/cache/fontconfig/blob", QByteArray(300'000, 'c'));
        const auto snapshot = [](const QString& folder) {
            QMap<QString, QByteArray> files;
            QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                files.insert(file.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
            }
            return files;
        };
        const auto before = snapshot(e.h(".var/app"));

        e.vm->loadApps();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isLoading(); }, 10000));
        e.vm->selectAllOrphans(true);
        QMap<QString, QString> kept;
        QStringList ticked;
        for (const ScannedItem& item : e.vm->orphanedResiduals()) {
            if (item.isKept()) kept.insert(item.path, item.detailNote.value_or(QString()));
            if (item.isSelected) ticked << item.path;
        }
        EXPECT_EQ(kept, (QMap<QString, QString>{
                            {thunderbird, "Kept: it holds mail: .thunderbird/x1y2.default-release/Mail"},
                            {evolution, "Kept: it holds mail: data/evolution/mail/local"},
                            {signal, "Kept: it holds messages: config/Signal/sql/db.sqlite"},
                        }));
        ticked.sort();
        EXPECT_EQ(ticked, (QStringList{e.h(".cache/com.lost.Player"), e.h(".config/com.removed.Editor")}));

        // Mail arrives in a ticked orphan after the listing.
        const QString lateMail = ud::put(e.h(".config/com.removed.Editor/mail/Inbox"), ud::kMbox);
        e.vm->uninstallSelected(yesTo(platform::IrreversibleAct::uninstall));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isUninstalling(); }, 10000));
        EXPECT_EQ(snapshot(e.h(".var/app")), before);
        EXPECT_FALSE(QFileInfo::exists(e.h(".cache/com.lost.Player")));
        EXPECT_TRUE(QFileInfo::exists(lateMail));
        EXPECT_TRUE(QFileInfo::exists(e.h(".config/com.removed.Editor/state")));
    }
}

// A leftover the user puts on the ignore list after the listing is kept by the removal's own
// admission, and what stayed is said with that reason, not as a refusal of the safety rules.
TEST(UninstallerEndToEnd, ALeftoverIgnoredAfterTheListingIsKeptWithThatReason) {
    EndToEnd e(DeletionMode::permanentDelete);
    e.vm->loadApps();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isLoading(); }, 10000));
    ASSERT_FALSE(e.vm->apps().isEmpty());
    const InstalledAppInfo obsidian = e.vm->apps()[0];
    ASSERT_EQ(obsidian.name, "Obsidian");
    ASSERT_EQ(obsidian.leftovers.size(), 1);
    ASSERT_TRUE(obsidian.leftovers[0].isSelected);
    e.store->setStringList(SafetyGuard::ignorePathsKey, {"~/.local/share/Obsidian"});

    const UninstallResult result = e.engine->uninstallApp(obsidian, DeletionMode::permanentDelete,
                                                          yesTo(platform::IrreversibleAct::uninstall));
    EXPECT_TRUE(result.success);
    EXPECT_FALSE(QFileInfo::exists(e.h("Applications/Obsidian-1.4.16-x86_64.AppImage")));
    EXPECT_TRUE(QFileInfo::exists(e.h(".local/share/Obsidian/vault.json")));
    EXPECT_EQ(result.keptLeftovers,
              QStringList{PathText::inSentence(QStringLiteral("~/.local/share/Obsidian")) + " (it is on your ignore list)"});
}

TEST(UninstallerEndToEnd, ATrashNameClashNeverOverwritesWhatIsAlreadyThere) {
    EndToEnd e(DeletionMode::moveToTrash);
    const QString earlier = e.m.file(e.trash + "/files/Obsidian", 0, "earlier");
    e.vm->loadApps();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isLoading(); }, 10000));
    e.vm->uninstallSingleApp(e.vm->apps()[0], yesTo(platform::IrreversibleAct::uninstall));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isUninstalling(); }, 10000));
    QFile kept(earlier);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "earlier");
    EXPECT_EQ(e.trashed(), 3);  // the earlier item, the AppImage and its data folder
}

// An AppImage with this user's launcher: its removal takes both, so the size its row, its button and
// its question state is the bytes of both, and that is what goes and what the ledger records, in
// either mode.
TEST(UninstallerEndToEnd, AnAppImagesQuestionStatesTheBytesItsRemovalTakes) {
    for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        EndToEnd e(mode, /*allocated=*/true);
        e.m.lay({desk::homeFile("Applications/Sketch-3.1-x86_64.AppImage", 200'000),
                 desk::launcher(desk::Launchers::user, "appimagekit-sketch",
                                "Name=Sketch\nExec={home}/Applications/Sketch-3.1-x86_64.AppImage %U\n")});
        const QString image = e.h("Applications/Sketch-3.1-x86_64.AppImage");
        const QString launcher = e.m.userApps() + "/appimagekit-sketch.desktop";
        const qint64 both = SizeScanner::shared().calculateSize(image, 1) + SizeScanner::shared().calculateSize(launcher, 1);
        e.vm->loadApps();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isLoading(); }, 10000));
        const auto found = std::find_if(e.vm->apps().begin(), e.vm->apps().end(),
                                        [](const InstalledAppInfo& app) { return app.name == "Sketch"; });
        ASSERT_NE(found, e.vm->apps().end());
        const InstalledAppInfo sketch = *found;
        ASSERT_EQ(e.engine->plan(sketch).files, (QStringList{image, launcher}));

        EXPECT_EQ(UninstallerViewModel::removableBytes(sketch), both);
        EXPECT_TRUE(e.vm->uninstallQuestion(sketch).action.endsWith("(" + Formatters::formatBytes(both) + ")"))
            << e.vm->uninstallQuestion(sketch).action.toStdString();
        e.vm->uninstallSingleApp(sketch, yesTo(platform::IrreversibleAct::uninstall));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isUninstalling(); }, 10000));
        EXPECT_FALSE(QFileInfo::exists(image));
        EXPECT_FALSE(QFileInfo::exists(launcher));
        ASSERT_EQ(e.records.size(), 1);
        EXPECT_EQ(std::get<0>(e.records[0]), both);
    }
}

// A ~/.config kept in a dotfiles repository: My Tool's leftover there is counted, named where it
// really lives and removed there in both modes, and nothing is said to have changed since it was
// listed. So is an orphan in the same folder.
TEST(UninstallerEndToEnd, ALeftoverBehindALinkedConfigFolderGoesAsListed) {
    for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        EndToEnd e(mode);
        const QString real = e.h("dotfiles/config");
        ASSERT_TRUE(QDir().mkpath(e.h("dotfiles")));
        ASSERT_TRUE(QDir().rename(e.h(".config"), real));
        ASSERT_TRUE(QFile::link(real, e.h(".config")));
        e.vm->loadApps();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isLoading(); }, 10000));
        const auto tool = std::find_if(e.vm->apps().begin(), e.vm->apps().end(),
                                       [](const InstalledAppInfo& app) { return app.name == "My Tool"; });
        ASSERT_NE(tool, e.vm->apps().end());
        QStringList leftovers;
        for (const ScannedItem& item : tool->leftovers) {
            leftovers << item.path;
            EXPECT_TRUE(item.isSelected);
        }
        EXPECT_EQ(leftovers, QStringList{real + "/My Tool"});
        QStringList orphans;
        for (const auto& item : e.vm->orphanedResiduals()) orphans << item.path;
        EXPECT_TRUE(orphans.contains(real + "/com.removed.Editor")) << orphans.join(", ").toStdString();

        e.vm->uninstallSingleApp(*tool, yesTo(platform::IrreversibleAct::uninstall));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isUninstalling(); }, 10000));
        EXPECT_EQ(e.notices.titles(), (QStringList{"App Uninstalled"}));
        for (const auto& toast : e.notices.toasts) EXPECT_FALSE(toast.message.contains("Kept")) << toast.text().toStdString();
        EXPECT_FALSE(QFileInfo::exists(real + "/My Tool"));
        EXPECT_TRUE(QFileInfo::exists(real + "/Obsidian-backup/keep"));
        EXPECT_TRUE(QFileInfo(e.h(".config")).isSymLink());

        e.notices.toasts.clear();
        e.vm->selectAllOrphans(true);
        e.vm->uninstallSelected(yesTo(platform::IrreversibleAct::uninstall));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isUninstalling() && !e.notices.toasts.isEmpty(); }, 10000));
        EXPECT_TRUE(e.notices.toasts.last().success) << e.notices.toasts.last().text().toStdString();
        EXPECT_FALSE(QFileInfo::exists(real + "/com.removed.Editor"));
    }
}

// The file a label of the Files tab names (its tooltip is the whole path).
QStringList filesTabPaths(UninstallerViewModel& vm, const InstalledAppInfo& app) {
    AppInspectorPane pane(&vm, {});
    pane.setApp(app);
    vm.setActiveInspectorTab(AppInspectorTab::files);
    QCoreApplication::processEvents();
    QStringList paths;
    for (QLabel* label : pane.findChildren<QLabel*>())
        if (!label->toolTip().isEmpty()) paths << label->toolTip();
    return paths;
}

// An AppImage with this user's launcher and an icon only that launcher shows: the icon goes with
// the launcher. What the question says goes, what the Files tab lists, what goes and what the
// ledger records are the same three files, in either mode; an icon another entry shows stays.
TEST(UninstallerEndToEnd, AnAppImagesOwnIconGoesWithItsLauncherAsTheFilesTabSays) {
    for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        EndToEnd e(mode, /*allocated=*/true);
        e.m.lay({desk::homeFile("Applications/Tooly-2.0-x86_64.AppImage", 300'000),
                 desk::launcher(desk::Launchers::user, "tooly",
                                "Name=Tooly\nExec={home}/Applications/Tooly-2.0-x86_64.AppImage\nIcon=tooly\n"),
                 desk::homeFile(".local/share/icons/hicolor/48x48/apps/tooly.png", 5'000),
                 desk::homeFile("Applications/Gadget-1.0-x86_64.AppImage", 100'000),
                 desk::launcher(desk::Launchers::user, "gadget",
                                "Name=Gadget\nExec={home}/Applications/Gadget-1.0-x86_64.AppImage\nIcon=shared\n"),
                 desk::launcher(desk::Launchers::system, "viewer", "Name=Viewer\nExec=viewer\nIcon=shared\n"),
                 desk::homeFile(".local/share/icons/hicolor/48x48/apps/shared.png", 5'000)});
        const QString image = e.h("Applications/Tooly-2.0-x86_64.AppImage");
        const QString launcher = e.m.userApps() + "/tooly.desktop";
        const QString icon = e.h(".local/share/icons/hicolor/48x48/apps/tooly.png");
        const QString shared = e.h(".local/share/icons/hicolor/48x48/apps/shared.png");
        qint64 three = 0;
        for (const QString& file : {image, launcher, icon}) three += SizeScanner::shared().calculateSize(file, 1);
        e.vm->loadApps();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isLoading(); }, 10000));
        const std::optional<InstalledAppInfo> tooly = e.listed("Tooly");
        const std::optional<InstalledAppInfo> gadget = e.listed("Gadget");
        ASSERT_TRUE(tooly && gadget);
        EXPECT_EQ(e.engine->plan(*tooly).files, (QStringList{image, launcher, icon}));
        EXPECT_EQ(e.engine->plan(*gadget).files,
                  (QStringList{e.h("Applications/Gadget-1.0-x86_64.AppImage"), e.m.userApps() + "/gadget.desktop"}));

        const QStringList tab = filesTabPaths(*e.vm, *tooly);
        for (const QString& file : {image, launcher, icon}) EXPECT_TRUE(tab.contains(file)) << file.toStdString();
        const auto question = e.vm->uninstallQuestion(*tooly);
        EXPECT_TRUE(question.message.contains("its launcher and its own icons")) << question.message.toStdString();
        EXPECT_TRUE(question.action.endsWith("(" + Formatters::formatBytes(three) + ")")) << question.action.toStdString();
        EXPECT_EQ(UninstallerViewModel::removableBytes(*tooly), three);

        e.vm->uninstallSingleApp(*tooly, yesTo(platform::IrreversibleAct::uninstall));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isUninstalling(); }, 10000));
        for (const QString& file : {image, launcher, icon}) EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
        EXPECT_TRUE(QFileInfo::exists(shared));
        EXPECT_EQ(e.trashed(), mode == DeletionMode::moveToTrash ? 3 : 0);
        ASSERT_EQ(e.records.size(), 1);
        EXPECT_EQ(std::get<0>(e.records[0]), three);
    }
}

// An AppImage marked immutable cannot be removed by anyone (root included) until the mark is
// cleared: its check before the question says so, alone it is never asked about, in a batch it is
// unticked and named with why, and the act itself refuses it too. Nothing goes, in either mode.
TEST(UninstallerEndToEnd, AnImmutableAppImageIsRefusedBeforeTheQuestion) {
    for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        EndToEnd e(mode);
        const QString image = e.h("Applications/Obsidian-1.4.16-x86_64.AppImage");
        const testenv::AttributeMark immutable(image, FS_IMMUTABLE_FL);
        if (!immutable.isSet()) GTEST_SKIP() << "this file system or user cannot mark files immutable";
        e.vm->loadApps();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isLoading(); }, 10000));
        ASSERT_EQ(e.vm->apps().size(), 2);
        const InstalledAppInfo obsidian = e.vm->apps()[0];
        ASSERT_EQ(obsidian.name, "Obsidian");

        bool asked = false;
        e.vm->checkBeforeAsking({obsidian}, [&](const QStringList&) { asked = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isCheckingRemovals(); }, 10000));
        EXPECT_FALSE(asked);
        ASSERT_EQ(e.notices.titles(), QStringList{"Cannot Uninstall"});
        EXPECT_TRUE(e.notices.toasts[0].message.contains("marked immutable")) << e.notices.toasts[0].text().toStdString();

        for (const InstalledAppInfo& app : e.vm->apps()) e.vm->toggleAppSelection(app.id);
        QStringList refused;
        e.vm->checkBeforeAsking(
            e.vm->selectedRemovals(), [&](const QStringList& why) {
                refused = why;
                asked = true;
            }, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isCheckingRemovals(); }, 10000));
        EXPECT_TRUE(asked);
        ASSERT_EQ(refused.size(), 1);
        EXPECT_TRUE(refused[0].contains("Obsidian") && refused[0].contains("marked immutable")) << refused[0].toStdString();
        EXPECT_FALSE(e.vm->apps()[0].isSelected);
        EXPECT_TRUE(e.vm->apps()[1].isSelected);

        const UninstallResult act = e.engine->uninstallApp(obsidian, mode, yesTo(platform::IrreversibleAct::uninstall));
        EXPECT_FALSE(act.success);
        EXPECT_TRUE(act.error.contains("marked immutable")) << act.error.toStdString();
        EXPECT_TRUE(QFileInfo::exists(image));
        EXPECT_TRUE(QFileInfo::exists(e.h(".local/share/Obsidian/vault.json")));
        EXPECT_EQ(e.trashed(), 0);
    }
}

// A program run in a terminal (its launcher says Terminal=true) runs whatever window draws it: a
// process of it the test starts itself is found by the check before the question and by the
// listing, the question says it is asked to quit first, and the removal asks it to, in either mode.
// Once it ended, the next check shows it ended and the question says nothing of it.
TEST(UninstallerEndToEnd, ATerminalProgramIsSeenRunningBeforeTheQuestion) {
    for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        // The machine's running applications and processes, as the application reads them.
        const UninstallerEnvironment standard = UninstallerEnvironment::standard();
        EndToEnd e(mode, false, [&](UninstallerEnvironment& env) {
            env.runningApplications = standard.runningApplications;
            env.runsNow = standard.runsNow;
        });
        // htop is a copy of sleep, started by the test.
        const QString htop = e.m.at("usr/bin/htop");
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), htop));
        QFile::setPermissions(htop, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        e.m.lay({desk::launcher(desk::Launchers::system, "htop", "Name=Htop\nExec=htop\nTerminal=true\nIcon=htop\n", "htop")});
        e.m.tools.owners.insert(htop, "htop");
        e.m.tools.aptSimulation.insert("htop", "Remv htop [3.2.2-2]\n");
        testenv::VariableOverride dataHome("XDG_DATA_HOME", (e.h(".local/share")).toUtf8());
        testenv::VariableOverride dataDirs("XDG_DATA_DIRS", e.m.at("usr/share").toUtf8());
        testenv::VariableOverride path("PATH", e.m.at("usr/bin").toUtf8() + ':' + qgetenv("PATH"));

        const auto shown = [&] { return e.listed("Htop"); };
        const QString runs = QStringLiteral("It is running and will be asked to quit first.");
        const auto check = [&] {
            bool asked = false;
            e.vm->checkBeforeAsking({*shown()}, [&](const QStringList&) { asked = true; });
            return QTest::qWaitFor([&] { return asked; }, 10000);
        };
        e.vm->loadApps();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isLoading(); }, 10000));
        ASSERT_TRUE(shown());
        EXPECT_FALSE(shown()->isRunning);

        // Started after the listing: the check before the question finds it and the row shows it.
        QProcess running;
        running.start(htop, {QStringLiteral("300")});
        ASSERT_TRUE(running.waitForStarted(5000));
        const QString exe = "/proc/" + QString::number(running.processId()) + "/exe";
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(exe).symLinkTarget() == QFileInfo(htop).canonicalFilePath(); }, 5000));
        ASSERT_TRUE(check());
        EXPECT_TRUE(shown()->isRunning);
        EXPECT_EQ(shown()->liveProcessCount, 1);
        EXPECT_TRUE(e.vm->uninstallQuestion(*shown()).message.contains(runs)) << e.vm->uninstallQuestion(*shown()).message.toStdString();
        e.vm->toggleAppSelection(shown()->id);
        EXPECT_TRUE(e.vm->batchQuestionMessage().contains(runs)) << e.vm->batchQuestionMessage().toStdString();

        // The listing itself sees it running, with its process.
        e.vm->loadApps();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isLoading(); }, 10000));
        ASSERT_TRUE(shown());
        EXPECT_TRUE(shown()->isRunning);
        EXPECT_EQ(shown()->liveProcessCount, 1);

        e.vm->uninstallSingleApp(*shown(), yesTo(platform::IrreversibleAct::uninstall));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isUninstalling() && !e.vm->isLoading(); }, 10000));
        ASSERT_EQ(e.m.quitRequests.size(), 1);
        EXPECT_EQ(e.m.quitRequests[0].name, "Htop");

        // Ended: the next check shows it ended, and the question says nothing of it.
        running.kill();
        running.waitForFinished(5000);
        ASSERT_TRUE(shown());
        ASSERT_TRUE(check());
        EXPECT_FALSE(shown()->isRunning);
        EXPECT_EQ(shown()->liveProcessCount, 0);
        EXPECT_FALSE(e.vm->uninstallQuestion(*shown()).message.contains(runs));
    }
}

// A bundle folder is removed whole or not at all: one entry inside it that no one may remove (a
// file marked immutable, a folder marked append-only) is found by the check before the question,
// which names it; alone the bundle is never asked about, and the act refuses it too, so nothing of
// it goes, in either mode. The same bundle unmarked goes whole.
TEST(UninstallerEndToEnd, ABundleHoldingAnEntryNoOneMayRemoveIsRefusedBeforeTheQuestion) {
    const struct {
        const char* marked;  // below the bundle; none: the control
        int flag;
        const char* named;   // what the refusal names
        const char* why;
    } cases[] = {
        {"Contents/Resources/lock.dat", FS_IMMUTABLE_FL, "Contents/Resources/lock.dat", "marked immutable"},
        {"Contents/Resources", FS_APPEND_FL, "Contents/Resources", "marked append-only"},
        {nullptr, 0, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
            SCOPED_TRACE(std::string(c.marked ? c.marked : "unmarked") + " " + DeletionModes::rawValue(mode).toStdString());
            EndToEnd e(mode);
            const QString bundle = e.h("Applications/Frozen.app");
            const QStringList files{bundle + "/Contents/MacOS/frozen", bundle + "/Contents/Resources/a.dat",
                                    bundle + "/Contents/Resources/lock.dat"};
            e.m.lay({desk::homeFile("Applications/Frozen.app/Contents/MacOS/frozen", 2'000),
                     desk::homeFile("Applications/Frozen.app/Contents/Resources/a.dat", 3'000),
                     desk::homeFile("Applications/Frozen.app/Contents/Resources/lock.dat", 100)});
            std::optional<testenv::AttributeMark> mark;
            if (c.marked) {
                mark.emplace(bundle + "/" + c.marked, c.flag);
                if (!mark->isSet()) GTEST_SKIP() << "this file system or user cannot mark files";
            }
            e.vm->loadApps();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isLoading(); }, 10000));
            const std::optional<InstalledAppInfo> frozen = e.listed("Frozen");
            ASSERT_TRUE(frozen);
            ASSERT_EQ(frozen->kind, InstallKind::appBundle);

            bool asked = false;
            e.vm->checkBeforeAsking({*frozen}, [&](const QStringList&) { asked = true; });
            ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isCheckingRemovals(); }, 10000));
            const UninstallResult act = e.engine->uninstallApp(*frozen, mode, yesTo(platform::IrreversibleAct::uninstall));
            if (!c.marked) {
                EXPECT_TRUE(asked);
                EXPECT_TRUE(act.success) << act.error.toStdString();
                EXPECT_FALSE(QFileInfo::exists(bundle));
                continue;
            }
            EXPECT_FALSE(asked);
            ASSERT_EQ(e.notices.titles(), QStringList{"Cannot Uninstall"});
            const QString said = e.notices.toasts[0].message;
            EXPECT_TRUE(said.contains(c.named) && said.contains(c.why)) << said.toStdString();
            EXPECT_FALSE(act.success);
            EXPECT_TRUE(act.error.contains(c.named) && act.error.contains(c.why)) << act.error.toStdString();
            for (const QString& file : files) EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
            EXPECT_EQ(e.trashed(), 0);
        }
    }
}

// A ticked leftover holding an entry no one may remove (a file marked immutable, a folder marked
// append-only) goes whole or not at all. The check before the question unticks it with why on its
// row; the question names it and counts only what goes; the application goes and every file of the
// leftover stays, in either mode, though the screen asks with the copy it held before the check.
// The act reads it again: a copy still ticking it removes none of it.
TEST(UninstallerEndToEnd, ATickedLeftoverHoldingAnEntryNoOneMayRemoveIsKeptWholeBeforeTheQuestion) {
    const struct {
        const char* marked;  // below the leftover
        int flag;
        const char* why;
    } cases[] = {
        {"vault.json", FS_IMMUTABLE_FL, "marked immutable"},
        {"notes", FS_APPEND_FL, "marked append-only"},
    };
    for (const auto& c : cases) {
        for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
            SCOPED_TRACE(std::string(c.marked) + " " + DeletionModes::rawValue(mode).toStdString());
            EndToEnd e(mode);
            const QString data = e.h(".local/share/Obsidian");
            e.m.lay({desk::homeFile(".local/share/Obsidian/notes/a.md", 500),
                     desk::homeFile(".local/share/Obsidian/cache.bin", 4'000)});
            const QStringList files{data + "/vault.json", data + "/notes/a.md", data + "/cache.bin"};
            testenv::AttributeMark mark(data + "/" + c.marked, c.flag);
            if (!mark.isSet()) GTEST_SKIP() << "this file system or user cannot mark files";
            e.vm->loadApps();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isLoading(); }, 10000));
            ASSERT_TRUE(e.listed("Obsidian"));
            const InstalledAppInfo held = *e.listed("Obsidian");  // the screen's copy, taken before the check
            ASSERT_EQ(held.leftovers.size(), 1);
            ASSERT_TRUE(held.leftovers[0].isSelected);
            e.vm->setSelectedApp(held);

            bool asked = false;
            e.vm->checkBeforeAsking({held}, [&](const QStringList&) { asked = true; });
            ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isCheckingRemovals(); }, 10000));
            ASSERT_TRUE(asked);  // the application itself can go
            const ScannedItem row = e.listed("Obsidian")->leftovers[0];
            EXPECT_FALSE(row.isSelected);
            EXPECT_TRUE(row.isKept());
            const QString note = row.detailNote.value_or(QString());
            EXPECT_TRUE(note.contains(QString(c.marked)) && note.contains(c.why)) << note.toStdString();
            {
                AppInspectorPane pane(e.vm.get(), {});
                pane.setApp(*e.vm->selectedApp());
                e.vm->setActiveInspectorTab(AppInspectorTab::files);
                ASSERT_TRUE(QTest::qWaitFor([&] { return pane.findChild<QLabel*>("leftover-kept") != nullptr; }, 5000));
                EXPECT_EQ(pane.findChild<QLabel*>("leftover-kept")->text(), note);
            }
            const UninstallerTexts::Question question = e.vm->uninstallQuestion(held);
            EXPECT_TRUE(question.message.contains("No leftovers are removed.")) << question.message.toStdString();
            EXPECT_TRUE(question.message.contains(QString(c.marked)) && question.message.contains(c.why))
                << question.message.toStdString();
            EXPECT_EQ(question.action, "Uninstall App (" + Formatters::formatBytes(held.appSize) + ")");

            e.vm->uninstallSingleApp(held, yesTo(platform::IrreversibleAct::uninstall));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isUninstalling(); }, 10000));
            EXPECT_FALSE(QFileInfo::exists(e.h("Applications/Obsidian-1.4.16-x86_64.AppImage")));
            for (const QString& file : files) EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
            // What was kept before the question is no refusal of the act: a full success.
            ASSERT_FALSE(e.notices.toasts.isEmpty());
            EXPECT_TRUE(e.notices.toasts.last().success) << e.notices.toasts.last().line().toStdString();

            const CleanResult again = e.engine->removeLeftovers(held.leftovers, mode);
            EXPECT_EQ(again.refusedItems, QStringList{data});
            EXPECT_EQ(again.freedBytes, 0);
            for (const QString& file : files) EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        }
    }
}

// The same for a ticked orphaned leftover, asked about alone: the batch's check unticks it with why,
// the question names it and counts only the orphan that goes, and the act keeps all of it.
TEST(UninstallerEndToEnd, ATickedOrphanHoldingAnEntryNoOneMayRemoveIsKeptWholeBeforeTheQuestion) {
    for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        EndToEnd e(mode);
        const QString editor = e.h(".config/com.removed.Editor");
        e.m.lay({desk::homeFile(".config/com.removed.Editor/locked.db", 100)});
        testenv::AttributeMark mark(editor + "/locked.db", FS_IMMUTABLE_FL);
        if (!mark.isSet()) GTEST_SKIP() << "this file system or user cannot mark files";
        e.vm->loadApps();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isLoading(); }, 10000));
        e.vm->selectAllOrphans(true);
        const auto orphan = [&](const QString& path) {
            return *std::find_if(e.vm->orphanedResiduals().begin(), e.vm->orphanedResiduals().end(),
                                 [&](const ScannedItem& item) { return item.path == path; });
        };
        ASSERT_EQ(e.vm->orphanedResiduals().size(), 2);
        const qint64 player = orphan(e.h(".cache/com.lost.Player")).size;
        ASSERT_GT(e.vm->totalSelectedCleanableBytes(), player);

        bool asked = false;
        e.vm->checkBeforeAsking({}, [&](const QStringList&) { asked = true; }, /*orTickedOrphans=*/true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isCheckingRemovals(); }, 10000));
        ASSERT_TRUE(asked);
        const ScannedItem kept = orphan(editor);
        EXPECT_FALSE(kept.isSelected);
        const QString note = kept.detailNote.value_or(QString());
        EXPECT_TRUE(note.contains("locked.db") && note.contains("marked immutable")) << note.toStdString();
        EXPECT_EQ(e.vm->totalSelectedCleanableBytes(), player);
        const QString message = e.vm->batchQuestionMessage();
        EXPECT_TRUE(message.contains("1 orphaned leftover will be removed.")) << message.toStdString();
        EXPECT_TRUE(message.contains("locked.db") && message.contains("marked immutable")) << message.toStdString();

        e.vm->uninstallSelected(yesTo(platform::IrreversibleAct::uninstall));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isUninstalling(); }, 10000));
        EXPECT_FALSE(QFileInfo::exists(e.h(".cache/com.lost.Player")));
        EXPECT_TRUE(QFileInfo::exists(editor + "/state"));
        EXPECT_TRUE(QFileInfo::exists(editor + "/locked.db"));
    }
}

// A launcher whose icon is reached through a link (its icon folder, or the whole hicolor theme,
// linked to the user's pictures): the picture is not the launcher's own. The plan, the Files tab,
// the bytes and the question leave it out, as the removal itself would keep it, and it stays.
TEST(UninstallerEndToEnd, AnIconReachedThroughALinkIsNeverTheLaunchersOwn) {
    const struct {
        const char* linkAt;   // below ~/.local/share/icons
        const char* target;   // below home
        const char* photo;    // below home
        const char* icon;     // the launcher's Icon=; "{home}" filled in
    } cases[] = {
        {"evil", "Pictures", "Pictures/me.png", "{home}/.local/share/icons/evil/me.png"},
        {"hicolor", "Pictures/icon-theme", "Pictures/icon-theme/48x48/apps/me.png", "me"},
    };
    for (const auto& c : cases) {
        for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
            SCOPED_TRACE(std::string(c.linkAt) + " " + DeletionModes::rawValue(mode).toStdString());
            EndToEnd e(mode, /*allocated=*/true);
            e.m.lay({desk::homeFile(c.photo, 2'101'248),
                     desk::launcher(desk::Launchers::user, "selfie", QString("Name=Selfie\nExec={home}/opt/selfie\nIcon=") + c.icon + "\n")});
            QDir().mkpath(e.h(".local/share/icons"));
            ASSERT_TRUE(QFile::link(e.h(c.target), e.h(".local/share/icons/") + c.linkAt));
            const QString photo = e.h(c.photo);
            const QString launcher = e.m.userApps() + "/selfie.desktop";
            const qint64 launcherBytes = SizeScanner::shared().calculateSize(launcher, 1);

            e.vm->loadApps();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isLoading(); }, 10000));
            const std::optional<InstalledAppInfo> selfie = e.listed("Selfie");
            ASSERT_TRUE(selfie);
            EXPECT_EQ(e.engine->plan(*selfie).files, QStringList{launcher});
            const QStringList tab = filesTabPaths(*e.vm, *selfie);
            EXPECT_TRUE(tab.contains(launcher));
            for (const QString& shown : tab) EXPECT_FALSE(shown.endsWith("me.png")) << shown.toStdString();
            EXPECT_EQ(UninstallerViewModel::removableBytes(*selfie), launcherBytes);
            const auto question = e.vm->uninstallQuestion(*selfie);
            EXPECT_FALSE(question.message.contains("icons")) << question.message.toStdString();

            e.vm->uninstallSingleApp(*selfie, yesTo(platform::IrreversibleAct::uninstall));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isUninstalling(); }, 10000));
            EXPECT_FALSE(QFileInfo::exists(launcher));
            EXPECT_TRUE(QFileInfo::exists(photo));
            ASSERT_EQ(e.records.size(), 1);
            EXPECT_EQ(std::get<0>(e.records[0]), launcherBytes);
        }
    }
}

// A terminal program two launchers start (the system's htop, Terminal=true, and the user's own
// "My Htop" naming the same program), run by the test: each launcher's processes are found by one
// rule wherever they are asked for. The list shows both running with the one process, the
// inspector samples that process with its memory, the check before the question finds it, and the
// quit asks exactly it.
TEST(UninstallerEndToEnd, ALaunchersProcessesAreTheSameInTheListTheInspectorTheQuestionAndTheQuit) {
    const UninstallerEnvironment standard = UninstallerEnvironment::standard();
    EndToEnd e(DeletionMode::moveToTrash, false, [&](UninstallerEnvironment& env) {
        env.runningApplications = standard.runningApplications;
        env.runsNow = standard.runsNow;
    });
    // htop is a copy of sleep, started by the test.
    const QString htop = e.m.at("usr/bin/htop");
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), htop));
    QFile::setPermissions(htop, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    e.m.lay({desk::launcher(desk::Launchers::system, "htop", "Name=Htop\nExec=htop\nTerminal=true\nIcon=htop\n", "htop"),
             desk::launcher(desk::Launchers::user, "my-htop", "Name=My Htop\nExec=htop\n")});
    e.m.tools.owners.insert(htop, "htop");
    e.m.tools.aptSimulation.insert("htop", "Remv htop [3.2.2-2]\n");
    testenv::VariableOverride dataHome("XDG_DATA_HOME", (e.h(".local/share")).toUtf8());
    testenv::VariableOverride dataDirs("XDG_DATA_DIRS", e.m.at("usr/share").toUtf8());
    testenv::VariableOverride path("PATH", e.m.at("usr/bin").toUtf8() + ':' + qgetenv("PATH"));

    QProcess running;
    running.start(htop, {QStringLiteral("300")});
    ASSERT_TRUE(running.waitForStarted(5000));
    const qint32 pid = qint32(running.processId());
    const QString exe = "/proc/" + QString::number(pid) + "/exe";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(exe).symLinkTarget() == QFileInfo(htop).canonicalFilePath(); }, 5000));

    e.vm->loadApps();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e.vm->isLoading(); }, 10000));
    for (const QString name : {"Htop", "My Htop"}) {
        SCOPED_TRACE(name.toStdString());
        const std::optional<InstalledAppInfo> app = e.listed(name);
        ASSERT_TRUE(app);
        // The list.
        EXPECT_TRUE(app->isRunning);
        EXPECT_EQ(app->liveProcessCount, 1);
        EXPECT_GT(app->liveMemoryBytes, 0);
        // The inspector: its Processes tab and Memory now, from the first sample.
        LiveTelemetrySampler sampler;
        sampler.setApplication(*app);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sampler.samplesTaken() >= 1; }, 10000));
        EXPECT_TRUE(sampler.state().hasLiveTelemetry);
        EXPECT_EQ(sampler.state().liveProcessPID, pid);
        EXPECT_EQ(sampler.state().processCount(), 1);
        EXPECT_GT(sampler.state().liveMemoryBytes, 0);
        // The quit.
        const auto all = platform::processes::readAllProcesses();
        QList<qint32> asked;
        for (const auto& process : processesOfApplication(all, *app, platform::processes::currentUserId(),
                                                          platform::processes::currentProcessId(),
                                                          platform::processes::runningApplications(all)))
            asked << process.pid;
        EXPECT_EQ(asked, QList<qint32>{pid});
    }
    // The question: the check before it finds the package's program running.
    const std::optional<InstalledAppInfo> system = e.listed("Htop");
    bool asked = false;
    e.vm->checkBeforeAsking({*system}, [&](const QStringList&) { asked = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked; }, 10000));
    EXPECT_TRUE(e.vm->uninstallQuestion(*e.listed("Htop")).message.contains("It is running and will be asked to quit first."));

    running.kill();
    running.waitForFinished(5000);
}


// A leftover place that is there but the scan's user cannot list is said on the question, with why,
// never taken for a place holding no leftovers. Root lists every folder, so the scan runs as
// "nobody" when the test is root.
TEST(UninstallerEndToEnd, ALeftoverPlaceItCouldNotListIsSaidOnTheQuestion) {
    EndToEnd e(DeletionMode::moveToTrash);
    // Every folder of the machine open to others, then the settings folder closed to all but root.
    for (QString folder = e.m.home(); folder.startsWith(QDir::tempPath() + "/"); folder = QFileInfo(folder).path())
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    QDirIterator all(e.m.root.path(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (all.hasNext()) ::chmod(QFile::encodeName(all.next()).constData(), 0755);
    const QByteArray config = QFile::encodeName(e.h(".config"));
    ASSERT_EQ(::chmod(config.constData(), 0), 0);
    // Threads do not survive a fork: the shared pool is emptied first, so the child starts its own.
    workerPool().waitForDone();
    const bool said = testenv::runUnprivileged([&] {
        ::alarm(60);  // a child that hangs fails instead of stalling the run
        e.vm->loadApps();
        if (!QTest::qWaitFor([&] { return !e.vm->isLoading(); }, 30000)) return false;
        const std::optional<InstalledAppInfo> tool = e.listed("My Tool");
        if (!tool) return false;
        const QString question = e.vm->uninstallQuestion(*tool).message;
        std::printf("question: %s\n", qPrintable(question));
        std::fflush(stdout);
        return question.endsWith("\n\nNot looked through for leftovers, so anything of it there stays:\n"
                                 "\u2022 ~/.config is a folder that could not be read (no permission)");
    });
    ::chmod(config.constData(), 0755);
    EXPECT_TRUE(said);
}

}  // namespace
