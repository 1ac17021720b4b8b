// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A share (0 to 1) that eases to each new value over half a second, for the savings screen's
// bars; the owner repaints on every step.

#include <QObject>
#include <QVariantAnimation>
#include <functional>

class AnimatedShare : public QObject {
    Q_OBJECT
public:
    AnimatedShare(std::function<void()> repaint, QObject* parent);
    // Moves towards `target`; the first value is taken at once.
    void setTarget(double target);
    double shown() const { return m_shown; }
    double target() const { return m_target; }

private:
    QVariantAnimation m_animation;
    std::function<void()> m_repaint;
    double m_shown = 0;
    double m_target = 0;
    bool m_hasValue = false;
};
