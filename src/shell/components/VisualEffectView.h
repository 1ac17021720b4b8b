// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// VisualEffectView: the translucent window material laid behind the onboarding and other
// full-window content. Linux has no compositor-blurred material to borrow, so the material is
// painted: a soft vertical sheen over the palette's window colour (lighter at the top, as frosted
// glass catches light), opaque when it stands for what lies behind the window and translucent when
// it blends with the window's own content. While the window is inactive a material that follows
// the window's state is drawn flat, as the platform's does.

#include <QBrush>
#include <QColor>
#include <QRectF>
#include <QWidget>

class VisualEffectView : public QWidget {
    Q_OBJECT

public:
    enum class Material {
        titlebar, selection, menu, popover, sidebar, headerView, sheet, windowBackground, hudWindow,
        fullScreenUI, toolTip, contentBackground, underWindowBackground, underPageBackground,
        ultraThin,  // the thin veil behind glass cards
    };
    enum class BlendingMode { behindWindow, withinWindow };
    enum class State { followsWindowActiveState, active, inactive };

    // The painted material: a vertical gradient from `top` to `bottom`.
    struct Surface {
        QColor top;
        QColor bottom;
        bool operator==(const Surface&) const = default;
    };

    // Whether the material shows its active look.
    static bool showsActive(State state, bool windowIsActive);
    // The surface for a material over the given window colour (the palette's, normally).
    static Surface surface(Material material, BlendingMode blending, bool isDark, bool isActive,
                           const QColor& windowColor);
    // The same as a brush over `rect`, using the application palette's window colour.
    static QBrush surfaceFill(Material material, BlendingMode blending, bool isDark, bool isActive,
                              const QRectF& rect);

    VisualEffectView(Material material, BlendingMode blendingMode, State state, QWidget* parent = nullptr);

    Material material() const { return m_material; }
    BlendingMode blendingMode() const { return m_blendingMode; }
    State state() const { return m_state; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    Material m_material;
    BlendingMode m_blendingMode;
    State m_state;
};
