// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PlacesPanel.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <algorithm>

#include "platform/Locations.h"
#include "platform/shred/ChosenPath.h"

namespace {

// Whether something is at a path the panel answered: a name that is not UTF-8 shows as text with
// replacement characters, which names no file as such, so it is looked up among its folder's real
// names (a text that two names show as is left for the caller to refuse, with its reason).
bool chosenExists(const QString& path) {
    if (QFileInfo::exists(path)) return true;
    if (!path.contains(QChar::ReplacementCharacter)) return false;
    const std::optional<QByteArray> exact = platform::exactBytesOfShownPath(path);
    return !exact || platform::entryExists(*exact);
}

bool chosenIsFolder(const QString& path) {
    if (QFileInfo(path).isDir()) return true;
    const std::optional<QByteArray> exact = path.contains(QChar::ReplacementCharacter)
                                                ? platform::exactBytesOfShownPath(path)
                                                : std::nullopt;
    return exact && platform::isFolderEntry(*exact);
}

}  // namespace

PlacesPanel::PlacesPanel(Count count, const QString& title, const QString& acceptLabel, QWidget* parent)
    : QFileDialog(parent) {
    setWindowTitle(title);
    setFileMode(count == Count::one ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
    setOption(QFileDialog::DontUseNativeDialog);
    setLabelText(QFileDialog::Accept, acceptLabel);
    // Qt's model knows an entry by its name as text: a name that is not UTF-8 decodes to a text
    // that names no file, which the model takes for a "system" entry and hides unless those are
    // shown. They are (pipes, sockets and dangling links with them, which are entries like any).
    setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    setDirectory(platform::homeDirectory());
    // Qt's panel names its button "Open" while a folder is chosen: here that button adds a folder
    // picked in the list, so it keeps its own name (put back once Qt has renamed it); only a
    // folder typed in the name field is opened, and then the button says so.
    const auto keepLabel = [this, acceptLabel] {
        if (!opensTypedFolder()) setLabelText(QFileDialog::Accept, acceptLabel);
    };
    auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        connect(name, &QLineEdit::textChanged, this, keepLabel, Qt::QueuedConnection);
        // What the user types is theirs until they pick in the list again; Qt's own filling of
        // the field from the list's selection is no typing.
        connect(name, &QLineEdit::textEdited, this, [this] { m_typed = true; });
    }
    if (list && list->selectionModel()) {
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, list] {
            if (list->hasFocus()) m_typed = false;
        });
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, keepLabel, Qt::QueuedConnection);
    }
    connect(this, &QFileDialog::directoryEntered, this, [this] { m_typed = false; });
}

QStringList PlacesPanel::chosenPaths() const { return selectedFiles(); }

bool PlacesPanel::answersTypedText() const {
    const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return m_typed && name && !name->text().trimmed().isEmpty();
}

bool PlacesPanel::opensTypedFolder() const {
    if (!answersTypedText()) return false;
    const QStringList chosen = chosenPaths();
    return std::any_of(chosen.cbegin(), chosen.cend(), [](const QString& path) { return chosenIsFolder(path); });
}

void PlacesPanel::accept() {
    // Typed text is Qt's to read: a typed folder is opened, typed files are answered.
    if (answersTypedText()) {
        QFileDialog::accept();
        return;
    }
    // What is picked in the list is the answer, folders included, and a name that is not UTF-8
    // with it (Qt's own check looks for its text, which names no file).
    const QStringList chosen = chosenPaths();
    if (chosen.isEmpty() || !std::all_of(chosen.cbegin(), chosen.cend(), [](const QString& path) { return chosenExists(path); })) {
        QFileDialog::accept();
        return;
    }
    emit filesSelected(chosen);
    if (chosen.size() == 1) emit fileSelected(chosen.first());
    QDialog::accept();
}
