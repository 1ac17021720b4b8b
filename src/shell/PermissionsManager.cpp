// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/PermissionsManager.h"

#include <QGuiApplication>
#include <QPointer>

#include "platform/DesktopPermissions.h"
#include "platform/SettingsStore.h"
#include "shell/AppState.h"
#include "shell/ToolServices.h"

// Builds the environment for the running desktop. Because hasSettingsPanes is false, every pane
// request becomes an explanatory notice. Because gatesAccess is false, only notifications are
// treated as a gated permission. The poll interval, the firing count and the re-check on
// activation keep their struct defaults.
PermissionsManager::Environment PermissionsManager::Environment::standard() {
    Environment env;
    env.fullDiskAccess = [] { return platform::hasFullDiskAccess(); };
    env.notificationsAllowed = [](QObject* context, std::function<void(bool)> answer) {
        platform::checkNotificationServer(context, std::move(answer));
    };
    env.accessibilityTrusted = [] { return platform::isAccessibilityTrusted(); };
    env.automationAllowed = [] { return platform::mayAutomateFileManager(); };
    env.openSettingsPane = [](const QString& link) { platform::openPermissionSettingsPane(link); };
    env.hasSettingsPanes = false;
    env.gatesAccess = false;
    env.playSound = ToolServices::standard().playSound;
    env.showToast = [](const QString& title, const QString& message, bool isSuccess) {
        AppState::shared().showToast(title, message, isSuccess);
    };
    env.withdrawToast = [](const QString& title) { AppState::shared().withdrawToast(title); };
    env.watchNotifications = [](QObject* context, std::function<void()> changed) {
        platform::watchNotificationServer(context, std::move(changed));
    };
    // The constructor reads the onboarding mark through this store and completeOnboarding writes
    // it; both skip the store when the pointer is null.
    env.settings = &platform::SettingsStore::shared();
    return env;
}

PermissionsManager& PermissionsManager::shared() {
    // Allocated on the first call and never deleted here; it has no parent, so every later call
    // returns the same manager.
    static PermissionsManager* manager = new PermissionsManager(Environment::standard());
    return *manager;
}

PermissionsManager::PermissionsManager(Environment environment, QObject* parent)
    : QObject(parent), m_env(std::move(environment)) {
    // The timer is only configured here. Only startLivePolling starts it.
    m_pollTimer.setInterval(m_env.pollIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, [this] {
        // The count is decremented before the test, so pollFirings checks run in all. With 20, the
        // twentieth timeout takes m_pollsLeft from 1 to 0, stops the timer and still checks once
        // more.
        if (--m_pollsLeft <= 0) m_pollTimer.stop();
        checkAllPermissions();
    });

    // Notifications are skipped by this first check because m_notificationsAsked is still false,
    // so nothing queries the notification service during construction.
    checkAllPermissions();
    // A service started later (or stopped) is known at once, not only at the next look.
    if (m_env.watchNotifications) m_env.watchNotifications(this, [this] { checkNotificationPermission(); });

    // A missing store or a missing key both read as not completed, so the walkthrough shows.
    const bool completed =
        m_env.settings && m_env.settings->boolValue(QString::fromLatin1(hasCompletedOnboardingKey)).value_or(false);
    if (!completed) m_showingOnboarding = true;

    // Without a QGuiApplication, qGuiApp is null and no activation re-check is connected.
    if (m_env.recheckWhenActivated && qGuiApp) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) checkAllPermissions();
        });
    }
}

void PermissionsManager::play(Theme::SoundName sound) {
    if (m_env.playSound) m_env.playSound(sound);
}

// Like the other check methods, this compares the fresh answer with the cached flag and emits only
// on a change. A missing environment function counts as not granted, and the sound plays only on
// the switch to granted, so repeated polls stay silent.
void PermissionsManager::checkFullDiskAccess() {
    const bool granted = m_env.fullDiskAccess && m_env.fullDiskAccess();
    if (granted == m_fullDiskAccess) return;
    m_fullDiskAccess = granted;
    emit hasFullDiskAccessChanged();
    if (granted) play(Theme::SoundName::complete);
}

// The getter is const for the property, but the first read must start the asynchronous ask, hence
// the const_cast. It returns the cached flag, which stays false until the answer arrives.
bool PermissionsManager::hasNotificationAccess() const {
    // The first look starts the question; the answer comes later through the change signal.
    if (!m_notificationsAsked) const_cast<PermissionsManager*>(this)->checkNotificationPermission();
    return m_notifications;
}

