// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records the toasts a piece of the application raises and the sounds it plays, in order, for the
// tests to compare: hand `toastSink()` and `soundSink()` to the environment under test.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>

#include "style/Theme.h"
#include "support/QtPrinters.h"

namespace testenv {

struct Toast {
    QString title;
    QString message;
    bool success = false;

    // "title | message", the form a test compares a toast's words in.
    QString text() const { return title + " | " + message; }
    // "title | message | ok" (or "| failed"): the whole toast as one line.
    QString line() const { return text() + (success ? " | ok" : " | failed"); }
    bool operator==(const Toast&) const = default;
};

inline void PrintTo(const Toast& toast, std::ostream* os) { *os << '"' << toast.line().toStdString() << '"'; }

class NoticeRecorder {
public:
    QList<Toast> toasts;
    QList<Theme::SoundName> sounds;

    NoticeRecorder() = default;
    // The sinks point at this object: it stays where it was made.
    NoticeRecorder(const NoticeRecorder&) = delete;
    NoticeRecorder& operator=(const NoticeRecorder&) = delete;

    std::function<void(const QString&, const QString&, bool)> toastSink() {
        return [this](const QString& title, const QString& message, bool success) {
            toasts << Toast{title, message, success};
        };
    }
    std::function<void(Theme::SoundName)> soundSink() {
        return [this](Theme::SoundName sound) { sounds << sound; };
    }

    QStringList titles() const {
        QStringList all;
        for (const Toast& toast : toasts) all << toast.title;
        return all;
    }
    QStringList texts() const {
        QStringList all;
        for (const Toast& toast : toasts) all << toast.text();
        return all;
    }
    QStringList lines() const {
        QStringList all;
        for (const Toast& toast : toasts) all << toast.line();
        return all;
    }
    void clear() {
        toasts.clear();
        sounds.clear();
    }
};

}  // namespace testenv
