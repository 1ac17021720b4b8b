// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first-run walkthrough laid over the main window: four steps (welcome, the tools, safety,
// permissions) that slide in from the right, a row of progress capsules, "Back" and the primary
// button, whose last form completes the walkthrough. Each showing starts at the first step and
// checks the four permissions again. Keys: Enter and Right go on, Left goes back, Escape closes
// it after the first step.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "style/Theme.h"

class GlowingButton;
class PermissionsManager;
class QAbstractButton;
class QVariantAnimation;

class OnboardingView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int currentStep READ currentStep NOTIFY currentStepChanged)

public:
    // `playSound` plays the walkthrough's control sounds; silent when empty.
    explicit OnboardingView(PermissionsManager& permissions, std::function<void(Theme::SoundName)> playSound = {},
                            QWidget* parent = nullptr);

    int currentStep() const { return m_step; }
    // The primary button's press: "Continue" moves on, the last step completes the walkthrough.
    void pressPrimary();
    void pressBack();

    QWidget* stepWidget() const { return m_stepWidget; }
    QAbstractButton* backButton() const;
    GlowingButton* primaryButton() const { return m_primary; }
    // The step still sliding out, while it does.
    QWidget* leavingStepWidget() const { return m_leaving; }
    // Where the progress capsules stand (the current step, moving while it springs).
    double progressPosition() const { return m_progressPosition; }

signals:
    void currentStepChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void goTo(int step);
    QWidget* buildStep(int step);
    void placeStep(QWidget* step, int offset);
    void updateControls();

    PermissionsManager& m_permissions;
    std::function<void(Theme::SoundName)> m_playSound;
    int m_step = 0;
    QWidget* m_stage = nullptr;
    QPointer<QWidget> m_stepWidget;
    QPointer<QWidget> m_leaving;
    QWidget* m_progress = nullptr;
    QAbstractButton* m_back = nullptr;
    GlowingButton* m_primary = nullptr;
    QVariantAnimation* m_progressAnimation = nullptr;
    double m_progressPosition = 0.0;
};
