// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bookkeeping that keeps a cleaner's list current: the newest scan decides the list, a scan
// that started before a clean ended is dropped and replaced, and the loading flag stays on while
// any scan runs.

#include <QtGlobal>

class ScanSupersession {
public:
    // A scan starts; returns its ticket.
    quint64 begin() {
        ++m_running;
        return ++m_generation;
    }
    // A scan ended; true when its result may be published.
    bool end(quint64 ticket) {
        --m_running;
        return ticket == m_generation;
    }
    // A clean started or ended: every scan under way is now out of date.
    void invalidate() { ++m_generation; }

    bool isRunning() const { return m_running > 0; }

private:
    int m_running = 0;
    quint64 m_generation = 0;
};
