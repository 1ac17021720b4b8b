// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the application ends, from its Quit command or from the session's signal alike: every walk
// and removal is told to stop at its next entry, the quit waits for the removals under way to
// finish the entry in hand and record what they removed in the savings ledger, and then the event
// loop ends.

#include <QObject>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

// Held by a clean from its start until its outcome has been handled (recorded, announced): while
// any is held, the quit waits for it.
class CleanUnderWay {
public:
    CleanUnderWay();
    ~CleanUnderWay();
    CleanUnderWay(const CleanUnderWay&) = delete;
    CleanUnderWay& operator=(const CleanUnderWay&) = delete;

    // How many cleans are under way now.
    static int count();

private:
    static std::atomic<int> s_count;
};

class QuitSequence : public QObject {
    Q_OBJECT
public:
    // The application's: it ends QApplication's event loop.
    static QuitSequence& shared();

    // `endLoop` ends the event loop once the cleans under way are done: each stops at its next
    // entry, so the wait is the entry in hand (no cut leaves what went unrecorded). A `patience`
    // ends it sooner (a test playing a program that ends before a removal's outcome is back).
    explicit QuitSequence(std::function<void()> endLoop,
                          std::chrono::milliseconds patience = std::chrono::milliseconds::max(), QObject* parent = nullptr);

    // Starts the quit; a second request while one runs changes nothing.
    void request();
    bool isRequested() const { return m_requested; }

private:
    void endWhenCleansAreDone();

    std::function<void()> m_endLoop;
    std::chrono::milliseconds m_patience;
    bool m_requested = false;
};
