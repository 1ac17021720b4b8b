// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window lays over and around its sections: the toast's slides, the header's room
// for the window buttons, the walkthrough's layer and the cross-fade between sections.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QTest>

#include "BuiltWindow.h"
#include "core/PathText.h"
#include "style/FittedLabel.h"
#include "ShellFakes.h"
#include "app/ToolRegistration.h"
#include "shell/CollapsedSidebarBar.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowView.h"
#include "shell/OnboardingOverlay.h"
#include "shell/PermissionsManager.h"
#include "shell/SectionArea.h"
#include "shell/SidebarView.h"
#include "shell/ToastView.h"
#include "shell/ToolRegistry.h"
#include "shell/components/VisualEffectView.h"

using namespace shelltest;
using S = NavigationSection;

namespace {

struct Window {
    Fixture fx;
    std::unique_ptr<AppState> state;
    std::unique_ptr<PermissionsManager> permissions;
    std::unique_ptr<MainWindow> window;

    explicit Window(bool onboardingDone = true, int toastLifetimeMs = 3000) {
        registerAllTools();
        auto env = fx.environment();
        env.toastLifetimeMs = toastLifetimeMs;
        state = std::make_unique<AppState>(env);
        permissions = std::make_unique<PermissionsManager>(grantedDesk(fx.store.get(), onboardingDone));
        window = std::make_unique<MainWindow>(*state, *permissions);
        window->resize(1200, 800);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    MainWindowView* view() const { return window->view(); }
};

QAbstractButton* buttonWithTip(QWidget* parent, const QString& tip) {
    for (auto* b : parent->findChildren<QAbstractButton*>())
        if (b->toolTip() == tip) return b;
    return nullptr;
}

TEST(WindowOverlays, AToastRaisedDuringTheSlideOutEndsVisibleAtItsPlace) {
    Window w(true, 1200);
    // No card is made before a notice is raised.
    EXPECT_EQ(w.view()->toastView(), nullptr);
    w.state->showToast("First", "one", true);
    ToastView* toast = w.view()->toastView();
    ASSERT_NE(toast, nullptr);
    // At the bottom-leading corner of the section area: beside the sidebar, clear of its disk card.
    const auto atRest = [&] {
        return toast->isVisible() && toast->x() == w.view()->sectionArea()->mapTo(w.view(), QPoint(0, 0)).x() &&
               toast->geometry().bottom() + 1 == w.view()->height() - 20;
    };
    ASSERT_TRUE(QTest::qWaitFor(atRest, 3000));
    const QRect sidebar(w.view()->sidebar()->mapTo(w.view(), QPoint(0, 0)), w.view()->sidebar()->size());
    EXPECT_GT(sidebar.width(), 0);
    EXPECT_FALSE(toast->geometry().intersects(sidebar)) << "the toast covers the sidebar";
    // The first clears itself; the next is raised at once, inside the 0.25 s slide-out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.state->hasToast(); }, 3000));
    w.state->showToast("Second", "two", true);
    ASSERT_TRUE(QTest::qWaitFor(atRest, 1000));
    // It stays there: no slide left over from the first takes it away.
    QTest::qWait(400);
    EXPECT_TRUE(atRest()) << toast->y();
}

// A failure's card stays at rest until its own button dismisses it; a success's card has none.
TEST(WindowOverlays, AFailuresCardStaysUntilItsButtonDismissesIt) {
    Window w(true, 300);
    w.state->showToast("Not Added", "~/.ssh/id_rsa was not added: it is a protected place.", false);
    ToastView* toast = w.view()->toastView();
    ASSERT_NE(toast, nullptr);
    auto* dismiss = toast->findChild<QAbstractButton*>("dismissToast");
    ASSERT_NE(dismiss, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dismiss->isVisible(); }, 3000));
    QTest::qWait(900);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_TRUE(QRect(QPoint(0, 0), toast->size()).contains(dismiss->geometry())) << "the button lies inside the card";
    QTest::mouseClick(dismiss, Qt::LeftButton);
    EXPECT_FALSE(w.state->hasToast());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toast->isVisible(); }, 3000));
    w.state->showToast("Trash Emptied", "Freed 3 MB.", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toast->isVisible(); }, 3000));
    EXPECT_FALSE(dismiss->isVisibleTo(toast));
}

