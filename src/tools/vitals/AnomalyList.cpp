// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/AnomalyList.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "core/MainThreadHandoff.h"
#include "platform/Symbols.h"
#include "toolkit/PointerRest.h"
#include "toolkit/RunningAppRows.h"
#include "tools/vitals/AppRowPainting.h"
#include "style/Color.h"
#include "style/Typography.h"
#include "tools/vitals/VitalsViewModel.h"
#include "toolkit/PaintedWidgets.h"
#include "toolkit/SignalQuestions.h"

using namespace ToolWidgets;

namespace anomaly_list {

// A flat list: a valid parent has no children, and the top level has one row per entry of m_rows.
int AnomalyModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant AnomalyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    // Only the display and accessible-text roles answer, both with the application name; the
    // delegate paints from anomaly() rather than from these roles.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return m_rows[index.row()].appName;
    return {};
}

// Builds the new row order, then updates in place or resets the model. With keepRows, shown [A, B]
// and fresh [B, C] give [A resolved, B, C]; if A had been dismissed, they give [B, C]. Without
// keepRows, or with nothing shown, the rows are simply the fresh list.
void AnomalyModel::setRows(const QStringList& machineFindings, const QList<SystemAnomaly>& anomalies,
                           const QSet<QString>& notQuittable, bool keepRows, const QSet<QString>& dismissed) {
    QList<SystemAnomaly> fresh;
    fresh.reserve(machineFindings.size() + anomalies.size());
    // Machine findings come first, one row each; only their "machine:" id prefix marks them, and
    // isMachineFinding tests that prefix.
    for (qsizetype i = 0; i < machineFindings.size(); ++i) {
        SystemAnomaly finding(QStringLiteral("This computer"), std::nullopt, 0, AnomalyType::highCpu, machineFindings[i],
                              QStringLiteral("A reading of the whole machine; it leaves the list when the reading does."),
                              AnomalySeverity::warning, QString());
        // Known by its place, so a finding whose figure moves changes its row in place.
        finding.id = QStringLiteral("machine:") + QString::number(i);
        fresh.append(finding);
    }
    fresh.append(anomalies);
    QList<SystemAnomaly> rows;
    QSet<QString> resolved;
    if (keepRows && !m_rows.isEmpty()) {
        // Nothing slides under the pointer: the rows shown keep their places.
        QSet<QString> placed;
        for (const SystemAnomaly& shown : std::as_const(m_rows)) {
            // An id that is still present takes its fresh copy, so its figure and description
            // update while it keeps its place.
            const auto now = std::find_if(fresh.begin(), fresh.end(), [&](const SystemAnomaly& a) { return a.id == shown.id; });
            if (now != fresh.end()) rows.append(*now);
            else if (dismissed.contains(shown.id)) continue;  // the user's own act takes its row
            else {
                // The row is kept as it was last shown and marked resolved; m_resolved is rebuilt
                // on each call, so a row stays resolved only while keepRows holds.
                rows.append(shown);
                resolved.insert(shown.id);
            }
            // Marks this id as placed so the loop below appends only ids that were not already on
            // screen.
            placed.insert(shown.id);
        }
        for (const SystemAnomaly& a : fresh)
            if (!placed.contains(a.id)) rows.append(a);
    } else {
        rows = fresh;
    }
    const bool same = rows.size() == m_rows.size() &&
                      std::equal(rows.begin(), rows.end(), m_rows.begin(),
                                 [](const auto& a, const auto& b) { return a.id == b.id; });
    if (same) {
        m_rows = rows;
        m_notQuittable = notQuittable;
        m_resolved = resolved;
        // Same ids in the same order: contents change without a reset, so the view keeps its items
        // and the pointer's place, and the height stays because the count does.
        if (!m_rows.isEmpty()) emit dataChanged(index(0), index(int(m_rows.size()) - 1));
        return;
    }
    // Any other change resets the model; modelReset is connected to fitHeight in the view's
    // constructor, so the list's height follows the new count.
    beginResetModel();
    m_rows = rows;
    m_notQuittable = notQuittable;
    m_resolved = resolved;
    endResetModel();
}

