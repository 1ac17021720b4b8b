// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The round emblem of the smart scan screen: a soft blue glow while a scan runs, a pale disc with
// a gradient rim, and the symbol filled with the theme's blue gradient.

#include <QWidget>

class HeroEmblem : public QWidget {
    Q_OBJECT
public:
    // `disc` and `symbolPoints` size the disc and the symbol; the widget is square, wide enough
    // for the glow when `withGlowRoom` is set.
    HeroEmblem(int disc, qreal symbolPoints, bool withGlowRoom, QWidget* parent = nullptr);

    void setSymbol(const QString& name);
    void setGlowing(bool glowing);
    // The results header's plain blue disc instead of the pale one with a rim.
    void setTintedDisc(bool tinted);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_disc;
    qreal m_symbolPoints;
    QString m_symbol;
    bool m_glowing = false;
    bool m_tinted = false;
};

// The symbol as a pixmap filled with a gradient (top-leading to bottom-trailing).
QPixmap gradientSymbol(const QString& name, int size, qreal devicePixelRatio);
