// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The smart scan screen: the invitation to scan, the live progress of a scan, and the results with
// the clean button, the deletion-mode menu, Rescan and one card per category. It asks before a
// permanent clean, whether the button or the keyboard asked for it.

#include <QPointer>
#include <QWidget>
#include <optional>

#include "core/ScanCategory.h"

class AppState;
class GlowingButton;
class QLabel;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;
class SmartScanViewModel;

class SmartScanView : public QWidget {
    Q_OBJECT
public:
    SmartScanView(SmartScanViewModel* viewModel, AppState& appState, QWidget* parent = nullptr);

    // Which face shows: the hero (before and during a scan) or the results.
    bool showsResults() const;
    std::optional<ScanCategoryID> expandedCategory() const { return m_expanded; }
    void setExpandedCategory(std::optional<ScanCategoryID> category);

    // The clean button's press: asks first in permanent mode, else cleans into the Trash.
    void pressClean();
    // Shows the permanent-clean confirmation; its "Delete Permanently" cleans permanently.
    void showPermanentDeleteAlert();
    QMessageBox* permanentDeleteAlert() const { return m_alert; }

    GlowingButton* scanButton() const { return m_scanButton; }
    // The results face's pieces (clean and mode buttons, header title) exist once a scan has
    // completed: nullptr before.
    GlowingButton* cleanButton() const { return m_cleanButton; }
    QToolButton* modeMenuButton() const { return m_modeButton; }
    QLabel* heroTitleLabel() const { return m_heroTitle; }
    QLabel* heroSubtitleLabel() const { return m_heroSubtitle; }
    QLabel* percentLabel() const { return m_percent; }
    QLabel* headerTitleLabel() const { return m_headerTitle; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyle();
    QWidget* buildHero();
    QWidget* buildResults();
    void ensureResultsFace();
    void refreshFaces();
    void showFace(int face);
    void refreshHeader();
    void rebuildCategoryList();
    QWidget* selectAllBar();
    QWidget* categoryCard(ScanCategoryID category);

    SmartScanViewModel* m_vm;
    AppState& m_appState;
    std::optional<ScanCategoryID> m_expanded;
    std::optional<bool> m_styledDark;  // the appearance the pieces were built in

    QStackedLayout* m_faces = nullptr;
    QPointer<QWidget> m_leaving;  // the last picture of the face that went, while it fades away
    class HeroEmblem* m_emblem = nullptr;
    QLabel* m_heroTitle = nullptr;
    QLabel* m_heroSubtitle = nullptr;
    GlowingButton* m_scanButton = nullptr;
    QWidget* m_progressArea = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_percent = nullptr;

    QLabel* m_headerTitle = nullptr;
    GlowingButton* m_cleanButton = nullptr;
    QToolButton* m_modeButton = nullptr;
    QVBoxLayout* m_list = nullptr;
    QMessageBox* m_alert = nullptr;
};
