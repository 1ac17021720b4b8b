// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PlacesPanel.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <algorithm>

#include "platform/Locations.h"

PlacesPanel::PlacesPanel(Count count, const QString& title, const QString& acceptLabel, QWidget* parent)
    : QFileDialog(parent) {
    setWindowTitle(title);
    setFileMode(count == Count::one ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
    setOption(QFileDialog::DontUseNativeDialog);
    setLabelText(QFileDialog::Accept, acceptLabel);
    setFilter(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    setDirectory(platform::homeDirectory());
    // Qt's panel names its button "Open" while a folder is chosen: here that button adds the
    // folder, so it keeps its own name (put back once Qt has renamed it).
    const auto keepLabel = [this, acceptLabel] { setLabelText(QFileDialog::Accept, acceptLabel); };
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(name, &QLineEdit::textChanged, this, keepLabel, Qt::QueuedConnection);
    if (auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView")); list && list->selectionModel())
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, keepLabel, Qt::QueuedConnection);
}

QStringList PlacesPanel::chosenPaths() const { return selectedFiles(); }

void PlacesPanel::accept() {
    // A folder chosen with the accept button is part of the answer, not a place to go.
    const QStringList chosen = chosenPaths();
    if (!chosen.isEmpty() && std::any_of(chosen.cbegin(), chosen.cend(), [](const QString& path) { return QFileInfo(path).isDir(); })) {
        emit filesSelected(chosen);
        if (chosen.size() == 1) emit fileSelected(chosen.first());
        QDialog::accept();
        return;
    }
    QFileDialog::accept();
}
