// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/ProcessListSection.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "core/MainThreadHandoff.h"
#include "platform/Symbols.h"
#include "toolkit/AppIconStore.h"
#include "toolkit/PointerRest.h"
#include "toolkit/ToolWidgets.h"
#include "tools/vitals/AppRowPainting.h"
#include "style/Color.h"
#include "style/Formatters.h"
#include "style/Theme.h"
#include "style/Typography.h"
#include "tools/vitals/VitalsViewModel.h"
#include "tools/vitals/VitalsCharts.h"

using namespace ToolWidgets;

namespace process_list {

// --- Model ------------------------------------------------------------------------------------

AppListModel::AppListModel(QObject* parent) : QAbstractListModel(parent) {}

// The list is flat: only the invisible root has rows, one per shown application.
int AppListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_apps.size()); }

// Rows past the list's end, as can happen after a reset, return an empty value instead of reading
// out of range.
QVariant AppListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_apps.size()) return {};
    const AggregatedAppProcessInfo& app = m_apps[index.row()];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: return app.name;
        // ExpandedRole answers whether the row's application is unfolded to show its child
        // processes.
        case ExpandedRole: return m_expanded.contains(app.id);
        default: return {};
    }
}

// Builds one string from every figure the row draws, already formatted, so two samples compare
// equal exactly when the row would look the same. CPU of 12.341 and 12.342 give one look when the
// percent text rounds them alike, and the bar's width enters at one decimal.
QString AppListModel::rowLook(const AggregatedAppProcessInfo& app, bool expanded) const {
    // Everything a row's paint reads from its application, in the form it is drawn: a figure that
    // changed below what is shown (a few bytes, a hundredth of a percent) leaves the row as it is.
    QString look = app.name + QLatin1Char('\n') + app.bundleId.value_or(QString()) + QLatin1Char('\n') +
                   vitals_rules::processCountText(app.childProcesses.size()) + QLatin1Char('\n') +
                   vitals_rules::metricText(app, m_cpu) + QLatin1Char('\n') +
                   QString::number(vitals_rules::metricFillWidth(vitals_rules::metricFraction(app, m_cpu, m_scales)), 'f', 1) +
                   QLatin1Char(offersQuit(app) ? 'q' : '-');
    // An ended application is drawn without its bar and value, so ending changes the look even
    // when no figure changes.
    if (m_endedApps.contains(app.id)) look += QStringLiteral("\nended");
    // Children enter the look only when the row is expanded, since a folded row draws none of
    // them.
    if (expanded)
        for (const ChildProcessInfo& child : app.childProcesses)
            look += QLatin1Char('\n') + child.name + QLatin1Char(' ') + QString::number(child.id) + QLatin1Char(' ') +
                    (m_endedProcesses.contains(child.id)
                         ? QStringLiteral("ended")
                         : vitals_rules::percentText(child.cpuPercent) + QLatin1Char(' ') + Formatters::formatBytes(child.memoryBytes));
    return look;
}

