// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Listens to the program's notices (platform::notices) while it lives, as the window does, and
// keeps what they said; what was said before it was made (by an earlier test) is not counted.

#include <QList>
#include <QString>
#include <algorithm>
#include <functional>

#include "platform/Notices.h"

namespace testenv {

struct HeardNotices {
    QList<platform::Notice> notices;
    std::function<void()> alsoOnEach;  // what the listener does besides keeping the notice

    HeardNotices() {
        platform::notices::setListener([this](const platform::Notice& notice) {
            notices << notice;
            if (alsoOnEach) alsoOnEach();
        });
        notices.clear();
    }
    ~HeardNotices() { platform::notices::setListener({}); }
    HeardNotices(const HeardNotices&) = delete;
    HeardNotices& operator=(const HeardNotices&) = delete;

    bool saidContaining(const QString& title, const QString& part) const {
        return std::any_of(notices.begin(), notices.end(),
                           [&](const platform::Notice& n) { return n.title == title && n.message.contains(part); });
    }
};

}  // namespace testenv
