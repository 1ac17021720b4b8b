#include "shell/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include "core/MainThreadHandoff.h"
#include "platform/SettingsStore.h"
#include "shell/AppCommands.h"
#include "shell/AppState.h"
#include "shell/MainWindowView.h"
#include "shell/WindowPlacement.h"

MainWindow::MainWindow(AppState& state, PermissionsManager& permissions, QWidget* parent)
    : QMainWindow(parent), m_state(state) {
    setWindowTitle(QStringLiteral("Harborstead"));
    m_view = new MainWindowView(state, permissions, this);
    setCentralWidget(m_view);
    AppCommands::install(*this, state);
    setMinimumSize(880, 560 + menuBar()->sizeHint().height());
    connect(m_view, &MainWindowView::walkthroughShownChanged, this, &MainWindow::applyWalkthroughShown);
    applyWalkthroughShown(m_view->onboardingOverlay() != nullptr);
    restoreFrame();
}

MainWindow::~MainWindow() { storeFrame(); }

void MainWindow::applyWalkthroughShown(bool shown) {
    QList<QAction*> all = actions();
    for (QAction* menu : menuBar()->actions())
        if (menu->menu()) all += menu->menu()->actions();
    for (QAction* action : all)
        if (action->objectName() != QLatin1String(AppCommands::quitActionName)) action->setEnabled(!shown);
}

void MainWindow::restoreFrame() {
    platform::SettingsStore* store = m_state.settingsStore();
    if (!store) return;
    const auto stored = store->stringValue(QString::fromLatin1(WindowPlacement::windowFrameKey));
    const auto frame = stored ? WindowPlacement::decode(*stored) : std::nullopt;
    if (!frame) return;
    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens()) screens << screen->availableGeometry();
    const WindowPlacement::Placement placement = WindowPlacement::place(*frame, screens, minimumSize());
    resize(placement.size);
    if (placement.position) move(*placement.position);
    if (placement.maximized) setWindowState(windowState() | Qt::WindowMaximized);
    m_restoredFrame = true;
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
    }
    return QMainWindow::eventFilter(watched, event);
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
