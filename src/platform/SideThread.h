// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs one piece of work on a thread of its own from construction on, and waits for it when asked
// or when it is destroyed, never longer than its limit: work started ahead of the first window
// must not keep that window away, whatever a library it calls waits for. Work still running then
// goes on by itself (it must own everything it uses) and is left to the process's end.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {

class SideThread {
public:
    static constexpr std::chrono::milliseconds kDefaultLimit{3000};

    explicit SideThread(std::function<void()> work, std::chrono::milliseconds limit = kDefaultLimit)
        : m_state(std::make_shared<State>()), m_limit(limit) {
        m_thread = std::thread([state = m_state, work = std::move(work)] {
            work();
            const std::lock_guard<std::mutex> lock(state->mutex);
            state->done = true;
            state->finished.notify_all();
        });
    }
    ~SideThread() { wait(); }
    SideThread(const SideThread&) = delete;
    SideThread& operator=(const SideThread&) = delete;

    // Returns once the work is done (true) or the limit has passed since the first wait (false).
    bool wait() {
        if (!m_thread.joinable()) return m_finishedInTime;
        {
            std::unique_lock<std::mutex> lock(m_state->mutex);
            m_finishedInTime = m_state->finished.wait_for(lock, m_limit, [this] { return m_state->done; });
        }
        if (m_finishedInTime) m_thread.join();
        else m_thread.detach();
        return m_finishedInTime;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
    };
    std::shared_ptr<State> m_state;
    std::chrono::milliseconds m_limit;
    bool m_finishedInTime = false;
    std::thread m_thread;
};

}  // namespace platform