// Replaces the rows with a new sample. When the row count is unchanged, only rows whose look
// changed are announced; otherwise the model is reset.
void AppListModel::setApps(const QList<AggregatedAppProcessInfo>& apps, const QSet<qint32>& expanded, bool cpu,
                           bool keepRows) {
    // A row under the pointer keeps its application between samples, an ended one included: a
    // click meant for it lands on it, never on the row that would slide into its place.
    vitals_rules::KeptRows kept;
    // Rows are kept in place only when asked, when the metric is unchanged and when there is an
    // earlier list to keep them from; switching between CPU and memory reorders at once.
    if (keepRows && cpu == m_cpu && !m_apps.isEmpty()) kept = vitals_rules::keptInPlace(apps, m_apps, expanded);
    else kept.rows = apps;
    // At most kMaxRows rows are shown. The rest of the sample is dropped here, after the rows have
    // been kept.
    const QList<AggregatedAppProcessInfo> shown = kept.rows.mid(0, vitals_rules::kMaxRows);
    m_endedApps = kept.endedApps;
    m_endedProcesses = kept.endedProcesses;
    // Rows are drawn from the model alone (no widget, menu or state belongs to a row), so as many
    // rows as before take the new applications in place, whoever they are.
    const bool sameRows = shown.size() == m_apps.size();
    m_cpu = cpu;
    // Scales come from the shown rows only, so the bars are measured against what is on screen.
    m_scales = vitals_rules::listScales(shown);
    QStringList looks;
    looks.reserve(shown.size());
    for (const AggregatedAppProcessInfo& app : shown) looks.append(rowLook(app, expanded.contains(app.id)));
    if (sameRows) {
        m_apps = shown;
        m_expanded = expanded;
        // Only the rows that would be drawn otherwise are announced, one by one: the list then
        // repaints those rows, not all of them.
        for (int row = 0; row < looks.size(); ++row) {
            // A row whose look equals the stored one is skipped. The stored look is updated before
            // the row is announced, so the next sample compares with what was drawn.
            if (looks[row] == m_looks.value(row)) continue;
            m_looks[row] = looks[row];
            // One dataChanged per row, never a range, so the view can treat it as a single row
            // (see AppListView::dataChanged).
            emit dataChanged(index(row), index(row));
        }
        return;
    }
    // Rows more or fewer: the rows are replaced. The view keeps no widget per row, so nothing
    // under the pointer or a menu goes with them.
    beginResetModel();
    m_apps = shown;
    m_expanded = expanded;
    m_looks = looks;
    ++m_resets;
    endResetModel();
}

// --- Geometry ---------------------------------------------------------------------------------

namespace {

constexpr int kPad = 16;
constexpr int kIcon = 28;
constexpr int kBarWidth = 120;
constexpr int kValueWidth = 75;
constexpr int kClose = 20;
constexpr int kGap = 12;
constexpr int kChildIndent = kPad + 32;

QFont nameFont() { return Typography::system(12.5, QFont::Bold); }
QFont countFont() { return Typography::system(10); }
QFont valueFont() { return Typography::monospaced(12, QFont::Bold); }
QFont childFont() { return Typography::system(10); }
QFont childFigureFont() { return Typography::monospaced(9.5); }
QFont pidFont() { return Typography::monospaced(9); }

}  // namespace

// Lays a row out from the right edge inward: close button, value, bar, then the names in whatever
// width is left. With width 600 and main height 50, the close button is at x 564, the value at
// 477, a 120-wide bar at 345 and the icon at 16; the names run from 56 to 333, 277 wide. Below a
// width of 520 the bar shrinks to 60, and the names' width never goes below 0.
RowGeometry rowGeometry(int width, int mainHeight) {
    RowGeometry g;
    const int mid = mainHeight / 2;
    g.close = QRect(width - kPad - kClose, mid - kClose / 2, kClose, kClose);
    g.value = QRect(g.close.left() - kGap - kValueWidth, 0, kValueWidth, mainHeight);
    // Narrow lists give the bar up before the name.
    const int barWidth = width < 520 ? 60 : kBarWidth;
    g.bar = QRect(g.value.left() - kGap - barWidth, mid - 2, barWidth, 5);
    g.icon = QRect(kPad, mid - kIcon / 2, kIcon, kIcon);
    const int namesLeft = g.icon.right() + 1 + kGap;
    g.names = QRect(namesLeft, 0, std::max(0, g.bar.left() - kGap - namesLeft), mainHeight);
    return g;
}

// --- Delegate ---------------------------------------------------------------------------------

AppRowDelegate::AppRowDelegate(QString accentHex, QObject* parent)
    : QStyledItemDelegate(parent), m_accent(std::move(accentHex)) {}

// Cached by font letter, width and text, for example "n277/Editor" for a name in 277 points. A key
// not yet cached is elided once and stored.
QString AppRowDelegate::elided(const QFontMetrics& metrics, char font, const QString& text, int width) const {
    // Rows repaint far more often than their names change (a row moved, a neighbour changed):
    // a name is shortened once per font (`font` names which of the row's fonts), room and text.
    const QString key = QLatin1Char(font) + QString::number(width) + QLatin1Char('/') + text;
    auto found = m_elided.constFind(key);
    if (found != m_elided.constEnd()) return *found;
    if (m_elided.size() > 512) m_elided.clear();  // names of applications long gone
    return *m_elided.insert(key, metrics.elidedText(text, Qt::ElideRight, width));
}

