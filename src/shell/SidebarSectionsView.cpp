// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SidebarSectionsView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolTip>
#include <algorithm>

#include "platform/Symbols.h"
#include "shell/AppState.h"
#include "shell/SidebarRules.h"
#include "style/Color.h"
#include "style/Theme.h"
#include "style/Typography.h"

namespace {

// What a dragged sidebar entry carries: its section's raw value, under a type of its own so that
// text dragged in from elsewhere never moves a pin.
const QString kSectionMimeType = QStringLiteral("application/x-harborstead-section");

// Returns nothing when there is no data or the sidebar's own type is absent. Otherwise it returns
// whatever fromRawValue makes of the UTF-8 bytes.
std::optional<NavigationSection> draggedSection(const QMimeData* mime) {
    if (!mime || !mime->hasFormat(kSectionMimeType)) return std::nullopt;
    return NavigationSections::fromRawValue(QString::fromUtf8(mime->data(kSectionMimeType)));
}

// Layout metrics in points. relayout places entries with them and the paint and hit-test code
// reads the resulting rects, so only relayout uses them directly.
constexpr qreal kPadH = 4, kPadV = 10, kGroupSpacing = 14, kHeadingHeight = 12;
constexpr qreal kCardHeight = 53, kGridSpacing = 6, kRowHeight = 28, kRowSpacing = 2;

QColor labelColor() { return QApplication::palette().color(QPalette::WindowText); }
QColor secondaryColor() { return Color::withOpacity(labelColor(), 0.55); }

void fillRounded(QPainter& p, const QRectF& r, qreal radius, const QColor& fill) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, fill);
}

}  // namespace

// Mouse tracking lets the hover follow the pointer with no button held. Drops enable pin
// reordering, and StrongFocus lets Tab and clicks give it keyboard focus.
SidebarSectionsView::SidebarSectionsView(AppState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    // It draws its own ring, around the entry the keyboard is on.
    setProperty("drawsOwnFocus", true);
    // The groups depend on both the pins and the current section; for example, the active-tool
    // group comes and goes. So either change rebuilds every entry.
    connect(&m_state, &AppState::pinnedSectionsChanged, this, &SidebarSectionsView::relayout);
    connect(&m_state, &AppState::currentSectionChanged, this, &SidebarSectionsView::relayout);
    relayout();
}

QSize SidebarSectionsView::sizeHint() const { return {215, m_contentHeight}; }

// Every rect is derived from the width, so a resize rebuilds them.
void SidebarSectionsView::resizeEvent(QResizeEvent*) { relayout(); }

