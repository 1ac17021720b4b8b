#pragma once
// The application's one main window titled "Harborstead": the main window content, the menu bar
// and the window-wide keys.

#include <QMainWindow>

class AppState;
class MainWindowView;
class PermissionsManager;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(AppState& state, PermissionsManager& permissions, QWidget* parent = nullptr);
    MainWindowView* view() const { return m_view; }

protected:
    void changeEvent(QEvent* event) override;

private:
    MainWindowView* m_view = nullptr;
};
