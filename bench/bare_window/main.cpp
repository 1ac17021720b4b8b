// SPDX-License-Identifier: GPL-3.0-or-later
// The peer of the start-up benchmark: a bare Qt main window of the application's size that prints
// one line on its first expose and quits, the way harborstead does with
// HARBORSTEAD_REPORT_FIRST_EXPOSE=1.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWindow>
#include <cstdio>

namespace {

class FirstExposeReporter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (!m_reported && window && event->type() == QEvent::Expose && window->isExposed()) {
            m_reported = true;
            // After the window's own handling, as the application does, so the picture is painted.
            QMetaObject::invokeMethod(qApp, [] {
                std::fputs("bare window: first expose\n", stdout);
                std::fflush(stdout);
                QApplication::exit(0);
            }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_reported = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(1280, 820);
    FirstExposeReporter reporter;
    window.show();
    window.windowHandle()->installEventFilter(&reporter);
    return app.exec();
}
