// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GlassCard: a container that pads its content and sets it on a frosted, translucent rounded
// panel with a thin border running from bright (top-left) to faint (bottom-right); the panel
// follows the dark or light appearance. No shadow, no hover or press behaviour.

#include <QColor>
#include <QWidget>

// The panel's colours in one appearance.
struct GlassCardStyle {
    QColor fill;         // over the frosted material
    QColor borderStart;  // top-leading corner of the border gradient
    QColor borderEnd;    // bottom-trailing corner
    bool operator==(const GlassCardStyle&) const = default;

    static GlassCardStyle forAppearance(bool isDark);
};

class GlassCard : public QWidget {
    Q_OBJECT

public:
    // Takes ownership of `content` and lays it out `padding` points inside the panel's edge.
    GlassCard(qreal cornerRadius, qreal padding, QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    qreal cornerRadius() const { return m_cornerRadius; }
    qreal padding() const { return m_padding; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_content;
    QWidget* m_border = nullptr;
    qreal m_cornerRadius;
    qreal m_padding;
};