// The taller of the icon and the two text lines (name, a 2-point gap, count), plus 18 points of
// padding.
int AppRowDelegate::mainHeight() {
    const int text = QFontMetrics(nameFont()).height() + 2 + QFontMetrics(countFont()).height();
    return std::max(kIcon, text) + 18;
}

int AppRowDelegate::childHeight() {
    return std::max(QFontMetrics(childFont()).height(), QFontMetrics(childFigureFont()).height()) + 6;
}

// Must match paint: the main part, a one-point divider and, for an expanded row with children,
// childHeight + 2 per child plus 4 points above and 4 below the block.
QSize AppRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const auto* model = qobject_cast<const AppListModel*>(index.model());
    int height = mainHeight() + 1;  // the divider below
    if (model && model->isExpanded(index.row())) {
        const qsizetype children = model->app(index.row()).childProcesses.size();
        if (children > 0) height += int(children) * (childHeight() + 2) + 8;
    }
    return ToolWidgets::listRowSize(height);
}

// Draws one row: the hover wash, the icon, the name and count, the bar and value unless the app
// has ended, the close glyph where quitting is offered, the child block when expanded, and the
// divider.
void AppRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const AppListModel*>(index.model());
    if (!model) return;
    const AggregatedAppProcessInfo& app = model->app(index.row());
    const bool ended = model->isEnded(index.row());
    const int main = mainHeight();
    const RowGeometry g = rowGeometry(option.rect.width(), main);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Translating to the row's corner lets rowGeometry's local rectangles be used as they are;
    // save and restore keep the translation from carrying over to the next row.
    p->translate(option.rect.topLeft());
    const QColor accent = hex(m_accent);
    const QColor soft = secondaryText();

    // Only the main part gets the hover wash, not the child block below it.
    if (option.state & QStyle::State_MouseOver) p->fillRect(QRect(0, 0, option.rect.width(), main), whiteOrBlack(0.03, 0.025));

    // Icon, else a tinted tile with the application symbol.
    vitals_rows::drawAppIcon(p, g.icon, m_icons.icon(app.bundleId, kIcon), m_accent, m_icons);

    // Name and process count, elided to their room.
    const QFontMetrics nameMetrics(nameFont()), countMetrics(countFont());
    // Centres the name and count pair vertically within the main part.
    const int textTop = (main - (nameMetrics.height() + 2 + countMetrics.height())) / 2;
    p->setFont(nameFont());
    p->setPen(ended ? soft : contrastText());
    p->drawText(QRect(g.names.left(), textTop, g.names.width(), nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                elided(nameMetrics, 'n', app.name, g.names.width()));
    p->setFont(countFont());
    p->setPen(soft);
    p->drawText(QRect(g.names.left(), textTop + nameMetrics.height() + 2, g.names.width(), countMetrics.height()),
                Qt::AlignLeft | Qt::AlignVCenter,
                elided(countMetrics, 'c', ended ? QStringLiteral("Ended") : vitals_rules::processCountText(app.childProcesses.size()),
                       g.names.width()));

    // Bar and value: an ended application has neither.
    p->setPen(Qt::NoPen);
    // The bar's track is drawn for every row, ended ones included.
    p->setBrush(whiteOrBlack(0.06, 0.05));
    p->drawRoundedRect(QRectF(g.bar), 2.5, 2.5);
    if (!ended) {
        const double fraction = vitals_rules::metricFraction(app, model->showsCpu(), model->scales());
        // metricFillWidth works on the full 120-point bar. The width is scaled to the bar actually
        // laid out and capped to it, so a fill of 90 on a 60-point bar becomes 45.
        const double fill = std::min<double>(g.bar.width(), vitals_rules::metricFillWidth(fraction) * g.bar.width() / kBarWidth);
        p->setBrush(accent);
        p->drawRoundedRect(QRectF(g.bar.left(), g.bar.top(), fill, g.bar.height()), 2.5, 2.5);
        p->setFont(valueFont());
        p->setPen(contrastText());
        p->drawText(g.value, Qt::AlignRight | Qt::AlignVCenter, vitals_rules::metricText(app, model->showsCpu()));
    }

    // Close button, only where quitting is offered.
    if (!ended && offersQuit(app)) {
        // The glyph turns red only while the pointer is over this application's close area, as the
        // view reports through setHoveredClose.
        const bool hot = m_hoveredClose == app.id;
        const QColor tint = hot ? QColor(0xFF, 0x3B, 0x30) : Color::withOpacity(soft, soft.alphaF() * 0.6);
        // 13 × 1.3 + 0.5 = 17.4, which truncates to a 17-pixel glyph.
        const int glyph = int(13 * 1.3 + 0.5);
        p->drawPixmap(QRect(g.close.center().x() - glyph / 2, g.close.center().y() - glyph / 2, glyph, glyph),
                      m_icons.symbol(QStringLiteral("xmark.circle"), glyph, tint));
    }

    int y = main;
    if (model->isExpanded(index.row()) && !app.childProcesses.isEmpty()) {
        // The same block height that sizeHint reserves, so the background ends where the row does.
        const int block = int(app.childProcesses.size()) * (childHeight() + 2) + 8;
        p->fillRect(QRect(0, y, option.rect.width(), block), whiteOrBlack(0.02, 0.015));
        y += 4;
        const int width = option.rect.width();
        for (const ChildProcessInfo& child : app.childProcesses) {
            const int h = childHeight();
            // Child columns run from the right: memory 65 wide at the padding, CPU 50 wide and 8
            // to its left, then the PID as wide as its text. The name takes the rest, starting
            // after the arrow.
            const QRect mem(width - kPad - 65, y, 65, h);
            const QRect cpu(mem.left() - 8 - 50, y, 50, h);
            const QString pid = QStringLiteral("PID %1").arg(child.id);
            const int pidWidth = QFontMetrics(pidFont()).horizontalAdvance(pid);
            const QRect pidRect(cpu.left() - 8 - pidWidth, y, pidWidth, h);
            const int arrow = int(8 * 1.3 + 0.5);
            p->drawPixmap(QRect(kChildIndent, y + (h - arrow) / 2, arrow, arrow),
                          m_icons.symbol(QStringLiteral("arrow.turn.down.right"), arrow,
                                         Color::withOpacity(soft, soft.alphaF() * 0.5)));
            const int nameLeft = kChildIndent + arrow + 8;
            const QRect name(nameLeft, y, std::max(0, pidRect.left() - 8 - nameLeft), h);
            p->setPen(soft);
            p->setFont(childFont());
            p->drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                        elided(QFontMetrics(childFont()), 'h', child.name, name.width()));
            p->setFont(pidFont());
            p->setPen(Color::withOpacity(soft, soft.alphaF() * 0.6));
            p->drawText(pidRect, Qt::AlignRight | Qt::AlignVCenter, pid);
            p->setFont(childFigureFont());
            p->setPen(soft);
            // An ended child shows only "Ended", in the memory column, and its CPU column stays
            // empty.
            if (model->isEndedProcess(child.id)) {
                p->drawText(mem, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Ended"));
            } else {
                p->drawText(cpu, Qt::AlignRight | Qt::AlignVCenter, vitals_rules::percentText(child.cpuPercent));
                p->drawText(mem, Qt::AlignRight | Qt::AlignVCenter, Formatters::formatBytes(child.memoryBytes));
            }
            y += h + 2;
        }
        y += 4;
    }
    // There is no divider under the last row. The others start 50 points in, past the icon.
    if (index.row() < model->rowCount() - 1)
        p->fillRect(QRect(50, option.rect.height() - 1, option.rect.width() - 50, 1), whiteOrBlack(0.04, 0.03));
    p->restore();
}

