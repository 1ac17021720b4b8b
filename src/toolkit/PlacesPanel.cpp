// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PlacesPanel.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <algorithm>

#include "core/MainThreadHandoff.h"
#include "core/PathText.h"
#include "platform/Locations.h"
#include "platform/files/TreeWalk.h"

namespace {

bool chosenExists(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }
bool chosenIsFolder(const QString& path) { return QFileInfo(path).isDir(); }

}  // namespace

PlacesPanel::PlacesPanel(Count count, const QString& title, const QString& acceptLabel, QWidget* parent)
    : QFileDialog(parent) {
    setWindowTitle(title);
    setFileMode(count == Count::one ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
    setOption(QFileDialog::DontUseNativeDialog);
    setLabelText(QFileDialog::Accept, acceptLabel);
    setFilter(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    setDirectory(platform::homeDirectory());
    // Qt's panel names its button "Open" while a folder is chosen: here that button adds a folder
    // picked in the list, so it keeps its own name (put back once Qt has renamed it); only a
    // folder typed in the name field is opened, and then the button says so.
    const auto keepLabel = [this, acceptLabel] {
        if (!opensTypedFolder()) setLabelText(QFileDialog::Accept, acceptLabel);
    };
    auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView"));
    auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name) {
        connect(name, &QLineEdit::textChanged, this, keepLabel, Qt::QueuedConnection);
        // What the user types is theirs until they pick in the list again; Qt's own filling of
        // the field from the list's selection is no typing.
        connect(name, &QLineEdit::textEdited, this, [this] { m_typed = true; });
    }
    if (list && list->selectionModel()) {
        // The list and the detailed view share this selection: a change made while the name field
        // has no focus is a pick in whichever of them shows.
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, name] {
            if (!name || !name->hasFocus()) m_typed = false;
        });
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, keepLabel, Qt::QueuedConnection);
    }
    connect(this, &QFileDialog::directoryEntered, this, [this] { m_typed = false; });
    // Return in a view with several entries picked answers them all, as the button does; Qt's
    // view would open the folder under the cursor instead. A double-click still opens a folder.
    for (const char* view : {"listView", "treeView"})
        if (auto* picks = findChild<QAbstractItemView*>(QLatin1String(view))) picks->installEventFilter(this);
}

QAbstractButton* PlacesPanel::acceptButton() const {
    if (const auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
        for (QAbstractButton* button : buttons->buttons())
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) return button;
    return nullptr;
}

void PlacesPanel::answerFolderShownWhenNothingPicked() {
    if (m_folderShownAnswers) return;
    m_folderShownAnswers = true;
    // Qt disables its button whenever nothing is picked (on every change of the folder, the
    // selection or the name field): each time, it is enabled again once the folder shown would
    // be the answer.
    if (QAbstractButton* button = acceptButton()) {
        button->installEventFilter(this);
        if (answersFolderShown()) button->setEnabled(true);
    }
}

bool PlacesPanel::answersFolderShown() const {
    return m_folderShownAnswers && !answersTypedText() && pickedInFolderShown().isEmpty() && pickedNamesNotUtf8().isEmpty() &&
           chosenIsFolder(directory().absolutePath());
}

bool PlacesPanel::eventFilter(QObject* watched, QEvent* event) {
    if (m_folderShownAnswers && event->type() == QEvent::EnabledChange && watched == acceptButton()) {
        auto* button = static_cast<QAbstractButton*>(watched);
        if (!button->isEnabled())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (QAbstractButton* accept = acceptButton(); accept && !accept->isEnabled() && answersFolderShown())
                        accept->setEnabled(true);
                },
                Qt::QueuedConnection);
    }
    auto* view = qobject_cast<QAbstractItemView*>(watched);
    if (view && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (enter && view->selectionModel() && view->selectionModel()->selectedRows().size() > 1) {
            m_typed = false;
            accept();
            return true;
        }
    }
    return QFileDialog::eventFilter(watched, event);
}

QStringList PlacesPanel::chosenPaths() const {
    return m_answeredFolderShown.isEmpty() ? selectedFiles() : m_answeredFolderShown;
}

