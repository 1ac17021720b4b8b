// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/system/StartupManagerView.h"

#include <QAbstractButton>
#include <QPainter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/PathText.h"
#include "platform/Symbols.h"
#include "shell/NavigationSection.h"
#include "shell/ToastLane.h"
#include "style/Color.h"
#include "style/FittedLabel.h"
#include "style/Typography.h"
#include "toolkit/PaintedWidgets.h"
#include "toolkit/ToolWidgets.h"
#include "tools/system/StartupManagerViewModel.h"
#include "tools/system/StartupRules.h"
#include "tools/system/SystemScreenRules.h"
#include "tools/system/SystemWidgets.h"

using namespace ToolWidgets;
using SystemWidgets::grey;
namespace R = SystemScreenRules;

namespace {

// The active badge's colour: its text in full, and its fill the same colour at 0.22 opacity in
// dark mode or 0.12 in light.
QColor orange() { return Color::hex(u"FF9F0A"); }

// The most a row's closing text (why it has no switch) takes: a long program name in it is elided.
constexpr int kTrailingWidth = 240;

// The smallest on/off switch: a rounded track, green while on, with a white knob.
class SmallSwitch : public QAbstractButton {
public:
    // Checkable, so a click flips the checked state before `clicked` fires. The size is fixed at
    // 28 by 16 pixels.
    explicit SmallSwitch(bool on) {
        setCheckable(true);
        setChecked(on);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(28, 16);
    }

protected:
    // The track's corner radius is half the height (8), so both ends are fully round. The knob's
    // diameter is the height less 4 (12), inset by 2. When on, the knob sits at x = 28 - 12 - 2 =
    // 14; when off, at x = 2.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isChecked() ? Color::hex(u"30D158") : grey(0.35, 0.78));
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        const qreal knob = height() - 4;
        const qreal x = isChecked() ? width() - knob - 2 : 2;
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(x, 2, knob, knob));
    }
};

}  // namespace

// Builds the header and the three stack pages once. After that, every view-model change only
// updates them through rebuild().
StartupManagerView::StartupManagerView(StartupManagerViewModel* viewModel, QWidget* parent)
    : QWidget(parent), m_vm(viewModel) {
    // A list to the bottom edge with its switches at the rows' end: a notice never moves a row.
    toast_lane::keepHeightUnderToast(this);
    QVBoxLayout* root = screenColumn(this);

    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(28, 16, 28, 16);
    row->setSpacing(16);
    auto* titleHolder = new QWidget;
    m_title = new QVBoxLayout(titleHolder);
    m_title->setContentsMargins(0, 0, 0, 0);
    row->addWidget(titleHolder, 1);

    // Only `textEdited` is connected, and it fires for typing alone. So rebuild() can set the
    // field's text from the view model without that text coming back into setSearchQuery.
    auto* filterBox = searchField("Filter startup items...", 11, {.fill = pick(white(0.08), black(0.05))}, &m_filter);
    m_filter->setFixedWidth(130);
    connect(m_filter, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (m_vm) m_vm->setSearchQuery(t);
    });
    row->addWidget(filterBox, 0, Qt::AlignVCenter);
    // The Rescan closure holds a QPointer, so a click after the view model is destroyed does
    // nothing.
    QPointer<StartupManagerViewModel> vm = m_vm;
    row->addWidget(plainButton("arrow.clockwise"_sym, "Rescan", Typography::system(11, QFont::DemiBold), primaryText(),
                               grey(0.16, 0.94), 6, 10, 5, [vm] {
                                   if (vm) vm->loadStartupItems();
                               }));
    root->addWidget(header);
    root->addWidget(divider(hairline()));

    // The pages are added in the order loading, empty, list, giving indices 0, 1 and 2. The switch
    // in rebuild() depends on this order.
    m_stack = new QStackedWidget;
    m_stack->addWidget(centredState(12, {busyIndicator(20), text("Scanning autostart entries and user services...",
                                                                 Typography::system(12), secondaryText())}));
    m_stack->addWidget(centredState(12, {symbol("bolt.horizontal.circle"_sym, 38, secondaryText()),
                                         text("No Startup Items Found", Typography::system(14, QFont::Bold), primaryText()),
                                         text("This computer has no autostart entries or user services configured.",
                                              Typography::system(11), secondaryText())}));
    QVBoxLayout* col = nullptr;
    // scrollColumn hands back its inner column through `col`. The stretch added below keeps the
    // rows at the top.
    m_scroll = scrollColumn(QMargins(24, 24, 24, 24), 8, &col);
    m_scroll->setObjectName("startupList");
    // The scroll bar is always shown, so the rows' width stays the same whether or not the list
    // overflows.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_rows = col;
    m_rows->addStretch();
    m_stack->addWidget(m_scroll);
    root->addWidget(m_stack, 1);

    // Each signal queues rebuild() with a zero-delay timer instead of calling it. The rebuild then
    // runs after the view model's slot has finished all its emits and state changes. For example,
    // loadStartupItems emits itemsChanged before lastScannedDateChanged, and the stamp is already
    // set when the rebuild runs.
    for (auto signal : {&StartupManagerViewModel::itemsChanged, &StartupManagerViewModel::isLoadingChanged,
                        &StartupManagerViewModel::lastScannedDateChanged})
        connect(m_vm, signal, this, [this] { QTimer::singleShot(0, this, &StartupManagerView::rebuild); });
    // A switch that failed is redrawn in its former position.
    connect(m_vm, &StartupManagerViewModel::toggleFinished, this,
            [this] { QTimer::singleShot(0, this, &StartupManagerView::rebuild); });
    // A first pass, so the screen shows the right page before any signal arrives.
    rebuild();
}

