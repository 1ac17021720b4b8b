// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GlowingButton: the tool screens' primary call-to-action button — a bold white title, optionally
// led by a symbol, on a gradient-filled rounded rectangle with a thin white border; hovering
// brightens the border, shows a blue glow behind it and grows it slightly. A click plays the pop
// sound through the sound its owner gave (none until one is given) and then runs the action.
//
// Usage: new GlowingButton("Scan Computer", "wand.and.stars"_sym, std::nullopt, [] { ... }, parent);
// It takes the size of its label (plus a few pixels so the hover growth is not cut off). A
// disabled button (or one in a disabled parent) draws a flat grey body with a grey title, shows
// no glow and ignores clicks.

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "style/Theme.h"

class QGraphicsDropShadowEffect;
class QVariantAnimation;

// What hovering and pressing change in the look; `hover` runs from 0 (rest) to 1
// (hovered) while the spring animation is under way.
struct GlowingButtonLook {
    double borderOpacity = 0.18;  // white border
    double glowOpacity = 0.0;     // #0A84FF glow behind the button
    double glowBlur = 0.0;        // blur radius of the glow, in points
    double scale = 1.0;           // about the button's centre
    bool operator==(const GlowingButtonLook&) const = default;

    static GlowingButtonLook at(double hover, bool pressed);
};

class GlowingButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(double hoverProgress READ hoverProgress NOTIFY lookChanged)

public:
    GlowingButton(const QString& title, const std::optional<QString>& icon,
                  const std::optional<Theme::Gradient>& gradient, std::function<void()> action,
                  QWidget* parent = nullptr);

    QString title() const { return text(); }
    void setTitle(const QString& title);
    std::optional<QString> icon() const { return m_icon; }
    void setIcon(const std::optional<QString>& icon);
    // The fill in use: the given gradient or, without one, the theme's blue gradient.
    const Theme::Gradient& fill() const;
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    // How the click's pop is played: the owner's sound service.
    void setPlaySound(std::function<void(Theme::SoundName)> playSound) { m_playSound = std::move(playSound); }
    // The pop plays through `owner->play(sound)` while the owner (a tool's view model) exists.
    template <class Owner>
    void playSoundsThrough(Owner* owner) {
        setPlaySound([guard = QPointer<Owner>(owner)](Theme::SoundName sound) {
            if (guard) guard->play(sound);
        });
    }

    bool isHovered() const { return m_hovered; }
    double hoverProgress() const { return m_hover; }
    GlowingButtonLook look() const { return GlowingButtonLook::at(m_hover, isDown()); }

    // The rectangle of the label (the button body at rest), inside the widget.
    QRectF bodyRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void lookChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QSizeF labelSize() const;
    QMarginsF growthMargins() const;
    void setHovered(bool hovered);
    void applyLook();
    void onClicked();

    std::optional<QString> m_icon;
    std::optional<Theme::Gradient> m_gradient;
    std::function<void()> m_action;
    std::function<void(Theme::SoundName)> m_playSound;
    bool m_hovered = false;
    double m_hover = 0.0;
    QVariantAnimation* m_animation = nullptr;
    QGraphicsDropShadowEffect* m_glow = nullptr;
};