// Rebuilds m_entries top to bottom. Painting, hit testing, the context menu and keyboard order all
// read this list, and any Entry pointer taken earlier is invalid afterwards.
void SidebarSectionsView::relayout() {
    m_entries.clear();
    // A floor of 120 keeps the rects positive while the widget is still unsized. The padding comes
    // off both sides, so a 215-point view lays out 207 points.
    const qreal width = qMax(120, this->width()) - 2 * kPadH;
    qreal y = kPadV;
    const auto groups = SidebarRules::groups(m_state.pinnedSections(), m_state.currentSection());
    for (int g = 0; g < groups.size(); ++g) {
        const SidebarRules::Group& group = groups[g];
        // The group spacing goes between groups, never above the first.
        if (g > 0) y += kGroupSpacing;
        Entry heading{EntryKind::heading};
        heading.rect = QRectF(kPadH + 8, y, width - 16, kHeadingHeight);
        heading.heading = group.heading;
        m_entries << heading;
        y += kHeadingHeight;
        if (group.kind == SidebarRules::GroupKind::favourites) {
            y += 6;
            const qreal gridX = kPadH + 6;
            // Each of the two columns gets half of what is left after a 6-point inset on each side
            // and the gap between them. At 207 points each column is 94.5.
            const qreal column = (width - 12 - kGridSpacing) / 2;
            for (int i = 0; i < group.sections.size(); ++i) {
                // Cards fill row by row, so the third card starts the second row in the left
                // column.
                const int row = i / 2, col = i % 2;
                Entry card{EntryKind::card, group.sections[i]};
                card.rect = QRectF(gridX + col * (column + kGridSpacing), y + row * (kCardHeight + kGridSpacing), column,
                                   kCardHeight);
                m_entries << card;
            }
            // The row count rounds up. Three cards make two rows and add 2×53+6 = 112 points. No
            // cards make zero rows and add only the 6-point top gap.
            const int rows = int((group.sections.size() + 1) / 2);
            y += rows * kCardHeight + qMax(0, rows - 1) * kGridSpacing;
            // The favourites group skips the row padding and the trailing-spacing correction that
            // the row groups below use.
            continue;
        }
        y += 2 + 2;  // heading's bottom padding, then the group's spacing
        const auto addRow = [&](Entry entry) {
            entry.rect = QRectF(kPadH, y, width, kRowHeight);
            m_entries << entry;
            y += kRowHeight + kRowSpacing;
        };
        if (group.kind == SidebarRules::GroupKind::explore) {
            // The explore group ignores its empty section list and always holds the single hub
            // row, tied to allTools.
            addRow(Entry{EntryKind::hubRow, NavigationSection::allTools});
        } else {
            const bool temporary = group.kind == SidebarRules::GroupKind::activeTool;
            for (NavigationSection s : group.sections) {
                Entry e{temporary ? EntryKind::temporaryRow : EntryKind::row, s};
                addRow(e);
                if (temporary) {
                    // This is the row addRow has just appended. Only temporary rows get a pin
                    // button; every other entry keeps an empty pinRect, which contains no point.
                    Entry& added = m_entries.last();
                    // The pin button is a 17-point square, 10 points from the row's right edge and
                    // vertically centred.
                    added.pinRect = QRectF(added.rect.right() - 10 - 17, added.rect.center().y() - 8.5, 17, 17);
                }
            }
        }
        // Removes the spacing added after the group's last row, so it does not stack onto the next
        // group's spacing.
        y -= kRowSpacing;
    }
    // Adds the bottom padding and rounds to the nearest whole point.
    m_contentHeight = int(y + kPadV + 0.5);
    // The minimum height makes an enclosing layout or scroll area give the view all its content.
    // It is set only on change, to avoid needless layout passes.
    if (minimumHeight() != m_contentHeight) setMinimumHeight(m_contentHeight);
    update();
}

// Returns the first non-heading entry under the point, or null. The pointer aims into m_entries
// and must not be kept across a relayout.
const SidebarSectionsView::Entry* SidebarSectionsView::entryAt(const QPointF& pos) const {
    for (const Entry& e : m_entries)
        if (e.kind != EntryKind::heading && e.rect.contains(pos)) return &e;
    return nullptr;
}

// Repaints only when the hovered section actually changes.
void SidebarSectionsView::setHovered(std::optional<NavigationSection> section) {
    if (section == m_hovered) return;
    m_hovered = section;
    update();
}

// --- Painting ---------------------------------------------------------------------------------------

void SidebarSectionsView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(rect(), Theme::sidebarBackground(Theme::isDarkAppearance()));
    for (const Entry& e : m_entries) {
        // The focus ring shows only while the view has focus. It matches the entry by section
        // rather than by position.
        if (hasFocus() && m_focused == e.section && e.kind != EntryKind::heading) {
            // The keyboard's entry: an accent ring just outside it.
            p.save();
            p.setPen(QPen(Color::appBlue(), 2));
            p.setBrush(Qt::NoBrush);
            // The 2-point ring sits one point outside the entry. Cards use a radius of 10 and rows
            // a radius of 8.
            p.drawRoundedRect(e.rect.adjusted(-1, -1, 1, 1), e.kind == EntryKind::card ? 10 : 8,
                              e.kind == EntryKind::card ? 10 : 8);
            p.restore();
        }
        switch (e.kind) {
            case EntryKind::heading:
                p.setFont(Typography::system(9, QFont::Bold));
                p.setPen(secondaryColor());
                p.drawText(e.rect, Qt::AlignLeft | Qt::AlignVCenter, e.heading);
                break;
            case EntryKind::card: paintCard(p, e); break;
            case EntryKind::row:
            case EntryKind::temporaryRow: paintRow(p, e); break;
            case EntryKind::hubRow: paintHubRow(p, e); break;
        }
    }
}

