// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SessionBusAhead.h"

#include <QDBusConnection>

namespace platform {

// The returned connection is dropped; the call only makes Qt connect now.
SessionBusAhead::SessionBusAhead() : SideThread([] { QDBusConnection::sessionBus(); }) {}

}  // namespace platform
