// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which of the four privacy permissions the application holds, published as flags for the
// screens; asking for one (or opening its settings pane), re-checking when the application becomes
// active and polling once a second for twenty seconds after a pane was opened. It also owns the
// first-run walkthrough flag and its stored completion mark.

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "shell/AppPermissionType.h"
#include "style/Theme.h"

namespace platform {
class SettingsStore;
}

class PermissionsManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasFullDiskAccess READ hasFullDiskAccess NOTIFY hasFullDiskAccessChanged)
    Q_PROPERTY(bool hasNotificationAccess READ hasNotificationAccess NOTIFY hasNotificationAccessChanged)
    Q_PROPERTY(bool hasAccessibilityAccess READ hasAccessibilityAccess NOTIFY hasAccessibilityAccessChanged)
    Q_PROPERTY(bool hasAutomationAccess READ hasAutomationAccess NOTIFY hasAutomationAccessChanged)
    Q_PROPERTY(bool showingOnboarding READ showingOnboarding NOTIFY showingOnboardingChanged)

public:
    // What the manager asks outside itself; shared() uses the desktop's answers.
    struct Environment {
        std::function<bool()> fullDiskAccess;
        // Answers later, on the thread of the given object (never synchronously).
        std::function<void(QObject* context, std::function<void(bool)> answer)> notificationsAllowed;
        std::function<bool()> accessibilityTrusted;
        std::function<bool()> automationAllowed;
        std::function<void(const QString& link)> openSettingsPane;
        std::function<void(Theme::SoundName)> playSound;
        std::function<void(const QString& title, const QString& message, bool isSuccess)> showToast;
        // Takes away the standing notice of that title (what it said is no longer so).
        std::function<void(const QString& title)> withdrawToast;
        // Calls `changed` on the context's thread whenever the notification service starts or stops.
        std::function<void(QObject* context, std::function<void()> changed)> watchNotifications;
        platform::SettingsStore* settings = nullptr;
        int pollIntervalMs = 1000;
        int pollFirings = 20;
        bool recheckWhenActivated = true;
        // Whether the desktop has settings pages to send the user to. Where it has none (Linux), a
        // permission that is still missing is explained in a notice instead of opening nothing.
        bool hasSettingsPanes = true;
        // Whether the system gates file access, accessibility and automation behind permissions.
        // Linux gates none of them: those cards say nothing is needed, and asking does nothing.
        bool gatesAccess = true;
        static Environment standard();
    };

    static constexpr const char* hasCompletedOnboardingKey = "harborstead.has_completed_onboarding_v4";
    static constexpr const char* fullDiskAccessLink = "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles";
    static constexpr const char* notificationsLink = "x-apple.systempreferences:com.apple.preference.notifications";
    static constexpr const char* accessibilityLink = "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";
    static constexpr const char* automationLink = "x-apple.systempreferences:com.apple.preference.security?Privacy_Automation";

    static PermissionsManager& shared();
    // The notice shown for a permission this desktop cannot grant from a settings page: its title
    // and what the desktop really does.
    static QString cannotGrantTitle(const char* link);
    static QString cannotGrantMessage(const char* link);
    // What a granted notification request says.
    static QString notificationsEnabledTitle() { return QStringLiteral("Notifications Enabled"); }
    static QString notificationsEnabledMessage() {
        return QStringLiteral("Harborstead will alert you about disk health.");
    }
    explicit PermissionsManager(Environment environment, QObject* parent = nullptr);

    bool hasFullDiskAccess() const { return m_fullDiskAccess; }
    // The notification answer is the one that needs the session bus: it is asked for the first
    // time anyone reads it (a permission card, a request), never while the application starts.
    // Until the answer arrives it reads false; hasNotificationAccessChanged follows.
    bool hasNotificationAccess() const;
    bool hasAccessibilityAccess() const { return m_accessibility; }
    bool hasAutomationAccess() const { return m_automation; }
    bool showingOnboarding() const { return m_showingOnboarding; }

    void checkFullDiskAccess();
    void checkNotificationPermission();
    void checkAccessibilityPermission();
    void checkAutomationPermission();
    // Every permission; notifications only once they have been asked for.
    void checkAllPermissions();

    bool isPermissionGranted(AppPermissionType type) const;
    // A permission this desktop has no gate for (all but notifications on Linux): nothing to grant.
    bool needsNoPermission(AppPermissionType type) const;
    // The card's authorise button: Full Disk Access opens its pane, the others ask.
    void authorizePermission(AppPermissionType type);
    void requestNotificationPermission();
    void requestAccessibilityPermission();
    void requestAutomationPermission();

    void openFullDiskAccessSettings();
    void openNotificationSettings();
    void openAccessibilitySettings();
    void openAutomationSettings();
    // Re-checks every second, twenty times; a poll already running starts over.
    void startLivePolling();
    bool isPolling() const { return m_pollTimer.isActive(); }

    void completeOnboarding();
    void reopenOnboarding();

signals:
    void hasFullDiskAccessChanged();
    void hasNotificationAccessChanged();
    void hasAccessibilityAccessChanged();
    void hasAutomationAccessChanged();
    void showingOnboardingChanged();
    // The answer to a request for a permission, also raised as a toast; a screen that covers the
    // toasts (the walkthrough) shows it itself.
    void answered(AppPermissionType type, const QString& title, const QString& message, bool isSuccess);

private:
    void play(Theme::SoundName sound);
    void openPane(const char* link);
    void tell(AppPermissionType type, const QString& title, const QString& message, bool isSuccess);
    void setShowingOnboarding(bool showing);
    // Takes away the notice that no notification service runs: one does now.
    void withdrawMissingService();

    Environment m_env;
    bool m_fullDiskAccess = false;
    bool m_notifications = false;
    mutable bool m_notificationsAsked = false;
    bool m_accessibility = false;
    bool m_automation = false;
    bool m_showingOnboarding = false;
    QTimer m_pollTimer;
    int m_pollsLeft = 0;
};
