// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// AmbientBackgroundView: a full-window backdrop — the window colour with one faint glow in the
// upper-left region, white in the dark appearance and black in the light one. Nothing animates.

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

// Where the glow sits for a view of a given size.
struct AmbientGlow {
    QRectF circle;         // the glow's circle (diameter 0.8 x min(w, h)), moved up and left
    double gradientRadius; // the radial gradient reaches clear at 0.5 x min(w, h)
    QColor color;          // the colour at the centre
    bool operator==(const AmbientGlow&) const = default;

    static AmbientGlow forSize(const QSizeF& size, bool isDark);
};

class AmbientBackgroundView : public QWidget {
    Q_OBJECT

public:
    explicit AmbientBackgroundView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};
