// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IgnorePathDialog.h"

#include <QFileInfo>

#include "platform/Locations.h"

IgnorePathDialog::IgnorePathDialog(QWidget* parent) : QFileDialog(parent) {
    setWindowTitle(QStringLiteral("Add Path to Ignore"));
    setFileMode(QFileDialog::ExistingFile);
    setOption(QFileDialog::DontUseNativeDialog);
    setLabelText(QFileDialog::Accept, QStringLiteral("Ignore Path"));
    setFilter(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    setDirectory(platform::homeDirectory());
}

QString IgnorePathDialog::chosenPath() const {
    const QStringList chosen = selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

void IgnorePathDialog::accept() {
    // A folder chosen with the accept button is the answer, not a place to go.
    const QString path = chosenPath();
    if (!path.isEmpty() && QFileInfo(path).isDir()) {
        QDialog::accept();
        return;
    }
    QFileDialog::accept();
}
