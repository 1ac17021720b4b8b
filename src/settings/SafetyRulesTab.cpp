// SPDX-License-Identifier: GPL-3.0-or-later
// The Safety & Rules tab: the default deletion mode, the personal ignore list and the toolchains
// the safety guard always protects.

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>

#include "core/PathText.h"
#include "platform/Symbols.h"
#include "settings/SettingsContext.h"
#include "settings/SettingsPalette.h"
#include "settings/SettingsRules.h"
#include "settings/SettingsWidgets.h"
#include "shell/AppState.h"
#include "style/Color.h"
#include "style/Theme.h"
#include "style/Typography.h"

using namespace SettingsWidgets;

namespace {

// A rounded rectangle behind a row: fill, and a border when one is given.
class RoundedRow : public QWidget {
public:
    // The border defaults to fully transparent, and an alpha of zero makes paintEvent draw no
    // outline at all rather than an invisible one.
    RoundedRow(QColor fill, int radius, QColor border = Qt::transparent)
        : m_fill(std::move(fill)), m_border(std::move(border)), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(m_fill);
        // The outline is only a 1-pixel pen, and only when the border colour has any opacity.
        p.setPen(m_border.alpha() > 0 ? QPen(m_border, 1) : Qt::NoPen);
        // The half-pixel inset puts the outer edge of the 1-pixel stroke on the widget's boundary,
        // so the antialiased border is not clipped at the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

private:
    QColor m_fill;
    QColor m_border;
    int m_radius;
};

// A whole choice card that acts as one button.
class ChoiceCard : public QAbstractButton {
public:
    // The card's look is fixed here from `selected` and never recomputed, so clicking it does not
    // repaint it as chosen. The new choice only shows once SettingsView builds the tab again on
    // defaultDeletionModeChanged, which makes fresh cards.
    ChoiceCard(const SettingsRules::DeletionChoice& choice, bool selected, bool dark) {
        const auto look = SettingsRules::deletionChoiceLook(choice.mode, selected, dark, SettingsPalette::platformGrey());
        m_fill = look.fill;
        // The object names tell the two cards apart. Only permanentDelete gets "permanentChoice";
        // any other mode is named "trashChoice".
        setObjectName(choice.mode == DeletionMode::permanentDelete ? QStringLiteral("permanentChoice")
                                                                   : QStringLiteral("trashChoice"));
        setCheckable(true);
        setChecked(selected);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(10);
        row->addWidget(new SymbolView(look.symbol, 15, look.symbolColor), 0, Qt::AlignTop);
        auto* texts = column(2);
        texts->addWidget(SettingsWidgets::text(choice.title, Typography::system(12, QFont::Bold), SettingsPalette::primaryText(dark)));
        texts->addWidget(SettingsWidgets::text(choice.description, Typography::system(10), SettingsPalette::secondaryText(dark), true));
        row->addLayout(texts, 1);
        // Labels and symbols would otherwise take the mouse presses, and the card would never emit
        // clicked. This has to run after every child is added. The texts column's widgets became
        // this card's children when it was added to `row`.
        for (auto* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The button's own hints know nothing of the layout's content, so both hints come from the
    // layout.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fill);
        // The card fills itself but draws no border. An unselected card has a transparent fill, so
        // only its symbol and texts show.
        p.drawRoundedRect(QRectF(rect()), 7, 7);
    }

private:
    QColor m_fill;
};

// Builds one protected-toolchain tag: a green-tinted rounded box with the tag's symbol, its name
// and a trailing lock. The tint is stronger in dark appearance: a fill of 0.14 against 0.08, and a
// border of 0.25 against 0.18.
QWidget* shieldTag(const SettingsRules::ShieldTag& tag, bool dark) {
    const QColor green = Color::appGreen();
    auto* box = new RoundedRow(Color::withOpacity(green, dark ? 0.14 : 0.08), 6,
                               Color::withOpacity(green, dark ? 0.25 : 0.18));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(9, 6, 9, 6);
    row->setSpacing(6);
    row->addWidget(new SymbolView(tag.icon, 9, green));
    row->addWidget(text(tag.name, Typography::system(10, QFont::DemiBold),
                        dark ? Color::withOpacity(Qt::white, 0.9) : Color::hex(u"1F2421")));
    // The stretch pushes the lock symbol to the right edge, whatever the name's length.
    row->addStretch(1);
    row->addWidget(new SymbolView("lock.fill"_sym, 7.5, Color::withOpacity(green, 0.75)));
    return box;
}

}  // namespace

// Every call builds the whole tab anew from the state's current values. Nothing here updates in
// place: a change shows only when SettingsView throws this widget away and calls again.
QWidget* SettingsTabsContent::safetyAndRules(SettingsContext& c) {
    AppState& state = c.state;
    const bool dark = c.dark;
    // The value is only a placeholder. tabColumn hands the tab's column back through this pointer,
    // and each of the three cards below is added to it.
    QVBoxLayout* layout = nullptr;
    QWidget* tab = tabColumn(QStringLiteral("Safety & Exclusion Rules"),
                             QStringLiteral("Configure deletion safety, custom ignore paths, and protected toolchains."), dark, layout);

    // Deletion mode.
    {
        auto* content = column(12);
        content->addWidget(cardTitle(QStringLiteral("Default Deletion Mode"), dark));
        auto* choices = column(8);
        for (const auto& choice : SettingsRules::deletionChoices()) {
            // The card starts selected only if its mode equals the state's current default.
            auto* card = new ChoiceCard(choice, state.defaultDeletionMode() == choice.mode, dark);
            // The mode is copied into the handler, so each card sets its own mode. `state` and `c`
            // are captured by reference, so they must outlive the card; in SettingsView they are
            // the view's state and its m_context.
            const DeletionMode mode = choice.mode;
            // With the card as the connection's context, the handler goes away with the card when
            // the tab is rebuilt.
            QObject::connect(card, &QAbstractButton::clicked, card, [&state, &c, mode] {
                state.setDefaultDeletionMode(mode);
                c.play(Theme::SoundName::pop);
            });
            choices->addWidget(card);
        }
        content->addLayout(choices);
        layout->addWidget(settingCard(content, dark));
    }

    // Ignore list.
    {
        auto* content = column(10);
        auto* header = new QHBoxLayout;
        auto* texts = column(2);
        texts->addWidget(cardTitle(QStringLiteral("Custom Ignore List (Whitelist)"), dark));
        texts->addWidget(text(QStringLiteral("Folders and files added here are strictly skipped by all scanning and "
                                             "cleaning engines."),
                              Typography::system(11), SettingsPalette::secondaryText(dark), true));
        header->addLayout(texts, 1);
        SheetButton::Look look = SheetButton::prominent(Color::appBlue());
        auto* add = new SheetButton(QStringLiteral("Add Path..."), "plus"_sym, look);
        add->setObjectName(QStringLiteral("addIgnorePath"));
        // The chooser is optional: an empty std::function makes the button do nothing.
        QObject::connect(add, &QAbstractButton::clicked, add, [&state, &c, add] {
            if (!c.choosePathToIgnore) return;
            // Passing the button's window as parent lets the chooser open over the settings sheet.
            const QString path = c.choosePathToIgnore(add->window());
            // An empty answer is ignored, so a cancelled chooser leaves the list untouched.
            if (!path.isEmpty()) state.addIgnorePath(path);
        });
        header->addWidget(add, 0, Qt::AlignVCenter);
        content->addLayout(header);
        // The list is read once per build. An added or removed path appears after the rebuild that
        // customIgnorePathsChanged schedules in SettingsView.
        const QStringList paths = state.customIgnorePaths();
        if (paths.isEmpty()) {
            auto* empty = text(QStringLiteral("No custom paths added yet. Click 'Add Path...' to whitelist project folders."),
                               Typography::system(10, QFont::Medium), SettingsPalette::secondaryText(dark), true);
            empty->setContentsMargins(0, 6, 0, 6);
            content->addWidget(empty);
        } else {
            auto* rows = column(5);
            // An opaque grey channel level for the row background: 0.16 in dark appearance and
            // 0.93 in light.
            const float level = dark ? 0.16f : 0.93f;
            for (const QString& path : paths) {
                auto* rowBox = new RoundedRow(QColor::fromRgbF(level, level, level), 6);
                rowBox->setObjectName(QStringLiteral("ignoreRow"));
                auto* row = new QHBoxLayout(rowBox);
                row->setContentsMargins(8, 5, 8, 5);
                row->addWidget(new SymbolView("shield.fill"_sym, 10, Color::appGreen()));
                // The Ignored horizontal policy lets the label shrink below its text's width, so a
                // long path does not widen the card or the sheet.
                auto* pathLabel = text(PathText::visibleName(path), Typography::monospaced(10), SettingsPalette::primaryText(dark));
                pathLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                row->addWidget(pathLabel, 1);
                // A transparent fill and border leave only the trash symbol visible.
                SheetButton::Look removeLook;
                removeLook.fill = Qt::transparent;
                removeLook.border = Qt::transparent;
                removeLook.foreground = QColor(0xFF, 0x3B, 0x30);
                removeLook.fontSize = 10;
                removeLook.padding = QMargins(2, 0, 2, 0);
                auto* remove = new SheetButton(QString(), "trash"_sym, removeLook);
                remove->setObjectName(QStringLiteral("removeIgnorePath"));
                remove->setToolTip(QStringLiteral("Remove from ignore list"));
                // The path is captured by value, so each button removes exactly its own entry even
                // though the list it came from is gone after the rebuild.
                QObject::connect(remove, &QAbstractButton::clicked, remove, [&state, path] { state.removeIgnorePath(path); });
                row->addWidget(remove);
                rows->addWidget(rowBox);
            }
            content->addLayout(rows);
        }
        layout->addWidget(settingCard(content, dark));
    }

    // Toolchain shield.
    {
        auto* content = column(10);
        auto* heading = new QHBoxLayout;
        heading->setSpacing(6);
        heading->addWidget(new SymbolView("lock.shield.fill"_sym, 13, Color::appGreen()));
        heading->addWidget(text(QStringLiteral("Automatic Developer & Creative Suite Shield"),
                                Typography::system(12, QFont::Bold), SettingsPalette::primaryText(dark)));
        heading->addStretch(1);
        content->addLayout(heading);
        content->addWidget(text(QStringLiteral("SafetyGuard permanently blocks deletion of active SDKs and configs for:"),
                                Typography::system(11), SettingsPalette::secondaryText(dark), true));
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(8);
        // Only toolchains that have a place on this system come back, so the grid can have any
        // number of tags, including none.
        const QList<SettingsRules::ShieldTag> tags = SettingsRules::protectedToolchains();
        for (int i = 0; i < tags.size(); ++i) {
            QWidget* tag = shieldTag(tags[i], dark);
            tag->setObjectName(QStringLiteral("shieldTag"));
            // Two columns, filled row by row: index 0 goes to (0,0), 1 to (0,1), 2 to (1,0) and 5
            // to (2,1).
            grid->addWidget(tag, i / 2, i % 2);
        }
        content->addLayout(grid);
        layout->addWidget(settingCard(content, dark));
    }
    return tab;
}