// --- View -------------------------------------------------------------------------------------

AppListView::AppListView(AppListModel* model, AppRowDelegate* delegate, QPointer<VitalsViewModel> vm, AskQuit askQuit,
                         QWidget* parent)
    : QListView(parent), m_model(model), m_delegate(delegate), m_vm(std::move(vm)), m_askQuit(std::move(askQuit)) {
    setModel(model);
    setItemDelegate(delegate);
    vitals_rows::setUpRowList(this, QStringLiteral("Applications"));
    // Rows differ in height once expanded, so the view asks each row for its own size.
    setUniformItemSizes(false);
    // Hover is set on both the view and its viewport so the delegate gets State_MouseOver for the
    // row under the pointer.
    setAttribute(Qt::WA_Hover);
    viewport()->setAttribute(Qt::WA_Hover);
    // Any reset or changed row can change heights, so the list's height is fitted again.
    connect(model, &QAbstractItemModel::modelReset, this, &AppListView::fitHeight);
    connect(model, &QAbstractItemModel::dataChanged, this, &AppListView::fitHeight);
    fitHeight();
}

// The delegate's size hint reads only the model, so an option that carries just the viewport's
// width is enough.
int AppListView::rowHeight(int row) const {
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, viewport()->width(), 0);
    return m_delegate->sizeHint(option, m_model->index(row)).height();
}

