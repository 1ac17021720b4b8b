// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cleanup history as a list model over the ledger's recent events (newest first). A new
// cleanup is inserted at the top as rows of their own rather than a reset, so a view over it keeps
// its scroll position and whatever else it shows.

#include <QAbstractListModel>
#include <QList>

#include "core/CleanupEvent.h"

class CleanupHistoryModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { CategoryRole = Qt::UserRole + 1, NotesRole, BytesRole, IconRole, TimestampRole };

    explicit CleanupHistoryModel(QObject* parent = nullptr);
    // Brings the rows in line with `events`: new events in front become inserted rows, events
    // that fell off the end are removed rows; anything else resets the model.
    void setEvents(const QList<CleanupEvent>& events);
    const QList<CleanupEvent>& events() const { return m_events; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<CleanupEvent> m_events;
};
