// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SessionBusAhead.h"

#include <QDBusConnection>

namespace platform {

SessionBusAhead::SessionBusAhead() : m_connector([] { QDBusConnection::sessionBus(); }) {}

SessionBusAhead::~SessionBusAhead() {
    if (m_connector.joinable()) m_connector.join();
}

}  // namespace platform
