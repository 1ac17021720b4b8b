// SPDX-License-Identifier: GPL-3.0-or-later
// The smart scan screen over a fixture home with the application's own scanner, guard and catalogue,
// when a protected place lies past the link search's bound: every candidate is held back, and the
// screen says so where its result is shown, never "tidy".

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include "FixtureDesktop.h"
#include "support/QtPrinters.h"
#include "app/SmartScanWiring.h"
#include "platform/files/KeptLinkSearch.h"
#include "tools/smartscan/SmartScanHost.h"

namespace {

using smartscantest::FixtureDesktop;

class HeldBackScreen : public ::testing::Test, protected SmartScanScreenHost {
protected:
    HeldBackScreen() {
        registry.registerViewModel(NavigationSection::smartScan, [this](QObject* parent) {
            SmartScanViewModel::Dependencies deps = smartscan::standardDependencies();
            smartscan::JunkScanContext context = smartscan::standardJunkScanContext();
            context.systemRoot = desk.root();
            deps.scanSystemJunk = [context](QStringList* leftOut) { return smartscan::scanSystemJunk(context, leftOut); };
            // This machine's applications and volumes are not the fixture's: the home's Trash only.
            deps.scanOrphanedLeftovers = [](QString*) { return QList<ScannedItem>{}; };
            deps.scanTrash = [context](QStringList* leftOut) {
                return smartscan::scanTrashFolders({{QFileInfo(FixtureDesktop::trashFiles()).path(), FixtureDesktop::home(), "/"}},
                                                   context, leftOut);
            };
            deps.trashNote = {};
            deps.services = quietSmartScanServices();
            return new SmartScanViewModel(deps, parent);
        });
    }

    // Folders nested deeper in ~/.ssh than the link search follows.
    static bool nestPastTheBound() {
        QString deep = FixtureDesktop::home() + "/.ssh";
        for (int i = 0; i < platform::files::KeptLinkSearch::kMaxDepth + 4; ++i) deep += "/d";
        return QDir().mkpath(deep);
    }

    QString tagline() const {
        auto* label = view->findChild<QLabel*>("headerTagline");
        return label ? label->text() : QString();
    }
    QString cardNote(const QString& raw) const {
        QWidget* card = view->findChild<QWidget*>("card-" + raw);
        auto* note = card ? card->findChild<QLabel*>("categoryNote") : nullptr;
        return note ? note->text() : QString();
    }

    FixtureDesktop desk;
};

// What a card says of the link search's bound: the protected place past it and the bound, in the
// guard's own sentence, never a bare "could not all be read".
void expectTheBoundSaid(const QString& note, const QString& heldBack) {
    EXPECT_TRUE(note.contains(heldBack)) << note.toStdString();
    // The place is named as a sentence names one: set apart.
    EXPECT_TRUE(note.contains("levels deep to know where its links lead, and folders lie deeper than that in " +
                              QString(QChar(0x2068)) + "~/.ssh" + QChar(0x2069) + ". Any file might be"))
        << note.toStdString();
    EXPECT_FALSE(note.contains("could not all be read")) << note.toStdString();
}

TEST_F(HeldBackScreen, EverythingHeldBackByTheLinkBoundIsSaidNotCalledTidy) {
    desk.write(".cache/app-cache/blob.bin", 600'000);
    desk.write(".local/state/nvim/lsp.log", 30'000);
    ASSERT_TRUE(nestPastTheBound());
    show();
    vm->startSmartScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm->hasCompletedScan() && view->showsResults(); }, 30000));

    // Every candidate is held back, rightly: nothing is offered.
    EXPECT_EQ(vm->totalScannedSize(), 0);
    EXPECT_TRUE(vm->heldBack());
    EXPECT_EQ(tagline(), "Nothing offered to clean: the cards below say what was held back and why.");
    // The System Junk card names what it held back, which protected place and which bound.
    expectTheBoundSaid(cardNote("system_junk"), "~/.cache/app-cache");
}

// Only the Trash's entries were found, and the bound held them back: they are recorded and said on
// the Trash card, and the result is not called tidy.
TEST_F(HeldBackScreen, TrashEntriesHeldBackByTheLinkBoundAreSaidNotCalledTidy) {
    desk.trashed(QFileInfo(FixtureDesktop::trashFiles()).absolutePath(), "old.iso", 5'000);
    ASSERT_TRUE(nestPastTheBound());
    show();
    vm->startSmartScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm->hasCompletedScan() && view->showsResults(); }, 30000));

    EXPECT_EQ(vm->totalScannedSize(), 0);
    EXPECT_TRUE(vm->heldBack()) << "the Trash entries went unrecorded";
    EXPECT_EQ(tagline(), "Nothing offered to clean: the cards below say what was held back and why.");
    expectTheBoundSaid(cardNote("trash_bins"), "~/.local/share/Trash/files/old.iso");
}

// The same home within the bound: the junk and the Trash are offered and no card names anything held back.
TEST_F(HeldBackScreen, WithinTheBoundTheJunkIsOffered) {
    desk.write(".cache/app-cache/blob.bin", 600'000);
    desk.trashed(QFileInfo(FixtureDesktop::trashFiles()).absolutePath(), "old.iso", 5'000);
    ASSERT_TRUE(QDir().mkpath(FixtureDesktop::home() + "/.ssh/d/d"));
    show();
    vm->startSmartScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm->hasCompletedScan() && view->showsResults(); }, 30000));
    EXPECT_GT(vm->totalScannedSize(), 0);
    EXPECT_FALSE(vm->heldBack());
    EXPECT_TRUE(cardNote("system_junk").isEmpty()) << cardNote("system_junk").toStdString();
    EXPECT_FALSE(vm->categoryResults().value(ScanCategoryID::trashBins).items.isEmpty());
}

}  // namespace