void SidebarSectionsView::paintCard(QPainter& p, const Entry& e) {
    const bool dark = Theme::isDarkAppearance();
    const bool selected = m_state.currentSection() == e.section;
    const bool hovered = m_hovered == e.section;
    // The same window-text colour is passed as both the label and the primary colour.
    const auto look = SidebarRules::favouriteCardLook(selected, hovered, dark, labelColor(), labelColor());
    p.save();
    // The entry being dragged is dimmed to 0.35 until startDrag clears m_dragged.
    if (m_dragged == e.section) p.setOpacity(0.35);
    const QPointF c = e.rect.center();
    // Scaling happens about the card's centre, so the 1.02 hover growth spreads evenly on every
    // side.
    p.translate(c);
    p.scale(look.scale, look.scale);
    p.translate(-c);
    QPainterPath path;
    // The half-point inset keeps the 1-point outline inside the card's rect.
    path.addRoundedRect(e.rect.adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    p.fillPath(path, look.fill);
    if (look.outline.alpha() > 0) {
        p.setPen(QPen(look.outline, 1));
        p.drawPath(path);
    }
    const QRectF inner = e.rect.adjusted(8, 8, -8, -8);
    platform::drawSymbol(p, QRectF(inner.left(), inner.top(), 18, 18), NavigationSections::iconName(e.section), look.symbol);
    p.setFont(Typography::system(11, look.boldTitle ? QFont::Bold : QFont::Medium));
    p.setPen(look.title);
    // The title starts below the 18-point symbol and a 6-point gap and takes the rest of the inner
    // height (24 = 18 + 6).
    const QRectF text(inner.left(), inner.top() + 18 + 6, inner.width(), inner.bottom() - inner.top() - 24);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(NavigationSections::shortName(e.section), Qt::ElideRight, int(inner.width())));
    p.restore();
}

void SidebarSectionsView::paintRow(QPainter& p, const Entry& e) {
    const bool dark = Theme::isDarkAppearance();
    const bool selected = m_state.currentSection() == e.section;
    const bool hovered = m_hovered == e.section;
    const auto look = SidebarRules::toolRowLook(selected, hovered, dark, labelColor(), labelColor());
    p.save();
    if (m_dragged == e.section) p.setOpacity(0.35);
    fillRounded(p, e.rect, 7, look.fill);
    const qreal x = e.rect.left() + 10;
    platform::drawSymbol(p, QRectF(x, e.rect.center().y() - 8, 18, 16), NavigationSections::iconName(e.section), look.symbol);
    p.setFont(Typography::system(12, look.boldTitle ? QFont::Bold : QFont::Normal));
    p.setPen(look.title);
    // On a temporary row the title stops 4 points before the pin button.
    const qreal textRight = e.kind == EntryKind::temporaryRow ? e.pinRect.left() - 4 : e.rect.right() - 10;
    // The text starts past the 18-point symbol and an 8-point gap, which is why 26 is taken off
    // its width.
    const QRectF text(x + 18 + 8, e.rect.top(), textRight - (x + 26), e.rect.height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(NavigationSections::title(e.section), Qt::ElideRight, int(text.width())));
    if (e.kind == EntryKind::temporaryRow)
        platform::drawSymbol(p, e.pinRect.adjusted(3, 3, -3, -3), "pin.fill"_sym, selected ? QColor(Qt::white) : Color::appBlue());
    p.restore();
}

