// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A still picture of a screen (or a screen's face) that has gone, laid over its successor and fading
// away: the cross-fade of a section change and of the smart scan's faces. A picture fades with its own
// painter's opacity, so no graphics effect is laid over live widgets: Qt cannot draw an effect over
// widgets that carry effects of their own (the hub's card shadows, a glowing button), and under one it
// leaves out a widget that fills its own background (an open card's rows), whose place keeps what was
// on screen before until the effect goes. It takes no input: the screen beneath is already the live one.

#include <QPixmap>
#include <QWidget>

#include "style/Motion.h"

class FadingPicture : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
public:
    FadingPicture(const QPixmap& picture, QWidget* parent);
    // Lays `picture` over the whole of `over`, above its children, and fades it away with `timing`;
    // it deletes itself at the end (a caller that keeps it holds it in a QPointer).
    static FadingPicture* fadeAway(const QPixmap& picture, QWidget* over, const Motion::Timing& timing);

    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    double m_opacity = 1.0;
};