// A notice that stays (a failure's, or a warning such as Low Free Space) rests below the section's
// footer, never over it: at 1024×700 every section's own texts and buttons stay clear of the card.
TEST(WindowOverlays, AStandingToastNeverCoversASectionsFooter) {
    Window w(true, 300);
    w.window->resize(1024, 700);
    w.state->navigateTo(S::largeFiles);
    w.state->showToast(QStringLiteral("Low Free Space"),
                       QStringLiteral("Only 4.2 GB is free on System Disk, below your 20 GB threshold."), false);
    ToastView* toast = w.view()->toastView();
    ASSERT_NE(toast, nullptr);
    const auto resting = [&] {
        return toast->isVisible() && toast->geometry().bottom() + 1 == w.view()->height() - 20;
    };
    for (const S section : {S::largeFiles, S::duplicates, S::shredder, S::smartScan, S::uninstaller}) {
        w.state->navigateTo(section);
        ASSERT_TRUE(QTest::qWaitFor(resting, 3000)) << int(section);
        QTest::qWait(50);  // the section's layout follows the band in the same turn
        const QRect card = toast->geometry();
        const QRect area(w.view()->sectionArea()->mapTo(w.view(), QPoint(0, 0)), w.view()->sectionArea()->size());
        EXPECT_FALSE(area.intersects(card)) << "section " << int(section) << " reaches under the toast";
        int seen = 0;
        for (QWidget* child : w.view()->sectionArea()->findChildren<QWidget*>()) {
            if (!child->isVisible() || child->size().isEmpty()) continue;
            if (!qobject_cast<QAbstractButton*>(child) && !child->inherits("QLabel")) continue;
            ++seen;
            const QRect shown(child->mapTo(w.view(), QPoint(0, 0)), child->size());
            EXPECT_FALSE(shown.intersects(card)) << "section " << int(section) << ": "
                                                 << child->objectName().toStdString() << " lies under the toast";
        }
        EXPECT_GT(seen, 0);
    }
    // Once the toast has gone, the section keeps the height it had: its band stays for the next card.
    const QRect area(w.view()->sectionArea()->mapTo(w.view(), QPoint(0, 0)), w.view()->sectionArea()->size());
    w.state->dismissToast();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toast->isVisible(); }, 3000));
    QTest::qWait(50);
    EXPECT_EQ(QRect(w.view()->sectionArea()->mapTo(w.view(), QPoint(0, 0)), w.view()->sectionArea()->size()), area);
}

