// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One transient notice at the bottom of the main window: a title, a message and whether it
// reports a success (which chooses its icon). Every notice gets a fresh identity.

#include <QMetaType>
#include <QString>
#include <QUuid>

struct ToastMessage {
    QUuid id;
    QString title;
    QString message;
    bool isSuccess = true;

    // A new notice with a fresh identity.
    static ToastMessage make(const QString& title, const QString& message, bool isSuccess);

    bool operator==(const ToastMessage&) const = default;
};

Q_DECLARE_METATYPE(ToastMessage)
