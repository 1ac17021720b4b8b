// SPDX-License-Identifier: GPL-3.0-or-later
// The smart scan screen over a fixture home with the application's own scanner, guard and catalogue,
// when a protected place lies past the link search's bound: every candidate is held back, and the
// screen says so where its result is shown, never "tidy".

#include <gtest/gtest.h>

#include <QDir>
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
            // This machine's applications and Trash folders are not the fixture's.
            deps.scanOrphanedLeftovers = [](QString*) { return QList<ScannedItem>{}; };
            deps.scanTrash = [] { return QList<ScannedItem>{}; };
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
    // The System Junk card names what it held back and why.
    const QString note = cardNote("system_junk");
    EXPECT_TRUE(note.contains("~/.cache/app-cache")) << note.toStdString();
    EXPECT_TRUE(note.contains("the links of a protected place could not all be read")) << note.toStdString();
}

// The same home within the bound: the junk is offered and the card names nothing held back.
TEST_F(HeldBackScreen, WithinTheBoundTheJunkIsOffered) {
    desk.write(".cache/app-cache/blob.bin", 600'000);
    ASSERT_TRUE(QDir().mkpath(FixtureDesktop::home() + "/.ssh/d/d"));
    show();
    vm->startSmartScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm->hasCompletedScan() && view->showsResults(); }, 30000));
    EXPECT_GT(vm->totalScannedSize(), 0);
    EXPECT_TRUE(cardNote("system_junk").isEmpty()) << cardNote("system_junk").toStdString();
}

}  // namespace
