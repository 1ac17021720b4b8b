// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chooser of files and folders together (the shredder's "Add Files…", the ignore list's "Add
// Path…"). Qt's own file dialog, the only one that lists both, picks files only and treats accept
// on a folder as "open it"; here accepting with folders chosen in the list answers them, while a
// double-click still opens a folder, and a folder typed into the name field is opened, not
// answered (what is typed is a place to go; what is picked among the rows of the folder shown is
// the answer), and Return with several entries picked answers them all. It starts
// in the home folder and shows hidden entries. Qt's listing leaves out every name that is not
// UTF-8; a caller that takes exact bytes has them listed by the panel itself, under Qt's list, and
// answered as bytes.

#include <QByteArray>
#include <QFileDialog>
#include <QList>

class QAbstractButton;
class QLabel;
class QListView;
class QStandardItemModel;

class PlacesPanel : public QFileDialog {
    Q_OBJECT
public:
    enum class Count { one, several };

    PlacesPanel(Count count, const QString& title, const QString& acceptLabel, QWidget* parent = nullptr);
    // The chosen paths, after the panel was accepted (filesSelected carries them as well).
    QStringList chosenPaths() const;
    // From now on the accept button, with nothing picked or typed, answers the folder shown (as a
    // desktop's own chooser of files and folders does): a folder opened by typing its path is
    // chosen with one press. Qt's panel would leave the button disabled.
    void answerFolderShownWhenNothingPicked();
    // Lists, below Qt's list, the entries of the folder shown whose names are not UTF-8 (which
    // Qt's listing leaves out), read by their exact bytes; picked there, they are answered by
    // `nativePathsChosen`.
    void offerNamesNotUtf8();
    // The list of those names (for the screen's checks).
    QListView* namesNotUtf8List() const { return m_oddNames; }

signals:
    // The exact bytes of the entries picked among the names that are not UTF-8.
    void nativePathsChosen(const QList<QByteArray>& paths);

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the answer is what the user typed in the name field (not what the list shows picked).
    bool answersTypedText() const;
    // Whether accepting now opens a folder typed in the name field.
    bool opensTypedFolder() const;
    // The entries picked among the rows of the folder shown.
    QStringList pickedInFolderShown() const;
    // Whether accepting now answers the folder shown (nothing picked, nothing typed).
    bool answersFolderShown() const;
    QAbstractButton* acceptButton() const;

    void listNamesNotUtf8();
    QList<QByteArray> pickedNamesNotUtf8() const;

    bool m_typed = false;
    bool m_folderShownAnswers = false;
    QStringList m_answeredFolderShown;  // the answer when it was the folder shown
    QLabel* m_oddTitle = nullptr;
    QListView* m_oddNames = nullptr;
    QStandardItemModel* m_oddModel = nullptr;
    quint64 m_oddListing = 0;
};
