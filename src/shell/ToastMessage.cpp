// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ToastMessage.h"

// Each call makes a new QUuid, so two notices with identical texts still compare unequal.
ToastMessage ToastMessage::make(const QString& title, const QString& message, bool isSuccess) {
    return ToastMessage{QUuid::createUuid(), title, message, isSuccess};
}
