// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a user would see wrong on a drawn screen, found from its widgets: a text cut off without an
// ellipsis (a one-line text wider than its label, a wrapped text taller than its label), a widget
// reaching past the right edge of the frame, two visible neighbours drawn over each other, and the
// texts a list paints for its rows. Shared by the vitals and companion screen tests.

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStringList>
#include <QWidget>

namespace screen_checks {

inline QString describe(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w); label && !label->text().isEmpty()) return "\"" + label->text() + "\"";
    QString name = w->metaObject()->className();
    if (!w->accessibleName().isEmpty()) name += " " + w->accessibleName();
    return name;
}

// Faults of `root`'s visible widgets; widgets must lie within `frame`'s width (frame may be root).
inline QStringList layoutFaults(QWidget* root, QWidget* frame) {
    QApplication::processEvents();
    QStringList faults;
    const auto visible = [root](const QWidget* w) { return w->isVisibleTo(root) && w->width() > 0 && w->height() > 0; };
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!visible(w) || qobject_cast<QMenu*>(w) || w->isWindow()) continue;
        const QRect r(w->mapTo(frame, QPoint(0, 0)), w->size());
        if (r.right() >= frame->width() + 1) faults << "past the right edge (" + QString::number(r.right()) + " > " +
                                                           QString::number(frame->width()) + "): " + describe(w);
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty() && label->pixmap().isNull()) {
            const QFontMetrics metrics(label->font());
            const int room = label->contentsRect().width();
            if (label->property("elides").toBool()) continue;  // draws an ellipsis and a tooltip
            if (label->wordWrap()) {
                if (label->heightForWidth(room) > label->contentsRect().height() + 2)
                    faults << "cut (wrapped, needs " + QString::number(label->heightForWidth(room)) + " of " +
                                  QString::number(label->contentsRect().height()) + "): " + describe(w);
            } else if (metrics.horizontalAdvance(label->text()) > room + 1) {
                faults << "cut (needs " + QString::number(metrics.horizontalAdvance(label->text())) + " of " +
                              QString::number(room) + "): " + describe(w);
            }
        }
        // Neighbours drawn over each other (the children of a list's or scroll area's frame are its machinery).
        if (qobject_cast<QAbstractScrollArea*>(w)) continue;
        QList<QWidget*> kids;
        for (QObject* o : w->children())
            if (auto* k = qobject_cast<QWidget*>(o); k && visible(k) && !k->isWindow() && !qobject_cast<QMenu*>(k)) kids << k;
        for (qsizetype i = 0; i < kids.size(); ++i)
            for (qsizetype j = i + 1; j < kids.size(); ++j) {
                const QRect overlap = kids[i]->geometry().intersected(kids[j]->geometry());
                if (overlap.width() > 1 && overlap.height() > 1)
                    faults << "overlap: " + describe(kids[i]) + " and " + describe(kids[j]);
            }
    }
    return faults;
}

// Texts the user reads: visible labels and the rows lists paint.
inline QStringList visibleTexts(QWidget* root) {
    QApplication::processEvents();  // pieces added to a shown screen appear on the next turn
    QStringList texts;
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root)) texts.append(label->text());
    for (QAbstractItemView* list : root->findChildren<QAbstractItemView*>()) {
        if (!list->isVisibleTo(root) || !list->model()) continue;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            texts.append(list->model()->index(row, 0).data(Qt::DisplayRole).toString());
    }
    return texts;
}

}  // namespace screen_checks
