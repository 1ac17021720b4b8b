// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chooser of files and folders together (the shredder's "Add Files…", the ignore list's "Add
// Path…"). Qt's own file dialog, the only one that lists both, picks files only and treats accept
// on a folder as "open it"; here accepting with folders chosen answers them, while a double-click
// still opens a folder, and the accept button keeps its name. It starts in the home folder and
// shows hidden entries.

#include <QFileDialog>

class PlacesPanel : public QFileDialog {
    Q_OBJECT
public:
    enum class Count { one, several };

    PlacesPanel(Count count, const QString& title, const QString& acceptLabel, QWidget* parent = nullptr);
    // The chosen paths, after the panel was accepted (filesSelected carries them as well).
    QStringList chosenPaths() const;

public slots:
    void accept() override;
};
