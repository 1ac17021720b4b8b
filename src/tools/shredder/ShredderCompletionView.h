#pragma once
// The card shown after a shred run: a green seal with a pulsing ring, what was erased and how,
// what overwriting can promise on this kind of storage, three small figures, and the "Done" and
// "Shred More Files..." buttons, whose actions belong to the screen.

#include <QWidget>
#include <functional>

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
    QString explanation() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* metricCard(const QString& icon, const QColor& iconColor, const QString& title, const QString& value);

    bool m_dark;
    QWidget* m_badge = nullptr;
    QLabel* m_explanation = nullptr;
    QPushButton* m_done = nullptr;
    QPushButton* m_shredMore = nullptr;
    QStringList m_metricTexts;
    QVariantAnimation* m_entrance = nullptr;
    QVariantAnimation* m_pulse = nullptr;
};
