// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/KeyboardReach.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include "style/Color.h"

namespace {

// The ring reaches this many pixels past the control on each side. For example, a 100×30 control
// gets a 106×36 ring, so the outline lies around the control's edge and not over it.
constexpr int kRingOutset = 3;

// The ring itself: an accent outline that takes no input.
class FocusRingWidget : public QWidget {
public:
    explicit FocusRingWidget(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("keyboardFocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Color::appBlue(), 2));
        p.setBrush(Qt::NoBrush);
        // The 2-pixel pen is centred on its path, so insetting by 1 keeps the whole stroke inside
        // the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
};

// Controls that draw the focus themselves: the text fields and lists the style draws.
bool drawsOwnFocus(const QWidget* w) {
    // A control opts out with the property; the listed classes opt out by type.
    return w->property("drawsOwnFocus").toBool() || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

// Only these reasons bring up a ring; focus given by a click or by code hides it.
bool byKeyboard(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

}  // namespace

KeyboardReach* KeyboardReach::install(QMainWindow& window) { return new KeyboardReach(window); }

// The filter is set on the whole application, so it also sees the widgets of the sheets the window
// opens.
KeyboardReach::KeyboardReach(QMainWindow& window) : QObject(&window), m_window(window) {
    m_follow = new QTimer(this);
    // While a ring shows, this re-places it every 120 ms, so it follows a control that moves,
    // resizes or scrolls without a change of focus.
    m_follow->setInterval(120);
    connect(m_follow, &QTimer::timeout, this, &KeyboardReach::placeRing);
    qApp->installEventFilter(this);
}

QWidget* KeyboardReach::ring() const { return m_ring && m_ring->isVisible() ? m_ring.data() : nullptr; }

void KeyboardReach::openMenus() {
    QMenuBar* bar = m_window.menuBar();
    if (!bar || bar->actions().isEmpty()) return;
    for (QAction* title : bar->actions()) {
        // The first enabled, visible title is opened; with none, nothing happens.
        if (!title->isEnabled() || !title->isVisible()) continue;
        bar->setActiveAction(title);
        return;
    }
}

bool KeyboardReach::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Ours means the window itself or a top-level window whose parent it is (a sheet). Alt is
    // tracked in both, but F10, Return and the ring act only in the main window.
    const bool ours = widget && (widget->window() == &m_window || widget->window()->parentWidget() == &m_window);
    switch (event->type()) {
        case QEvent::KeyPress: {
            if (!ours) break;
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool alone = key->key() == Qt::Key_Alt && (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
            // Any other fresh key press clears it, while Alt's auto-repeat leaves it as it was, so
            // holding Alt still counts as alone.
            if (!key->isAutoRepeat()) m_altAlone = alone;
            if (widget->window() != &m_window) break;
            if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
                openMenus();
                return true;
            }
            // Return presses the focused button, as Space does (a dialog's default button keeps
            // its own Return).
            const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                               (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
            auto* button = qobject_cast<QAbstractButton*>(widget);
            auto* push = qobject_cast<QPushButton*>(widget);
            // A push button that is default or auto-default is left to Qt's own Return handling.
            if (enter && button && button == QApplication::focusWidget() && button->isEnabled() &&
                !(push && (push->autoDefault() || push->isDefault()))) {
                button->animateClick();
                return true;
            }
            break;
        }
        case QEvent::ShortcutOverride:
            // A key that a shortcut takes (Alt+N, a menu's mnemonic) never comes as a key press.
            if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Alt) m_altAlone = false;
            break;
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The menus open only when nothing came between Alt's press and its release: no other
            // key, shortcut, click or wheel.
            if (ours && key->key() == Qt::Key_Alt && m_altAlone && !key->isAutoRepeat() &&
                widget->window() == &m_window) {
                m_altAlone = false;
                openMenus();
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            m_altAlone = false;
            // A wheel only cancels a lone Alt; a click also takes the ring away.
            if (m_ring && m_ring->isVisible() && event->type() == QEvent::MouseButtonPress) {
                m_ring->hide();
                m_follow->stop();
            }
            break;
        case QEvent::FocusIn: {
            if (!ours || widget->window() != &m_window) break;
            const auto* focus = static_cast<QFocusEvent*>(event);
            if (byKeyboard(focus->reason()) && !drawsOwnFocus(widget)) ringAround(widget);
            else if (m_ring) m_ring->hide();
            break;
        }
        case QEvent::FocusOut:
            if (watched == m_ringed && m_ring) {
                m_ring->hide();
                m_follow->stop();
            }
            break;
        default: break;
    }
    // Every event except a handled F10 or Return goes on as usual.
    return false;
}

void KeyboardReach::ringAround(QWidget* focused) {
    // The ring is made on first use as a child of the window; the QPointer turns null if it is
    // destroyed.
    if (!m_ring) m_ring = new FocusRingWidget(&m_window);
    m_ringed = focused;
    placeRing();
    m_follow->start();
}

void KeyboardReach::placeRing() {
    if (!m_ring) return;
    QWidget* target = m_ringed;
    // The ring goes, and stops following, when the control was destroyed or hidden or no longer
    // has the focus.
    if (!target || !target->isVisible() || target != QApplication::focusWidget()) {
        m_ring->hide();
        m_follow->stop();
        return;
    }
    // Only the part of the control that shows (a card half scrolled away is ringed where it is seen).
    const QRect seen = target->visibleRegion().boundingRect();
    // The timer keeps running here, so the ring comes back once the control is scrolled into view
    // again.
    if (seen.isEmpty()) {
        m_ring->hide();
        return;
    }
    // The ring lives in the window's coordinates, hence the mapping.
    const QRect inWindow(target->mapTo(&m_window, seen.topLeft()), seen.size());
    const QRect ring = inWindow.adjusted(-kRingOutset, -kRingOutset, kRingOutset, kRingOutset);
    // Geometry is set only when it changes, so the timer's ticks cost nothing while the control
    // stays put.
    if (m_ring->geometry() != ring) m_ring->setGeometry(ring);
    if (!m_ring->isVisible()) m_ring->show();
    // Raising on every tick keeps the ring above widgets shown after it.
    m_ring->raise();
}
