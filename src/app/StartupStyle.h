// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's style: the desktop's own, except for what the window needs while it is first
// built.
// - The few standard icons a window asks for while it is built: Qt draws those from image files,
//   and the first image file read by format detection opens every image-format plugin with its
//   libraries (tens of milliseconds). They are drawn from the symbol font instead, and only when
//   one is painted: the menu bar's overflow button that asks for one is rarely shown.

#include <QProxyStyle>

class StartupStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
