// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cleaners/CleanerRowList.h"

#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>

#include "toolkit/ToolWidgets.h"

namespace {

// A list view whose rows stand inside margins of their own. Scrolled to its end, it stays there
// when it grows shorter (the clean bar comes below it as a row is ticked), so its last row never
// goes under the bar.
class MarginListView : public QListView {
public:
    explicit MarginListView(const QMargins& margins) {
        setViewportMargins(margins);
        // The range changes after the list laid its rows out again, later than the resize; the
        // value is clamped only after the range is told, so `m_atEnd` is still the old position.
        QScrollBar* bar = verticalScrollBar();
        QObject::connect(bar, &QScrollBar::valueChanged, bar,
                         [this, bar](int value) { m_atEnd = bar->maximum() > 0 && value == bar->maximum(); });
        QObject::connect(bar, &QScrollBar::rangeChanged, bar, [this, bar](int, int maximum) {
            if (m_atEnd && bar->value() != maximum) bar->setValue(maximum);
        });
    }

private:
    bool m_atEnd = false;
};

}  // namespace

CleanerRowList::CleanerRowList(const QMargins& margins, QWidget* parent) : QStackedWidget(parent) {
    m_model = new CleanerRowModel(this);
    m_delegate = new CleanerRowDelegate(this);
    m_view = new MarginListView(margins);
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalScrollBar()->setSingleStep(12);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setMouseTracking(true);
    m_view->setStyleSheet("QListView{background:transparent;border:none;}"
                          "QListView::item,QListView::item:selected,QListView::item:hover{background:transparent;}");
    m_view->viewport()->setAutoFillBackground(false);
    m_statePage = new QWidget;
    m_stateLayout = new QVBoxLayout(m_statePage);
    m_stateLayout->setContentsMargins(0, 0, 0, 0);
    addWidget(m_statePage);
    addWidget(m_view);
}

void CleanerRowList::showRows(const QList<CleanerRow>& rows) {
    m_model->setRows(rows);
    setCurrentWidget(m_view);
    m_view->viewport()->update();
}

void CleanerRowList::showState(QWidget* state) {
    ToolWidgets::clearLayout(m_stateLayout);
    m_stateLayout->addWidget(state);
    setCurrentWidget(m_statePage);
    state->show();
}
