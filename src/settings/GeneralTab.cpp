// SPDX-License-Identifier: GPL-3.0-or-later
// The General tab: sound effects with their test buttons, the low-free-space threshold with the
// live free-space line, and the Trash threshold with "Empty Trash Now".

#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>

#include "platform/SettingsStore.h"
#include "platform/Symbols.h"
#include "settings/SettingsContext.h"
#include "settings/SettingsPalette.h"
#include "settings/SettingsRules.h"
#include "settings/SettingsWidgets.h"
#include "settings/TrashEmptier.h"
#include "toolkit/IrreversibleGate.h"
#include "toolkit/IrreversibleQuestions.h"
#include "shell/AppState.h"
#include "style/Theme.h"
#include "style/Typography.h"

using namespace SettingsWidgets;

namespace {

// Title and description on the left, the control on the right.
QHBoxLayout* firstRow(const QString& title, const QString& description, QWidget* control, bool dark,
                      Qt::Alignment alignment) {
    // Builds the General settings tab from three cards. The first is a sound-effects switch with
    // test buttons. The second is a low-free-space threshold picker with the current free-space
    // line and a test notification. The third is a Trash reminder picker with an "Empty Trash Now"
    // button. firstRow places a title block beside a control, and thresholdPicker fills a combo
    // box from SettingsRules choices and reports each choice through a callback. Thresholds go
    // straight to AppState; the sound switch also updates Theme and the settings store, then calls
    // the context's rebuild.
    auto* row = new QHBoxLayout;
    auto* texts = titleAndDescription(title, description, dark);
    row->addLayout(texts, 1);
    row->addWidget(control, 0, alignment);
    return row;
}

QComboBox* thresholdPicker(const QList<SettingsRules::Choice>& choices, int value, std::function<void(int)> choose) {
    auto* picker = new QComboBox;
    picker->setFixedWidth(140);
    for (const auto& choice : choices) picker->addItem(choice.title, choice.value);
    // findData gives -1 when the stored value matches no choice. setCurrentIndex(-1) then shows
    // nothing selected rather than a wrong entry.
    const int index = picker->findData(value);
    picker->setCurrentIndex(index);
    // `activated` fires only on a user's choice, not on the setCurrentIndex above, so building the
    // picker never writes the setting back.
    QObject::connect(picker, &QComboBox::activated, picker,
                     [picker, choose = std::move(choose)](int i) { choose(picker->itemData(i).toInt()); });
    return picker;
}

}  // namespace

