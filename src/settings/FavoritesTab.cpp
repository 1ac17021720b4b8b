// SPDX-License-Identifier: GPL-3.0-or-later
// The Favorites tab: the order of the sidebar's top four pins, a reset, and a pin for every tool.

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>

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

// Builds the Favorites settings tab from two cards. The first is a 2x2 grid of the first four
// pinned sections, each with arrows that swap it with its neighbour. The second is a two-column
// grid of every pinnable section, whose tiles toggle that section's pin. Tile is the rounded,
// filled button both grids use, and it takes its size from the row layout placed inside it.
// Reordering goes through swapPins, which reads the pinned list from AppState, swaps two entries,
// stores and saves the list, then plays a sound. The lambdas capture the state and the context by
// reference, so both must outlive the tab's buttons.
class Tile : public QAbstractButton {
public:
    Tile(QColor fill, int radius) : m_fill(std::move(fill)), m_radius(radius) {}
    // Both hints come from the layout installed on the tile. Without one, they are an invalid
    // QSize, and the grid decides the size alone.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }

protected:
    // Paints only the rounded fill; the icon and the text are child widgets drawn over it. The
    // fill is fixed at construction, so checking the tile does not change its colour.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }

private:
    QColor m_fill;
    int m_radius;
};

void swapPins(AppState& state, const SettingsContext& c, int a, int b) {
    QList<NavigationSection> pins = state.pinnedSections();
    // The bounds are checked against the list as it is now, not as it was when the tab was built.
    // Example: four pins when built and three now means a down arrow at position 2 gives b = 3 >=
    // 3, so the call returns and nothing is swapped.
    if (a < 0 || b < 0 || a >= pins.size() || b >= pins.size()) return;
    pins.swapItemsAt(a, b);
    // The new order is set in AppState and then saved. An out-of-range call returned before this,
    // so no sound plays for it.
    state.setPinnedSections(pins);
    state.savePinnedSections();
    c.play(Theme::SoundName::pop);
}

}  // namespace