void SidebarSectionsView::paintHubRow(QPainter& p, const Entry& e) {
    const bool dark = Theme::isDarkAppearance();
    // The hub row takes its selected and hovered state from allTools, the section its entry is
    // built with.
    const bool selected = m_state.currentSection() == NavigationSection::allTools;
    const bool hovered = m_hovered == NavigationSection::allTools;
    const auto look = SidebarRules::toolRowLook(selected, hovered, dark, labelColor(), labelColor());
    fillRounded(p, e.rect, 7, look.fill);
    const qreal x = e.rect.left() + 10;
    platform::drawSymbol(p, QRectF(x, e.rect.center().y() - 8, 18, 16), "square.grid.2x2.fill"_sym, look.symbol);

    const QString count = QString::number(NavigationSections::toolCount());
    const QFont badgeFont = Typography::rounded(9.5, QFont::Bold);
    // The pill is the count's advance plus 12 points wide and the font height plus 4 tall. A
    // radius of half the height gives it round ends.
    const qreal badgeW = QFontMetricsF(badgeFont).horizontalAdvance(count) + 12;
    const qreal badgeH = QFontMetricsF(badgeFont).height() + 4;
    const QRectF badge(e.rect.right() - 10 - badgeW, e.rect.center().y() - badgeH / 2, badgeW, badgeH);

    p.setFont(Typography::system(12, selected ? QFont::Bold : QFont::Medium));
    p.setPen(look.title);
    // The title starts at the 26-point offset and stops 4 points before the badge.
    p.drawText(QRectF(x + 26, e.rect.top(), badge.left() - x - 30, e.rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("All Tools & Hub"));
    fillRounded(p, badge, badgeH / 2, selected ? Color::withOpacity(Qt::white, 0.25) : Color::withOpacity(Color::appBlue(), 0.15));
    p.setFont(badgeFont);
    p.setPen(selected ? QColor(Qt::white) : Color::appBlue());
    p.drawText(badge, Qt::AlignCenter, count);
}

// --- Pointer ------------------------------------------------------------------------------------------

void SidebarSectionsView::mouseMoveEvent(QMouseEvent* event) {
    const Entry* e = entryAt(event->position());
    // The hover is recomputed on every move, including moves with a button held.
    setHovered(e ? std::optional(e->section) : std::nullopt);
    // A drag starts only while the left button is still held on a pressed entry and the pointer
    // has moved the platform drag distance. The hub row is never dragged.
    if (m_pressPos && m_pressed && (event->buttons() & Qt::LeftButton) && m_pressed->kind != EntryKind::hubRow &&
        (event->position() - *m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        const NavigationSection section = m_pressed->section;
        // Press state is cleared before the blocking drag, so the release that ends the drag is
        // not taken for a click.
        m_pressPos.reset();
        m_pressed.reset();
        startDrag(section);
    }
}

void SidebarSectionsView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const Entry* e = entryAt(event->position());
    if (!e) return;
    m_pressPos = event->position();
    // The entry is copied rather than pointed to, because a relayout can clear m_entries between
    // press and release.
    m_pressed = *e;
    m_pressedOnPin = e->kind == EntryKind::temporaryRow && e->pinRect.contains(event->position());
}

void SidebarSectionsView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) return;
    const Entry pressed = *m_pressed;
    const bool onPin = m_pressedOnPin;
    m_pressed.reset();
    m_pressPos.reset();
    const Entry* e = entryAt(event->position());
    // A click counts only when the release lands on an entry of the same section and kind. If a
    // relayout moves the section between groups in the meantime, the click is dropped.
    if (!e || e->section != pressed.section || e->kind != pressed.kind) return;
    // The pin toggles only when both press and release fall on the pin button. Any other click on
    // the row navigates.
    if (onPin && e->pinRect.contains(event->position())) {
        m_state.togglePin(pressed.section);
        return;
    }
    m_state.navigateTo(pressed.section);
}

