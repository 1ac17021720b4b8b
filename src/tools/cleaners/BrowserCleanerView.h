// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The browser cleaner screen: header with the total and Rescan, family chips, select-all and
// search, the Full Disk Access notice, one row per browser cache folder with its checkbox, and
// the clean bar while something shown is selected. Layout only; the logic lives in
// BrowserCleanerViewModel.

#include <QPointer>
#include <QWidget>

class BrowserCleanerViewModel;
class CleanerRowList;
class PermissionsManager;
class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;

class BrowserCleanerView : public QWidget {
    Q_OBJECT
public:
    BrowserCleanerView(BrowserCleanerViewModel* viewModel, PermissionsManager* permissions, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

public:
    CleanerRowList* list() const { return m_list; }
    // Whether the family chips show their names alone (the bar has no room for the whole titles).
    bool hasCompactChips() const { return m_compactChips; }

private:
    void rebuild();
    QWidget* buildHeader();
    void fillFilterControls();
    // The width the filter bar needs for the chips with their whole titles.
    int filterBarWidth() const;
    void updateContent();
    QWidget* buildBottomBar();

    QPointer<BrowserCleanerViewModel> m_vm;
    QPointer<PermissionsManager> m_permissions;
    QVBoxLayout* m_header = nullptr;
    QHBoxLayout* m_filterControls = nullptr;
    QVBoxLayout* m_banner = nullptr;
    CleanerRowList* m_list = nullptr;  // built once: it keeps its scroll position and current row
    QVBoxLayout* m_bottom = nullptr;
    QLineEdit* m_search = nullptr;  // never rebuilt, so typing keeps its focus
    bool m_compactChips = false;
    int m_fullChipsWidth = 0;  // the chips with their whole titles, as last measured
    int m_selectAllWidth = 0;  // the select-all button, 0 while it is not shown
};