void PermissionsManager::checkNotificationPermission() {
    // The flag is set before the early return, so every later checkAllPermissions includes
    // notifications.
    m_notificationsAsked = true;
    if (!m_env.notificationsAllowed) return;
    // The answer comes later; if the manager is destroyed first, the QPointer reads null and the
    // answer is dropped.
    QPointer<PermissionsManager> self(this);
    m_env.notificationsAllowed(this, [self](bool granted) {
        if (!self) return;
        // Whatever this manager knew before: the notice that no service runs goes once one does.
        if (granted) self->withdrawMissingService();
        if (granted == self->m_notifications) return;
        self->m_notifications = granted;
        emit self->hasNotificationAccessChanged();
        if (granted) self->play(Theme::SoundName::pop);
    });
}

void PermissionsManager::checkAccessibilityPermission() {
    const bool granted = m_env.accessibilityTrusted && m_env.accessibilityTrusted();
    if (granted == m_accessibility) return;
    m_accessibility = granted;
    emit hasAccessibilityAccessChanged();
    if (granted) play(Theme::SoundName::pop);
}

// Unlike the other checks, a newly granted automation permission plays no sound.
void PermissionsManager::checkAutomationPermission() {
    const bool granted = m_env.automationAllowed && m_env.automationAllowed();
    if (granted == m_automation) return;
    m_automation = granted;
    emit hasAutomationAccessChanged();
}

void PermissionsManager::checkAllPermissions() {
    checkFullDiskAccess();
    if (m_notificationsAsked) checkNotificationPermission();
    checkAccessibilityPermission();
    checkAutomationPermission();
}

// Notifications go through the getter so that asking here counts as a first read and starts the
// query.
bool PermissionsManager::isPermissionGranted(AppPermissionType type) const {
    switch (type) {
        case AppPermissionType::fullDiskAccess: return m_fullDiskAccess;
        case AppPermissionType::notifications: return hasNotificationAccess();
        case AppPermissionType::accessibility: return m_accessibility;
        case AppPermissionType::automation: return m_automation;
    }
    // Reached only for a value outside the four enumerators.
    return false;
}

// With gatesAccess true, nothing is exempt. With gatesAccess false, accessibility, for example,
// gives true, but notifications still gives false.
bool PermissionsManager::needsNoPermission(AppPermissionType type) const {
    return !m_env.gatesAccess && type != AppPermissionType::notifications;
}

void PermissionsManager::authorizePermission(AppPermissionType type) {
    // Nothing to grant: no pane, no notice, no failure.
    if (needsNoPermission(type)) return;
    // Full Disk Access has no query and goes straight to its pane; the other three ask first and
    // open a pane only when they are refused.
    switch (type) {
        case AppPermissionType::fullDiskAccess: openFullDiskAccessSettings(); break;
        case AppPermissionType::notifications: requestNotificationPermission(); break;
        case AppPermissionType::accessibility: requestAccessibilityPermission(); break;
        case AppPermissionType::automation: requestAutomationPermission(); break;
    }
}

// Unlike checkNotificationPermission, the answer always acts. A grant withdraws the
// missing-service notice, plays a sound and reports success even when it was already granted; a
// refusal opens the notification pane, which without panes becomes the no-service notice.
void PermissionsManager::requestNotificationPermission() {
    m_notificationsAsked = true;
    if (!m_env.notificationsAllowed) return;
    QPointer<PermissionsManager> self(this);
    m_env.notificationsAllowed(this, [self](bool granted) {
        if (!self) return;
        // The change is measured before the flag is overwritten, so the signal fires only on a
        // real change.
        const bool changed = granted != self->m_notifications;
        self->m_notifications = granted;
        if (changed) emit self->hasNotificationAccessChanged();
        if (granted) {
            self->withdrawMissingService();
            self->play(Theme::SoundName::complete);
            self->tell(AppPermissionType::notifications, notificationsEnabledTitle(), notificationsEnabledMessage(),
                       true);
        } else {
            // There is no needsNoPermission guard here, because notifications are never exempt.
            self->openNotificationSettings();
        }
    });
}

// Asks synchronously. A grant plays a sound even when nothing changed; a refusal opens the pane,
// subject to the exemption check.
void PermissionsManager::requestAccessibilityPermission() {
    const bool granted = m_env.accessibilityTrusted && m_env.accessibilityTrusted();
    const bool changed = granted != m_accessibility;
    m_accessibility = granted;
    if (changed) emit hasAccessibilityAccessChanged();
    if (granted)
        play(Theme::SoundName::complete);
    else
        openAccessibilitySettings();
}