// Leaving the view clears the hover highlight.
void SidebarSectionsView::leaveEvent(QEvent*) { setHovered(std::nullopt); }

bool SidebarSectionsView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Entry* e = entryAt(help->pos());
        if (e && e->kind == EntryKind::temporaryRow && e->pinRect.contains(help->pos()))
            QToolTip::showText(help->globalPos(), QStringLiteral("Pin to Sidebar"), this);
        else
            QToolTip::hideText();
        // Every ToolTip event is consumed, so outside a temporary row's pin no tooltip shows.
        return true;
    }
    return QWidget::event(event);
}

void SidebarSectionsView::contextMenuEvent(QContextMenuEvent* event) {
    // From the keyboard (the menu key), the menu is the focused entry's.
    const Entry* e = event->reason() == QContextMenuEvent::Keyboard ? nullptr : entryAt(event->pos());
    if (event->reason() == QContextMenuEvent::Keyboard)
        for (const Entry* stop : keyStops())
            if (stop->section == m_focused) e = stop;
    // Nothing opens over a heading, over empty space or with no focused entry, and the hub row has
    // no menu.
    if (!e || e->kind == EntryKind::hubRow) return;
    // A keyboard menu opens at the entry's bottom-left corner. A pointer menu opens where the
    // pointer is.
    showMenuFor(*e, event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(e->rect.bottomLeft().toPoint())
                                                                     : event->globalPos());
}

// Keyboard order is layout order with the headings left out. The pointers die at the next
// relayout, so callers use them at once.
QList<const SidebarSectionsView::Entry*> SidebarSectionsView::keyStops() const {
    QList<const Entry*> stops;
    for (const Entry& e : m_entries)
        if (e.kind != EntryKind::heading) stops << &e;
    return stops;
}

void SidebarSectionsView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The keyboard starts on the section shown, else on the first entry.
    const QList<const Entry*> stops = keyStops();
    // An earlier focus is kept while its section still has an entry.
    const bool known = std::any_of(stops.begin(), stops.end(), [this](const Entry* e) { return e->section == m_focused; });
    if (!known) {
        m_focused.reset();
        for (const Entry* e : stops)
            if (e->section == m_state.currentSection()) m_focused = e->section;
        if (!m_focused && !stops.isEmpty()) m_focused = stops.first()->section;
    }
    update();
}

