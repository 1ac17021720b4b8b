// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chooser of files and folders together (the shredder's "Add Files…", the ignore list's "Add
// Path…"). Qt's own file dialog, the only one that lists both, picks files only and treats accept
// on a folder as "open it"; here accepting with folders chosen in the list answers them, while a
// double-click still opens a folder, and a folder typed into the name field is opened, not
// answered (what is typed is a place to go; what is picked in the list is the answer). It starts
// in the home folder, shows hidden entries, and takes names that are not UTF-8.

#include <QFileDialog>

class PlacesPanel : public QFileDialog {
    Q_OBJECT
public:
    enum class Count { one, several };

    PlacesPanel(Count count, const QString& title, const QString& acceptLabel, QWidget* parent = nullptr);
    // The chosen paths, after the panel was accepted (filesSelected carries them as well). A name
    // that is not UTF-8 shows with replacement characters; its exact bytes are found again by
    // matching it against its folder's real names.
    QStringList chosenPaths() const;

public slots:
    void accept() override;

private:
    // Whether the answer is what the user typed in the name field (not what the list shows picked).
    bool answersTypedText() const;
    // Whether accepting now opens a folder typed in the name field.
    bool opensTypedFolder() const;

    bool m_typed = false;
};
