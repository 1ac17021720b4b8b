// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/AppCardList.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Formatters.h"
#include "style/Typography.h"
#include "toolkit/AppIconStore.h"
#include "toolkit/ToolWidgets.h"
#include "tools/uninstaller/UninstallerLook.h"
#include "tools/uninstaller/UninstallerTexts.h"
#include "tools/uninstaller/UninstallerViewModel.h"

namespace L = UninstallerLook;

namespace {
// A row is the card height plus the spacing, 58 + 8 = 66 points. kInset is the card's left and
// right margin inside the row.
constexpr int kCardHeight = 58;
constexpr int kSpacing = 8;
constexpr int kInset = 16;
}  // namespace

AppListModel::AppListModel(UninstallerViewModel* viewModel, QObject* parent) : QAbstractListModel(parent), m_vm(viewModel) {
    refresh();
}

// A flat list: any valid parent has no children.
int AppListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_apps.size()); }

QVariant AppListModel::data(const QModelIndex& index, int role) const {
    // Only the name is given out as data; painting and clicks read the whole app record through
    // appAt.
    if (!index.isValid() || index.row() >= m_apps.size()) return {};
    if (role == Qt::DisplayRole) return m_apps[index.row()].name;
    return {};
}

// The pointer points into m_apps and is valid only until the next refresh replaces the list. Rows
// out of range give null.
const InstalledAppInfo* AppListModel::appAt(int row) const {
    return row >= 0 && row < m_apps.size() ? &m_apps[row] : nullptr;
}

// A full reset, because the filtered list may change in any way. Without a view model the list is
// empty.
void AppListModel::refresh() {
    beginResetModel();
    m_apps = m_vm ? m_vm->filteredApps() : QList<InstalledAppInfo>{};
    endResetModel();
}

AppCardDelegate::AppCardDelegate(UninstallerViewModel* viewModel, AppListModel* model, QObject* parent)
    : QStyledItemDelegate(parent), m_vm(viewModel), m_model(model) {}

QSize AppCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return ToolWidgets::listRowSize(kCardHeight + kSpacing);
}

QRect AppCardDelegate::cardRect(const QRect& item) {
    // Half the spacing is taken off above and below. A row spanning y 0–66 gives a card spanning
    // 4–62, which leaves 8 points between neighbouring cards.
    return item.adjusted(kInset, kSpacing / 2, -kInset, -kSpacing / 2);
}

QRect AppCardDelegate::checkboxRect(const QRect& card) {
    // An 18 × 18 box 10 points inside the card's left edge, centred vertically by starting 9 above
    // the centre.
    return QRect(card.left() + 10, card.center().y() - 9, 18, 18);
}

void AppCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const InstalledAppInfo* app = m_model->appAt(index.row());
    if (!app) return;
    const bool dark = ToolWidgets::isDark();
    // Highlighting compares ids, so the card of the view model's selected app stands out even
    // though it holds a separate record.
    const bool highlighted = m_vm && m_vm->selectedApp() && m_vm->selectedApp()->id == app->id;
    const QRect card = cardRect(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    QPainterPath shape;
    // The half-point inset puts the outline on pixel centres, so the stroke is not cut off at the
    // card's edges.
    shape.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    if (highlighted) {
        // A shadow one point below the card: alpha 51 in the dark appearance, 15 in the light one.
        painter->fillPath(shape.translated(0, 1), QColor(0, 0, 0, dark ? 51 : 15));
        painter->fillPath(shape, dark ? QColor::fromRgbF(0.18, 0.18, 0.18) : QColor(Qt::white));
        painter->setPen(QPen(L::accentBlue(), 1.5));
    } else {
        painter->fillPath(shape, L::cardFill());
        painter->setPen(QPen(L::hairline(), 1));
    }
    painter->drawPath(shape);

    const QRect box = checkboxRect(card);
    platform::drawSymbol(*painter, box, app->isSelected ? "checkmark.square.fill"_sym : "square"_sym,
                         app->isSelected ? L::accentBlue() : Color::withOpacity(L::mutedText(), L::mutedText().alphaF() * 0.6));

    // A 36-point icon 12 points right of the checkbox, centred vertically (centre − 18).
    const QRect iconRect(box.right() + 12, card.center().y() - 18, 36, 36);
    // Found on a worker: the generic symbol until it arrives (the list repaints then).
    if (const QIcon found = app_icons::AppIconStore::shared().iconForKey(app->iconKey); !found.isNull())
        found.paint(painter, iconRect);
    else
        platform::symbolIcon("app.fill"_sym, 64, UninstallerLook::accentBlue()).paint(painter, iconRect);

    // Trailing column: size and origin.
    const int right = card.right() - 10;
    painter->setFont(Typography::monospaced(12.5, QFont::Bold));
    painter->setPen(L::primaryText());
    // Shows the bytes the view model says removal would free for this app.
    const QString size = Formatters::formatBytes(UninstallerViewModel::removableBytes(*app));
    // The trailing column is 120 points wide and ends 10 points inside the card's right edge; the
    // origin line sits 20 points below the size.
    const QRect sizeRect(right - 120, card.top() + 10, 120, 20);
    painter->drawText(sizeRect, Qt::AlignRight | Qt::AlignVCenter, size);
    painter->setFont(Typography::system(9));
    painter->setPen(L::mutedText());
    painter->drawText(QRect(right - 120, card.top() + 30, 120, 16), Qt::AlignRight | Qt::AlignVCenter,
                      app->originName());

    // Name row and detail row.
    const int textLeft = iconRect.right() + 12;
    // The name and detail text stop 126 points short of `right`: the 120-point trailing column
    // plus a 6-point gap.
    const int textWidth = right - 126 - textLeft;
    const QFont nameFont = Typography::rounded(13, QFont::Bold);
    painter->setFont(nameFont);
    painter->setPen(L::primaryText());
    // Elided 12 points short of the width, so the running dot (6-point gap, 5-point dot) still
    // fits after the longest name.
    const QString name = QFontMetrics(nameFont).elidedText(app->name, Qt::ElideRight, textWidth - 12);
    const QRect nameRect(textLeft, card.top() + 10, textWidth, 20);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, name);
    if (app->isRunning) {
        // The dot is placed from the width of the elided text actually drawn, not the full name.
        const int x = textLeft + QFontMetrics(nameFont).horizontalAdvance(name) + 6;
        painter->setPen(Qt::NoPen);
        painter->setBrush(Color::appGreen());
        painter->drawEllipse(QRectF(x, nameRect.center().y() - 2.5, 5, 5));
    }
    const QFont detailFont = Typography::system(9.5);
    painter->setFont(detailFont);
    painter->setPen(L::mutedText());
    const QRect detailRect(textLeft, card.top() + 31, textWidth, 16);
    painter->drawText(detailRect, Qt::AlignLeft | Qt::AlignVCenter, app->architecture);
    if (!app->leftovers.isEmpty()) {
        painter->setPen(L::systemOrange());
        // The orange leftover count follows the architecture text after a 6-point gap.
        const int x = textLeft + QFontMetrics(detailFont).horizontalAdvance(app->architecture) + 6;
        painter->drawText(QRect(x, detailRect.top(), textWidth, 16), Qt::AlignLeft | Qt::AlignVCenter,
                          UninstallerTexts::leftoverCountLine(int(app->leftovers.size())));
    }
    painter->restore();
}

bool AppCardDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
    // Only a button release acts; returning false leaves every other event to the default
    // handling.
    if (event->type() != QEvent::MouseButtonRelease || !m_vm) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const InstalledAppInfo* app = m_model->appAt(index.row());
    const QRect card = cardRect(option.rect);
    if (!app || !card.contains(mouse->position().toPoint())) return false;
    // The id and record are taken from a copy, so the calls below do not rely on the pointer into
    // m_apps, which a refresh replaces.
    const InstalledAppInfo copy = *app;
    // The checkbox's hit area is widened by 4 points on each side, to 26 × 26. A click anywhere
    // else on the card selects the app instead.
    if (checkboxRect(card).adjusted(-4, -4, 4, 4).contains(mouse->position().toPoint())) {
        m_vm->toggleAppSelection(copy.id);
    } else {
        m_vm->setSelectedApp(copy);
    }
    // Both kinds of click play the sound; returning true consumes the release.
    m_vm->play(Theme::SoundName::pop);
    return true;
}

AppCardListView::AppCardListView(UninstallerViewModel* viewModel, QWidget* parent)
    : QListView(parent), m_model(new AppListModel(viewModel, this)) {
    setModel(m_model);
    setItemDelegate(new AppCardDelegate(viewModel, m_model, this));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Every row has the same size hint, so uniform item sizes hold.
    setUniformItemSizes(true);
    // Cards are as wide as the list: when the window narrows they are laid out again, never left
    // wider than the list behind a sideways scroll bar.
    setResizeMode(QListView::Adjust);
    setMouseTracking(true);
    setStyleSheet("QListView{background:transparent;border:none;}");
    viewport()->setAutoFillBackground(false);
    // A list change rebuilds the model. A change of selected app or newly arrived icons only
    // repaints the cards.
    connect(viewModel, &UninstallerViewModel::listChanged, m_model, &AppListModel::refresh);
    connect(viewModel, &UninstallerViewModel::selectedAppChanged, viewport(), qOverload<>(&QWidget::update));
    connect(&app_icons::AppIconStore::shared(), &app_icons::AppIconStore::iconsArrived, viewport(),
            qOverload<>(&QWidget::update));
}
