// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/permissions/PermissionAnswerLabel.h"

#include "shell/PermissionsManager.h"
#include "style/Color.h"
#include "style/Typography.h"

PermissionAnswerLabel::PermissionAnswerLabel(PermissionsManager& permissions, std::optional<PermissionAnswer>* kept,
                                             QWidget* parent)
    : FittedLabel(FittedLabel::Fit::wrap, parent) {
    setObjectName(QStringLiteral("permissionAnswer"));
    setFont(Typography::system(11, QFont::Medium));
    hide();
    if (kept && *kept) say(**kept);
    connect(&permissions, &PermissionsManager::answered, this,
            [this, kept](AppPermissionType, const QString& title, const QString& message, bool isSuccess) {
                const PermissionAnswer answer{title + QStringLiteral(": ") + message, isSuccess};
                if (kept) *kept = answer;
                say(answer);
            });
}

void PermissionAnswerLabel::say(const PermissionAnswer& answer) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, answer.isSuccess ? Color::appGreen() : Color::appOrange());
    setPalette(pal);
    setText(answer.text);
    show();
}
