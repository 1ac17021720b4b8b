// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The few places where the core engine calls up into services built on top of it (the Trash
// figures of the monitoring service, the application's toasts). The upper layer installs the
// links at start-up; until then each call answers its neutral value and does nothing else.

#include <QString>
#include <functional>
#include <mutex>

namespace CoreLinks {

struct Links {
    // The Trash size measured by the last completed Trash scan (bytes).
    std::function<qint64()> cachedTrashSize;
    // Starts a new Trash scan at once, ignoring the usual minimum gap.
    std::function<void()> forceTrashScan;
    // Shows a transient notice to the user.
    std::function<void(const QString& title, const QString& message, bool isSuccess)> showToast;
};

namespace detail {
inline std::mutex& mutex() {
    static std::mutex m;
    return m;
}
inline Links& links() {
    static Links l;
    return l;
}
}  // namespace detail

inline void setCachedTrashSize(std::function<qint64()> f) {
    std::lock_guard lock(detail::mutex());
    detail::links().cachedTrashSize = std::move(f);
}
inline void setForceTrashScan(std::function<void()> f) {
    std::lock_guard lock(detail::mutex());
    detail::links().forceTrashScan = std::move(f);
}
inline void setShowToast(std::function<void(const QString&, const QString&, bool)> f) {
    std::lock_guard lock(detail::mutex());
    detail::links().showToast = std::move(f);
}

inline qint64 cachedTrashSize() {
    std::function<qint64()> f;
    {
        std::lock_guard lock(detail::mutex());
        f = detail::links().cachedTrashSize;
    }
    return f ? f() : 0;
}
inline void forceTrashScan() {
    std::function<void()> f;
    {
        std::lock_guard lock(detail::mutex());
        f = detail::links().forceTrashScan;
    }
    if (f) f();
}
inline void showToast(const QString& title, const QString& message, bool isSuccess) {
    std::function<void(const QString&, const QString&, bool)> f;
    {
        std::lock_guard lock(detail::mutex());
        f = detail::links().showToast;
    }
    if (f) f(title, message, isSuccess);
}

}  // namespace CoreLinks
