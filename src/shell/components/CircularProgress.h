// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CircularProgress: a ring gauge that fills clockwise from the top — a faint full track under a
// gradient arc with round ends. A new progress springs the arc to its new length.
//
// The widget is `size` plus one line width square, so the half of the stroke that lies outside
// the ring's `size` x `size` frame is not cut off.

#include <QVariantAnimation>
#include <QWidget>

#include "style/Theme.h"

class CircularProgress : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)

public:
    // Holds a progress within 0...1: 0 or less (and a value that is not a number) gives 0,
    // more than 1 gives 1.
    static double clamp(double progress);

    CircularProgress(double progress, qreal size, qreal lineWidth, const Theme::Gradient& gradient,
                     QWidget* parent = nullptr);

    double progress() const { return m_progress; }
    // Moves the arc to the new (clamped) value with a spring.
    void setProgress(double progress);
    // The length of the arc being drawn (follows the animation).
    double displayedProgress() const { return m_displayed; }

    qreal ringSize() const { return m_size; }
    qreal lineWidth() const { return m_lineWidth; }
    // The ring's frame (the circle's centre line is inscribed in it), inside the widget.
    QRectF ringFrame() const;

    QSize sizeHint() const override;

signals:
    void progressChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double m_progress;
    double m_displayed;
    qreal m_size;
    qreal m_lineWidth;
    Theme::Gradient m_gradient;
    QVariantAnimation m_animation;
};
