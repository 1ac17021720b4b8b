// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/components/GlassCard.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "shell/components/VisualEffectView.h"
#include "style/Color.h"
#include "style/Theme.h"

// In the dark appearance, a faint white veil sits under a border running from 18% to 4% white. In
// the light appearance, a mostly opaque white veil sits under a border running from 85% white to
// 5% black.
GlassCardStyle GlassCardStyle::forAppearance(bool isDark) {
    if (isDark)
        return {Color::withOpacity(Qt::white, 0.04), Color::withOpacity(Qt::white, 0.18),
                Color::withOpacity(Qt::white, 0.04)};
    return {Color::withOpacity(Qt::white, 0.75), Color::withOpacity(Qt::white, 0.85),
            Color::withOpacity(Qt::black, 0.05)};
}

namespace {

// The border is drawn over the content (with no padding it lies over the content's outermost
// pixels), so it lives on a child raised above the content that lets every click through.
class GlassCardBorder : public QWidget {
public:
    // As a child of the card it is painted after the card's panel. Letting mouse events through
    // leaves every click to the content beneath.
    explicit GlassCardBorder(GlassCard* card) : QWidget(card), m_card(card) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const GlassCardStyle style = GlassCardStyle::forAppearance(Theme::isDarkAppearance());
        const QRectF bounds = QRectF(rect());
        // The half-point inset puts the centre of the 1-point stroke half a point inside the edge,
        // so the whole line falls within the widget.
        const QRectF inner = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
        // The radius shrinks by the same half point to follow the inset. qMax stops a corner
        // radius below 0.5 from becoming negative.
        const qreal r = qMax<qreal>(0.0, m_card->cornerRadius() - 0.5);
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomRight());
        gradient.setColorAt(0.0, style.borderStart);
        gradient.setColorAt(1.0, style.borderEnd);
        painter.setPen(QPen(QBrush(gradient), 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inner, r, r);
    }

private:
    GlassCard* m_card;
};

}  // namespace

GlassCard::GlassCard(qreal cornerRadius, qreal padding, QWidget* content, QWidget* parent)
    : QWidget(parent), m_content(content), m_cornerRadius(cornerRadius), m_padding(padding) {
    auto* layout = new QVBoxLayout(this);
    // Layout margins are whole pixels, so a padding of 12.4 lays out at 12, while padding() still
    // returns 12.4.
    const int p = qRound(padding);
    layout->setContentsMargins(p, p, p, p);
    layout->setSpacing(0);
    // Without content the card is an empty padded panel. addWidget makes the content a child of
    // the card.
    if (content) layout->addWidget(content);
    // The border is created after the content and raised, so it stacks above it.
    m_border = new GlassCardBorder(this);
    m_border->raise();
}

void GlassCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The border always covers the whole card. Raising it again keeps it above children added
    // after construction.
    m_border->setGeometry(rect());
    m_border->raise();
}

void GlassCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Theme::isDarkAppearance();
    const GlassCardStyle style = GlassCardStyle::forAppearance(dark);
    const QRectF bounds = QRectF(rect());

    QPainterPath panel;
    panel.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
    // The frosted material first, then the card's own veil over it.
    painter.fillPath(panel, VisualEffectView::surfaceFill(VisualEffectView::Material::ultraThin,
                                                          VisualEffectView::BlendingMode::withinWindow,
                                                          dark, true, bounds));
    // The veil is filled over the material, inside the same rounded outline.
    painter.fillPath(panel, style.fill);

}

void GlassCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        update();
        // The border is a separate widget whose colours also follow the appearance, so it must
        // repaint too.
        m_border->update();
    }
}
