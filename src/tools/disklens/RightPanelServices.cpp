// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/RightPanelServices.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "platform/Locations.h"
#include "shell/AppState.h"
#include "shell/ConfirmationBox.h"

// Each lambda reads live state when it is called, except the cache folder, which is read once
// here.
RightPanelServices RightPanelServices::standard() {
    RightPanelServices s;
    s.diskFigures = [] {
        return AppState::shared().systemMetrics().diskSpace();
    };
    s.tool = ToolServices::standard();
    s.chooseFolder = [](QWidget* parent) {
        QFileDialog dialog(parent);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Analyze Folder"));
        // A cancelled dialog or an empty selection gives an empty string, which callers take as a
        // cancel.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return dialog.selectedFiles().front();
    };
    // Asked as every other question is: the act as its title, a plain Cancel that is the default.
    s.confirm = [](QWidget* parent, const InspectorRules::Confirmation& c) {
        QPushButton* destroy = nullptr;
        // make reports the destructive button through the out pointer; the unique_ptr deletes the
        // box once exec returns.
        std::unique_ptr<QMessageBox> box(ConfirmationBox::make(parent, c.title, c.message, c.destructiveButton, &destroy));
        box->exec();
        // This is true only when the destructive button was pressed; Cancel, Escape or closing the
        // box gives false.
        return box->clickedButton() == destroy;
    };
    // The cache folder is captured by value into quickWins and also stored as thumbnailCacheHome,
    // so both use the same folder.
    const QString cacheHome = platform::baseFolders().cache;
    // The user folders are looked up on every call, and QFileInfo serves as the directory test
    // that InspectorRules applies.
    s.quickWins = [cacheHome] {
        return InspectorRules::quickWins(platform::homeDirectory(), platform::userFolder(platform::UserFolder::Downloads),
                                         platform::userFolder(platform::UserFolder::Documents),
                                         platform::userFolder(platform::UserFolder::Movies), cacheHome,
                                         [](const QString& p) { return QFileInfo(p).isDir(); });
    };
    s.thumbnailCacheHome = cacheHome;
    return s;
}