QWidget* SettingsTabsContent::general(SettingsContext& c) {
    AppState& state = c.state;
    const bool dark = c.dark;
    QVBoxLayout* layout = nullptr;
    QWidget* tab = tabColumn(QStringLiteral("General Preferences"),
                             QStringLiteral("Configure audio feedback, storage alerts, and trash monitoring."), dark, layout);

    // Audio.
    {
        auto* content = column(10);
        // The switch's text and look are fixed when it is built. After a click, only a rebuild
        // shows the new state.
        auto* toggle = new SheetButton(Theme::soundEffectsEnabled() ? QStringLiteral("On") : QStringLiteral("Off"), {},
                                       Theme::soundEffectsEnabled() ? SheetButton::prominent(QColor(0x34, 0xC7, 0x59))
                                                                    : SheetButton::bordered(dark));
        toggle->setObjectName(QStringLiteral("soundEffectsSwitch"));
        toggle->setCheckable(true);
        toggle->setChecked(Theme::soundEffectsEnabled());
        // `rebuild` is copied when the connection is made, so the lambda keeps its own copy of the
        // callback.
        QObject::connect(toggle, &QAbstractButton::clicked, toggle, [&state, &c, rebuild = c.rebuild](bool on) {
            Theme::setSoundEffectsEnabled(on);
            // Theme takes effect at once, and the settings store keeps the choice under
            // AppState::soundEffectsKey.
            platform::SettingsStore::shared().setBool(QString::fromLatin1(AppState::soundEffectsKey), on);
            // The pop plays only when sounds are being turned on, after Theme has been told so;
            // turning them off is silent.
            if (on) c.play(Theme::SoundName::pop);
            // rebuild may be empty. When it is set, the tab is rebuilt so the switch and the test
            // row match the new setting.
            if (rebuild) rebuild();
        });
        content->addLayout(firstRow(QStringLiteral("Audio Feedback"),
                                    QStringLiteral("Play crisp sound effects during scan, cleanup, and turbo optimizations."),
                                    toggle, dark, Qt::AlignVCenter));
        // The test buttons exist only while sounds are on.
        if (Theme::soundEffectsEnabled()) {
            auto* tests = new QHBoxLayout;
            tests->setSpacing(8);
            tests->setContentsMargins(0, 4, 0, 0);
            const struct {
                const char* title;
                QString icon;
                Theme::SoundName sound;
            } buttons[] = {{"Test Pop", "speaker.wave.1.fill"_sym, Theme::SoundName::pop},
                           {"Test Complete", "speaker.wave.2.fill"_sym, Theme::SoundName::complete},
                           {"Test Hero", "speaker.wave.3.fill"_sym, Theme::SoundName::hero}};
            for (const auto& b : buttons) {
                SheetButton::Look look = SheetButton::bordered(dark);
                look.fontSize = 10;
                auto* button = new SheetButton(QString::fromLatin1(b.title), b.icon, look);
                // The sound is copied out of the local `buttons` array. That array is gone once
                // the function returns, so the lambda must not refer into it.
                const Theme::SoundName sound = b.sound;
                QObject::connect(button, &QAbstractButton::clicked, button, [&c, sound] { c.play(sound); });
                tests->addWidget(button);
            }
            tests->addStretch(1);
            content->addLayout(tests);
        }
        layout->addWidget(settingCard(content, dark));
    }

    // Free space.
    {
        auto* content = column(10);
        auto* picker = thresholdPicker(SettingsRules::lowDiskChoices(), state.lowDiskWarningThresholdGB(),
                                       [&state](int v) { state.setLowDiskWarningThresholdGB(v); });
        picker->setObjectName(QStringLiteral("lowDiskPicker"));
        content->addLayout(firstRow(QStringLiteral("Low Free Space Notification"),
                                    QStringLiteral("Warn when your disk's free space drops below safe operating limits."),
                                    picker, dark, Qt::AlignTop));
        auto* row = new QHBoxLayout;
        // Free space is read once, so the line and its colour stay as built until the tab is built
        // again.
        const qint64 free = state.systemMetrics().freeDiskBytes;
        auto* line = text(SettingsRules::freeSpaceLine(free), Typography::monospaced(10, QFont::Bold),
                          SettingsRules::freeSpaceColor(free, state.lowDiskWarningThresholdGB()));
        line->setObjectName(QStringLiteral("freeSpaceLine"));
        row->addWidget(line);
        row->addStretch(1);
        auto* test = new SheetButton(QStringLiteral("Test Notification"), {}, SheetButton::bordered(dark));
        // The test reads free space and the threshold at the time of the click, so it reflects
        // them even when the line above is stale.
        QObject::connect(test, &QAbstractButton::clicked, test, [&state] {
            state.notify(QStringLiteral("Disk Space Check"),
                         SettingsRules::testNotificationMessage(state.systemMetrics().freeDiskBytes,
                                                                state.lowDiskWarningThresholdGB()),
                         true);
        });
        row->addWidget(test);
        content->addLayout(row);
        layout->addWidget(settingCard(content, dark));
    }

    // Trash.
    {
        auto* content = column(10);
        auto* picker = thresholdPicker(SettingsRules::trashReminderChoices(), state.trashReminderGB(),
                                       [&state](int v) { state.setTrashReminderGB(v); });
        picker->setObjectName(QStringLiteral("trashReminderPicker"));
        content->addLayout(firstRow(QStringLiteral("Trash Accumulation Reminder"),
                                    QStringLiteral("Alert when unpurged items in the Trash consume excessive storage."),
                                    picker, dark, Qt::AlignTop));
        auto* row = new QHBoxLayout;
        row->addWidget(text(QStringLiteral("Reminds you to safely empty your Trash when bloated."), Typography::system(10),
                            SettingsPalette::secondaryText(dark)));
        row->addStretch(1);
        SheetButton::Look look = SheetButton::bordered(dark);
        look.fontSize = 10;
        // The emptier is held by reference and captured below, so it must outlive the button.
        TrashEmptier& emptier = TrashEmptier::of(state);
        auto* empty = new SheetButton(QStringLiteral("Empty Trash Now"), "trash.fill"_sym, look);
        empty->setObjectName(QStringLiteral("emptyTrashButton"));
        // One run at a time: the button rests while a run is under way, and while the Trash is
        // measured for the question it says so.
        const auto follow = [empty, &emptier] {
            empty->setEnabled(!emptier.isRunning() && !emptier.isMeasuring());
            empty->setText(emptier.isMeasuring() ? QStringLiteral("Measuring the Trash…") : QStringLiteral("Empty Trash Now"));
        };
        // Called once so the button starts in the right state, then on each change signal. `empty`
        // is the context object, so the connections end with the button.
        follow();
        QObject::connect(&emptier, &TrashEmptier::isRunningChanged, empty, follow);
        QObject::connect(&emptier, &TrashEmptier::isMeasuringChanged, empty, follow);
        // The question states what the Trash holds when it is asked, measured then.
        QObject::connect(empty, &QAbstractButton::clicked, empty, [&emptier, empty] { emptier.ask(empty->window()); });
        row->addWidget(empty);
        content->addLayout(row);
        layout->addWidget(settingCard(content, dark));
    }
    return tab;
}
