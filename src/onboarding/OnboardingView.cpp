// SPDX-License-Identifier: GPL-3.0-or-later
#include "onboarding/OnboardingView.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QRadialGradient>
#include <QShortcut>
#include <QVariantAnimation>
#include <QWindow>
#include <cmath>

#include "onboarding/OnboardingSteps.h"
#include "platform/Symbols.h"
#include "shell/AppPermissionType.h"
#include "shell/PermissionsManager.h"
#include "shell/components/GlowingButton.h"
#include "shell/permissions/PermissionAnswerLabel.h"
#include "shell/permissions/PermissionCardView.h"
#include "style/Color.h"
#include "style/Motion.h"
#include "style/Theme.h"
#include "style/Typography.h"

namespace OS = OnboardingSteps;

namespace {

bool dark() { return Theme::isDarkAppearance(); }

// Labels show plain text, so titles or descriptions are never read as rich text. Their colour goes
// into the palette's WindowText role, which is why a palette change needs the step to be rebuilt.
QLabel* label(const QString& text, const QFont& font, const QColor& color, bool wrap = true,
              Qt::Alignment alignment = Qt::AlignLeft) {
    auto* l = new QLabel(text);
    l->setFont(font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    l->setWordWrap(wrap);
    l->setAlignment(alignment);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Paints whatever its function paints, at a fixed size.
class Painted : public QWidget {
public:
    // The function is kept for the widget's lifetime, so anything it captures must stay valid; the
    // callers here capture values, not pointers.
    Painted(QSize size, std::function<void(QPainter&, const QRectF&)> paint) : m_paint(std::move(paint)) {
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The function gets the whole widget rectangle, so each drawing lays itself out from the
        // fixed size given at construction.
        m_paint(p, QRectF(rect()));
    }

private:
    std::function<void(QPainter&, const QRectF&)> m_paint;
};

// The symbol box is 1.3 times the symbol size, centred on the disc: a 28 symbol gets a 36.4 box
// inside a 68 disc.
QWidget* iconDisc(const OS::Disc& disc) {
    auto* w = new Painted(QSize(disc.size, disc.size), [disc](QPainter& p, const QRectF& r) {
        p.setPen(Qt::NoPen);
        p.setBrush(Color::withOpacity(disc.accent, 0.14));
        p.drawEllipse(r);
        const qreal s = disc.symbolSize * 1.3;
        QRectF box(0, 0, s, s);
        box.moveCenter(r.center());
        platform::drawSymbol(p, box, disc.symbol, disc.accent);
    });
    w->setObjectName(QStringLiteral("iconDisc"));
    // Keeps the symbol name on the widget as a property, so it can be read back without painting.
    w->setProperty("symbol", disc.symbol);
    return w;
}

// The 72-point logo: the application's icon, or the blue tile with "sparkles".
QWidget* appLogo() {
    // The extra 8 pixels of height below the 72-pixel tile leave room for the shadow, which is the
    // tile moved down by 4.
    auto* w = new Painted(QSize(72, 72 + 8), [](QPainter& p, const QRectF& area) {
        const QRectF r(area.left(), area.top(), 72, 72);
        QPainterPath tile;
        tile.addRoundedRect(r, 16, 16);
        const QIcon icon = QApplication::windowIcon();
        if (!icon.isNull()) {
            p.fillPath(tile.translated(0, 4), Color::withOpacity(Qt::black, dark() ? 0.35 : 0.15));
            p.save();
            p.setClipPath(tile);
            // The icon is drawn from a 144-pixel pixmap scaled into the 72-pixel tile and clipped
            // to its rounded corners.
            p.drawPixmap(r.toRect(), icon.pixmap(144, 144));
            p.restore();
            p.setPen(QPen(dark() ? Color::withOpacity(Qt::white, 0.15) : Color::withOpacity(Qt::black, 0.08), 1));
            p.drawPath(tile);
            // With an application icon, the blue tile is never painted.
            return;
        }
        p.fillPath(tile.translated(0, 4), Color::withOpacity(Color::hex(u"0A84FF"), 0.35));
        p.fillPath(tile, Color::hex(u"0A84FF"));
        QRectF box(0, 0, 42, 42);
        box.moveCenter(r.center());
        platform::drawSymbol(p, box, "sparkles"_sym, Qt::white);
    });
    w->setObjectName(QStringLiteral("appLogo"));
    return w;
}

// The permissions step has more to fit, so its title, subtitle and spacing are smaller.
QWidget* titleBlock(const OS::TitleBlock& block, bool permissionsStep) {
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(permissionsStep ? 2 : 4);
    auto* title = label(block.title, Typography::rounded(permissionsStep ? 19 : 22, QFont::Bold), OS::primaryText(dark()),
                        true, Qt::AlignHCenter);
    title->setObjectName(QStringLiteral("stepTitle"));
    column->addWidget(title);
    auto* subtitle = label(block.subtitle, Typography::system(permissionsStep ? 11.5 : 13), OS::secondaryText(dark()),
                           true, Qt::AlignHCenter);
    subtitle->setObjectName(QStringLiteral("stepSubtitle"));
    auto* centred = new QHBoxLayout;
    centred->addStretch(0);
    // Only the permissions step caps the subtitle at 520, which makes its long sentence wrap. The
    // zero-stretch spacers around it keep the label centred once it is capped.
    if (permissionsStep) subtitle->setMaximumWidth(520);
    centred->addWidget(subtitle, 1);
    centred->addStretch(0);
    column->addLayout(centred);
    return w;
}

// The bordered card of a feature row or a tool cell.
class FeatureCard : public QWidget {
public:
    // A pill is the smaller, denser form used in step 1's grid; rows are used in steps 0 and 2.
    // Every size below switches on that flag.
    FeatureCard(const OS::Feature& feature, bool pill) : m_radius(pill ? 7 : 8) {
        setObjectName(pill ? QStringLiteral("toolPill") : QStringLiteral("featureRow"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(pill ? 9 : 12);
        const int tile = pill ? 26 : 32;
        const int corner = pill ? 6 : 7;
        const qreal symbol = pill ? 12 : 14;
        const QColor color = feature.color;
        const QString icon = feature.icon;
        // The colour, icon and sizes are copied into the painter's capture, so the tile does not
        // depend on the feature outliving the card.
        row->addWidget(new Painted(QSize(tile, tile), [color, icon, corner, symbol](QPainter& p, const QRectF& r) {
                           p.setPen(Qt::NoPen);
                           p.setBrush(Color::withOpacity(color, 0.14));
                           p.drawRoundedRect(r, corner, corner);
                           QRectF box(0, 0, symbol * 1.3, symbol * 1.3);
                           box.moveCenter(r.center());
                           platform::drawSymbol(p, box, icon, color);
                       }),
                       0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1.5);
        texts->addWidget(label(feature.title, Typography::system(pill ? 11.5 : 12, QFont::Bold), OS::primaryText(dark())));
        QLabel* description = label(feature.description, Typography::system(pill ? 9.5 : 10.5), OS::secondaryText(dark()));
        // A pill's description is cut to two lines' height, so the grid cells stay even whatever
        // the promised text says.
        if (pill) description->setMaximumHeight(QFontMetrics(description->font()).lineSpacing() * 2);
        texts->addWidget(description);
        row->addLayout(texts, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(OS::cardFill(dark()));
        p.setPen(QPen(OS::cardBorder(dark()), 1));
        // The half-pixel inset puts the 1-pixel border on whole pixels inside the widget, so it is
        // neither blurred nor clipped at the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

private:
    int m_radius;
};

// "Back": a grey rounded label with "chevron.left".
class BackButton : public QAbstractButton {
public:
    BackButton() {
        setObjectName(QStringLiteral("backButton"));
        setText(QStringLiteral("Back"));
        setFont(Typography::system(12, QFont::Medium));
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override {
        const QFontMetrics fm(font());
        // Width is a 16 left pad, the 14-pixel chevron, a 4 gap, the text, and a 16 right pad;
        // height is the text's with 7 above and 7 below. paintEvent draws to these same offsets.
        return {16 + 14 + 4 + fm.horizontalAdvance(text()) + 16, 7 + fm.height() + 7};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const float level = dark() ? 0.18f : 0.9f;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(level, level, level));
        p.drawRoundedRect(QRectF(rect()), 7, 7);
        const QColor fg = dark() ? QColor(Qt::white) : QColor(Qt::black);
        // The chevron is centred vertically at x 16, and the text starts after it at 16 + 14 + 4,
        // matching sizeHint.
        platform::drawSymbol(p, QRectF(16, (height() - 14) / 2.0, 14, 14), "chevron.left"_sym, fg);
        p.setPen(fg);
        p.setFont(font());
        p.drawText(QRectF(16 + 14 + 4, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
};

// The row of capsules; the wide one sits at the (animated) position.
class ProgressCapsules : public QWidget {
public:
    explicit ProgressCapsules(std::function<double()> position) : m_position(std::move(position)) {
        setObjectName(QStringLiteral("progressCapsules"));
        // Fixed width 56: one 20-wide capsule, three 6-wide ones and three 6-pixel gaps. It is
        // sized for four steps.
        setFixedSize(20 + 3 * 6 + 3 * 6, 5);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const double at = m_position();
        // The resting colours are those of the step nearest the animated position.
        const QList<OS::Capsule> look = OS::progress(int(std::lround(at)), dark());
        qreal x = 0;
        for (int i = 0; i < OS::totalSteps; ++i) {
            // Each capsule grows by how close the position is to it. At 1.5, capsules 1 and 2 are
            // each 6 + 14 × 0.5 = 13 wide, so the row stays 56 wide while moving between
            // neighbouring steps.
            const double nearness = std::max(0.0, 1.0 - std::abs(at - i));
            const qreal w = 6 + 14 * nearness;
            // Blue is used only when a capsule is more than halfway to the position. At exactly
            // 1.5 neither qualifies, and the colours come from step 2 (lround rounds 1.5 up), so
            // capsule 2 shows blue through its resting fill.
            p.setBrush(nearness > 0.5 ? Color::hex(u"0A84FF") : look[i].fill);
            p.drawRoundedRect(QRectF(x, 0, w, 5), 2.5, 2.5);
            x += w + 6;
        }
    }

private:
    std::function<double()> m_position;
};

}  // namespace

OnboardingView::OnboardingView(PermissionsManager& permissions, std::function<void(Theme::SoundName)> playSound,
                               QWidget* parent)
    : QWidget(parent), m_permissions(permissions), m_playSound(std::move(playSound)) {
    setObjectName(QStringLiteral("OnboardingView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(0);
    column->addSpacing(32);
    column->addStretch(1);
    // Steps are children of the stage but not in any layout: placeStep sets their geometry by
    // hand. This lets the slide animation move them freely, and it is why resize and show events
    // place them again.
    m_stage = new QWidget(this);
    m_stage->setMinimumHeight(420);
    column->addWidget(m_stage, 6);
    column->addStretch(1);

    auto* controls = new QVBoxLayout;
    controls->setSpacing(12);
    // The capsules read the position through this lambda on every paint, so the animation only has
    // to update the field and repaint.
    m_progress = new ProgressCapsules([this] { return m_progressPosition; });
    controls->addWidget(m_progress, 0, Qt::AlignHCenter);
    auto* navigation = new QHBoxLayout;
    navigation->setSpacing(12);
    navigation->addStretch(1);
    m_back = new BackButton;
    connect(m_back, &QAbstractButton::clicked, this, &OnboardingView::pressBack);
    navigation->addWidget(m_back);
    // Built with step 0's title and icon; updateControls keeps them in step after that.
    m_primary = new GlowingButton(OS::primaryTitle(0), OS::primaryIcon(0), std::nullopt, [this] { pressPrimary(); });
    m_primary->setObjectName(QStringLiteral("primaryButton"));
    m_primary->setPlaySound(m_playSound);
    navigation->addWidget(m_primary);
    navigation->addStretch(1);
    controls->addLayout(navigation);
    column->addLayout(controls);

    m_progressAnimation = new QVariantAnimation(this);
    connect(m_progressAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progressPosition = v.toDouble();
        m_progress->update();
    });

    // The permissions step follows Full Disk Access as it changes.
    connect(&m_permissions, &PermissionsManager::hasFullDiskAccessChanged, this, [this] {
        if (m_step != OS::totalSteps - 1 || !m_stepWidget) return;
        delete m_stepWidget;
        m_stepWidget = buildStep(m_step);
        placeStep(m_stepWidget, 0);
        m_stepWidget->show();
    });

    // The first step appears without any animation; only goTo slides.
    m_stepWidget = buildStep(0);
    updateControls();

    // The keys work wherever focus is inside the walkthrough (a button would otherwise take the
    // arrows to move focus): Enter and Right go on, Left goes back, Escape closes it once the
    // first step is behind.
    setFocusPolicy(Qt::StrongFocus);
    // WidgetWithChildrenShortcut makes each key fire while focus is on this view or any widget
    // inside it, and not elsewhere in the window.
    auto key = [this](QKeySequence sequence, std::function<void()> run) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, std::move(run));
    };
    key(QKeySequence(Qt::Key_Return), [this] { pressPrimary(); });
    key(QKeySequence(Qt::Key_Enter), [this] { pressPrimary(); });
    // Right never goes past the last step, so only Enter or the button can finish the walkthrough.
    key(QKeySequence(Qt::Key_Right), [this] {
        if (m_step < OS::totalSteps - 1) pressPrimary();
    });
    key(QKeySequence(Qt::Key_Left), [this] { pressBack(); });
    key(QKeySequence(Qt::Key_Escape), [this] {
        // Escape finishes the walkthrough from any step but the first one.
        if (m_step >= 1) m_permissions.completeOnboarding();
    });
}

QAbstractButton* OnboardingView::backButton() const { return m_back; }

// On the last step, pressing finishes the walkthrough through the permissions manager instead of
// moving on.
void OnboardingView::pressPrimary() {
    // The glowing button has played its "Tink" already.
    if (m_step < OS::totalSteps - 1)
        goTo(m_step + 1);
    else
        m_permissions.completeOnboarding();
}

// On step 0 Back does nothing and plays no sound; otherwise the step changes first and the "pop"
// plays after it.
void OnboardingView::pressBack() {
    if (m_step < 1) return;
    goTo(m_step - 1);
    if (m_playSound) m_playSound(Theme::SoundName::pop);
}

void OnboardingView::goTo(int step) {
    const Motion::Timing timing = Motion::spring(0.35, 0.8);
    // The old step leaves to the left while fading; the new one comes in from the right.
    delete m_leaving;
    if (m_stepWidget) {
        QWidget* old = m_stepWidget;
        m_leaving = old;
        // The outgoing step ignores the mouse, so clicks during the slide reach only the incoming
        // step.
        old->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* fade = new QGraphicsOpacityEffect(old);
        old->setGraphicsEffect(fade);
        auto* group = new QParallelAnimationGroup(old);
        auto* move = new QPropertyAnimation(old, "pos", group);
        move->setDuration(timing.durationMs);
        move->setEndValue(old->pos() - QPoint(35, 0));
        auto* opacity = new QPropertyAnimation(fade, "opacity", group);
        opacity->setDuration(timing.durationMs);
        opacity->setStartValue(1.0);
        opacity->setEndValue(0.0);
        group->addAnimation(move);
        group->addAnimation(opacity);
        // The outgoing step deletes itself when its fade and slide finish.
        connect(group, &QAbstractAnimation::finished, old, &QObject::deleteLater);
        group->start(QAbstractAnimation::DeleteWhenStopped);
    }
    m_step = step;
    QWidget* incoming = buildStep(step);
    m_stepWidget = incoming;
    // The incoming step starts 35 pixels right of its resting place and slides those 35 pixels
    // left, so it ends where placeStep would put it with no offset.
    placeStep(incoming, 35);
    incoming->show();
    auto* fade = new QGraphicsOpacityEffect(incoming);
    fade->setOpacity(0.0);
    incoming->setGraphicsEffect(fade);
    auto* group = new QParallelAnimationGroup(incoming);
    auto* move = new QPropertyAnimation(incoming, "pos", group);
    move->setDuration(timing.durationMs);
    move->setEasingCurve(timing.curve);
    move->setEndValue(incoming->pos() - QPoint(35, 0));
    auto* opacity = new QPropertyAnimation(fade, "opacity", group);
    opacity->setDuration(timing.durationMs);
    opacity->setStartValue(0.0);
    opacity->setEndValue(1.0);
    group->addAnimation(move);
    group->addAnimation(opacity);
    // Once the step is fully shown its opacity effect is removed, so from then on it paints
    // directly.
    connect(group, &QAbstractAnimation::finished, incoming, [incoming] { incoming->setGraphicsEffect(nullptr); });
    group->start(QAbstractAnimation::DeleteWhenStopped);

    // The capsules animation restarts from wherever it is now, so a press in the middle of a move
    // carries on from the capsules' current place.
    m_progressAnimation->stop();
    Motion::configure(*m_progressAnimation, m_progressPosition, double(step), Motion::spring(0.35, 0.75));
    m_progressAnimation->start();
    updateControls();
    emit currentStepChanged();
}

void OnboardingView::updateControls() {
    m_back->setVisible(OS::showsBack(m_step));
    m_primary->setTitle(OS::primaryTitle(m_step));
    m_primary->setIcon(OS::primaryIcon(m_step));
}

// Full Disk Access is read once, here, so the permissions step's title and disc reflect the moment
// it was built. The handler in the constructor rebuilds it when the value changes.
QWidget* OnboardingView::buildStep(int step) {
    auto* w = new QWidget(m_stage);
    w->setObjectName(QStringLiteral("step%1").arg(step));
    auto* column = new QVBoxLayout(w);
    const bool permissionsStep = step == OS::totalSteps - 1;
    column->setSpacing(permissionsStep ? 10 : 14);
    column->setContentsMargins(permissionsStep ? 20 : 24, 0, permissionsStep ? 20 : 24, 0);
    column->addStretch(1);
    const bool fda = m_permissions.hasFullDiskAccess();
    if (step == 0)
        column->addWidget(appLogo(), 0, Qt::AlignHCenter);
    else
        column->addWidget(iconDisc(OS::disc(step, fda)), 0, Qt::AlignHCenter);
    column->addWidget(titleBlock(OS::titleBlock(step, fda), permissionsStep));
    if (step == 0 || step == 2) {
        auto* rows = new QVBoxLayout;
        rows->setSpacing(8);
        rows->setContentsMargins(0, 4, 0, 0);
        for (const auto& feature : step == 0 ? OS::welcomeRows() : OS::privacyRows())
            rows->addWidget(new FeatureCard(feature, false));
        column->addLayout(rows);
    } else if (step == 1) {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(8);
        grid->setContentsMargins(0, 4, 0, 0);
        const auto pills = OS::toolPills();
        // Pills fill two columns row by row: index 3 lands at row 1, column 1.
        for (int i = 0; i < pills.size(); ++i) grid->addWidget(new FeatureCard(pills[i], true), i / 2, i % 2);
        column->addLayout(grid);
    } else {
        auto* cards = new QVBoxLayout;
        cards->setSpacing(6);
        cards->setContentsMargins(0, 2, 0, 0);
        for (AppPermissionType type : AppPermissionTypes::allCases()) {
            auto* card = new PermissionCardView(type, true, m_permissions);
            // As wide as the step allows, so the descriptions read whole.
            card->setMinimumWidth(540);
            card->setMaximumWidth(540);
            cards->addWidget(card, 0, Qt::AlignHCenter);
        }
        column->addLayout(cards);
        // The answer to a card's request, here: the walkthrough covers the window's toasts.
        auto* answer = new PermissionAnswerLabel(m_permissions);
        answer->setAlignment(Qt::AlignHCenter);
        answer->setMaximumWidth(540);
        column->addWidget(answer, 0, Qt::AlignHCenter);
        auto* note = new QHBoxLayout;
        note->setSpacing(5);
        note->setContentsMargins(0, 2, 0, 0);
        note->addStretch(1);
        const QColor secondary = OS::secondaryText(dark());
        note->addWidget(new Painted(QSize(13, 13), [secondary](QPainter& p, const QRectF& r) {
            platform::drawSymbol(p, r, "info.circle"_sym, secondary);
        }));
        note->addWidget(label(OS::footerNote(), Typography::system(10), secondary, false));
        note->addStretch(1);
        column->addLayout(note);
    }
    column->addStretch(1);
    // Every new step starts at its resting place; goTo moves it afterwards when it slides in.
    placeStep(w, 0);
    return w;
}

void OnboardingView::placeStep(QWidget* step, int offset) {
    // A step is at most 640 wide, centred in the stage and shifted by the offset. A stage 800 wide
    // puts it at x 80 + offset; a stage 500 wide gives it the full 500 from x 0.
    const int width = std::min(640, m_stage->width());
    step->setGeometry((m_stage->width() - width) / 2 + offset, 0, width, m_stage->height());
}

void OnboardingView::resizeEvent(QResizeEvent*) {
    // The current step has to be re-centred by hand because it is in no layout; a leaving step is
    // left where its animation moves it.
    if (m_stepWidget) placeStep(m_stepWidget, 0);
}

void OnboardingView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Colours are taken when a step is built: a new appearance builds the step again.
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) && m_stepWidget &&
        !m_leaving) {
        delete m_stepWidget;
        m_stepWidget = buildStep(m_step);
        m_stepWidget->show();
        update();
    }
}

void OnboardingView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The stage may have been resized before the view was shown, so the step is placed again.
    // Focus is taken here so the key shortcuts work straight away.
    if (m_stepWidget) placeStep(m_stepWidget, 0);
    setFocus(Qt::OtherFocusReason);
    // Showing the walkthrough asks for every permission's state again. The notification
    // permission asks the session bus: at launch that waits until the window's first picture is
    // on screen.
    m_permissions.checkFullDiskAccess();
    m_permissions.checkAccessibilityPermission();
    m_permissions.checkAutomationPermission();
    QWindow* handle = window()->windowHandle();
    // With no native window, or one already on screen, the notification check runs at once;
    // otherwise it waits for the window to be exposed.
    if (!handle || handle->isExposed())
        m_permissions.checkNotificationPermission();
    else
        handle->installEventFilter(this);
}

bool OnboardingView::eventFilter(QObject* watched, QEvent* event) {
    auto* handle = qobject_cast<QWindow*>(watched);
    if (handle && event->type() == QEvent::Expose && handle->isExposed()) {
        // The filter removes itself on the first exposure, so the notification check is queued
        // only once per show.
        handle->removeEventFilter(this);
        // After the window's own handling, so the picture is painted first.
        QMetaObject::invokeMethod(this, [this] { m_permissions.checkNotificationPermission(); }, Qt::QueuedConnection);
    }
    // The expose event is always passed on, so the window still handles it normally.
    return QWidget::eventFilter(watched, event);
}

void OnboardingView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    constexpr qreal radius = 450;
    const QPointF centre(width() / 2.0, 0);
    // The gradient is centred at the top middle, with radius 450. It holds the full glow colour
    // for the first 20 pixels, then fades to transparent at 450.
    QRadialGradient glow(centre, radius, centre);
    glow.setColorAt(0.0, OS::glow(dark()));
    glow.setColorAt(20.0 / radius, OS::glow(dark()));
    glow.setColorAt(1.0, Qt::transparent);
    // Past its radius the glow is transparent: only the half disc under the top edge is painted.
    p.fillRect(QRectF(centre.x() - radius, 0, 2 * radius, radius).intersected(QRectF(rect())), glow);
}