// Sums every row's height and fixes the list to that total, so the list shows all of its rows
// without scrolling. The heights are kept for the next comparison.
void AppListView::fitHeight() {
    QList<int> heights;
    heights.reserve(m_model->rowCount());
    int height = 0;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        heights.append(rowHeight(row));
        height += heights.last();
    }
    // The height is set only when it is off, so a sample that changes no height causes no
    // relayout.
    if (height != this->height() || minimumHeight() != height) setFixedHeight(height);
    // Rows that changed height (expanded, folded, other rows) are laid out again; rows whose
    // values changed in place keep their places and repaint alone.
    if (heights != m_rowHeights) {
        m_rowHeights = heights;
        // The relayout is scheduled rather than done at once, so several changes in one turn are
        // laid out once.
        scheduleDelayedItemsLayout();
    }
}

// The model's dataChanged reaches this override before fitHeight, because setModel connected it
// first, so m_rowHeights still holds the heights from before the change. A row that kept its
// height repaints alone; one that grew or shrank goes through the list view's full handling.
void AppListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
    // One row whose values changed at its height: only that row is drawn again. (The list view
    // itself would repaint every row for it.)
    const int row = topLeft.row();
    if (topLeft == bottomRight && topLeft.isValid() && row < m_rowHeights.size() && rowHeight(row) == m_rowHeights[row]) {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    QListView::dataChanged(topLeft, bottomRight, roles);
}

// Returns the row under the point and whether the point is on its close button, whose 20-point
// square counts 4 points wider on each side, 28 in all. An ended row, or one not offered quit, has
// no close area.
std::optional<std::pair<int, bool>> AppListView::hit(const QPoint& at) const {
    const QModelIndex index = indexAt(at);
    if (!index.isValid()) return std::nullopt;
    const QRect rect = visualRect(index);
    const RowGeometry g = rowGeometry(rect.width(), AppRowDelegate::mainHeight());
    const QPoint local = at - rect.topLeft();
    const bool onClose = !m_model->isEnded(index.row()) && offersQuit(m_model->app(index.row())) &&
                         g.close.adjusted(-4, -4, 4, 4).contains(local);
    return std::make_pair(index.row(), onClose);
}

// Presses are accepted and do nothing, so the list selects nothing and the row acts on release.
void AppListView::mousePressEvent(QMouseEvent* event) { event->accept(); }

// Looks the row's application up in the view model's current list by id and start ticks, so a pid
// reused by another process is not taken for it. It falls back to the shown copy, and an ended or
// out-of-range row gives nothing.
std::optional<AggregatedAppProcessInfo> AppListView::liveApp(int row) const {
    if (row < 0 || row >= m_model->rowCount() || m_model->isEnded(row)) return std::nullopt;
    const AggregatedAppProcessInfo& shown = m_model->app(row);
    if (m_vm)
        for (const AggregatedAppProcessInfo& app : m_vm->aggregatedApps())
            if (app.id == shown.id && app.startTicks == shown.startTicks) return app;
    return shown;
}