namespace {

// These fonts are measured by rowHeight and rowGeometry as well as drawn by paint, so changing one
// moves painting and hit testing together.
QFont nameFont() { return Typography::system(12.5, QFont::Bold); }
QFont chipFont() { return Typography::system(9.5, QFont::Bold); }
QFont figureFont() { return Typography::monospaced(9.5, QFont::Black); }
QFont descriptionFont() { return Typography::system(11); }
QFont quitFont() { return Typography::system(10.5, QFont::DemiBold); }
QFont forceFont() { return Typography::system(10.5, QFont::Bold); }

const QString kQuit = QStringLiteral("Quit Gracefully");
const QString kForce = QStringLiteral("Force Quit");

QRect chipRect(const QPoint& at, const QString& text, const QFont& font) {
    const QFontMetrics m(font);
    // A chip is the text's advance plus 10 wide and its line height plus 3 tall: an advance of 40
    // and a height of 12 give 50 by 15.
    return QRect(at.x(), at.y(), m.horizontalAdvance(text) + 10, m.height() + 3);
}

void drawChip(QPainter* p, const QRect& r, const QString& text, const QFont& font, const QColor& fg, const QColor& fill) {
    p->setPen(Qt::NoPen);
    p->setBrush(fill);
    p->drawRoundedRect(QRectF(r), r.height() / 2.0, r.height() / 2.0);
    p->setPen(fg);
    p->setFont(font);
    p->drawText(r, Qt::AlignCenter, text);
}

}  // namespace

// Lays the row out from the right: the cross sits 12 from the edge, Force Quit and Quit each sit 8
// apart, and the words stop 10 short of the leftmost button. With a rowHeight of 68, h is 58 and
// mid is 29. At width 400 with dismiss only, the cross is (368, 19, 20, 20), right is 360, the
// icon is (12, 15, 28, 28) and the words start at 50, 310 wide.
RowGeometry rowGeometry(int width, bool offersQuit, bool offersDismiss) {
    RowGeometry g;
    const int h = AnomalyDelegate::rowHeight() - 10;  // the row's card, 10 points apart
    const int mid = h / 2;
    int right = width - 12;
    if (offersDismiss) {
        g.dismiss = QRect(width - 12 - 20, mid - 10, 20, 20);
        right = g.dismiss.left() - 8;
    }
    if (offersQuit) {
        // Button widths are the label's advance plus 16, using the same labels that paint draws;
        // both buttons share Force Quit's line height plus 8.
        const int forceWidth = QFontMetrics(forceFont()).horizontalAdvance(kForce) + 16;
        const int quitWidth = QFontMetrics(quitFont()).horizontalAdvance(kQuit) + 16;
        const int buttonHeight = QFontMetrics(forceFont()).height() + 8;
        g.forceQuit = QRect(right - forceWidth, mid - buttonHeight / 2, forceWidth, buttonHeight);
        g.quit = QRect(g.forceQuit.left() - 8 - quitWidth, mid - buttonHeight / 2, quitWidth, buttonHeight);
        right = g.quit.left() - 10;
    }
    g.icon = QRect(12, mid - 14, 28, 28);
    // Clamped at 0, so a very narrow row gives an empty text area rather than a negative width.
    g.words = QRect(g.icon.right() + 1 + 10, 10, std::max(0, right - g.icon.right() - 11), h - 20);
    return g;
}

int AnomalyDelegate::rowHeight() {
    // One line of the name font, 4 between, one line of the description font, 24 of padding and a
    // 10 point gap between cards; line heights of 16 and 14 give 68.
    return QFontMetrics(nameFont()).height() + 4 + QFontMetrics(descriptionFont()).height() + 24 + 10;
}

QSize AnomalyDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return ToolWidgets::listRowSize(rowHeight());
}

void AnomalyDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const AnomalyModel*>(index.model());
    if (!model) return;
    const SystemAnomaly& a = model->anomaly(index.row());
    const bool quit = model->offersQuit(index.row());
    const bool dismiss = model->offersDismiss(index.row());
    // The same geometry that hit() computes from the row width and the buttons offered, so the
    // drawn buttons and their hit areas agree.
    const RowGeometry g = rowGeometry(option.rect.width(), quit, dismiss);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->translate(option.rect.topLeft());
    // The half-point offset puts the 1 point outline on pixel centres; the height leaves the 10
    // point gap below each card.
    const QRectF cardRect(0.5, 0.5, option.rect.width() - 1, rowHeight() - 10 - 1);
    p->setBrush(deepCardFill());
    p->setPen(QPen(faintHairline(), 1));
    p->drawRoundedRect(cardRect, 12, 12);

    // Icon, else the tinted application tile; the machine's gauge for a finding about the machine.
    if (model->isMachineFinding(index.row())) {
        p->setPen(Qt::NoPen);
        p->setBrush(hex("FF9500", 0.15));
        p->drawRoundedRect(QRectF(g.icon), 6, 6);
        p->drawPixmap(QRect(g.icon.center().x() - 8, g.icon.center().y() - 8, 17, 17),
                      m_icons.symbol(QStringLiteral("gauge"), 17, hex("FF9500")));
    } else {
        vitals_rows::drawAppIcon(p, g.icon, m_icons.icon(a.bundleId, 28), QStringLiteral("FF9500"), m_icons);
    }

    // Name, title chip and figure chip on the first line; what was seen below.
    const QFontMetrics nameMetrics(nameFont());
    const QRect titleChip0 = chipRect({0, 0}, a.title, chipFont());
    const QRect figureChip0 = chipRect({0, 0}, a.metricValue, figureFont());
    const int chipsWidth = titleChip0.width() + 6 + figureChip0.width() + 6;
    // The name gets the room the two chips leave, but never less than 40 points; a chip that would
    // then pass the text area's right edge is skipped.
    const int nameRoom = std::max(40, g.words.width() - chipsWidth);
    const QString name = nameMetrics.elidedText(a.appName, Qt::ElideRight, nameRoom);
    p->setFont(nameFont());
    p->setPen(contrastText());
    const QRect nameRect(g.words.left(), g.words.top(), nameMetrics.horizontalAdvance(name), nameMetrics.height());
    p->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, name);
    int x = nameRect.right() + 7;
    const int chipTop = nameRect.top() + (nameRect.height() - titleChip0.height()) / 2;
    // The figure chip is tested separately, so it may be drawn right after the name when the title
    // chip did not fit; an empty figure draws no chip.
    if (x + titleChip0.width() <= g.words.right()) {
        drawChip(p, titleChip0.translated(x, chipTop), a.title, chipFont(), hex("FF9500"), hex("FF9500", 0.18));
        x += titleChip0.width() + 6;
    }
    if (!a.metricValue.isEmpty() && x + figureChip0.width() <= g.words.right())
        drawChip(p, figureChip0.translated(x, chipTop), a.metricValue, figureFont(), hex("FF3B30"), hex("FF3B30", 0.18));
    const QFontMetrics descriptionMetrics(descriptionFont());
    p->setFont(descriptionFont());
    p->setPen(secondaryText());
    const QString description = model->isResolved(index.row()) ? QStringLiteral("Resolved") : a.description;
    p->drawText(QRect(g.words.left(), nameRect.bottom() + 5, g.words.width(), descriptionMetrics.height()),
                Qt::AlignLeft | Qt::AlignVCenter, descriptionMetrics.elidedText(description, Qt::ElideRight, g.words.width()));

    // Hover is matched by anomaly id, not by row, so a highlight stays with its anomaly if the
    // rows move.
    const bool mine = m_hoveredId == a.id;
    if (quit) {
        // Under the pointer, Quit's tinted fill rises from 0.15 to 0.25, while Force Quit's solid
        // fill darkens by the factor 112 instead.
        QColor quitFill = hex("FF3B30", mine && m_hovered == Button::quit ? 0.25 : 0.15);
        p->setPen(Qt::NoPen);
        p->setBrush(quitFill);
        p->drawRoundedRect(QRectF(g.quit), 6, 6);
        p->setPen(hex("FF3B30"));
        p->setFont(quitFont());
        p->drawText(g.quit, Qt::AlignCenter, kQuit);
        QColor forceFill = hex("FF3B30");
        if (mine && m_hovered == Button::forceQuit) forceFill = forceFill.darker(112);
        p->setPen(Qt::NoPen);
        p->setBrush(forceFill);
        p->drawRoundedRect(QRectF(g.forceQuit), 6, 6);
        p->setPen(Qt::white);
        p->setFont(forceFont());
        p->drawText(g.forceQuit, Qt::AlignCenter, kForce);
    }
    if (dismiss) {
        const QColor cross = mine && m_hovered == Button::dismiss ? contrastText() : secondaryText();
        p->drawPixmap(QRect(g.dismiss.center().x() - 6, g.dismiss.center().y() - 6, 12, 12),
                      m_icons.symbol(QStringLiteral("xmark"), 12, cross));
    }
    p->restore();
}

