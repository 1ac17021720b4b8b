// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A borderless button that is only a symbol in a fixed square, in a colour its owner decides
// (the sidebar header and the collapsed-sidebar bar use it for hide/show, back and forward).

#include <QAbstractButton>
#include <functional>

class SymbolButton : public QAbstractButton {
    Q_OBJECT
public:
    // `color` is asked at every paint, so it follows the appearance and the enabled state.
    SymbolButton(const QString& symbol, qreal pointSize, std::function<QColor()> color, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    qreal m_pointSize;
    std::function<QColor()> m_color;
};
