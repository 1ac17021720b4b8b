// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the walkthrough's four steps say and how its controls read: plain data and rules, so the
// tests reach them without widgets.

#include <QColor>
#include <QList>
#include <QString>

namespace OnboardingSteps {

constexpr int totalSteps = 4;

struct Feature {
    QString icon;
    QColor color;
    QString title;
    QString description;
};
const QList<Feature>& welcomeRows();
const QList<Feature>& privacyRows();
QList<Feature> toolPills();

struct TitleBlock {
    QString title;
    QString subtitle;
};
// The step's title and subtitle; the permissions step's title follows Full Disk Access.
TitleBlock titleBlock(int step, bool fullDiskAccess);

struct Disc {
    int size = 0;
    QString symbol;
    int symbolSize = 0;
    QColor accent;
    bool operator==(const Disc&) const = default;
};
// The icon disc of steps 1 to 3 (the welcome step shows the logo instead).
Disc disc(int step, bool fullDiskAccess);

// The primary button: "Continue" with "chevron.right" before the last step, then
// "Start Using Harborstead" with "sparkles".
QString primaryTitle(int step);
QString primaryIcon(int step);
bool showsBack(int step);

struct Capsule {
    int width = 0;
    QColor fill;
    bool operator==(const Capsule&) const = default;
};
QList<Capsule> progress(int step, bool dark);

QColor primaryText(bool dark);
QColor secondaryText(bool dark);
QColor cardFill(bool dark);
QColor cardBorder(bool dark);
// The glow at the top: its inner colour.
QColor glow(bool dark);

QString footerNote();

}  // namespace OnboardingSteps
