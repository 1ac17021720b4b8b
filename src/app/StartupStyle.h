#pragma once
// The application's style: the desktop's own, except for the few standard icons that a window
// asks for while it is first built. Qt draws those from image files, and the first image file read
// by format detection opens every image-format plugin with its libraries (tens of milliseconds);
// drawn from the symbol font instead, no image file is read before the first picture.

#include <QProxyStyle>

class StartupStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
