// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The detail area: the screen of the current section on the content background. Its first screen
// is made when the area is first shown; a change of section builds the new screen afresh (its own
// presentation state starts again) and cross-fades the old screen's picture into it; the tool view models
// keep their data in AppState. A focus the old screen held passes to the new screen itself, never
// to a text field of it.

#include <QPointer>
#include <QWidget>

#include "shell/NavigationSection.h"

class AppState;

class SectionArea : public QWidget {
    Q_OBJECT
public:
    explicit SectionArea(AppState& state, QWidget* parent = nullptr);
    QWidget* currentScreen() const { return m_screen; }
    NavigationSection shownSection() const { return m_shown; }
    // The previous screen's picture while it fades out; nullptr once it is gone.
    QWidget* leavingScreen() const { return m_leaving; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showSection(NavigationSection section, bool animated);

    AppState& m_state;
    QPointer<QWidget> m_screen;
    QPointer<QWidget> m_leaving;
    NavigationSection m_shown;
};
