// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The answer to a permission request, shown beside the permission cards that asked: the
// walkthrough and the settings sheet cover the window's toasts, so the answer is said where it is
// seen. Hidden until the first answer; green for a grant, orange for what stays missing; wrapped
// over as many lines as it needs. The sentence always agrees with the card it speaks of: when that
// permission is granted or withdrawn after the answer, the sentence says the card's state instead.
// A screen that builds its content again keeps the answer said: the label made anew shows it at
// once, so nothing below it moves.

#include <optional>

#include "shell/AppPermissionType.h"
#include "style/FittedLabel.h"

class PermissionsManager;

// An answer as the label says it, and the permission it speaks of.
struct PermissionAnswer {
    QString text;
    bool isSuccess = false;
    AppPermissionType type = AppPermissionType::notifications;
};

namespace permission_answer {
// The sentence for a permission as it stands now: `answer` while it agrees with `granted` (a grant
// said over a granted card, a refusal over one still to authorise), else what the card now shows.
PermissionAnswer current(const PermissionAnswer& answer, bool granted);
}  // namespace permission_answer

class PermissionAnswerLabel : public FittedLabel {
    Q_OBJECT
public:
    // With `kept`, the label starts with the answer kept there and keeps every new one there.
    explicit PermissionAnswerLabel(PermissionsManager& permissions, std::optional<PermissionAnswer>* kept = nullptr,
                                   QWidget* parent = nullptr);

private:
    // Says `answer` as its permission stands now, and keeps what it said.
    void say(const PermissionAnswer& answer);

    PermissionsManager& m_permissions;
    std::optional<PermissionAnswer>* m_kept = nullptr;
    std::optional<PermissionAnswer> m_said;
};
