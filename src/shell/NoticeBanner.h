// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The band above the section on screen that shows the standing notices as a few cards (a warning
// symbol, the bold title, the wrapping message and a Dismiss button; notice_cards decides which);
// hidden while there is none.

#include <QWidget>

class StandingNotices;

class NoticeBanner : public QWidget {
    Q_OBJECT
public:
    explicit NoticeBanner(StandingNotices& notices, QWidget* parent = nullptr);

private:
    void rebuild();

    StandingNotices& m_notices;
};
