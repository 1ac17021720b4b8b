// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The right-hand pane of the uninstaller: one application's header, three stat cards, the four
// tabs (overview, activity, processes, files) and the uninstall bar with its confirmation. While
// shown it samples the application's live use every 3 seconds. Layout only: texts come from
// UninstallerTexts, readings from LiveTelemetrySampler.

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/Consent.h"
#include "tools/uninstaller/InstalledAppInfo.h"
#include "tools/uninstaller/LiveTelemetry.h"


class QLabel;
class QPushButton;
class QVBoxLayout;
class UninstallerViewModel;

class AppInspectorPane : public QWidget {
    Q_OBJECT
public:
    // Runs with the user's yes to the uninstall.
    using OnUninstall = std::function<void(const InstalledAppInfo&, const platform::Consent& yes)>;
    AppInspectorPane(UninstallerViewModel* viewModel, OnUninstall onUninstall,
                     LiveTelemetrySampler::Fetch fetch = {}, QWidget* parent = nullptr);

    void setApp(const InstalledAppInfo& app);
    const InstalledAppInfo& app() const { return m_app; }
    const LiveTelemetrySampler& sampler() const { return *m_sampler; }
    // Shows the uninstall confirmation (what the bottom bar's button does).
    // Checks that the removal can go ahead, then asks through the irreversible gate.
    void showConfirmDialog();
    QMessageBox* confirmDialog() const { return m_confirm; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildAll();
    void rebuildHeader();
    void rebuildTabBar();
    void rebuildContent();
    void rebuildBottomBar();
    // The uninstall button held and the check's line shown while the removal is checked.
    void refreshChecking();
    QWidget* statCard(const QColor& dot, const QString& title, const QString& value, const QString& subtitle);
    QWidget* overviewTab();
    QWidget* activityTab();
    QWidget* processesTab();
    QWidget* filesTab();

    QPointer<UninstallerViewModel> m_vm;
    OnUninstall m_onUninstall;
    InstalledAppInfo m_app;
    LiveTelemetrySampler* m_sampler;
    QVBoxLayout* m_header = nullptr;
    QVBoxLayout* m_tabBar = nullptr;
    QVBoxLayout* m_content = nullptr;
    QVBoxLayout* m_bottom = nullptr;
    QPointer<QMessageBox> m_confirm;
    QPointer<QPushButton> m_uninstallButton;
    QPointer<QWidget> m_checking;       // the busy sign and line under the button
    QPointer<QLabel> m_checkingText;
    void askToUninstall(const InstalledAppInfo& app);
};
