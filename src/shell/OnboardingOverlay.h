// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layer that lays the first-run walkthrough over the whole window: the full-screen window
// material behind the walkthrough's content. It enters with a fade and leaves by growing to 1.05
// about its centre while it fades, then removes itself.

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;
class VisualEffectView;

class OnboardingOverlay : public QWidget {
    Q_OBJECT
public:
    // Takes `content` (the registered walkthrough) as its own.
    OnboardingOverlay(QWidget* content, QWidget* parent);

    VisualEffectView* material() const { return m_material; }
    QWidget* content() const { return m_content; }

    // Fades in; without animation it is simply there (the flag was already set at launch).
    void enter(bool animated);
    // Grows and fades out, taking no input meanwhile, then deletes itself.
    void leave();
    bool isLeaving() const { return m_leaving; }
    // The scale and opacity it is drawn at while leaving (1 and 1 before).
    double leaveScale() const { return 1.0 + 0.05 * m_leaveProgress; }
    double leaveOpacity() const { return 1.0 - m_leaveProgress; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    VisualEffectView* m_material = nullptr;
    QWidget* m_content = nullptr;
    bool m_leaving = false;
    double m_leaveProgress = 0.0;
    QPixmap m_snapshot;
};
