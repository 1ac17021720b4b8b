// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/hub/HubHeader.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "shell/NavigationSection.h"
#include "shell/hub/AllToolsHubModel.h"
#include "style/Color.h"
#include "style/Theme.h"
#include "style/Typography.h"

namespace {

// Builds an opaque grey with every channel at `level`, for example 0.94 for a light field.
QColor grey(double level) { return QColor::fromRgbF(float(level), float(level), float(level)); }

// A label whose colour is asked of the appearance at every paint.
class ThemedLabel : public QLabel {
public:
    ThemedLabel(const QString& text, QFont font, bool secondary, QWidget* parent)
        : QLabel(text, parent), m_secondary(secondary) {
        setFont(font);
    }

protected:
    // The text is drawn here instead of by QLabel, so the colour comes from Theme at paint time
    // and not from the palette.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const bool dark = Theme::isDarkAppearance();
        // Secondary labels use the theme's secondary text colour; primary labels are plain white
        // in dark mode and black in light mode.
        painter.setPen(m_secondary ? Theme::secondaryText(dark) : (dark ? QColor(Qt::white) : QColor(Qt::black)));
        painter.setFont(font());
        // The text is drawn on a single line, left-aligned and vertically centred, with no
        // wrapping.
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    // Chosen once at construction: true for the catalogue count line, false for the title.
    bool m_secondary;
};

// A category chip: the name on a capsule, blue while selected.
class CategoryChip : public QAbstractButton {
public:
    CategoryChip(const QString& name, AllToolsHubModel& model, QWidget* parent) : QAbstractButton(parent), m_model(model) {
        setText(name);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // The selection is not stored in the chip; it is read from the model on each call, so a
    // repaint alone shows a new selection.
    bool isSelected() const { return m_model.selectedCategory() == text(); }
    QSize sizeHint() const override {
        // The chip is measured in DemiBold, the selected weight, so it is wide enough for either
        // weight. A name 40 wide gives a chip 64 wide and 10 taller than a line.
        const QFontMetricsF metrics(Typography::system(11, QFont::DemiBold));
        return QSize(int(std::ceil(metrics.horizontalAdvance(text()) + 24)), int(std::ceil(metrics.height() + 10)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = Theme::isDarkAppearance();
        const bool selected = isSelected();
        QPainterPath capsule;
        const QRectF r = QRectF(rect());
        // A corner radius of half the height turns the rounded rectangle into a full capsule.
        capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
        painter.fillPath(capsule, Theme::chipBackground(selected, dark));
        painter.setFont(Typography::system(11, selected ? QFont::DemiBold : QFont::Medium));
        painter.setPen(Theme::chipForeground(selected, dark));
        painter.drawText(r, Qt::AlignCenter, text());
    }

private:
    // The chip shares the header's model; it reads the selection from it and never writes to it.
    AllToolsHubModel& m_model;
};

// The search box's rounded field behind the magnifier, the text field and the clear button.
class SearchBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = Theme::isDarkAppearance();
        // A half-pixel inset puts the 1-pixel outline on pixel centres, inside the widget.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(dark ? Color::withOpacity(Qt::white, 0.1) : Color::withOpacity(Qt::black, 0.08), 1.0));
        painter.setBrush(dark ? grey(0.14) : grey(0.94));
        painter.drawRoundedRect(r, 8, 8);
        // The magnifier is 11 points square, 10 from the left and vertically centred. The row's
        // left margin of 10 + 11 + 8 starts the text field past it.
        const QRectF glass(10, (height() - 11) / 2.0, 11, 11);
        platform::drawSymbol(painter, glass, "magnifyingglass"_sym, Theme::secondaryText(dark));
    }
};

class ClearButton : public QAbstractButton {
public:
    explicit ClearButton(QWidget* parent) : QAbstractButton(parent) {
        setFixedSize(14, 14);
        setCursor(Qt::PointingHandCursor);
        // NoFocus lets a click on the button leave keyboard focus in the search field.
        setFocusPolicy(Qt::NoFocus);
        // The tooltip is set to an empty string, so the button shows no tooltip.
        setToolTip(QString());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A 1.5 inset on each side draws the symbol 11 points square inside the 14-point button.
        platform::drawSymbol(painter, QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), "xmark.circle.fill"_sym,
                             Theme::secondaryText(Theme::isDarkAppearance()));
    }
};

}  // namespace

HubHeader::HubHeader(AllToolsHubModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    auto* column = new QVBoxLayout(this);
    // These margins and spacing set the header's padding and the gaps between the top row and the
    // chip row.
    column->setContentsMargins(28, 16, 28, 16);
    column->setSpacing(12);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ThemedLabel(NavigationSections::title(NavigationSection::allTools), Typography::system(20, QFont::Bold), false, this));
    // The summary text is computed once here; the label does not change afterwards.
    titles->addWidget(new ThemedLabel(model.summaryLine(), Typography::system(11.5), true, this));
    top->addLayout(titles);
    top->addStretch(1);

    auto* box = new SearchBox(this);
    // The search box has a fixed width of 200; the stretch added before it pushes it to the right
    // edge.
    box->setFixedWidth(200);
    auto* boxRow = new QHBoxLayout(box);
    // The left margin is 29 (10 + 11 + 8), clearing the magnifier that SearchBox paints itself;
    // the other margins keep the field inside the rounded outline.
    boxRow->setContentsMargins(10 + 11 + 8, 6, 10, 6);
    boxRow->setSpacing(8);
    m_search = new QLineEdit(box);
    m_search->setFrame(false);
    m_search->setPlaceholderText(QStringLiteral("Search tools..."));
    m_search->setFont(Typography::system(12));
    m_search->setAttribute(Qt::WA_MacShowFocusRect, false);
    // A transparent, borderless field lets SearchBox's rounded fill and outline show as the
    // field's look.
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    boxRow->addWidget(m_search, 1);
    m_clear = new ClearButton(box);
    // The clear button starts hidden; only the searchTextChanged handler below shows it, once
    // there is text.
    m_clear->setVisible(false);
    boxRow->addWidget(m_clear);
    top->addWidget(box, 0, Qt::AlignVCenter);
    column->addLayout(top);

    auto* chipRow = new QHBoxLayout;
    chipRow->setSpacing(8);
    for (const QString& name : model.categories()) {
        auto* chip = new CategoryChip(name, model, this);
        // `name` is captured by value, so each chip selects its own category when clicked.
        connect(chip, &QAbstractButton::clicked, this, [this, name] { m_model.setSelectedCategory(name); });
        chipRow->addWidget(chip);
        m_chips << chip;
    }
    chipRow->addStretch(1);
    column->addLayout(chipRow);

    // Every edit goes straight to the model, whose equality check stops echoes.
    connect(m_search, &QLineEdit::textChanged, &m_model, &AllToolsHubModel::setSearchText);
    connect(m_clear, &QAbstractButton::clicked, &m_model, &AllToolsHubModel::clearSearch);
    connect(&m_model, &AllToolsHubModel::searchTextChanged, this, [this] {
        // The guard only writes to the field when the model changed on its own, as clearSearch
        // does. Calling setText on the field while typing would reset the cursor and undo history.
        if (m_search->text() != m_model.searchText()) m_search->setText(m_model.searchText());
        m_clear->setVisible(m_model.showsClearButton());
    });
    connect(&m_model, &AllToolsHubModel::selectedCategoryChanged, this, [this] {
        // Every chip repaints, because each reads the selection from the model when it paints.
        for (QAbstractButton* chip : m_chips) chip->update();
    });
}