void AppListView::mouseReleaseEvent(QMouseEvent* event) {
    // Only the left button acts.
    if (event->button() != Qt::LeftButton) return;
    const auto at = hit(event->position().toPoint());
    if (!at) return;
    const std::optional<AggregatedAppProcessInfo> app = liveApp(at->first);
    if (!app) return;  // ended: the row offers nothing
    if (at->second) {
        if (m_vm) m_vm->play(Theme::SoundName::pop);
        // The confirmation runs its own loop: let this event finish first.
        const AskQuit ask = m_askQuit;
        deferOnMainThread(this, [ask, app = *app] { if (ask) ask(app); });
    } else if (m_vm) {
        // A click anywhere else on the row folds or unfolds its children.
        m_vm->toggleAppExpansion(app->id);
    }
}

void AppListView::mouseMoveEvent(QMouseEvent* event) {
    const auto at = hit(event->position().toPoint());
    // 0 stands for no hovered close button.
    const qint32 pid = at && at->second ? m_model->app(at->first).id : 0;
    m_delegate->setHoveredClose(pid);
    // The pointing hand shows over any row, not only over its close button.
    viewport()->setCursor(at ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The whole viewport is repainted, so both the row left and the row entered redraw their close
    // glyph.
    viewport()->update();
    QListView::mouseMoveEvent(event);
}

void AppListView::leaveEvent(QEvent* event) {
    // Leaving the list clears the red close glyph.
    m_delegate->setHoveredClose(0);
    viewport()->update();
    QListView::leaveEvent(event);
}

void AppListView::openRowMenu(int row, const QPoint& globalPos) {
    const std::optional<AggregatedAppProcessInfo> live = liveApp(row);
    // No menu is shown for an ended row or one not offered quit.
    if (!live || !offersQuit(*live)) return;
    const AggregatedAppProcessInfo app = *live;
    // Owned by the list, which a refresh never replaces; shown without a loop of its own.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Either entry asks first, through the same question the row's close button asks.
    const AskQuit ask = m_askQuit;
    // `app` was copied above, so the entry keeps the application as it was when the menu opened.
    menu->addAction(QStringLiteral("Quit Gracefully..."), menu, [ask, app] {
        if (ask) ask(app);
    });
    menu->addAction(QStringLiteral("Force Terminate..."), menu, [ask, app] {
        if (ask) ask(app);
    });
    // popup returns at once, and the menu deletes itself when it closes.
    menu->popup(globalPos);
}

void AppListView::contextMenuEvent(QContextMenuEvent* event) {
    // A request that is not over a row opens nothing and is left unaccepted.
    const auto at = hit(viewport()->mapFrom(this, event->pos()));
    if (!at) return;
    openRowMenu(at->first, event->globalPos());
    event->accept();
}

// The tooltip is picked in order: ended, on the close button, session process, another user's
// process, and otherwise just the name. The event is consumed even when no tip is shown.
bool AppListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto at = hit(help->pos());
        if (at) {
            const AggregatedAppProcessInfo& app = m_model->app(at->first);
            QString tip;
            if (m_model->isEnded(at->first)) tip = app.name + QStringLiteral(" has ended.");
            else if (at->second) tip = QStringLiteral("Close ") + app.name;
            else if (app.isSessionProcess)
                tip = app.name + QStringLiteral(" runs your desktop session or Harborstead itself: it is not offered quit.");
            else if (app.belongsToAnotherUser)
                tip = app.name + QStringLiteral(" belongs to another user: it is not offered quit.");
            else tip = app.name;
            QToolTip::showText(help->globalPos(), tip, viewport());
        } else {
            // Off the rows, any earlier tip is hidden.
            QToolTip::hideText();
        }
        return true;
    }
    return QListView::viewportEvent(event);
}

// --- Section ----------------------------------------------------------------------------------

