// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PermissionCardView: the card of one permission — its icon, title, the "Recommended" tag for
// the essential ones, its description over as many lines as the card's width needs, and either a
// green "Granted" capsule or an "Authorize" button that asks for the permission (or opens its
// settings pane). It follows the permissions manager, so it turns granted (or back) whenever the
// manager's checks say so.

#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

#include "shell/AppPermissionType.h"
#include "style/Theme.h"

class PermissionsManager;
class QAbstractButton;
class QPainter;
struct PermissionCardLook;

class PermissionCardView : public QWidget {
    Q_OBJECT

public:
    // `isCompact` is kept for the callers; both values draw the same card.
    PermissionCardView(AppPermissionType type, bool isCompact, QWidget* parent = nullptr);
    PermissionCardView(AppPermissionType type, bool isCompact, PermissionsManager& permissions,
                       QWidget* parent = nullptr);

    AppPermissionType type() const { return m_type; }
    bool isCompact() const { return m_isCompact; }
    bool isGranted() const;
    // The desktop has no gate for this permission: the card says so and offers nothing to grant.
    bool isNotNeeded() const { return m_notNeeded; }
    // 0: the not-granted look, 1: the granted look; springs between them.
    double grantedProgress() const { return m_granted; }
    QAbstractButton* authorizeButton() const { return m_authorize; }

    // The click sound; by default the theme's, which is silent while sound effects are off.
    void setSoundPlayer(std::function<void(Theme::SoundName)> play) { m_play = std::move(play); }

    // What the card says under its title, and that text as the card breaks it at `width`.
    QString description() const;
    QStringList descriptionLinesAt(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void onPermissionsChanged();
    void authorize();
    void placeAuthorize();
    void paintNotNeededCard(QPainter& painter, const PermissionCardLook& look);
    void paintTexts(QPainter& painter, const PermissionCardLook& look);

    AppPermissionType m_type;
    bool m_isCompact;
    PermissionsManager& m_permissions;
    QAbstractButton* m_authorize = nullptr;
    std::function<void(Theme::SoundName)> m_play;
    bool m_notNeeded = false;
    bool m_shownGranted = false;
    double m_granted = 0.0;
    QVariantAnimation m_animation;
};