void PlacesPanel::offerNamesNotUtf8() {
    if (m_oddNames) return;
    m_oddTitle = new QLabel(QStringLiteral("Names that are not UTF-8 in this folder (drawn with their odd bytes):"), this);
    m_oddTitle->setObjectName(QStringLiteral("namesNotUtf8Title"));
    m_oddTitle->setWordWrap(true);
    m_oddNames = new QListView(this);
    m_oddNames->setObjectName(QStringLiteral("namesNotUtf8"));
    m_oddModel = new QStandardItemModel(m_oddNames);
    m_oddNames->setModel(m_oddModel);
    m_oddNames->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_oddNames->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_oddNames->setMaximumHeight(96);
    m_oddTitle->hide();
    m_oddNames->hide();
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(m_oddTitle, row, 0, 1, grid->columnCount());
        grid->addWidget(m_oddNames, row + 1, 0, 1, grid->columnCount());
    }
    // A pick there is an answer of its own: the accept button takes it even when Qt's list has none.
    const auto enableAccept = [this] {
        if (pickedNamesNotUtf8().isEmpty()) return;
        if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            for (QAbstractButton* button : buttons->buttons())
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) button->setEnabled(true);
    };
    connect(m_oddNames->selectionModel(), &QItemSelectionModel::selectionChanged, this, enableAccept, Qt::QueuedConnection);
    connect(m_oddNames, &QListView::activated, this, [this] { accept(); });
    // Every change of the folder shown (a double-click, a typed folder, the path box) sets the
    // root of Qt's model.
    if (auto* model = findChild<QFileSystemModel*>())
        connect(model, &QFileSystemModel::rootPathChanged, this, &PlacesPanel::listNamesNotUtf8);
    if (auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView")); list && list->selectionModel())
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, enableAccept, Qt::QueuedConnection);
    listNamesNotUtf8();
}

void PlacesPanel::listNamesNotUtf8() {
    if (!m_oddNames) return;
    // Read off the main thread, as Qt reads its own listing; a later folder's listing wins.
    const quint64 listing = ++m_oddListing;
    const QByteArray folder = QFile::encodeName(directory().absolutePath());
    runOffMainThread(
        this,
        [folder] {
            QList<QByteArray> odd;
            if (const auto entries = platform::files::readFolder(folder))
                for (const platform::files::FolderEntry& entry : *entries) {
                    const QByteArray name = QByteArray::fromStdString(entry.name);
                    if (QFile::encodeName(QFile::decodeName(name)) != name) odd << folder + '/' + name;
                }
            return odd;
        },
        [this, listing](const QList<QByteArray>& odd) {
            if (listing != m_oddListing) return;
            m_oddModel->clear();
            for (const QByteArray& path : odd) {
                auto* item = new QStandardItem(PathText::visibleName(path.mid(path.lastIndexOf('/') + 1)));
                item->setData(path, Qt::UserRole);
                m_oddModel->appendRow(item);
            }
            m_oddTitle->setVisible(!odd.isEmpty());
            m_oddNames->setVisible(!odd.isEmpty());
        });
}

QList<QByteArray> PlacesPanel::pickedNamesNotUtf8() const {
    QList<QByteArray> picked;
    if (!m_oddNames || !m_oddNames->isVisible()) return picked;
    for (const QModelIndex& index : m_oddNames->selectionModel()->selectedIndexes())
        picked << index.data(Qt::UserRole).toByteArray();
    return picked;
}

QStringList PlacesPanel::pickedInFolderShown() const {
    // Qt's selection can hold an entry the list no longer shows: emptying the name field selects
    // the folder shown itself (in its parent), and a Ctrl-click keeps it. Only the rows shown
    // in the folder are picks.
    QStringList picked;
    const auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (!list || !list->selectionModel()) return chosenPaths();
    for (const QModelIndex& row : list->selectionModel()->selectedRows())
        if (row.parent() == list->rootIndex()) picked << row.data(QFileSystemModel::FilePathRole).toString();
    return picked;
}

bool PlacesPanel::answersTypedText() const {
    const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return m_typed && name && !name->text().trimmed().isEmpty();
}

bool PlacesPanel::opensTypedFolder() const {
    if (!answersTypedText()) return false;
    const QStringList chosen = chosenPaths();
    return std::any_of(chosen.cbegin(), chosen.cend(), chosenIsFolder);
}

void PlacesPanel::accept() {
    // Typed text is Qt's to read: a typed folder is opened, typed files are answered. Once the
    // folder is open, what was typed is spent: picks in it are answered as picks.
    if (answersTypedText()) {
        const bool opens = opensTypedFolder();
        QFileDialog::accept();
        if (opens) m_typed = false;
        return;
    }
    // Names that are not UTF-8 picked below Qt's list are answered by their bytes, with whatever
    // Qt's list has picked beside them.
    if (const QList<QByteArray> odd = pickedNamesNotUtf8(); !odd.isEmpty()) {
        const QStringList chosen = pickedInFolderShown();
        emit nativePathsChosen(odd);
        if (!chosen.isEmpty() && std::all_of(chosen.cbegin(), chosen.cend(), chosenExists)) emit filesSelected(chosen);
        QDialog::accept();
        return;
    }
    // Nothing picked, nothing typed: the folder shown, where that is the panel's way.
    if (answersFolderShown()) {
        m_answeredFolderShown = {directory().absolutePath()};
        emit filesSelected(m_answeredFolderShown);
        emit fileSelected(m_answeredFolderShown.first());
        QDialog::accept();
        return;
    }
    // What is picked in the list is the answer, folders included.
    const QStringList chosen = pickedInFolderShown();
    if (chosen.isEmpty() || !std::all_of(chosen.cbegin(), chosen.cend(), chosenExists)) {
        QFileDialog::accept();
        return;
    }
    emit filesSelected(chosen);
    if (chosen.size() == 1) emit fileSelected(chosen.first());
    QDialog::accept();
}
