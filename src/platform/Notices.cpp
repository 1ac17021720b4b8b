// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Notices.h"

#include <QList>
#include <cstdio>
#include <mutex>

namespace platform::notices {

namespace {

// Holds the state shared by say() and setListener(), guarded by its mutex: the current listener
// and, while none is set, the notices said so far, in order.
struct Board {
    std::mutex mutex;
    Listener listener;
    QList<Notice> kept;  // said while no listener was set
};

Board& board() {
    static Board* b = new Board;  // outlives every static that may say something at its end
    return *b;
}

}  // namespace

void say(const Notice& notice) {
    // With no terminal line of its own, a notice prints as its title and message in the local
    // 8-bit encoding: title "Save Failed" and message "disk full" print "Save Failed: disk full".
    const QByteArray line = notice.terminalLine.isEmpty()
                                ? (notice.title + QStringLiteral(": ") + notice.message).toLocal8Bit()
                                : notice.terminalLine;
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    // The listener is copied under the lock and called after it is released, so a listener that
    // says a notice itself or sets a listener does not block on this mutex, which is not
    // recursive.
    Listener listener;
    {
        std::lock_guard lock(board().mutex);
        if (!board().listener) {
            board().kept << notice;
            return;
        }
        listener = board().listener;
    }
    listener(notice);
}

void setListener(Listener listener) {
    QList<Notice> earlier;
    {
        std::lock_guard lock(board().mutex);
        board().listener = listener;
        // An empty listener leaves the kept notices in place; a real one takes them all and
        // replays them outside the lock, on the thread calling setListener.
        if (listener) earlier.swap(board().kept);
    }
    for (const Notice& notice : earlier) listener(notice);
}

}  // namespace platform::notices