ProcessSection::ProcessSection(VitalsViewModel& vm, const QString& accent, const QString& columnTitle, AskQuit askQuit,
                               QWidget* parent)
    : RoundedBox(deepCardFill(), faintHairline(), 12, parent), m_vm(&vm), m_cpu(vitals_rules::showsCpu(columnTitle)) {
    // Whether this section ranks by CPU was decided from the column title. The header below holds
    // the count heading, the filter text, Show All and that title.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 10, 16, 10);
    header->setSpacing(8);
    m_heading = paletteText(QStringLiteral("Application"), Typography::system(11.5, QFont::Bold), secondaryText());
    m_heading->setObjectName("listHeading");
    header->addWidget(m_heading);
    // refresh shows the filter label and Show All only while a search query is set.
    m_filter = fitted(QString(), Typography::system(10.5, QFont::DemiBold), hex(accent));
    header->addWidget(m_filter, 3);
    const QPointer<VitalsViewModel> model(&vm);
    m_showAll = paintedButton(QStringLiteral("xmark.circle.fill"), QStringLiteral("Show All"), Typography::system(10, QFont::Bold),
                            Qt::white, hex(accent), 999, 7, 2.5, [model] {
                                // The guard makes a click after the view model is gone do nothing.
                                if (!model) return;
                                model->setSearchQuery(QString());
                                model->play(Theme::SoundName::pop);
                            });
    header->addWidget(m_showAll);
    header->addStretch(1);
    header->addWidget(paletteText(columnTitle, Typography::system(11.5, QFont::Bold), secondaryText()));
    layout->addLayout(header);
    layout->addWidget(panelDivider(faintHairline()));
    m_model = new AppListModel(this);
    // The delegate is parented to the section, and the view gets the view model as a QPointer for
    // its clicks and menus.
    m_list = new AppListView(m_model, new AppRowDelegate(accent, this), model, std::move(askQuit));
    layout->addWidget(m_list);
    // Filled once here; later changes come in through refresh.
    refresh();
}

// Reads the query and the filtered applications from the view model and hands them to the model,
// which either repaints the changed rows or resets.
void ProcessSection::refresh() {
    if (!m_vm) return;
    const QString query = m_vm->searchQuery();
    m_filter->setVisible(!query.isEmpty());
    // For example, the query "editor" shows as Filtered: "editor".
    m_filter->setText(query.isEmpty() ? QString() : QStringLiteral("Filtered: \"") + query + QLatin1Char('"'));
    m_showAll->setVisible(!query.isEmpty());
    const QList<AggregatedAppProcessInfo> apps = m_vm->filteredAggregatedApps(m_cpu);
    m_heading->setText(vitals_rules::listHeading(apps.size()));
    // Where the pointer is, not the list's hover flag: a row's menu and its question close with no
    // leave event, and the pointer gone to the sidebar must not hold the ended rows on top.
    m_model->setApps(apps, m_vm->expandedAppPids(), m_cpu, pointer_rest::restsOn(m_list));
}

QWidget* section(VitalsViewModel& vm, const QString& accent, const QString& columnTitle, AskQuit askQuit) {
    return new ProcessSection(vm, accent, columnTitle, std::move(askQuit));
}

// --- Icons and the top-app card ---------------------------------------------------------------