void PermissionsManager::requestAutomationPermission() {
    const bool granted = m_env.automationAllowed && m_env.automationAllowed();
    const bool changed = granted != m_automation;
    m_automation = granted;
    if (changed) emit hasAutomationAccessChanged();
    if (granted)
        play(Theme::SoundName::complete);
    else
        openAutomationSettings();
}

// The signal carries the same text as the toast, so a screen that hides toasts can show the answer
// itself.
void PermissionsManager::tell(AppPermissionType type, const QString& title, const QString& message, bool isSuccess) {
    emit answered(type, title, message, isSuccess);
    if (m_env.showToast) m_env.showToast(title, message, isSuccess);
}

// The notice is withdrawn by its title, so this must stay the exact title cannotGrantTitle gives
// for notificationsLink.
void PermissionsManager::withdrawMissingService() {
    if (m_env.withdrawToast) m_env.withdrawToast(cannotGrantTitle(notificationsLink));
}

// Links are compared by their text rather than their pointer, so any string equal to
// notificationsLink matches.
QString PermissionsManager::cannotGrantTitle(const char* link) {
    if (QString::fromLatin1(link) == QLatin1String(notificationsLink)) return QStringLiteral("No Notification Service");
    return QStringLiteral("Nothing to Grant");
}

QString PermissionsManager::cannotGrantMessage(const char* link) {
    // Linux has no permission for notifications: a program shows them whenever a notification
    // service runs in the session, and there is nothing to grant.
    if (QString::fromLatin1(link) == QLatin1String(notificationsLink))
        return QStringLiteral("Linux asks no permission for notifications, but no notification service is running in "
                              "this desktop session, so none can be shown. Start your desktop's notification service "
                              "and try again.");
    return QStringLiteral("This desktop has no settings page for this permission; Harborstead works without it.");
}

namespace {

// Any link not listed, fullDiskAccessLink included, maps to fullDiskAccess.
AppPermissionType permissionOfLink(const char* link) {
    const QLatin1String l(link);
    if (l == QLatin1String(PermissionsManager::notificationsLink)) return AppPermissionType::notifications;
    if (l == QLatin1String(PermissionsManager::accessibilityLink)) return AppPermissionType::accessibility;
    if (l == QLatin1String(PermissionsManager::automationLink)) return AppPermissionType::automation;
    return AppPermissionType::fullDiskAccess;
}

}  // namespace

// Without panes, no polling starts either, since nothing was opened where the user could grant the
// permission.
void PermissionsManager::openPane(const char* link) {
    if (!m_env.hasSettingsPanes) {
        // Nothing to open: say why the permission stays missing instead of doing nothing.
        tell(permissionOfLink(link), cannotGrantTitle(link), cannotGrantMessage(link), false);
        return;
    }
    if (m_env.openSettingsPane) m_env.openSettingsPane(QString::fromLatin1(link));
    // Polling picks up a grant made in the opened pane within the poll window, even if the
    // application never loses activation.
    startLivePolling();
}

void PermissionsManager::openFullDiskAccessSettings() {
    if (!needsNoPermission(AppPermissionType::fullDiskAccess)) openPane(fullDiskAccessLink);
}
void PermissionsManager::openNotificationSettings() { openPane(notificationsLink); }
void PermissionsManager::openAccessibilitySettings() {
    if (!needsNoPermission(AppPermissionType::accessibility)) openPane(accessibilityLink);
}
void PermissionsManager::openAutomationSettings() {
    if (!needsNoPermission(AppPermissionType::automation)) openPane(automationLink);
}

void PermissionsManager::startLivePolling() {
    // Stopping first and resetting the count restarts a running poll from the beginning. With
    // pollFirings at zero or below, the timer stays stopped.
    m_pollTimer.stop();
    m_pollsLeft = m_env.pollFirings;
    if (m_pollsLeft > 0) m_pollTimer.start();
}

void PermissionsManager::setShowingOnboarding(bool showing) {
    // Emits only on a real change, so a repeated completeOnboarding or reopenOnboarding raises no
    // duplicate signal.
    if (showing == m_showingOnboarding) return;
    m_showingOnboarding = showing;
    emit showingOnboardingChanged();
}

void PermissionsManager::completeOnboarding() {
    // The mark is stored before the walkthrough is hidden. The sound plays on every call, even
    // when the walkthrough was already hidden.
    if (m_env.settings) m_env.settings->setBool(QString::fromLatin1(hasCompletedOnboardingKey), true);
    setShowingOnboarding(false);
    play(Theme::SoundName::hero);
}

// Only the shown flag changes; the stored completion mark stays, so the next launch still skips
// the walkthrough.
void PermissionsManager::reopenOnboarding() { setShowingOnboarding(true); }
