// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pieces the three maintenance-tool screens share on top of the cleaner screens' widgets: the
// dark/light grey pairs, icons, eliding labels and rows kept in step with a list.

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

class QFont;
class QIcon;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace SystemWidgets {

// An opaque grey of the first white level in the dark appearance, of the second in the light one.
QColor grey(double dark, double light);
// A transparent label showing the icon at `size` × `size` points.
QLabel* iconLabel(const QIcon& icon, int size);

// Puts `frame` at `position` in `column` (moving it only when it is elsewhere) and shows it.
void placeRow(QVBoxLayout* column, QWidget* frame, int position);
// Takes `frame` out of `column` and deletes it once control returns to the event loop.
void dropRow(QVBoxLayout* column, QWidget* frame);

// Keeps `column` in step with `shown`: one row per key (the first item of a key wins), made by
// `make` the first time and kept while its key is listed, so a selection or a rescan keeps the
// row, its focus and the scroll position; `fill` brings it up to date; rows whose key left go.
// A row is anything with a `frame` widget.
template <class Item, class Row, class KeyOf, class Make, class Fill>
void syncKeyedRows(QVBoxLayout* column, QHash<QString, std::shared_ptr<Row>>& rows, const QList<Item>& shown,
                   KeyOf keyOf, Make make, Fill fill) {
    QSet<QString> keep;
    int position = 0;
    for (const Item& item : shown) {
        const QString key = keyOf(item);
        if (keep.contains(key)) continue;
        keep << key;
        std::shared_ptr<Row>& row = rows[key];
        if (!row) row = make(item);
        fill(*row, item);
        placeRow(column, row->frame, position++);
    }
    for (auto it = rows.begin(); it != rows.end();) {
        if (keep.contains(it.key())) {
            ++it;
            continue;
        }
        dropRow(column, it.value()->frame);
        it = rows.erase(it);
    }
}

}  // namespace SystemWidgets
