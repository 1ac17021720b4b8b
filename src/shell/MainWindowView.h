// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole content of the main window: the sidebar (or, while it is hidden, the collapsed bar)
// beside the section area, the current toast at the bottom-leading corner (in a band the section
// gives up while it rests there), the settings sheet and
// the first-run walkthrough laid over everything while it is due. It holds no state of its own.

#include <QPointer>
#include <QWidget>

class AppState;
class CollapsedSidebarBar;
#include "shell/OnboardingOverlay.h"
class PermissionsManager;
#include <QDialog>
class QPropertyAnimation;
class QVariantAnimation;
class SectionArea;
class SidebarView;
class ToastView;

class MainWindowView : public QWidget {
    Q_OBJECT
public:
    MainWindowView(AppState& state, PermissionsManager& permissions, QWidget* parent = nullptr);

    SidebarView* sidebar() const { return m_sidebar; }
    SectionArea* sectionArea() const { return m_sectionArea; }
    // The notice card; nullptr until the first notice is raised.
    ToastView* toastView() const { return m_toast; }
    CollapsedSidebarBar* collapsedBar() const { return m_collapsedBar; }
    QDialog* settingsSheet() const { return m_settings; }
    // The walkthrough's layer while it is due; nullptr otherwise (also while it leaves).
    OnboardingOverlay* onboardingOverlay() const { return m_onboarding; }

signals:
    // The walkthrough began or stopped covering the window.
    void walkthroughShownChanged(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applySidebarVisibility(bool animated);
    void applyToast();
    void applySettings();
    void applyOnboarding();
    void placeOverlays();
    void revealMainRow();
    QPoint toastRestingPosition() const;
    // Gives the section's bottom to the toast while one rests there, and back once it has gone.
    void fitToastLane();

    AppState& m_state;
    PermissionsManager& m_permissions;
    QWidget* m_mainRow = nullptr;
    QWidget* m_sidebarColumn = nullptr;
    SidebarView* m_sidebar = nullptr;
    CollapsedSidebarBar* m_collapsedBar = nullptr;
    QWidget* m_collapsedDivider = nullptr;
    SectionArea* m_sectionArea = nullptr;
    ToastView* m_toast = nullptr;
    QWidget* m_toastLane = nullptr;
    QPointer<OnboardingOverlay> m_onboarding;
    QPointer<QDialog> m_settings;
    QVariantAnimation* m_sidebarAnimation = nullptr;
    QPointer<QPropertyAnimation> m_toastSlide;
};
