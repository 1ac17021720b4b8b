// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MainWindowView.h"

#include <QDialog>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

#include "shell/AppState.h"
#include "shell/CollapsedSidebarBar.h"
#include "shell/NoticeBanner.h"
#include "shell/OnboardingOverlay.h"
#include "shell/PermissionsManager.h"
#include "shell/SectionArea.h"
#include "shell/SectionPlaceholder.h"
#include "shell/SidebarView.h"
#include "shell/ToastLane.h"
#include "shell/ToastView.h"
#include "shell/ToolRegistry.h"
#include "shell/state/StandingNotices.h"
#include "style/Color.h"
#include "style/Motion.h"
#include "style/Theme.h"

namespace {

constexpr int kSidebarWidth = 215;
// A resting toast's distance from the window's bottom edge, and from the section's footer above it.
constexpr int kToastBottomMargin = 20;
constexpr int kToastGap = 8;

// A one-point line in the desktop's separator tone at the given opacity.
class Hairline : public QWidget {
public:
    Hairline(Qt::Orientation orientation, double opacity, QWidget* parent) : QWidget(parent), m_opacity(opacity) {
        if (orientation == Qt::Vertical)
            setFixedWidth(1);
        else
            setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor tone = Theme::isDarkAppearance() ? QColor(Qt::white) : QColor(Qt::black);
        p.fillRect(rect(), Theme::contentBackground(Theme::isDarkAppearance()));
        p.fillRect(rect(), Color::withOpacity(tone, 0.35 * m_opacity));
    }

private:
    double m_opacity;
};

}  // namespace