// The model and delegate are parented to the view; setUpRowList fixes the vertical size policy, so
// the view sets its own height.
AnomalyListView::AnomalyListView(QPointer<VitalsViewModel> vm, QWidget* parent)
    : QListView(parent), m_vm(std::move(vm)), m_model(new AnomalyModel(this)), m_delegate(new AnomalyDelegate(this)) {
    setModel(m_model);
    setItemDelegate(m_delegate);
    vitals_rows::setUpRowList(this, QStringLiteral("Detected anomalies"));
    setUniformItemSizes(true);
    connect(m_model, &QAbstractItemModel::modelReset, this, &AnomalyListView::fitHeight);
    refresh({});
}

void AnomalyListView::refresh(const QStringList& machineFindings) {
    if (!m_vm) return;
    QSet<QString> notQuittable;
    // An anomaly is marked not quittable when no listed application has its pid, or when
    // running_apps::offersQuit refuses that application.
    for (const SystemAnomaly& a : m_vm->activeAnomalies()) {
        const auto& apps = m_vm->aggregatedApps();
        const auto it = std::find_if(apps.begin(), apps.end(), [&](const auto& app) { return app.id == a.pid; });
        // Unlisted processes are never signalled anyway; the session's are not even offered.
        if (it == apps.end() || !running_apps::offersQuit(*it)) notQuittable.insert(a.id);
    }
    // Rows keep their places only while the pointer rests on the list; once it is elsewhere, the
    // dismissed set is emptied and the next rows are the fresh list.
    const bool pointerOnList = pointer_rest::restsOn(this);
    if (!pointerOnList) m_dismissed.clear();
    m_model->setRows(machineFindings, m_vm->activeAnomalies(), notQuittable, pointerOnList, m_dismissed);
    fitHeight();
}

// Rows have a uniform height and the scroll bars are off, so the list is exactly as tall as its
// rows: 3 rows of 68 give 204.
void AnomalyListView::fitHeight() { setFixedHeight(m_model->rowCount() * AnomalyDelegate::rowHeight()); }

// Maps a viewport point to its row and the button under it: nullopt off every row, and
// Button::none on a row but off its buttons.
std::optional<std::pair<int, Button>> AnomalyListView::hit(const QPoint& at) const {
    const QModelIndex index = indexAt(at);
    if (!index.isValid()) return std::nullopt;
    const QRect rect = visualRect(index);
    const QPoint local = at - rect.topLeft();
    const bool quit = m_model->offersQuit(index.row());
    const bool dismiss = m_model->offersDismiss(index.row());
    const RowGeometry g = rowGeometry(rect.width(), quit, dismiss);
    Button b = Button::none;
    // Only buttons the row offers are hit; the dismiss area is widened by 4 on each side, from 20
    // to 28 square, beyond the drawn cross.
    if (quit && g.quit.contains(local)) b = Button::quit;
    else if (quit && g.forceQuit.contains(local)) b = Button::forceQuit;
    else if (dismiss && g.dismiss.adjusted(-4, -4, 4, 4).contains(local)) b = Button::dismiss;
    return std::make_pair(index.row(), b);
}

