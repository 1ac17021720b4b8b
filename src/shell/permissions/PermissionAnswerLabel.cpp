// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/permissions/PermissionAnswerLabel.h"

#include "shell/PermissionsManager.h"
#include "style/Color.h"
#include "style/Typography.h"

PermissionAnswerLabel::PermissionAnswerLabel(PermissionsManager& permissions, QWidget* parent) : FittedLabel(FittedLabel::Fit::wrap, parent) {
    setObjectName(QStringLiteral("permissionAnswer"));
    setFont(Typography::system(11, QFont::Medium));
    hide();
    connect(&permissions, &PermissionsManager::answered, this,
            [this](AppPermissionType, const QString& title, const QString& message, bool isSuccess) {
                QPalette pal = palette();
                pal.setColor(QPalette::WindowText, isSuccess ? Color::appGreen() : Color::appOrange());
                setPalette(pal);
                setText(title + QStringLiteral(": ") + message);
                show();
            });
}
