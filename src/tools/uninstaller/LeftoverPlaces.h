// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where applications keep their data in the user's home, as one table per search: the places the
// leftover search of an installed application looks in and the places the orphan search looks in.
// Each row keeps its macOS place and lists where the same data lives on Linux.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/Locations.h"

struct LeftoverPlace {
    QString macPlace;        // relative to home, as on macOS ("Library/Caches")
    QString label;           // the note its items carry
    QStringList linuxPlaces; // relative to home (".config", ".cache", ".local/share", ".local/state" lie
                             // in the base folders, wherever the environment keeps them)
    bool isFlatpakSandbox = false;  // "~/.var/app": one folder per Flatpak id
    bool isSnapData = false;        // "~/snap": one folder per snap name (no macOS place)
};

// The folders of a place in the layout `folders`: its macOS place below home (when it has one)
// first, then its Linux ones.
QStringList placeFolders(const platform::BaseFolders& folders, const LeftoverPlace& place);

// The leftover places of an installed application, in search order.
const QList<LeftoverPlace>& applicationLeftoverPlaces();

// The places searched for leftovers of applications that are gone, in search order.
const QList<LeftoverPlace>& orphanLeftoverPlaces();
