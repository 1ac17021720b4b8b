// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs one piece of work on a thread of its own from construction on, and waits for it when asked
// or when it is destroyed.

#include <functional>
#include <thread>
#include <utility>

namespace platform {

class SideThread {
public:
    explicit SideThread(std::function<void()> work) : m_thread(std::move(work)) {}
    ~SideThread() { wait(); }
    SideThread(const SideThread&) = delete;
    SideThread& operator=(const SideThread&) = delete;

    // Returns once the work is done.
    void wait() {
        if (m_thread.joinable()) m_thread.join();
    }

private:
    std::thread m_thread;
};

}  // namespace platform
