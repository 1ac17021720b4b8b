// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/permissions/PermissionAnswerLabel.h"

#include "shell/PermissionsManager.h"
#include "style/Color.h"
#include "style/Typography.h"

namespace permission_answer {

// An answer that already agrees with `granted` is returned untouched, so the manager's own wording
// survives. A new sentence is built only when the answer and the permission's current state
// disagree.
PermissionAnswer current(const PermissionAnswer& answer, bool granted) {
    if (answer.isSuccess == granted) return answer;
    // The type's raw value leads every rebuilt sentence except those for notifications.
    const QString title = AppPermissionTypes::rawValue(answer.type);
    if (granted) {
        // A notifications grant reuses the manager's enabled title and message, joined by ": ",
        // which is the same shape the `answered` handler builds.
        if (answer.type == AppPermissionType::notifications)
            return {PermissionsManager::notificationsEnabledTitle() + QStringLiteral(": ") +
                        PermissionsManager::notificationsEnabledMessage(),
                    true, answer.type};
        return {title + QStringLiteral(" Granted: Harborstead now holds this permission."), true, answer.type};
    }
    if (answer.type == AppPermissionType::notifications)
        return {QStringLiteral("Notifications Off: notifications can no longer be shown. Authorize to ask again."),
                false, answer.type};
    return {title + QStringLiteral(" Not Granted: Harborstead no longer holds this permission. Authorize to ask again."),
            false, answer.type};
}

}  // namespace permission_answer

PermissionAnswerLabel::PermissionAnswerLabel(PermissionsManager& permissions, std::optional<PermissionAnswer>* kept,
                                             QWidget* parent)
    : FittedLabel(FittedLabel::Fit::wrap, parent), m_permissions(permissions), m_kept(kept) {
    setObjectName(QStringLiteral("permissionAnswer"));
    setFont(Typography::system(11, QFont::Medium));
    hide();
    // This checks both that a pointer was given and that it holds an answer. `say` passes the kept
    // answer through `current`, so one that went stale while no label existed comes back as the
    // card's present state.
    if (kept && *kept) say(**kept);
    connect(&permissions, &PermissionsManager::answered, this,
            [this](AppPermissionType type, const QString& title, const QString& message, bool isSuccess) {
                // Even a fresh answer goes through `say`, and so through `isPermissionGranted`,
                // before it is shown.
                say({title + QStringLiteral(": ") + message, isSuccess, type});
            });
    // A grant or a withdrawal after the answer: the sentence follows the card.
    for (auto signal : {&PermissionsManager::hasFullDiskAccessChanged, &PermissionsManager::hasNotificationAccessChanged,
                        &PermissionsManager::hasAccessibilityAccessChanged, &PermissionsManager::hasAutomationAccessChanged})
        connect(&permissions, signal, this, [this] {
            // Before the first answer `m_said` is empty and the label stays hidden. Whichever of
            // the four signals fired, only `m_said`'s own type is checked, and an answer that
            // still agrees is said again unchanged.
            if (m_said) say(*m_said);
        });
}

void PermissionAnswerLabel::say(const PermissionAnswer& answer) {
    const PermissionAnswer now = permission_answer::current(answer, m_permissions.isPermissionGranted(answer.type));
    // The reconciled sentence is stored, not the raw answer, both here and in the caller's kept
    // slot.
    m_said = now;
    if (m_kept) *m_kept = now;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, now.isSuccess ? Color::appGreen() : Color::appOrange());
    setPalette(pal);
    setText(now.text);
    show();
}
