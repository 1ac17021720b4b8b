// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A still picture of a screen that has gone, laid over its successor and fading away: the section
// change's cross-fade. A picture fades with its own painter's opacity, so no graphics effect is laid
// over a screen whose widgets carry effects of their own (the hub's card shadows, a glowing button),
// which Qt cannot draw nested. It takes no input: the screen beneath is already the live one.

#include <QPixmap>
#include <QWidget>

class FadingPicture : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
public:
    FadingPicture(const QPixmap& picture, QWidget* parent);

    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    double m_opacity = 1.0;
};