void SidebarSectionsView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void SidebarSectionsView::keyPressEvent(QKeyEvent* event) {
    const QList<const Entry*> stops = keyStops();
    int at = -1;
    // at stays -1 when the focus matches no stop. Down or Up then both land on the first entry.
    for (int i = 0; i < stops.size(); ++i)
        if (stops[i]->section == m_focused) at = i;
    const auto moveTo = [&](int index) {
        if (stops.isEmpty()) return;
        // The index is clamped, so Down on the last entry and Up on the first stay where they are.
        const Entry* stop = stops[std::clamp(index, 0, int(stops.size()) - 1)];
        m_focused = stop->section;
        // A sidebar taller than the window scrolls the entry into view.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            auto* area = qobject_cast<QScrollArea*>(w);
            if (!area || !area->widget()) continue;
            const QPoint centre = mapTo(area->widget(), stop->rect.center().toPoint());
            area->ensureVisible(centre.x(), centre.y(), 0, int(stop->rect.height() / 2) + 8);
            break;
        }
        update();
    };
    // Keys with Ctrl, Alt or Meta go to the base class, so application shortcuts are not
    // swallowed.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Down:
        case Qt::Key_Right: moveTo(at + 1); break;
        case Qt::Key_Up:
        case Qt::Key_Left: moveTo(at < 0 ? 0 : at - 1); break;
        case Qt::Key_Home: moveTo(0); break;
        case Qt::Key_End: moveTo(int(stops.size()) - 1); break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Return, Enter and Space only navigate. The pin toggle is reached by pointer or
            // through the context menu.
            if (m_focused) m_state.navigateTo(*m_focused);
            break;
        // Unhandled keys go to the base class and return before the accept below.
        default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void SidebarSectionsView::showMenuFor(const Entry& entry, const QPoint& globalPos) {
    const Entry* e = &entry;
    const NavigationSection s = e->section;
    QMenu menu(this);
    // Favourite cards offer unpinning and a reset. Other pinned rows offer a move to the top or
    // unpinning. A temporary row offers only pinning.
    if (e->kind == EntryKind::card) {
        // The actions capture the section by value, because the state change they make triggers a
        // relayout that frees the entry.
        menu.addAction(QStringLiteral("Unpin from Favorites"), this, [this, s] { m_state.togglePin(s); });
        menu.addAction(QStringLiteral("Reset Favorites to Defaults"), this, [this] { m_state.resetPinnedToDefaults(); });
    } else if (m_state.isSectionPinned(s)) {
        menu.addAction(QStringLiteral("Move to Top (Favorites)"), this, [this, s] { m_state.pinToTop(s); });
        menu.addAction(QStringLiteral("Unpin from Sidebar"), this, [this, s] { m_state.togglePin(s); });
    } else {
        menu.addAction(QStringLiteral("Pin to Sidebar"), this, [this, s] { m_state.togglePin(s); });
    }
    // The menu runs modally and returns once an action is chosen or the menu is dismissed.
    menu.exec(globalPos);
}

// --- Drag and drop --------------------------------------------------------------------------------------

void SidebarSectionsView::startDrag(NavigationSection section) {
    // Setting the drop target to the source itself means hovering over it does nothing until the
    // pointer reaches another entry.
    m_dragged = section;
    m_dropTarget = section;
    update();
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(kSectionMimeType, NavigationSections::rawValue(section).toUtf8());
    drag->setMimeData(mime);
    // Blocks until the drop or a cancel. The reordering itself happens in dragMoveEvent while this
    // waits.
    drag->exec(Qt::MoveAction);
    // The drag ended, on a sidebar entry or anywhere else: nothing stays dimmed.
    m_dragged.reset();
    m_dropTarget.reset();
    update();
}

void SidebarSectionsView::dragEnterEvent(QDragEnterEvent* event) {
    const auto section = draggedSection(event->mimeData());
    // Drags without the sidebar's type are not accepted, so they never reach dragMoveEvent or
    // dropEvent.
    if (!section) return;
    // The section comes with the drag, so the move follows the events whoever delivers them.
    if (!m_dragged) m_dragged = section;
    event->acceptProposedAction();
}

void SidebarSectionsView::dragMoveEvent(QDragMoveEvent* event) {
    if (!draggedSection(event->mimeData())) return;
    const Entry* e = entryAt(event->position());
    // The hub row and gaps between entries are not targets, and entering one clears the target.
    const bool target = e && e->kind != EntryKind::hubRow;
    const std::optional<NavigationSection> over = target ? std::optional(e->section) : std::nullopt;
    if (over != m_dropTarget) {
        m_dropTarget = over;
        // Entering another entry moves the dragged section into its place at once.
        if (over && m_dragged && *m_dragged != *over) m_state.movePinnedSection(*m_dragged, *over);
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

// Clearing the target lets the pointer re-enter the same entry and move the dragged section again.
void SidebarSectionsView::dragLeaveEvent(QDragLeaveEvent*) { m_dropTarget.reset(); }

// The drop itself reorders nothing, because each move was already applied during the drag. It only
// clears the drag state and repaints.
void SidebarSectionsView::dropEvent(QDropEvent* event) {
    m_dragged.reset();
    m_dropTarget.reset();
    event->setDropAction(Qt::MoveAction);
    event->accept();
    update();
}