// A scan starts only while the list is empty: on the first show, or again on every show after a
// scan found nothing.
void StartupManagerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_vm && m_vm->items().isEmpty()) m_vm->loadStartupItems();
}

// Every pass rebuilds the title block, so its badge count and subtitle are current. The filter
// field and the stack are only adjusted. Rows are synced even when the list page is hidden.
void StartupManagerView::rebuild() {
    if (!m_vm) return;
    paintScreenBackground(this);
    // Text is set only when it differs, so the caret and selection of a field being typed in stay
    // untouched.
    if (m_filter->text() != m_vm->searchQuery()) m_filter->setText(m_vm->searchQuery());
    clearLayout(m_title);
    showIn(m_title, buildTitleBlock());
    // The choice uses all items, not the filtered ones. A filter that matches nothing still shows
    // the list page with no rows, not the "No Startup Items Found" page.
    switch (R::startupContent(m_vm->isLoading(), !m_vm->items().isEmpty())) {
    case R::Content::loading: m_stack->setCurrentIndex(0); break;
    case R::Content::empty: m_stack->setCurrentIndex(1); break;
    case R::Content::list: m_stack->setCurrentIndex(2); break;
    }
    syncRows();
}

// The title with the count of enabled entries in a badge, and below it the subtitle built from the
// last scan's time.
QWidget* StartupManagerView::buildTitleBlock() {
    auto* block = new QWidget;
    auto* col = new QVBoxLayout(block);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(3);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(text(NavigationSections::title(NavigationSection::startup), Typography::system(18, QFont::Bold), primaryText()));
    auto* badge = capsule(R::startupActiveBadge(m_vm->enabledCount()), Typography::system(11, QFont::Bold), orange(),
                          Color::withOpacity(orange(), isDark() ? 0.22 : 0.12), 7, 2.5);
    badge->setObjectName("activeBadge");
    line->addWidget(badge);
    line->addStretch();
    col->addLayout(line);
    auto* subtitle = text(R::startupSubtitle(m_vm->lastScannedDate()), Typography::system(11), secondaryText());
    subtitle->setObjectName("subtitle");
    subtitle->setWordWrap(true);  // a second line at the smallest window, never a cut end
    col->addWidget(subtitle);
    return block;
}

// The entry key identifies a row from one scan to the next, so a rescanned entry updates its
// existing row.
QString StartupManagerView::keyOf(const StartupItem& item) { return item.entryKey(); }

// Looks the row up by the item's entry key. It returns null when the map holds no row under that
// key.
QWidget* StartupManagerView::rowFor(const StartupItem& item) const {
    const std::shared_ptr<Row> row = m_rowByKey.value(keyOf(item));
    return row ? row->frame : nullptr;
}

// Hands the filtered items to syncKeyedRows, with keyOf to match them to rows, makeRow to build a
// new row and fill to set a row's contents.
void StartupManagerView::syncRows() {
    SystemWidgets::syncKeyedRows(
        m_rows, m_rowByKey, m_vm->filteredItems(), &StartupManagerView::keyOf,
        [this](const StartupItem& item) { return makeRow(item); }, &StartupManagerView::fill);
}

