// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/TopSizesListView.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/TextFitting.h"
#include "style/Theme.h"
#include "style/Typography.h"
#include "toolkit/ToolWidgets.h"
#include "tools/disklens/DiskLensScreenRules.h"
#include "tools/disklens/DiskNodeListModel.h"
#include "tools/disklens/ItemVisualTheme.h"
#include "tools/disklens/KeyboardFollow.h"

namespace R = DiskLensScreenRules;
using namespace ToolWidgets;

namespace {

// Each row takes kRowHeight plus kRowGap (30) in the list; paint splits the gap half above and
// half below the drawn row.
constexpr int kRowHeight = 28;
constexpr int kRowGap = 2;

// The delegate draws the whole row itself. It reads the selected id and the root through
// functions, so every paint uses their current values.
class TopSizesDelegate : public QStyledItemDelegate {
public:
    TopSizesDelegate(std::function<QString()> selectedId, std::function<DiskNode::Ptr()> root, QObject* parent)
        : QStyledItemDelegate(parent), m_selectedId(std::move(selectedId)), m_root(std::move(root)) {}

    // Every row gets the same size, matching setUniformItemSizes on the list.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return ToolWidgets::listRowSize(kRowHeight + kRowGap);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // This cast requires that the delegate is only ever used with a DiskNodeListModel, as the
        // constructor sets up.
        const auto* model = static_cast<const DiskNodeListModel*>(index.model());
        const auto child = model->nodeAt(index);
        const auto root = m_root();
        // Without a node or a root, nothing is drawn and the row stays blank.
        if (!child || !root) return;
        QPainter& p = *painter;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = Theme::isDarkAppearance();
        // A 30-high option rect becomes adjusted(0, 1, 0, -1), giving a 28-high row.
        const QRectF row = QRectF(option.rect).adjusted(0, kRowGap / 2.0, 0, -kRowGap / 2.0);
        // Selection is matched by id; with no selectedId function, no row is ever drawn as
        // selected.
        const bool selected = m_selectedId && m_selectedId() == child->id;
        const bool hovered = option.state & QStyle::State_MouseOver;
        const InspectorRules::Seen seen = model->seenAt(index);
        const R::CardFace face = R::cardFace(*child, seen);
        const R::RowFace texts = R::rowFace(*child, seen, root->size);
        const QColor accent = ItemVisualTheme::theme(face.kind, child->isDirectory).accentColor;
        const double share = texts.fraction;

