// SPDX-License-Identifier: GPL-3.0-or-later
#include "style/Color.h"

#include <QChar>

namespace Color {
namespace {

// Letters and digits of any script count, so trimming stops at them, not only at hex digits.
bool isAlphanumeric(QChar c) { return c.isLetterOrNumber(); }

int hexDigit(QChar c) {
    // Anything that is not 0-9, a-f or A-F gives -1, which ends the digit loop in hex().
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

}  // namespace

QColor hex(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && !isAlphanumeric(text[begin])) ++begin;
    while (end > begin && !isAlphanumeric(text[end - 1])) --end;
    // Example: "#1F8;" keeps "1F8".
    const QStringView trimmed = text.mid(begin, end - begin);

    quint64 v = 0;
    for (QChar c : trimmed) {
        const int d = hexDigit(c);
        // Digits are read until the first non-hex character, while the case below is chosen by the
        // trimmed length, not by the digits read.
        if (d < 0) break;
        v = (v << 4) | quint64(d);
    }

    int a = 255, r = 0, g = 0, b = 0;
    switch (trimmed.size()) {
        // Example "1F8": v is 0x1F8, so r is 1*17 = 17, g is 15*17 = 255 and b is 8*17 = 136;
        // multiplying by 17 repeats the digit, as 0xF becomes 0xFF.
        case 3:
            r = int((v >> 8) * 17) & 0xFFFF;
            g = int(((v >> 4) & 0xF) * 17);
            b = int((v & 0xF) * 17);
            break;
        case 6:
            r = int((v >> 16) & 0xFF);
            g = int((v >> 8) & 0xFF);
            b = int(v & 0xFF);
            break;
        // In eight digits the alpha comes first, in the top byte.
        case 8:
            a = int((v >> 24) & 0xFF);
            r = int((v >> 16) & 0xFF);
            g = int((v >> 8) & 0xFF);
            b = int(v & 0xFF);
            break;
        default:
            a = 1; r = 1; g = 1; b = 0;
            break;
    }
    QColor color;
    // Each 0..255 channel is divided by 255 to give the 0..1 range setRgbF takes.
    color.setRgbF(float(qMin(r, 255) / 255.0), float(g / 255.0), float(b / 255.0), float(a / 255.0));
    return color;
}

QColor withOpacity(const QColor& color, double opacity) {
    QColor c = color;
    // The opacity is clamped, so 1.5 gives full opacity and -1 none; the colour's channels stay as
    // they are.
    c.setAlphaF(float(qBound(0.0, opacity, 1.0)));
    return c;
}

// Each named colour is parsed once, on its first call, into a function-local static, and every
// later call returns a reference to that same object.
#define HARBORSTEAD_NAMED_COLOR(name, digits) \
    const QColor& name() {                    \
        static const QColor c = hex(u"" digits); \
        return c;                             \
    }

// Several names share the same digits; each is still its own separate static colour.
HARBORSTEAD_NAMED_COLOR(appBlue, "0A84FF")
HARBORSTEAD_NAMED_COLOR(appCyan, "38BDF8")
HARBORSTEAD_NAMED_COLOR(appIndigo, "6366F1")
HARBORSTEAD_NAMED_COLOR(appGreen, "34C759")
HARBORSTEAD_NAMED_COLOR(appOrange, "FF9500")
HARBORSTEAD_NAMED_COLOR(appRed, "FF453A")
HARBORSTEAD_NAMED_COLOR(bluePrimary, "0A84FF")
HARBORSTEAD_NAMED_COLOR(blueHover, "0066EE")
HARBORSTEAD_NAMED_COLOR(blueGlow, "60A5FA")
HARBORSTEAD_NAMED_COLOR(coralPrimary, "0A84FF")
HARBORSTEAD_NAMED_COLOR(coralHover, "0066EE")
HARBORSTEAD_NAMED_COLOR(coralGlow, "60A5FA")
HARBORSTEAD_NAMED_COLOR(coralDeep, "0055D4")
HARBORSTEAD_NAMED_COLOR(appCoral, "FF6B4A")
HARBORSTEAD_NAMED_COLOR(appPurple, "AF52DE")
HARBORSTEAD_NAMED_COLOR(appMono, "0A84FF")

#undef HARBORSTEAD_NAMED_COLOR

}  // namespace Color
