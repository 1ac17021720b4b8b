// The startup view model: the filter, switching with its toasts and sounds, and overlapping scans.

#include <gtest/gtest.h>

#include <QTest>
#include <future>

#include "tools/cleaners/QtPrinters.h"
#include "tools/system/StartupManagerViewModel.h"

using T = StartupItem::StartupType;

namespace {

StartupItem entry(const QString& name, const QString& path, bool on) {
    return StartupItem(name, path, T::userAgent, on, name.toLower(), true, std::nullopt);
}

struct Recorder {
    QList<StartupItem> found = {entry("Foo", "/agents/foo.plist", true), entry("Bar", "/agents/x foo/bar.plist", false),
                                entry("Baz", "/agents/baz.plist", true)};
    std::optional<StartupSwitchError> error;
    QList<QPair<QString, bool>> switches;
    QStringList toasts;
    QList<Theme::SoundName> sounds;
    std::function<void()> beforeScanEnds = [] {};

    StartupManagerViewModel::Dependencies deps() {
        StartupManagerViewModel::Dependencies d;
        d.scan = [this] {
            beforeScanEnds();
            return found;
        };
        d.toggle = [this](const StartupItem& item, bool enable) {
            switches << qMakePair(item.name, enable);
            // What the files now hold, as the next scan reads them.
            if (!error)
                for (StartupItem& listed : found)
                    if (listed.id == item.id) listed.isEnabled = enable;
            return error;
        };
        d.showToast = [this](const QString& t, const QString& m, bool ok) {
            toasts << t + " | " + m + " | " + (ok ? "ok" : "failed");
        };
        d.playSound = [this](Theme::SoundName s) { sounds << s; };
        return d;
    }
};

bool loaded(StartupManagerViewModel& vm) {
    vm.loadStartupItems();
    return QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000);
}

QStringList names(const QList<StartupItem>& items) {
    QStringList out;
    for (const auto& i : items) out << i.name;
    return out;
}

}  // namespace

TEST(StartupViewModel, FilterByNameOrPath) {
    Recorder rec;
    StartupManagerViewModel vm(rec.deps());
    ASSERT_TRUE(loaded(vm));
    EXPECT_EQ(rec.sounds, QList<Theme::SoundName>{Theme::SoundName::pop});
    EXPECT_EQ(vm.enabledCount(), 2);
    struct Case {
        QString query;
        QStringList shown;
    };
    for (const Case& c : QList<Case>{{" \t ", {"Foo", "Bar", "Baz"}},
                                     {"FOO", {"Foo", "Bar"}},   // Bar's path holds "foo"
                                     {" foo", {"Bar"}},        // the leading blank counts
                                     {"baz.plist", {"Baz"}},
                                     {"nothing", {}}}) {
        vm.setSearchQuery(c.query);
        EXPECT_EQ(names(vm.filteredItems()), c.shown) << c.query.toStdString();
    }
}

TEST(StartupViewModel, SwitchingUpdatesTheEntryAndReports) {
    Recorder rec;
    StartupManagerViewModel vm(rec.deps());
    ASSERT_TRUE(loaded(vm));
    const auto scannedAt = vm.lastScannedDate();
    rec.sounds.clear();
    QTest::qWait(5);
    vm.toggleItem(vm.items()[0]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.toasts.isEmpty(); }, 5000));
    EXPECT_EQ(rec.switches, (QList<QPair<QString, bool>>{{"Foo", false}}));
    EXPECT_FALSE(vm.items()[0].isEnabled);
    EXPECT_GT(*vm.lastScannedDate(), *scannedAt);
    EXPECT_EQ(rec.toasts, QStringList{"Startup Disabled | Foo will no longer launch automatically on login. | ok"});
    EXPECT_EQ(rec.sounds, QList<Theme::SoundName>{Theme::SoundName::delete_});

    rec.toasts.clear();
    rec.sounds.clear();
    vm.toggleItem(vm.items()[1]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.toasts.isEmpty(); }, 5000));
    EXPECT_EQ(rec.toasts, QStringList{"Startup Enabled | Bar will now launch automatically on login. | ok"});
    EXPECT_EQ(rec.sounds, QList<Theme::SoundName>{Theme::SoundName::pop});
    EXPECT_TRUE(vm.items()[1].isEnabled);
}

TEST(StartupViewModel, AFailedSwitchChangesNothing) {
    Recorder rec;
    StartupManagerViewModel vm(rec.deps());
    ASSERT_TRUE(loaded(vm));
    const auto before = vm.items();
    const auto scannedAt = vm.lastScannedDate();
    rec.error = StartupSwitchError{1, "Authorization failed"};
    rec.sounds.clear();
    vm.toggleItem(vm.items()[0]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.toasts.isEmpty(); }, 5000));
    EXPECT_EQ(rec.toasts, QStringList{"Permission / Action Failed | Authorization failed | failed"});
    EXPECT_EQ(rec.sounds, QList<Theme::SoundName>{Theme::SoundName::error});
    EXPECT_EQ(vm.items(), before);
    EXPECT_EQ(vm.lastScannedDate(), scannedAt);

    // An entry no longer listed still gets its toast and changes nothing.
    rec.error.reset();
    rec.toasts.clear();
    vm.toggleItem(entry("Gone", "/agents/gone.plist", true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.toasts.isEmpty(); }, 5000));
    EXPECT_EQ(vm.items(), before);
}

TEST(StartupViewModel, OverlappingScansTheLastToEndDecides) {
    Recorder rec;
    std::promise<void> releaseFirst;
    std::shared_future<void> first = releaseFirst.get_future().share();
    std::atomic<int> calls{0};
    StartupManagerViewModel::Dependencies deps = rec.deps();
    deps.scan = [&] {
        if (calls++ == 0) {
            first.wait();  // the first scan ends after the second
            return QList<StartupItem>{entry("First", "/f", true)};
        }
        return QList<StartupItem>{entry("Second", "/s", true)};
    };
    StartupManagerViewModel vm(deps);
    vm.loadStartupItems();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.load() == 1; }, 5000));
    vm.loadStartupItems();
    ASSERT_TRUE(QTest::qWaitFor([&] { return names(vm.items()) == QStringList{"Second"}; }, 5000));
    EXPECT_TRUE(vm.isLoading());  // the first scan still runs
    releaseFirst.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    EXPECT_EQ(names(vm.items()), QStringList{"First"});
}
