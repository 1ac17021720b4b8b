// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The opening of the display, watched: Qt reports a display it cannot open as a fatal message and
// aborts; while a DisplayOpening lives, that becomes one line and exit status 1, and the messages
// Qt prints while it tries are held back (shown after all once the display opened).

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <functional>
#include <mutex>

class DisplayOpening {
public:
    // `beforeExit` lets go of what the process holds (the single-instance claim) before it ends.
    explicit DisplayOpening(std::function<void()> beforeExit);
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;

    // The display opened: Qt's messages go their usual way again, the held ones first.
    void opened();

    static constexpr int kExitStatus = 1;
    static const char* noDisplayLine();

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    struct Held {
        QtMsgType type;
        QByteArray category;
        QString message;
    };
    std::function<void()> m_beforeExit;
    QtMessageHandler m_previous = nullptr;
    std::mutex m_heldLock;  // the font configuration's thread may report meanwhile
    QList<Held> m_held;
    bool m_watching = true;
};
