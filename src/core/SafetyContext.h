#pragma once
// What the safety guard judges a path against that may change while the program runs: the home
// folder, the user's ignore list and the user's Trash. Read once per scan or clean (a snapshot)
// and reused for every path of that run, so judging a path costs no settings read.

#include <QString>
#include <QStringList>

struct SafetyContext {
    QString home;               // the home folder as given, without trailing slash
    QStringList homes;          // the home folder, and again with its links resolved
    QStringList ignored;        // each ignore-list entry expanded and normalised; and with links resolved
    QStringList userTrashRoots; // the user's Trash folder, and again with its links resolved
    QStringList userTrashFiles; // the files/ folder of each of those
    QStringList trashFragments; // the tails that mark the Trash of any mount ("/.Trash-1000", ...)
};
