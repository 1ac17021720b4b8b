// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The answer to a permission request, shown beside the permission cards that asked: the
// walkthrough and the settings sheet cover the window's toasts, so the answer is said where it is
// seen. Hidden until the first answer; green for a grant, orange for what stays missing; wrapped
// over as many lines as it needs. A screen that builds its content again keeps the answer said:
// the label made anew shows it at once, so nothing below it moves.

#include <optional>

#include "style/FittedLabel.h"

class PermissionsManager;

// An answer as the label says it.
struct PermissionAnswer {
    QString text;
    bool isSuccess = false;
};

class PermissionAnswerLabel : public FittedLabel {
    Q_OBJECT
public:
    // With `kept`, the label starts with the answer kept there and keeps every new one there.
    explicit PermissionAnswerLabel(PermissionsManager& permissions, std::optional<PermissionAnswer>* kept = nullptr,
                                   QWidget* parent = nullptr);

private:
    void say(const PermissionAnswer& answer);
};
