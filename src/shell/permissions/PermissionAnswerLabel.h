// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The answer to a permission request, shown beside the permission cards that asked: the
// walkthrough and the settings sheet cover the window's toasts, so the answer is said where it is
// seen. Hidden until the first answer; green for a grant, orange for what stays missing; wrapped
// over as many lines as it needs.

#include "style/FittedLabel.h"

class PermissionsManager;

class PermissionAnswerLabel : public FittedLabel {
    Q_OBJECT
public:
    explicit PermissionAnswerLabel(PermissionsManager& permissions, QWidget* parent = nullptr);
};
