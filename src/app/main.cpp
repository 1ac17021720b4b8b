// Entry point of the Harborstead desktop application.

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Harborstead");
    QApplication::setApplicationDisplayName("Harborstead");

    QMainWindow window;
    window.setWindowTitle("Harborstead");
    window.resize(1280, 820);
    window.show();

    // The start-up check used by the test suite: show the window, then quit on our own.
    if (qEnvironmentVariableIsSet("HARBORSTEAD_SMOKE_TEST")) {
        QTimer::singleShot(500, &app, [&] {
            const bool shown = window.isVisible() && window.windowTitle() == "Harborstead";
            window.close();
            QApplication::exit(shown ? 0 : 1);
        });
    }
    return app.exec();
}