// Whatever a toast says, its card fits the band the sections keep free for it: a message longer
// than the card's lines ends in an ellipsis with its whole text in the tooltip, and a title that
// would take two lines takes one. Each card is measured for its own text, not the one before it.
TEST(WindowOverlays, NoToastsCardIsTallerThanTheBandKeptForIt) {
    Window w(true, 60000);
    const QString sentence = QStringLiteral("Two items could not be removed: notes.db holds a database and id_ed25519 is a key. ");
    const QString unbroken(160, u'x');
    struct Case {
        const char* what;
        QString title;
        QString message;
        bool isSuccess;
        bool cut;
    };
    const Case cases[] = {
        {"no message", "Trash Emptied", "", true, false},
        {"one line", "Trash Emptied", "Freed 3 MB.", true, false},
        {"a failure of two lines", "Not Removed", sentence, false, false},
        {"many lines", "Not Removed", sentence.repeated(6), false, true},
        // Lines past the last the card has join it, cut only where they do not fit.
        {"lines given by the text", "Not Removed", "one\ntwo\nthree\nfour\nfive", false, false},
        {"a name without a blank", "Not Removed", "Could not read /home/" + unbroken, false, true},
        {"a title too long for one line", QString("Could Not Be Removed ").repeated(6), "Freed 3 MB.", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.state->showToast(c.title, c.message, c.isSuccess);
        ToastView* toast = w.view()->toastView();
        ASSERT_NE(toast, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return toast->isVisible() && toast->toast().title == c.title && toast->toast().message == c.message; }, 3000));
        QApplication::processEvents();
        EXPECT_LE(toast->height(), ToastView::tallestHeight());
        EXPECT_LE(toast->width(), 380);
        auto* message = toast->findChild<FittedLabel*>("toastMessage");
        auto* title = toast->findChild<FittedLabel*>("toastTitle");
        ASSERT_NE(message, nullptr);
        ASSERT_NE(title, nullptr);
        // The texts lie inside the card, and show whole unless cut with an ellipsis.
        for (const FittedLabel* label : {title, message}) {
            if (!label->isVisible()) continue;
            EXPECT_TRUE(QRect(QPoint(0, 0), toast->size()).contains(label->geometry())) << label->objectName().toStdString();
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->objectName().toStdString();
        }
        EXPECT_EQ(message->isVisible() && message->isElided(), c.cut);
        if (c.cut) {
            EXPECT_EQ(toast->height(), ToastView::tallestHeight()) << "a cut message takes every line the card has";
        }
    }
}

TEST(WindowOverlays, HeaderButtonsStartPastTheWindowButtonsAndTheRowSpacing) {
    Window w;
    QAbstractButton* hide = buttonWithTip(w.view()->sidebar(), QStringLiteral("Hide Sidebar (Ctrl+\\)"));
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(hide->mapTo(w.view()->sidebar(), QPoint(0, 0)).x(), 72 + 12);
    w.state->toggleSidebar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.view()->collapsedBar()->isVisible(); }, 3000));
    QAbstractButton* show = buttonWithTip(w.view()->collapsedBar(), QStringLiteral("Show Sidebar (Ctrl+\\)"));
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->mapTo(w.view()->collapsedBar(), QPoint(0, 0)).x(), 72 + 12);
}

// Qt's warnings while it lives, kept instead of printed.
struct HeardWarnings {
    static inline QStringList* heard = nullptr;
    QStringList lines;
    QtMessageHandler previous;
    HeardWarnings() {
        heard = &lines;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type != QtDebugMsg && type != QtInfoMsg && heard) heard->append(message);
        });
    }
    ~HeardWarnings() {
        qInstallMessageHandler(previous);
        heard = nullptr;
    }
};

// The sidebar slides away and back on its spring without a width below nothing: Qt warns of no
// negative size, and the column ends where it rests.
TEST(WindowOverlays, TheSidebarSlidesBothWaysWithoutAWarning) {
    Window w;
    HeardWarnings warnings;
    QWidget* column = w.view()->sidebar()->parentWidget();
    for (int round = 0; round < 2; ++round) {
        w.state->toggleSidebar();
        ASSERT_TRUE(QTest::qWaitFor([&] { return column->isHidden(); }, 3000));
        w.state->toggleSidebar();
        ASSERT_TRUE(QTest::qWaitFor([&] { return column->width() == 216; }, 3000));
        QTest::qWait(400);  // the spring has settled
        EXPECT_EQ(column->width(), 216);
    }
    EXPECT_TRUE(warnings.lines.isEmpty()) << warnings.lines.join("\n").toStdString();
}

