#pragma once
// The startup-disk card at the foot of the sidebar: "Macintosh HD", the share used, a usage bar
// and the free and total sizes from the latest machine snapshot.

#include <QWidget>

class AppState;

class SidebarDiskCard : public QWidget {
    Q_OBJECT
public:
    explicit SidebarDiskCard(AppState& state, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppState& m_state;
};
