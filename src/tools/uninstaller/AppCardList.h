// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list of application cards on the left of the uninstaller screen: a model over the view
// model's filtered applications and a delegate that paints each card (checkbox, icon, name,
// running dot, architecture and leftovers, size and origin) and turns clicks into the view
// model's selection and inspection.

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>

#include "tools/uninstaller/InstalledAppInfo.h"

class UninstallerViewModel;

class AppListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit AppListModel(UninstallerViewModel* viewModel, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const InstalledAppInfo* appAt(int row) const;
    void refresh();

private:
    QPointer<UninstallerViewModel> m_vm;
    QList<InstalledAppInfo> m_apps;
};

class AppCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    AppCardDelegate(UninstallerViewModel* viewModel, AppListModel* model, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    // The checkbox's place inside a card's rectangle.
    static QRect checkboxRect(const QRect& card);
    static QRect cardRect(const QRect& item);

private:
    QPointer<UninstallerViewModel> m_vm;
    AppListModel* m_model;
};

// The card list as one widget.
class AppCardListView : public QListView {
    Q_OBJECT
public:
    explicit AppCardListView(UninstallerViewModel* viewModel, QWidget* parent = nullptr);
    AppListModel* listModel() const { return m_model; }

private:
    AppListModel* m_model;
};
