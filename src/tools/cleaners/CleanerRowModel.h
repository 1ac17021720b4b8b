// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of a cleaner screen's list as a Qt item model: a screen hands it the rows of every
// change and the model updates the rows in place (changed, moved, inserted, removed by id), so the
// list keeps its scroll position, current row and selection through a rescan or a clean.

#include <QAbstractListModel>
#include <QIcon>
#include <QList>
#include <QString>

// One painted row. Texts are shown as given; the delegate elides `detail` in the middle and shows
// it whole in a tooltip.
struct CleanerRow {
    enum class Kind { item, group, child };
    QString id;
    Kind kind = Kind::item;
    QString title;
    QString mark;        // "Kept" on a row its act keeps (CleanerRows::keptMark), drawn right after the title, never elided
    QString capsule;     // drawn as a filled capsule after the title; empty for none
    QString tag;         // small text after the capsule
    QString detail;      // second line: a path or a note
    bool detailIsPath = false;  // drawn in the monospaced font
    QString note;        // third line (groups: why cleaning is safe); empty for none
    QString sizeText;
    QString symbol;      // symbol drawn in the rounded icon tile; ignored when `iconKey` is set
    QString iconKey;     // identifies `icon` (an application's icon); empty for none
    QIcon icon;
    bool checkable = false;
    bool checked = false;
    bool revealable = false;
    bool expanded = false;   // groups
    QString actionTitle;     // a button on the row (a group's "Clean"); empty for none
    bool actionEnabled = true;  // false: drawn dimmed and never pressed (nothing left for it to do)

    bool operator==(const CleanerRow& o) const {
        return id == o.id && kind == o.kind && title == o.title && mark == o.mark && capsule == o.capsule && tag == o.tag &&
               detail == o.detail && detailIsPath == o.detailIsPath && note == o.note && sizeText == o.sizeText && symbol == o.symbol &&
               iconKey == o.iconKey && checkable == o.checkable && checked == o.checked &&
               revealable == o.revealable && expanded == o.expanded && actionTitle == o.actionTitle &&
               actionEnabled == o.actionEnabled;
    }
};

class CleanerRowModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int RowRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const QList<CleanerRow>& rows() const { return m_rows; }
    // Brings the model to `rows`: rows whose id stays are updated or moved, others inserted or
    // removed; nothing is reset.
    void setRows(const QList<CleanerRow>& rows);

private:
    QList<CleanerRow> m_rows;
};

Q_DECLARE_METATYPE(CleanerRow)
