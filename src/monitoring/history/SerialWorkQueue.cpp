// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/history/SerialWorkQueue.h"

// Because m_thread is declared last, the worker starts only after the mutex, condition variables
// and deque exist.
SerialWorkQueue::SerialWorkQueue() : m_thread([this] { run(); }) {}

SerialWorkQueue::~SerialWorkQueue() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void SerialWorkQueue::post(std::function<void()> work) {
    {
        std::lock_guard lock(m_mutex);
        m_work.push_back(std::move(work));
    }
    m_wake.notify_one();
}

void SerialWorkQueue::waitUntilIdle() {
    // On the worker thread m_busy is set by the running item itself, so waiting would never end;
    // it returns at once.
    if (std::this_thread::get_id() == m_thread.get_id()) return;
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_work.empty() && !m_busy; });
}

void SerialWorkQueue::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_work.empty(); });
        // Stopping returns only once the deque is empty, so work posted before destruction still
        // runs.
        if (m_work.empty()) {
            if (m_stopping) return;
            continue;
        }
        std::function<void()> work = std::move(m_work.front());
        m_work.pop_front();
        m_busy = true;
        // Unlocked while work runs, so post can add items, even from inside work.
        lock.unlock();
        work();
        lock.lock();
        m_busy = false;
        if (m_work.empty()) m_idle.notify_all();
    }
}
