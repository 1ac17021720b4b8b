// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reaches the desktop's session bus on a thread of its own as soon as the application exists. The
// first to need the bus at start (the accessibility bridge, while the window is built) would
// otherwise wait for the connection, or, where there is no bus, for the attempt to start one;
// reached ahead, it finds the connection made or the attempt over. Qt keeps the one session-bus
// connection for the whole process, whichever thread made it.

#include "platform/SideThread.h"

namespace platform {

class SessionBusAhead : public SideThread {
public:
    // Starts connecting at once; waits for the attempt when destroyed. Needs the application
    // object to exist.
    SessionBusAhead();
};

}  // namespace platform