// The texts start empty and every badge starts visible. Setting the texts, badges and switch state
// is fill's job.
std::shared_ptr<StartupManagerView::Row> StartupManagerView::makeRow(const StartupItem& item) {
    auto parts = std::make_shared<Row>();
    auto* frame = card(grey(0.12, 1.0), hairline(), 8);
    parts->frame = frame;
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    parts->icon = SystemWidgets::iconLabel(item.icon(), 32);
    row->addWidget(parts->icon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    // A long name, path or link line gives up its end (or a path its middle folders) to an ellipsis,
    // the whole text in its tooltip: one long entry never widens the rows past the switches.
    parts->name = fitted(QString(), Typography::system(13, QFont::DemiBold), primaryText());
    line->addWidget(parts->name, 0);
    parts->type = capsule(StartupTypes::rawValue(item.type), Typography::system(10, QFont::DemiBold), secondaryText(),
                          grey(0.2, 0.92), 6, 1.5);
    line->addWidget(parts->type);
    parts->disabled = capsule("Disabled", Typography::system(9.5, QFont::Bold), secondaryText(),
                              QColor::fromRgbF(0.5, 0.5, 0.5, 0.2), 5, 1);
    line->addWidget(parts->disabled);
    parts->notHere = capsule("Not Started Here", Typography::system(9.5, QFont::Bold), secondaryText(),
                             QColor::fromRgbF(0.5, 0.5, 0.5, 0.2), 5, 1);
    parts->notHere->setObjectName("notStartedHere");
    line->addWidget(parts->notHere);
    line->addStretch();
    texts->addLayout(line);
    parts->path = fitted(QString(), Typography::monospaced(10), secondaryText());
    texts->addWidget(parts->path);
    row->addLayout(texts, 1);

    // The switch starts in the item's state; fill keeps it in step later.
    auto* toggle = new SmallSwitch(item.isEnabled);
    toggle->setObjectName("switch");
    parts->toggle = toggle;
    QPointer<StartupManagerViewModel> vm = m_vm;
    // The switch shows the list's state; it moves only when the view model's list changes.
    connect(toggle, &QAbstractButton::clicked, this, [vm, toggle, row = std::weak_ptr<Row>(parts)](bool) {
        const std::shared_ptr<Row> shown = row.lock();
        if (!shown) return;
        // Undoes the flip the click just made. The switch moves only when itemsChanged leads to a
        // rebuild and fill sets it.
        toggle->setChecked(shown->item.isEnabled);
        // Passes the row's latest item. After a switch renames or copies a file, a second click
        // acts on the new path.
        if (vm) vm->toggleItem(shown->item);
    });
    row->addWidget(toggle);
    // The explanation shown instead of a switch, limited to kTrailingWidth (240) pixels.
    parts->trailing = fitted(QString(), Typography::system(10, QFont::Medium), secondaryText());
    parts->trailing->setMaximumWidth(kTrailingWidth);
    parts->trailing->setObjectName("trailingText");
    row->addWidget(parts->trailing);
    parts->item = item;
    return parts;
}

// Sets every shown part from `item` and stores the item, so the same function serves new rows and
// rows updated in place.
void StartupManagerView::fill(Row& row, const StartupItem& item) {
    row.item = item;
    row.name->setText(PathText::visibleName(item.name));
    row.type->setText(StartupTypes::rawValue(item.type));
    // A plain path keeps its file name; the link line names two paths and ends in the ellipsis.
    row.path->setFit(item.linkedTo ? FittedLabel::Fit::line : FittedLabel::Fit::path);
    row.path->setText(PathText::visibleName(item.linkedTo ? StartupRules::linkedEntryPathLine(item.path, *item.linkedTo) : item.path));
    // "Disabled" is shown only for an entry that is off and has no not-started-here reason. Such a
    // reason shows its own badge instead, so at most one of the two appears.
    row.disabled->setVisible(!item.notStartedHere && !item.isEnabled);
    row.notHere->setVisible(item.notStartedHere.has_value());
    row.notHere->setToolTip(item.notStartedHere.value_or(QString()));
    // Exactly one of the switch and the trailing text is visible, chosen by isSafeToDisable.
    row.toggle->setVisible(item.isSafeToDisable);
    row.toggle->setChecked(item.isEnabled);
    row.trailing->setVisible(!item.isSafeToDisable);
    // The trailing text is chosen in this order: the not-started-here reason, else the
    // linked-entry text, else "System Required". For example, a linked entry with no reason reads
    // "Linked: switch it in its file". Only linked entries get a tooltip.
    row.trailing->setText(item.notStartedHere.value_or(
        item.linkedTo ? StartupRules::linkedEntryTrailingText() : QStringLiteral("System Required")));
    row.trailing->setToolTip(item.linkedTo ? StartupRules::linkedEntryReason(*item.linkedTo) : QString());
}