TEST(WindowOverlays, WalkthroughLiesOnTheWindowMaterialFadesInAndGrowsAway) {
    Window w(true);
    ASSERT_EQ(w.view()->onboardingOverlay(), nullptr);
    w.permissions->reopenOnboarding();
    OnboardingOverlay* overlay = w.view()->onboardingOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->geometry(), w.view()->rect());
    ASSERT_NE(overlay->material(), nullptr);
    EXPECT_EQ(overlay->material()->material(), VisualEffectView::Material::fullScreenUI);
    EXPECT_EQ(overlay->material()->blendingMode(), VisualEffectView::BlendingMode::behindWindow);
    EXPECT_EQ(overlay->material()->geometry(), overlay->rect());
    EXPECT_FALSE(w.view()->sidebar()->isEnabled());

    // Enters with a fade from transparent.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(overlay->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_LT(effect->opacity(), 0.5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->graphicsEffect() == nullptr; }, 3000));

    // Leaves growing towards 1.05 while fading, then goes; the window takes input again at once.
    QPointer<OnboardingOverlay> leaving(overlay);
    w.permissions->completeOnboarding();
    EXPECT_EQ(w.view()->onboardingOverlay(), nullptr);
    EXPECT_TRUE(w.view()->sidebar()->isEnabled());
    ASSERT_TRUE(leaving && leaving->isLeaving());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !leaving || (leaving->leaveScale() > 1.02 && leaving->leaveOpacity() < 0.6); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return leaving.isNull(); }, 3000));
}

// Counts the paint events of a widget and everything in it.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* root) {
        root->installEventFilter(this);
        for (QWidget* child : root->findChildren<QWidget*>()) child->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

TEST(WindowOverlays, WhatTheWalkthroughCoversIsMadeAfterItsFirstPictureAndNotPaintedUntilItFadesAway) {
    // A first launch: the walkthrough lies on the window from its first picture.
    BuiltWindow built(false, QSize(1200, 800));
    MainWindow& window = built.window;
    OnboardingOverlay* overlay = window.view()->onboardingOverlay();
    ASSERT_NE(overlay, nullptr);
    SectionArea* area = window.view()->sectionArea();
    PaintCounter sidebar(window.view()->sidebar());
    PaintCounter screen(area);
    PaintCounter walkthrough(overlay);
    window.show();
    // The first picture needs nothing beneath the walkthrough: it is neither laid out nor made.
    EXPECT_FALSE(window.view()->sidebar()->isVisible());
    EXPECT_EQ(area->currentScreen(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return walkthrough.count > 0; }, 3000));
    EXPECT_EQ(overlay->graphicsEffect(), nullptr);  // there at once, without a fade
    // Once the walkthrough is on screen, the first section's screen is made beneath it, unseen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->currentScreen() != nullptr; }, 3000));
    EXPECT_EQ(area->shownSection(), built.state.currentSection());
    EXPECT_EQ(area->currentScreen()->size(), area->size());
    QTest::qWait(50);
    EXPECT_EQ(sidebar.count, 0);
    EXPECT_EQ(screen.count, 0);

    // Leaving, it grows and fades, and the window shows through it.
    QPointer<OnboardingOverlay> leaving(overlay);
    built.permissions.completeOnboarding();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sidebar.count > 0 && screen.count > 0; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return leaving.isNull(); }, 3000));
}

TEST(WindowOverlays, AWalkthroughCompletedBeforeItsFirstPictureLeavesTheWholeWindowBehind) {
    BuiltWindow built(false, QSize(1200, 800));
    MainWindow& window = built.window;
    ASSERT_NE(window.view()->onboardingOverlay(), nullptr);
    built.permissions.completeOnboarding();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.view()->sidebar()->isVisible());
    ASSERT_NE(window.view()->sectionArea()->currentScreen(), nullptr);
    EXPECT_TRUE(window.view()->sectionArea()->currentScreen()->isVisible());
}

