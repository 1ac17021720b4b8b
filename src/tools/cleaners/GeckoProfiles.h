// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a Gecko browser's profiles.ini (Firefox, LibreWolf, Thunderbird): the profiles it names.

#include <QList>
#include <QString>

namespace cleaners {

// One [ProfileN] entry of a Gecko profiles.ini.
struct GeckoProfile {
    QString path;
    bool isRelative = true;
    QString name;  // the profile's own name ("default-release"); empty when the file gives none
};

// The profiles the file names, in file order; an entry without a path is left out.
QList<GeckoProfile> geckoProfiles(const QString& profilesIni);

}  // namespace cleaners