// tabColumn creates the tab and sets `layout` to the column that each card below is appended to.
QWidget* SettingsTabsContent::favorites(SettingsContext& c) {
    AppState& state = c.state;
    const bool dark = c.dark;
    QVBoxLayout* layout = nullptr;
    QWidget* tab = tabColumn(QStringLiteral("Sidebar & Favorites"),
                             QStringLiteral("Choose which tools appear in the top 2x2 Favorites grid on your sidebar."), dark, layout);

    // Top four.
    {
        auto* content = column(12);
        auto* header = new QHBoxLayout;
        header->addWidget(cardTitle(QStringLiteral("Top 4 Pinned Favorites (2x2 Grid)"), dark));
        header->addStretch(1);
        auto* reset = new SheetButton(QStringLiteral("Reset to Defaults"), {}, SheetButton::bordered(dark));
        reset->setObjectName(QStringLiteral("resetPins"));
        // Reset only changes AppState; no sound plays for it, unlike a swap or a toggle.
        QObject::connect(reset, &QAbstractButton::clicked, reset, [&state] { state.resetPinnedToDefaults(); });
        header->addWidget(reset);
        content->addLayout(header);
        content->addWidget(text(QStringLiteral("These 4 tools appear in the primary 2x2 grid at the top of your "
                                               "navigation sidebar:"),
                                Typography::system(11), SettingsPalette::secondaryText(dark), true));
        auto* grid = new QGridLayout;
        grid->setSpacing(10);
        const QList<NavigationSection> pins = state.pinnedSections();
        // The grey for the top-four tiles, with equal red, green and blue: 0.16 on dark, 0.94 on
        // light.
        const float level = dark ? 0.16f : 0.94f;
        // Always four cells, so the grid keeps its 2x2 shape. With three pins, position 3 becomes
        // an empty QWidget at row 1, column 1.
        for (int position = 0; position < 4; ++position) {
            QWidget* cell = nullptr;
            if (position < pins.size()) {
                auto* tile = new Tile(QColor::fromRgbF(level, level, level), 7);
                tile->setObjectName(QStringLiteral("topFourRow"));
                auto* row = new QHBoxLayout(tile);
                row->setContentsMargins(8, 8, 8, 8);
                row->setSpacing(8);
                const NavigationSection section = pins[position];
                auto* icon = new SymbolView(NavigationSections::iconName(section), 13, NavigationSections::accentColor(section));
                icon->setFixedWidth(20);
                row->addWidget(icon);
                auto* line = text(SettingsRules::topFourLine(position, section), Typography::system(11, QFont::Bold),
                                  SettingsPalette::primaryText(dark));
                line->setObjectName(QStringLiteral("topFourLine"));
                row->addWidget(line, 1);
                // SettingsRules decides from the position and the pin count which arrows this row
                // gets; only the allowed ones are created.
                const SettingsRules::MoveButtons moves = SettingsRules::moveButtons(position, int(pins.size()));
                SheetButton::Look look;
                look.fill = Qt::transparent;
                look.border = Qt::transparent;
                look.foreground = SettingsPalette::secondaryText(dark);
                look.fontSize = 9;
                look.weight = QFont::Bold;
                look.padding = QMargins(2, 0, 2, 0);
                if (moves.up) {
                    auto* up = new SheetButton(QString(), "arrow.up"_sym, look);
                    up->setObjectName(QStringLiteral("moveUp"));
                    // `position` is captured by value, so each arrow swaps the pin at the index it
                    // was drawn for with the one before it.
                    QObject::connect(up, &QAbstractButton::clicked, up, [&state, &c, position] { swapPins(state, c, position, position - 1); });
                    row->addWidget(up);
                }
                if (moves.down) {
                    auto* down = new SheetButton(QString(), "arrow.down"_sym, look);
                    down->setObjectName(QStringLiteral("moveDown"));
                    QObject::connect(down, &QAbstractButton::clicked, down, [&state, &c, position] { swapPins(state, c, position, position + 1); });
                    row->addWidget(down);
                }
                cell = tile;
            } else {
                cell = new QWidget;
            }
            // Fills row-major: position 0 goes to (0,0), 1 to (0,1), 2 to (1,0) and 3 to (1,1).
            grid->addWidget(cell, position / 2, position % 2);
        }
        // Equal stretch keeps both columns the same width, whatever the titles' lengths.
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        content->addLayout(grid);
        layout->addWidget(settingCard(content, dark));
    }

    // All tools.
    {
        auto* content = column(10);
        content->addWidget(cardTitle(QStringLiteral("All Available Tools"), dark));
        content->addWidget(text(QStringLiteral("Toggle which tools appear in your sidebar:"), Typography::system(11),
                                SettingsPalette::secondaryText(dark)));
        auto* grid = new QGridLayout;
        grid->setVerticalSpacing(8);
        const QList<NavigationSection> sections = SettingsRules::pinnableSections();
        for (int i = 0; i < sections.size(); ++i) {
            const NavigationSection section = sections[i];
            const bool pinned = state.isSectionPinned(section);
            // The fill, the pin symbol and its colour, and the title's weight all come from
            // whether the section is pinned and from the theme.
            const auto look = SettingsRules::toolCellLook(pinned, dark, SettingsPalette::platformGrey());
            auto* tile = new Tile(look.fill, 6);
            tile->setObjectName(QStringLiteral("toolCell"));
            // Records on the tile, as a dynamic property, which section it stands for.
            tile->setProperty("section", NavigationSections::rawValue(section));
            tile->setCheckable(true);
            // The checked flag mirrors the pin as it was at build time; the fill chosen above does
            // not follow later clicks.
            tile->setChecked(pinned);
            auto* row = new QHBoxLayout(tile);
            row->setContentsMargins(8, 6, 8, 6);
            row->setSpacing(8);
            row->addWidget(new SymbolView(look.pinSymbol, 10, look.pinColor));
            row->addWidget(new SymbolView(NavigationSections::iconName(section), 11,
                                          dark ? QColor(Qt::white) : QColor(Qt::black)));
            row->addWidget(text(NavigationSections::title(section),
                                Typography::system(11, look.boldTitle ? QFont::Bold : QFont::Medium),
                                SettingsPalette::primaryText(dark)),
                           1);
            // Makes the icon and the title let clicks through to the tile, so that pressing them
            // toggles the pin. This must run after the children are added, because findChildren
            // sees only existing ones.
            for (auto* child : tile->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
            QObject::connect(tile, &QAbstractButton::clicked, tile, [&state, &c, section] {
                state.togglePin(section);
                c.play(Theme::SoundName::pop);
            });
            // Two columns, row-major: section i goes to row i / 2, column i % 2.
            grid->addWidget(tile, i / 2, i % 2);
        }
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        content->addLayout(grid);
        layout->addWidget(settingCard(content, dark));
    }
    return tab;
}
