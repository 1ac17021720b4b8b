// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The signals a session ends a program with (SIGTERM at logout, SIGHUP when its terminal goes,
// SIGINT from Ctrl+C there), turned into an ordinary event of the main loop through a self-pipe,
// so the program ends as its own Quit ends it: work stopped, what was done recorded, saved.

#include <QObject>

class QSocketNotifier;

namespace platform {

class SessionEndSignals : public QObject {
    Q_OBJECT
public:
    // Holds the three signals back in the calling thread (main, before it starts any thread), so that one sent
    // while the program starts waits for the object below instead of ending the process at once.
    // Threads started meanwhile hold them too; the children the program starts get a mask of
    // their own (the command runner sets it).
    static void holdUntilTaken();

    // Catches the three signals from now on and lets go of those held back by holdUntilTaken()
    // (one sent meanwhile is caught now); each one caught is `received` on the event loop of the
    // thread that made this object, and the same signal again ends the process as it would have
    // without this object. Needs the application object. One at a time per process.
    explicit SessionEndSignals(QObject* parent = nullptr);
    // The signals end the process again as they did before.
    ~SessionEndSignals() override;

signals:
    void received(int signalNumber);

private:
    void readPipe();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace platform
