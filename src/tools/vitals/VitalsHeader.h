#pragma once
// The two navigation strips of the vitals screen: the header bar (title, live or range pill,
// Worth a Look badge, subtitle, history range picker, Share Snapshot and Refresh) and the tab
// pill bar. Built once; update() changes their texts and colours in place.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "monitoring/SystemMetrics.h"

class VitalsViewModel;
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
    void refresh(const SystemMetrics& metrics);

private:
    QPointer<VitalsViewModel> m_vm;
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
    void refresh(bool hasBattery);

private:
    QPointer<VitalsViewModel> m_vm;
    QList<QPushButton*> m_pills;
};

}  // namespace vitals_header
