// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One worker thread that runs posted work strictly in order: the single owner of a resource that
// must only ever be touched from one thread (the metrics-history database).

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class SerialWorkQueue {
public:
    SerialWorkQueue();
    // Runs what is still queued, then stops the thread.
    ~SerialWorkQueue();
    SerialWorkQueue(const SerialWorkQueue&) = delete;
    SerialWorkQueue& operator=(const SerialWorkQueue&) = delete;

    void post(std::function<void()> work);
    // Blocks until everything posted before the call has run (for orderly shutdown and tests).
    void waitUntilIdle();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_work;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};
