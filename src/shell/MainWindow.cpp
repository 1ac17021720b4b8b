// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "core/MainThreadHandoff.h"
#include "platform/SettingsStore.h"
#include "shell/AppCommands.h"
#include "shell/AppState.h"
#include "shell/KeyboardReach.h"
#include "shell/MainWindowView.h"
#include "shell/WindowPlacement.h"

MainWindow::MainWindow(AppState& state, PermissionsManager& permissions, QWidget* parent)
    : QMainWindow(parent), m_state(state) {
    setWindowTitle(QStringLiteral("Harborstead"));
    m_view = new MainWindowView(state, permissions, this);
    setCentralWidget(m_view);
    AppCommands::install(*this, state);
    KeyboardReach::install(*this);
    setMinimumSize(880, 560 + menuBar()->sizeHint().height());
    connect(m_view, &MainWindowView::walkthroughShownChanged, this, &MainWindow::applyWalkthroughShown);
    connect(&state, &AppState::currentSectionChanged, this, &MainWindow::applyCommandStates);
    connect(&state, &AppState::toolCommandsMayHaveChanged, this, &MainWindow::applyCommandStates);
    applyWalkthroughShown(m_view->onboardingOverlay() != nullptr);
    restoreFrame();
}

MainWindow::~MainWindow() { storeFrame(); }

void MainWindow::applyWalkthroughShown(bool shown) {
    m_walkthroughShown = shown;
    applyCommandStates();
}

void MainWindow::applyCommandStates() {
    QList<QAction*> all = actions();
    for (QAction* menu : menuBar()->actions())
        if (menu->menu()) all += menu->menu()->actions();
    for (QAction* action : all) {
        if (action->objectName() == QLatin1String(AppCommands::quitActionName)) continue;
        const auto command = AppCommands::toolCommandOf(action);
        const ToolViewModel* tool = m_state.viewModel(m_state.currentSection());
        action->setEnabled(!m_walkthroughShown && (!command || (tool && tool->canRun(*command))));
    }
}

void MainWindow::restoreFrame() {
    platform::SettingsStore* store = m_state.settingsStore();
    if (!store) return;
    const auto stored = store->stringValue(QString::fromLatin1(WindowPlacement::windowFrameKey));
    const auto frame = stored ? WindowPlacement::decode(*stored) : std::nullopt;
    if (!frame) return;
    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens()) screens << screen->availableGeometry();
    applyPlacement(WindowPlacement::place(*frame, screens, minimumSize()));
    m_restoredFrame = true;
}

void MainWindow::placeFirstFrame(const QSize& preferred) {
    QList<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen()) screens << primary->availableGeometry();
    applyPlacement(WindowPlacement::placeFirst(preferred, screens, minimumSize()));
}

void MainWindow::applyPlacement(const WindowPlacement::Placement& placement) {
    resize(placement.size);
    if (placement.position) move(*placement.position);
    if (placement.maximized) setWindowState(windowState() | Qt::WindowMaximized);
    m_fitsFrame = true;
}

void MainWindow::storeFrame() {
    platform::SettingsStore* store = m_state.settingsStore();
    if (!store || !m_wasShown) return;
    // A maximised window keeps the frame it returns to.
    const QRect normal = isMaximized() ? normalGeometry() : QRect(pos(), size());
    if (normal.width() <= 0 || normal.height() <= 0) return;
    store->setString(QString::fromLatin1(WindowPlacement::windowFrameKey),
                     WindowPlacement::encode({normal, isMaximized()}));
}

void MainWindow::showEvent(QShowEvent* event) {
    m_wasShown = true;
    // The native window exists once shown; its expose is the moment the picture reaches the screen.
    if (!m_wasExposed && windowHandle()) windowHandle()->installEventFilter(this);
    QMainWindow::showEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (!m_wasExposed && watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        m_wasExposed = true;
        windowHandle()->removeEventFilter(this);
        // After the window's own handling, so the first picture is painted before anyone starts.
        deferOnMainThread(this, [this] { emit firstExposed(); });
        // The window manager's frame is known once the window is on screen, or later: the whole
        // frame, title bar included, is fitted to the screen now, whenever the window is moved or
        // resized with new decorations, and at a few looks during the next seconds in case the
        // decorations arrive with no move at all.
        deferOnMainThread(this, [this] { fitFrameToScreen(); });
        if (m_fitsFrame) {
            m_frameWatch = new QTimer(this);
            m_frameWatch->setInterval(250);
            auto looks = std::make_shared<int>(0);
            connect(m_frameWatch, &QTimer::timeout, this, [this, looks] {
                fitFrameToScreen();
                if (++*looks >= 60) m_frameWatch->stop();
            });
            m_frameWatch->start();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::fitFrameToScreen() {
    // Only a frame the program placed is fitted (brought back from the last run, or a first
    // start's): its client was sized to the screen's area, which the decorations then overflow. A
    // size the caller gave is left as it is.
    if (!m_fitsFrame || isMaximized() || isFullScreen() || !screen()) return;
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    // Unframed (no window manager, or one that has not framed it yet): the client's own placement
    // stands as it was restored. Framed as at the last fit: the user may have moved it since.
    if (margins.isNull() || margins == m_fittedMargins) return;
    m_fittedMargins = margins;
    const WindowPlacement::FramedPlacement fitted =
        WindowPlacement::fitFrame(frame.topLeft(), client.size(), margins, screen()->availableGeometry(), minimumSize());
    if (fitted.clientSize != client.size()) resize(fitted.clientSize);
    if (fitted.framePosition != frame.topLeft()) move(fitted.framePosition);
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // Framing a window moves it (its client now lies below a title bar): the frame is fitted anew.
    if (m_wasExposed) deferOnMainThread(this, [this] { fitFrameToScreen(); });
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (m_wasExposed) deferOnMainThread(this, [this] { fitFrameToScreen(); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    storeFrame();
    QMainWindow::closeEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
    // The views paint from the palette: a change of appearance repaints all of them.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        for (QWidget* w : findChildren<QWidget*>()) w->update();
    }
    QMainWindow::changeEvent(event);
}
