// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two navigation strips of the vitals screen: the header bar (title, live or range pill,
// Worth a Look badge, subtitle, history range picker, Share Snapshot and Refresh) and the tab
// pill bar. Built once; update() changes their texts and colours in place. Where the header's
// controls leave the title and subtitle too little room beside them (a small window), the range
// picker moves below the buttons, beside the subtitle, and a subtitle too long for that gets a
// line of its own, so every text stays whole.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "monitoring/SystemMetrics.h"

class VitalsViewModel;
class QGridLayout;
class QLabel;
class QPushButton;

namespace ToolWidgets {
class RoundedBox;
}

namespace vitals_header {

class HeaderBar : public QWidget {
public:
    // `refreshMetrics` is the shell's guarded metrics refresh.
    HeaderBar(VitalsViewModel& vm, std::function<void()> refreshMetrics, QWidget* parent = nullptr);
    // `issues`: system_health::assess's count, which the Worth a Look tab and the companion show.
    void refresh(const SystemMetrics& metrics, qsizetype issues);
    enum class Arrangement { oneLine, twoLines, threeLines };
    Arrangement arrangement() const { return m_arrangement.value_or(Arrangement::oneLine); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Widths {
        int titleLine = 0, subtitle = 0, picker = 0, buttons = 0, margins = 0;
    };
    Widths widths() const;
    Arrangement arrangementFor(int width) const;
    void arrange();
    QPointer<VitalsViewModel> m_vm;
    QGridLayout* m_grid;
    QWidget* m_titleLine;
    QLabel* m_title;
    QWidget* m_picker;
    QPushButton* m_share;
    QPushButton* m_refresh;
    std::optional<Arrangement> m_arrangement;
    ToolWidgets::RoundedBox* m_pill;
    ToolWidgets::RoundedBox* m_dot;
    QLabel* m_pillText;
    QPushButton* m_badge;
    QLabel* m_subtitle;
    QList<QPushButton*> m_ranges;
};

class PillBar : public QWidget {
public:
    explicit PillBar(VitalsViewModel& vm, QWidget* parent = nullptr);
    // `issues`: the count the header's badge shows, on the Worth a Look pill.
    void refresh(bool hasBattery, qsizetype issues);

private:
    QPointer<VitalsViewModel> m_vm;
    QList<QPushButton*> m_pills;
};

}  // namespace vitals_header