MainWindowView::MainWindowView(AppState& state, PermissionsManager& permissions, QWidget* parent)
    : QWidget(parent), m_state(state), m_permissions(permissions) {
    setMinimumSize(880, 560);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_mainRow = new QWidget(this);
    outer->addWidget(m_mainRow);

    auto* row = new QHBoxLayout(m_mainRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_sidebarColumn = new QWidget(m_mainRow);
    auto* sidebarRow = new QHBoxLayout(m_sidebarColumn);
    sidebarRow->setContentsMargins(0, 0, 0, 0);
    sidebarRow->setSpacing(0);
    m_sidebar = new SidebarView(m_state, m_permissions, m_sidebarColumn);
    m_sidebar->setFixedWidth(kSidebarWidth);
    sidebarRow->addWidget(m_sidebar);
    sidebarRow->addWidget(new Hairline(Qt::Vertical, 0.3, m_sidebarColumn));
    m_sidebarColumn->setFixedWidth(kSidebarWidth + 1);
    row->addWidget(m_sidebarColumn);

    auto* detail = new QWidget(m_mainRow);
    auto* detailColumn = new QVBoxLayout(detail);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    detailColumn->setSpacing(0);
    m_collapsedBar = new CollapsedSidebarBar(m_state, detail);
    m_collapsedDivider = new Hairline(Qt::Horizontal, 0.25, detail);
    m_sectionArea = new SectionArea(m_state, detail);
    detailColumn->addWidget(m_collapsedBar);
    detailColumn->addWidget(m_collapsedDivider);
    // What the program said about the user's data stays above the section until dismissed, so it
    // is seen after whatever covered the window when it was said (the first-run walkthrough).
    detailColumn->addWidget(new NoticeBanner(StandingNotices::shared(), detail));
    detailColumn->addWidget(m_sectionArea, 1);
    // The section gives a resting toast this band at all times, whether a toast shows or not: the
    // card lies below the section's own footer (its totals and buttons), never over it, and a toast
    // that comes or goes moves nothing under the pointer.
    m_toastLane = new QWidget(detail);
    m_toastLane->setFixedHeight(0);
    detailColumn->addWidget(m_toastLane);
    row->addWidget(detail, 1);
    // The toast rests beside the sidebar: it follows the section area as the sidebar slides.
    detail->installEventFilter(this);

    m_sidebarAnimation = new QVariantAnimation(this);
    // The spring overshoots its end: sliding away it passes below nothing, where the column simply
    // stays shut (a width is never negative).
    connect(m_sidebarAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { m_sidebarColumn->setFixedWidth(std::max(0, v.toInt())); });
    connect(m_sidebarAnimation, &QVariantAnimation::finished, this, [this] {
        if (!m_state.isSidebarVisible()) m_sidebarColumn->hide();
    });

    connect(&m_state, &AppState::isSidebarVisibleChanged, this, [this] { applySidebarVisibility(true); });
    connect(&m_state, &AppState::currentToastChanged, this, &MainWindowView::applyToast);
    // The new section's screen is in place on the next turn: whether it gives the toast a band.
    connect(&m_state, &AppState::currentSectionChanged, this, [this] {
        QTimer::singleShot(0, this, [this] { fitToastLane(); });
    });
    connect(&m_state, &AppState::showingSettingsChanged, this, &MainWindowView::applySettings);
    connect(&m_permissions, &PermissionsManager::showingOnboardingChanged, this, &MainWindowView::applyOnboarding);
    applySidebarVisibility(false);
    fitToastLane();
    applyToast();
    applyOnboarding();
    applySettings();
    // A first run opens on the walkthrough, which covers the window: what lies beneath is neither
    // laid out nor made (the first section's screen is made when it is first shown) before the
    // walkthrough's first picture is on screen, and is made in the turn of the event loop after it.
    if (m_onboarding) {
        m_mainRow->hide();
        m_onboarding->installEventFilter(this);
    }
}

bool MainWindowView::eventFilter(QObject* watched, QEvent* event) {
    if (m_sectionArea && watched == m_sectionArea->parentWidget() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeOverlays();
    if (watched == m_onboarding && event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        QMetaObject::invokeMethod(this, [this] { revealMainRow(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindowView::revealMainRow() {
    if (m_mainRow->isHidden()) m_mainRow->show();
}

namespace {

// Shows or hides a widget where that changes what it was told. A widget never hidden is shown with
// its window; showing it again before that would lay it out at once, at a size not yet its own.
void setShown(QWidget* widget, bool shown) {
    if (widget->isHidden() == shown) widget->setVisible(shown);
}

}  // namespace

void MainWindowView::applySidebarVisibility(bool animated) {
    const bool visible = m_state.isSidebarVisible();
    setShown(m_collapsedBar, !visible);
    setShown(m_collapsedDivider, !visible);
    m_sidebarAnimation->stop();
    if (visible) setShown(m_sidebarColumn, true);
    const int target = visible ? kSidebarWidth + 1 : 0;
    if (!animated || !isVisible()) {
        m_sidebarColumn->setFixedWidth(target);
        setShown(m_sidebarColumn, visible);
        return;
    }
    const Motion::Timing spring = Motion::spring(0.28, 0.8);
    m_sidebarAnimation->setDuration(spring.durationMs);
    m_sidebarAnimation->setEasingCurve(spring.curve);
    m_sidebarAnimation->setStartValue(m_sidebarColumn->width());
    m_sidebarAnimation->setEndValue(target);
    m_sidebarAnimation->start();
}

void MainWindowView::applyToast() {
    // Whatever slide is under way gives way to the newest state: a notice raised during the
    // previous one's slide-out must end where notices rest, not where the slide-out was going.
    if (m_toastSlide) m_toastSlide->stop();
    const auto toast = m_state.currentToast();
    if (!toast) {
        if (!m_toast || !m_toast->isVisible()) return;
        // Out to the bottom edge.
        auto* slide = new QPropertyAnimation(m_toast, "pos", m_toast);
        const Motion::Timing out = Motion::easeOut(0.25);
        slide->setDuration(out.durationMs);
        slide->setEasingCurve(out.curve);
        slide->setEndValue(QPoint(m_toast->x(), height()));
        connect(slide, &QPropertyAnimation::finished, m_toast, [this] {
            if (m_state.currentToast()) return;
            m_toast->hide();
        });
        m_toastSlide = slide;
        slide->start(QAbstractAnimation::DeleteWhenStopped);
        return;
    }
    // The card is made with the first notice: most sessions never raise one.
    if (!m_toast) {
        m_toast = new ToastView(this);
        m_toast->hide();
        connect(m_toast, &ToastView::dismissed, this, [this] { m_state.dismissToast(); });
    }
    const bool wasVisible = m_toast->isVisible();
    const QPoint from = wasVisible ? m_toast->pos() : QPoint(toastRestingPosition().x(), height());
    m_toast->setToast(*toast);
    const QPoint rest = toastRestingPosition();
    m_toast->show();
    m_toast->raise();
    if (m_onboarding) m_onboarding->raise();
    if (!isVisible() || from == rest) {
        m_toast->move(rest);
        return;
    }
    // In from the bottom edge, or back up from wherever a slide-out had taken it.
    auto* slide = new QPropertyAnimation(m_toast, "pos", m_toast);
    const Motion::Timing in = Motion::spring(0.35, 0.7);
    slide->setDuration(in.durationMs);
    slide->setEasingCurve(in.curve);
    slide->setStartValue(from);
    slide->setEndValue(rest);
    m_toastSlide = slide;
    // Where it comes to rest may have moved meanwhile (the sidebar slid away): it goes there.
    connect(slide, &QPropertyAnimation::finished, this, [this] { placeOverlays(); }, Qt::QueuedConnection);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

QPoint MainWindowView::toastRestingPosition() const {
    // The bottom-leading corner of the section area: beside the sidebar, never over its disk card,
    // whose figures a toast about freed space would hide while they change.
    const int left = m_sectionArea && m_sectionArea->isVisible() ? m_sectionArea->mapTo(this, QPoint(0, 0)).x() : 0;
    return QPoint(left, height() - kToastBottomMargin - m_toast->height());
}

void MainWindowView::applySettings() {
    if (m_state.showingSettings()) {
        if (m_settings) return;
        auto* sheet = new QDialog(window());
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowTitle(QStringLiteral("Settings"));
        sheet->setModal(true);
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget* content = ToolRegistry::shared().makeSettingsScreen(m_state, m_permissions, sheet);
        if (!content) {
            content = new SectionPlaceholder("gearshape.fill", QStringLiteral("Settings"), sheet);
            sheet->resize(560, 420);
        }
        layout->addWidget(content);
        // Closing the sheet, however it closes, clears the flag.
        connect(sheet, &QDialog::finished, this, [this] { m_state.setShowingSettings(false); });
        m_settings = sheet;
        sheet->open();
    } else if (m_settings) {
        QDialog* sheet = m_settings;
        m_settings = nullptr;
        sheet->close();
    }
}

void MainWindowView::applyOnboarding() {
    // The walkthrough covers the window while it is due; the content beneath takes no input.
    const bool due = m_permissions.showingOnboarding() && ToolRegistry::shared().hasOnboardingScreen();
    if (due && !m_onboarding) {
        if (QWidget* content = ToolRegistry::shared().makeOnboardingScreen(m_state, m_permissions, nullptr)) {
            auto* overlay = new OnboardingOverlay(content, this);
            overlay->setGeometry(rect());
            overlay->show();
            overlay->raise();
            overlay->enter(isVisible());
            m_onboarding = overlay;
            // Its keys work at once, and nothing behind it keeps the focus.
            content->setFocus(Qt::OtherFocusReason);
            emit walkthroughShownChanged(true);
        }
    } else if (!due && m_onboarding) {
        OnboardingOverlay* overlay = m_onboarding;
        m_onboarding = nullptr;
        // Leaving, it shows the window beneath.
        revealMainRow();
        overlay->leave();
        emit walkthroughShownChanged(false);
    }
    m_mainRow->setEnabled(!m_onboarding);
}

void MainWindowView::fitToastLane() {
    // As tall as the tallest card: a toast never moves the section's controls as it comes, changes
    // or goes, and never covers them.
    const bool band = toast_lane::givesBand(m_sectionArea ? m_sectionArea->currentScreen() : nullptr);
    m_toastLane->setFixedHeight(band ? ToastView::tallestHeight() + kToastBottomMargin + kToastGap : 0);
}

void MainWindowView::placeOverlays() {
    if (m_onboarding) m_onboarding->setGeometry(rect());
    if (m_toast && m_state.currentToast() && !m_toastSlide) m_toast->move(toastRestingPosition());
}

void MainWindowView::resizeEvent(QResizeEvent*) { placeOverlays(); }

void MainWindowView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::contentBackground(Theme::isDarkAppearance()));
}
