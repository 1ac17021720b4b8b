// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Reclamation by Category" panel: a header with three tool shortcuts, then either one card
// per savings category (largest first, two columns) or, while nothing has been saved, three tool
// cards inviting a first cleanup.

#include <QMap>
#include <QWidget>
#include <functional>

#include "shell/NavigationSection.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class CategoryCard;

class CategoryPanel : public QWidget {
    Q_OBJECT
public:
    using Jump = std::function<void(NavigationSection)>;
    CategoryPanel(Jump jump, QWidget* parent = nullptr);
    void setBreakdown(const QMap<QString, qint64>& breakdown);
    QString subtitle() const;
    // The names on the cards in the order shown (left to right, top to bottom); empty while the
    // tool cards are shown.
    QStringList cardNames() const;
    bool showsToolCards() const { return m_showsToolCards; }

    // Re-reads the appearance's colours (the screen calls it when the palette changes).
    void restyle();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildHeader(QVBoxLayout* root);
    void showToolCards();
    void showCards(const QMap<QString, qint64>& breakdown);
    void clearBody();

    Jump m_jump;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QWidget* m_divider = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QList<CategoryCard*> m_cards;
    bool m_showsToolCards = false;
    bool m_built = false;
    QMap<QString, qint64> m_breakdown;
};
