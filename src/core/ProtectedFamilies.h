// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The developer and creative suites the safety guard always protects, each with the places its
// rules name: the catalogue's macOS places and this Linux build's own. Screens that promise the
// protection (the shield's tags, the walkthrough, the guard's dialogs) name only the suites that
// have a place on this system, so a promise is never made where no rule keeps it.

#include <QList>
#include <QString>
#include <QStringList>

namespace SafetyRules {

struct ProtectedFamily {
    QString tag;              // its tag on the safety shield; empty when it has none
    QStringList mentions;     // how the walkthrough names it ("Android Studio"); may be empty
    QString application;      // the application whose projects and configs a removal question names
    QStringList macPlaces;    // home-relative places of the catalogue's protected tables
    QStringList linuxPlaces;  // home-relative places on Linux; none where the suite has no Linux form
};

// Every protected family, in the shield's order. Each macOS place is an entry of the catalogue's
// protected or credential tables; each Linux place is one of `protectedUserRelatives()` or
// `linuxCredentialUserRelatives()`.
const QList<ProtectedFamily>& protectedFamilies();

// The families with a place on this system (Linux), in the same order.
QList<ProtectedFamily> familiesOnThisSystem();

// "a", "a and b", "a, b, and c": how a sentence lists names.
QString listedNames(const QStringList& names);

// The walkthrough's sentence on the shield: "Safeguards Android Studio, toolchains, ... ." drawn
// from the mentions of the families on this system.
QString safeguardSentence();

// The applications whose projects and configs a removal question promises to leave intact, listed
// ("Android Studio and DaVinci Resolve"); empty when no such family has a place here.
QString protectedApplicationsListed();

// The same, only for the applications with a place in `home` (its settings or data are there): a
// question never names an application the user does not have. Empty when none is.
QString protectedApplicationsIn(const QString& home);

}  // namespace SafetyRules
