// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the program tells its user about its own files and functions (a file set aside,
// the history turned off, a save that failed, a module not found): each notice is printed on the
// terminal and handed to the window, which keeps it in view until the user has seen it.

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

struct Notice {
    QString title;
    QString message;        // said in the window
    QByteArray terminalLine;  // printed on standard output as it is (a newline is added); empty:
                              // the title and the message
    // What it says once shown again in a later run, about the run it was said in and in the past
    // ("History Was Off", "nothing was recorded in that run"); empty: its words hold then too.
    QString earlierTitle = {};
    QString earlierMessage = {};

    bool operator==(const Notice&) const = default;
};

namespace notices {

// Prints the notice's line and hands it to the listener (or keeps it for one set later). Safe
// from any thread; the listener runs on the thread that says the notice.
void say(const Notice& notice);

using Listener = std::function<void(const Notice&)>;
// From now on every notice goes to `listener`; the notices said before are handed over at once.
// An empty listener keeps the notices again.
void setListener(Listener listener);

}  // namespace notices

}  // namespace platform
