// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The card shown after a shred run: a green seal with a pulsing ring, what was erased and how,
// what overwriting can promise on this kind of storage, three small figures, and the "Done" and
// "Shred More Files..." buttons, whose actions belong to the screen.

#include <QWidget>
#include <QColor>
#include <functional>
#include <vector>

#include "tools/shredder/ShredItem.h"

class QLabel;
class QPushButton;
class QVariantAnimation;

class ShredderCompletionView : public QWidget {
    Q_OBJECT
public:
    ShredderCompletionView(const ShredCompletionSummary& summary, bool isDark, std::function<void()> onShredMore,
                           std::function<void()> onDone, QWidget* parent = nullptr);

    QPushButton* doneButton() const { return m_done; }
    QPushButton* shredMoreButton() const { return m_shredMore; }
    // The texts of the three metric cards, in order ("title: value").
    QStringList metricTexts() const { return m_metricTexts; }
    QString title() const;
    QString explanation() const;
    // The title, explanation and caveat, for checks that nothing of them is cut.
    QList<QLabel*> textLabels() const;
    bool isDark() const { return m_dark; }
    // The height all lines of a wrapped label take at `width`.
    static int linesHeight(const QLabel* label, int width);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* metricCard(const QString& icon, const QColor& iconColor, const QString& title, const QString& value);
    // Colours for the current appearance, applied to the widgets built once.
    void applyLook();
    void fitTexts();

    struct Metric {
        QWidget* card;
        QLabel* symbol;
        QString icon;
        QColor iconColor;  // invalid: the primary text colour
        QLabel* title;
        QLabel* value;
    };

    bool m_dark;
    bool m_complete;
    QWidget* m_badge = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_explanation = nullptr;
    QLabel* m_caveat = nullptr;
    std::vector<Metric> m_metrics;
    QPushButton* m_done = nullptr;
    QPushButton* m_shredMore = nullptr;
    QStringList m_metricTexts;
    QVariantAnimation* m_entrance = nullptr;
    QVariantAnimation* m_pulse = nullptr;
};