// The old screen's picture fades out over the new screen, which is live at once; no graphics
// effect is laid over a screen, so the hub's card shadows and the glowing buttons (effects of their
// own, which Qt cannot draw nested) draw without a painter fighting another for one device.
QStringList paintWarnings;
// The widget carrying a graphics effect inside another such widget, if any: Qt draws no effect nested
// in another (on X11 its painter fights the outer one's for the same device).
QString nestedEffect(QWidget* window) {
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->graphicsEffect() || !widget->isVisible()) continue;
        for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
            if (up->graphicsEffect()) return widget->metaObject()->className() + QStringLiteral(" in ") + up->metaObject()->className();
    }
    return {};
}
void keepPaintWarnings(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.startsWith(QStringLiteral("QPainter")) || message.contains(QStringLiteral("Painter not active")))
        paintWarnings << message;
}

TEST(WindowOverlays, SectionsCrossFade) {
    Window w;
    paintWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepPaintWarnings);
    SectionArea* area = w.view()->sectionArea();
    QPointer<QWidget> before(area->currentScreen());
    w.state->navigateTo(S::allTools);
    QWidget* after = area->currentScreen();
    ASSERT_NE(after, before.data());
    // The old screen's picture lies over the new one and fades; the new one takes input beneath it.
    QPointer<QWidget> picture(area->leavingScreen());
    ASSERT_NE(picture.data(), nullptr);
    ASSERT_NE(picture.data(), before.data());
    EXPECT_TRUE(picture->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(after->graphicsEffect(), nullptr);
    EXPECT_TRUE(after->isEnabled());
    // It fades from whole to nothing (asked of its animation, not of a moment a loaded machine may
    // not reach in time).
    EXPECT_EQ(picture->property("opacity").toDouble(), 1.0);
    const auto* fade = picture->findChild<QPropertyAnimation*>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->propertyName(), QByteArray("opacity"));
    EXPECT_EQ(fade->endValue().toDouble(), 0.0);
    EXPECT_EQ(fade->state(), QAbstractAnimation::Running);
    ASSERT_TRUE(QTest::qWaitFor([&] { return before.isNull() && picture.isNull(); }, 3000));
    EXPECT_EQ(area->leavingScreen(), nullptr);

    // Out of the hub and into a screen with a glowing button and back, every frame painted.
    for (const S section : {S::smartScan, S::allTools, S::shredder}) {
        w.state->navigateTo(section);
        for (int frame = 0; frame < 6; ++frame) {
            EXPECT_EQ(nestedEffect(w.window.get()), QString()) << int(section);
            w.window->repaint();
            QTest::qWait(40);
        }
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(paintWarnings.isEmpty()) << paintWarnings.join(QStringLiteral(" | ")).toStdString();

    // A change during a fade removes the picture still leaving at once.
    w.state->navigateTo(S::stats);
    QPointer<QWidget> second(area->leavingScreen());
    ASSERT_FALSE(second.isNull());
    w.state->navigateTo(S::shredder);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(area->shownSection(), S::shredder);
}

}  // namespace

// A startup entry's long name in the toast that says it was switched off: shortened as a name in
// its middle, never drawn as a path ("…/GnuPG …"), and the sentence around it whole.
TEST(WindowOverlays, ALongNameInAToastIsShortenedAsAName) {
    Window w(true, 3000);
    const QString name = QStringLiteral("GnuPG cryptographic agent and passphrase cache (access for web browsers)");
    w.state->showToast("Startup Disabled", PathText::inSentence(name) + " will no longer launch automatically on login.", true);
    ToastView* toast = w.view()->toastView();
    ASSERT_NE(toast, nullptr);
    auto* message = toast->findChild<FittedLabel*>(QStringLiteral("toastMessage"));
    ASSERT_NE(message, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toast->isVisible() && message->width() > 0; }, 3000));
    const QString shown = message->shownLines().join(u' ');
    EXPECT_FALSE(shown.contains(QString(QChar(0x2026)) + u'/')) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("GnuPG cryptographic"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("web browsers)"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("will no longer launch automatically on login."))) << shown.toStdString();
}
