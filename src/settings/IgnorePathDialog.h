// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chooser of "Add Path..." in Safety & Rules: it picks a file or a folder to ignore. Qt's
// own file dialog (the only one that lists files and folders together) picks files only and
// treats "accept" on a folder as "open it"; here accepting a folder chooses it, while a
// double-click still opens it. It starts in the home folder and shows hidden entries.

#include <QFileDialog>

class IgnorePathDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit IgnorePathDialog(QWidget* parent = nullptr);
    // The chosen path, after the dialog was accepted.
    QString chosenPath() const;

public slots:
    void accept() override;
};