        p.setPen(Qt::NoPen);
        // Selected takes precedence over hovered, and hovered over no background.
        if (selected) p.setBrush(dark ? Color::withOpacity(Qt::white, 0.15) : Color::withOpacity(Qt::black, 0.08));
        else if (hovered) p.setBrush(Color::withOpacity(Theme::controlBackground(), 0.5));
        else p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(row, 4, 4);
        p.setBrush(Color::withOpacity(accent, dark ? 0.22 : 0.12));
        // The bar spans the item's share of the row width, with at least 8 pixels so tiny items
        // still show. A share of 0.25 on a 400-pixel row gives 100 pixels.
        p.drawRoundedRect(QRectF(row.left(), row.top(), std::max(share * row.width(), 8.0), row.height()), 4, 4);
        // The outline is inset by half a pixel so its 1-pixel line falls on whole pixels.
        if (selected) {
            p.setPen(QPen(dark ? Color::withOpacity(Qt::white, 0.4) : Color::withOpacity(Qt::black, 0.3), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(row.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }

        const QColor secondary = Theme::secondaryText(dark);
        const QColor primary = Theme::primaryText(dark);
        const QRectF cells = row.adjusted(10, 5, -10, -5);
        double x = cells.left();
        // Each cell draws and then advances x by its width plus an 8-pixel gap, so the order of
        // calls sets the column order.
        auto cell = [&](double width, const QString& text, const QFont& font, const QColor& color, Qt::Alignment a) {
            p.setFont(font);
            p.setPen(color);
            p.drawText(QRectF(x, cells.top(), width, cells.height()), a | Qt::AlignVCenter, text);
            x += width + 8;
        };
        // The rank is the row number plus one; the first three ranks are bold.
        cell(24, QString::number(index.row() + 1), Typography::system(10, index.row() <= 2 ? QFont::Bold : QFont::Normal),
             secondary, Qt::AlignHCenter);
        // Folders always get the folder symbol, other items the face's icon, centred vertically at
        // 14 pixels.
        platform::drawSymbol(p, QRectF(x, cells.center().y() - 7, 14, 14),
                             child->isDirectory ? "folder.fill"_sym : face.icon, accent);
        x += 14 + 8;
        // The three right columns and their gaps take 50 + 45 + 70 + 24 = 189 pixels, the same
        // widths the header uses.
        const double trailing = 50 + 45 + 70 + 3 * 8;
        const QFont nameFont = Typography::system(11, QFont::Medium);
        // This is clamped to zero so a narrow row gives no negative widths.
        const double room = std::max(0.0, cells.right() - trailing - x);
        // What the card says in place of a size follows the name, on at most half of their room.
        const QFont noteFont = Typography::system(10);
        const double noteWidth =
            texts.note.isEmpty() ? 0.0 : std::min(QFontMetricsF(noteFont).horizontalAdvance(texts.note), room / 2);
        const double nameWidth = std::max(0.0, room - (noteWidth > 0 ? noteWidth + 8 : 0.0));
        // This is kept because cell() moves x on past the gap.
        const double nameRight = x + nameWidth;
        cell(nameWidth, QFontMetricsF(nameFont).elidedText(child->displayName(), Qt::ElideMiddle, nameWidth), nameFont, primary,
             Qt::AlignLeft);
        if (noteWidth > 0) {
            x = nameRight + 8;
            cell(noteWidth, TextFitting::elidedLine(texts.note, noteFont, noteWidth), noteFont, secondary, Qt::AlignLeft);
        }
        // The right cells start 181 pixels from the right edge; 50 + 8 + 45 + 8 + 70 = 181, so the
        // size column ends exactly at cells.right().
        x = cells.right() - trailing + 8;
        cell(50, texts.items, Typography::system(10), secondary, Qt::AlignRight);
        cell(45, texts.share, Typography::monospaced(10), secondary, Qt::AlignRight);
        cell(70, texts.size, Typography::rounded(11, QFont::Bold), primary, Qt::AlignRight);
        p.restore();
    }

private:
    std::function<QString()> m_selectedId;
    std::function<DiskNode::Ptr()> m_root;
};

// Forwards clicks and double clicks on rows to the list's inputs.
class RowList : public QListView {
public:
    // These are set by TopSizesListView; an unset callback is ignored.
    std::function<void(const QModelIndex&)> clicked, doubleClicked;
    RowList() { setViewportMargins(6, 6, 6, 6); }

protected:
    // The press is accepted without calling QListView's handler, so its own click and selection
    // behaviour never runs. Other buttons and empty space do nothing.
    void mousePressEvent(QMouseEvent* event) override {
        const QModelIndex index = indexAt(event->pos());
        if (index.isValid() && event->button() == Qt::LeftButton) {
            setCurrentIndex(index);  // the keyboard goes on from the row clicked
            if (clicked) clicked(index);
        }
        event->accept();
    }
    // Without a call to QListView's handler, its own double-click behaviour does not run; only the
    // callback acts.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        const QModelIndex index = indexAt(event->pos());
        if (index.isValid() && doubleClicked) doubleClicked(index);
        event->accept();
    }
};

}  // namespace

// The model is parented to this widget and so lives as long as it does.
TopSizesListView::TopSizesListView(Inputs inputs, QWidget* parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_model(new DiskNodeListModel(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The header mirrors the delegate's fixed column widths (24, 50, 45, 70), with NAME taking the
    // stretch.
    auto* header = new QWidget;
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, Theme::controlBackground());
    header->setPalette(pal);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(14, 6, 14, 6);
    row->setSpacing(12);
    const QFont titleFont = Typography::system(9, QFont::Bold);
    const QColor titleColor = secondaryText();
    auto title = [&](const QString& text, int width, Qt::Alignment alignment) {
        QLabel* label = ToolWidgets::text(text, titleFont, titleColor);
        label->setAlignment(alignment);
        if (width > 0) label->setFixedWidth(width);
        return label;
    };
    row->addWidget(title(QStringLiteral("#"), 24, Qt::AlignHCenter));
    row->addWidget(title(QStringLiteral("NAME"), 0, Qt::AlignLeft));
    row->addStretch();
    row->addWidget(title(QStringLiteral("ITEMS"), 50, Qt::AlignRight));
    row->addWidget(title(QStringLiteral("SHARE"), 45, Qt::AlignRight));
    row->addWidget(title(QStringLiteral("SIZE"), 70, Qt::AlignRight));
    column->addWidget(header);
    column->addWidget(divider(hairline()));

    auto* list = new RowList;
    m_list = list;
    list->setModel(m_model);
    // The root is read through this lambda, so a new setRootNode shows on the next paint; the list
    // owns the delegate.
    list->setItemDelegate(new TopSizesDelegate(m_inputs.selectedId, [this] { return m_root; }, list));
    list->setUniformItemSizes(true);
    // Mouse tracking and WA_Hover are both needed for State_MouseOver to reach the delegate.
    list->setMouseTracking(true);
    list->viewport()->setAttribute(Qt::WA_Hover);
    // Qt's selection model stays empty; the highlight comes only from selectedId in the delegate.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFrameShape(QFrame::NoFrame);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setStyleSheet("QListView{background:transparent;border:none;}");
    list->clicked = [this](const QModelIndex& index) {
        if (auto node = m_model->nodeAt(index); node && m_inputs.select) m_inputs.select(node);
    };
    // A double click on a file only selects it; a folder is also handed on through onSelectNode.
    list->doubleClicked = [this](const QModelIndex& index) {
        auto node = m_model->nodeAt(index);
        if (!node) return;
        if (m_inputs.select) m_inputs.select(node);
        if (node->isDirectory && m_inputs.onSelectNode) m_inputs.onSelectNode(node);
    };
    // The arrows move between the rows and the selection follows; Return opens a folder row.
    KeyboardFollow::install(list, m_model, m_inputs.select, [this](const DiskNode::Ptr& node) {
        if (node->isDirectory && m_inputs.onSelectNode) m_inputs.onSelectNode(node);
    });
    column->addWidget(list, 1);
}

// Rows follow the order of root->children as given; a null root empties the list.
void TopSizesListView::setRootNode(const DiskNode::Ptr& root) {
    m_root = root;
    QList<DiskNode::Ptr> children;
    if (root) children = QList<DiskNode::Ptr>(root->children.begin(), root->children.end());
    m_model->setNodes(children);
}

// Only the viewport is repainted, so the marks redraw without the model being reset.
void TopSizesListView::refreshMarks() { m_list->viewport()->update(); }