IrreversibleGate::Question quitQuestion(const SystemAnomaly& anomaly, const std::optional<AggregatedAppProcessInfo>& app,
                                        Button pressed) {
    // Force Quit asks the force question and any other button the graceful one, each about the
    // running entry when it is known, else by the anomaly's name.
    if (pressed == Button::forceQuit) return app ? SignalQuestions::forceQuitApp(*app) : SignalQuestions::forceQuitApp(anomaly.appName);
    return app ? SignalQuestions::quitApp(*app) : SignalQuestions::quitApp(anomaly.appName);
}

void AnomalyListView::press(int row, Button button) {
    if (!m_vm || row < 0 || row >= m_model->rowCount() || m_model->isMachineFinding(row)) return;
    // The anomaly is copied by value and the quit offer read now, because the deferred action runs
    // after the rows may have changed.
    const SystemAnomaly a = m_model->anomaly(row);
    const bool quit = m_model->offersQuit(row);
    const QPointer<VitalsViewModel> vm = m_vm;
    // The view model changes the list: act after this event.
    QPointer<AnomalyListView> self(this);
    // The QPointer captures make the action do nothing once the view model is gone, and skip the
    // view's own steps once the view is gone.
    deferOnMainThread(this, [self, vm, a, button, quit] {
        if (!vm) return;
        if ((button == Button::quit || button == Button::forceQuit) && quit) {
            // A signal: asked first, with the button pressed as the first answer offered.
            const IrreversibleGate::Question question = quitQuestion(a, vm->appOfAnomaly(a), button);
            const bool force = button == Button::forceQuit;
            // The answer forces when Force Quit was pressed or when choice 1 was taken; the gate's
            // consent is passed through to the view model.
            IrreversibleGate::ask(self ? self->window() : nullptr, question,
                                  [vm, a, force](const platform::Consent& yes, int choice) {
                                      if (vm) vm->quitAnomalyApp(a, force || choice == 1, yes);
                                  });
        } else if (button == Button::dismiss) {
            // Recorded before the view model dismisses, so the next refresh while the pointer
            // rests drops this row instead of keeping it as resolved.
            if (self) self->m_dismissed.insert(a.id);
            vm->dismissAnomaly(a);
        }
    });
}

// Accepts without calling QListView, so a press neither selects nor drags; the buttons act on
// release.
void AnomalyListView::mousePressEvent(QMouseEvent* event) { event->accept(); }

void AnomalyListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (const auto at = hit(event->position().toPoint()); at && at->second != Button::none) press(at->first, at->second);
}

void AnomalyListView::mouseMoveEvent(QMouseEvent* event) {
    const auto at = hit(event->position().toPoint());
    const Button b = at ? at->second : Button::none;
    m_delegate->setHovered(at ? m_model->anomaly(at->first).id : QString(), b);
    viewport()->setCursor(b != Button::none ? Qt::PointingHandCursor : Qt::ArrowCursor);
    viewport()->update();
    QListView::mouseMoveEvent(event);
}

void AnomalyListView::leaveEvent(QEvent* event) {
    m_delegate->setHovered({}, Button::none);
    viewport()->update();
    QListView::leaveEvent(event);
}

bool AnomalyListView::viewportEvent(QEvent* event) {
    // Tooltips come from hit(): off every row any tip is hidden and the event consumed; over the
    // cross the tip reads "Dismiss", and anywhere else on a row it shows the name and description.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto at = hit(help->pos());
        if (!at) {
            QToolTip::hideText();
            return true;
        }
        const SystemAnomaly& a = m_model->anomaly(at->first);
        QString tip = a.appName + QStringLiteral(": ") + a.description;
        if (at->second == Button::dismiss) tip = QStringLiteral("Dismiss");
        QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QListView::viewportEvent(event);
}

}  // namespace anomaly_list