TopAppCard::TopAppCard(VitalsViewModel& vm, const QString& tintHex, QWidget* parent)
    : TapArea({}, parent), m_vm(&vm), m_tint(tintHex) {
    // A tap anywhere on the card runs tapped().
    setAction([this] { tapped(); });
    setAccessibleName(QStringLiteral("Top App"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_box = new RoundedBox(deepCardFill(), faintHairline(), 12);
    // Mouse events pass through the box to the card beneath it, so a tap on any part of the card
    // reaches the tap area.
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
    outer->addWidget(m_box);
    auto* layout = new QVBoxLayout(m_box);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(6);
    const QColor tint = hex(tintHex);

    auto* first = new QHBoxLayout;
    first->setSpacing(5);
    m_badgeIcon = new QLabel;
    m_badgeIcon->setFixedSize(13, 13);
    first->addWidget(m_badgeIcon);
    m_caption = paletteText(QString(), Typography::system(11, QFont::Medium), secondaryText());
    first->addWidget(m_caption);
    m_reset = paintedCapsule(QStringLiteral("Reset"), Typography::system(9, QFont::Black), tint, hex(tintHex, 0.15), 5, 1.5);
    first->addWidget(m_reset);
    first->addStretch(1);
    layout->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(6);
    m_icon = new QLabel;
    m_icon->setFixedSize(18, 18);
    second->addWidget(m_icon);
    m_name = fitted(QString(), Typography::system(13, QFont::Bold), contrastText());
    second->addWidget(m_name, 1);
    layout->addLayout(second);

    auto* third = new QHBoxLayout;
    m_value = paletteText(QString(), Typography::monospaced(11, QFont::Bold), tint);
    third->addWidget(m_value);
    third->addStretch(1);
    m_chevron = new QLabel;
    m_chevron->setFixedSize(12, 12);
    third->addWidget(m_chevron);
    layout->addLayout(third);
}

// A tap on the application already filtered for clears the filter. Any other tap filters for it
// and unfolds its row; the check comes first because toggling a row that is already unfolded would
// fold it. Both cases play the pop sound.
void TopAppCard::tapped() {
    // Nothing happens without a view model or an application, as when the card shows None.
    if (!m_vm || !m_app) return;
    if (m_vm->searchQuery() == m_app->name) {
        m_vm->setSearchQuery(QString());
    } else {
        m_vm->setSearchQuery(m_app->name);
        if (!m_vm->expandedAppPids().contains(m_app->id)) m_vm->toggleAppExpansion(m_app->id);
    }
    m_vm->play(Theme::SoundName::pop);
}

void TopAppCard::setApp(const std::optional<AggregatedAppProcessInfo>& app, const QString& valueFormatted) {
    m_app = app;
    const bool selected = m_vm && vitals_rules::topAppSelected(app, m_vm->searchQuery());
    const QColor tint = hex(m_tint);
    // The selected look (outline, badge, caption, Reset, chevron) is restyled only when the
    // selection flips, not on every sample.
    if (m_selected != selected) {
        m_selected = selected;
        m_box->setColors(deepCardFill(), selected ? hex(m_tint, 0.6) : faintHairline());
        m_box->setStrokeWidth(selected ? 1.5 : 1.0);
        m_badgeIcon->setPixmap(platform::symbolPixmap(
            selected ? QStringLiteral("line.3.horizontal.decrease.circle.fill") : QStringLiteral("app.badge.fill"), 13, tint, 2.0));
        m_caption->setText(selected ? QStringLiteral("Filter Active") : QStringLiteral("Top App"));
        QPalette palette = m_caption->palette();
        palette.setColor(QPalette::WindowText, selected ? tint : secondaryText());
        m_caption->setPalette(palette);
        m_reset->setVisible(selected);
        m_chevron->setPixmap(platform::symbolPixmap(
            selected ? QStringLiteral("xmark.circle.fill") : QStringLiteral("chevron.right"), 12,
            selected ? tint : Color::withOpacity(secondaryText(), secondaryText().alphaF() * 0.6), 2.0));
    }
    m_name->setText(app ? app->name : QStringLiteral("None"));
    m_name->setToolTip(app ? app->name : QString());
    m_value->setText(valueFormatted);
    // An application without a bundle id counts as having the empty id.
    const std::optional<QString> iconId = app ? app->bundleId : std::nullopt;
    // The icon is looked up only when the id differs from the last one drawn. m_iconId is reset
    // while the store has no icon, so the next setApp asks again.
    if (!m_iconId || *m_iconId != iconId.value_or(QString())) {
        m_iconId = iconId.value_or(QString());
        QPixmap pixmap;
        if (app) {
            // Found on a worker: the symbol until then, the icon from a later refresh on.
            const QIcon icon = app_icons::AppIconStore::shared().iconForApplication(app->bundleId);
            if (!icon.isNull()) pixmap = icon.pixmap(18, 18);
            else m_iconId.reset();
        }
        // Without an application or an icon, the tinted app symbol is shown instead.
        if (pixmap.isNull()) pixmap = platform::symbolPixmap(QStringLiteral("app.fill"), 18, tint, 2.0);
        m_icon->setPixmap(pixmap);
    }
}

QWidget* topAppCard(VitalsViewModel& vm, const std::optional<AggregatedAppProcessInfo>& app,
                    const QString& valueFormatted, const QString& tint) {
    auto* card = new TopAppCard(vm, tint);
    // The card is filled at once, so it is never shown before its first application.
    card->setApp(app, valueFormatted);
    return card;
}

}  // namespace process_list
