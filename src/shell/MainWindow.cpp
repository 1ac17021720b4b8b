#include "shell/MainWindow.h"

#include <QEvent>
#include <QMenuBar>

#include "shell/AppCommands.h"
#include "shell/MainWindowView.h"

MainWindow::MainWindow(AppState& state, PermissionsManager& permissions, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Harborstead"));
    m_view = new MainWindowView(state, permissions, this);
    setCentralWidget(m_view);
    AppCommands::install(*this, state);
    setMinimumSize(880, 560 + menuBar()->sizeHint().height());
}

void MainWindow::changeEvent(QEvent* event) {
    // The views paint from the palette: a change of appearance repaints all of them.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        for (QWidget* w : findChildren<QWidget*>()) w->update();
    }
    QMainWindow::changeEvent(event);
}
