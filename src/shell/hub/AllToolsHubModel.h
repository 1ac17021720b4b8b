// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tools hub's view model: the catalogue, the selected category chip, the search text and the
// card under the pointer; which cards the grid shows; opening a tool and pinning one go through
// AppState, so the hub and the sidebar always agree.

#include <QObject>
#include <QString>
#include <optional>

#include "shell/hub/ToolCatalogue.h"

class AppState;

class AllToolsHubModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString selectedCategory READ selectedCategory WRITE setSelectedCategory NOTIFY selectedCategoryChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString hoveredToolId READ hoveredToolId NOTIFY hoveredToolChanged)
    Q_PROPERTY(bool showsClearButton READ showsClearButton NOTIFY searchTextChanged)

public:
    explicit AllToolsHubModel(AppState& state, QObject* parent = nullptr);

    QList<ToolCardItem> tools() const { return ToolCatalogue::tools(); }
    const QStringList& categories() const { return ToolCatalogue::categories(); }
    // The header's count is the whole catalogue's, whatever the filter shows.
    QString summaryLine() const { return ToolCatalogue::summaryLine(tools().size()); }

    QString selectedCategory() const { return m_selectedCategory; }
    void setSelectedCategory(const QString& category);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    void clearSearch() { setSearchText(QString()); }
    bool showsClearButton() const { return !m_searchText.isEmpty(); }

    std::optional<QString> hoveredTool() const { return m_hoveredTool; }
    QString hoveredToolId() const { return m_hoveredTool.value_or(QString()); }
    void setHoveredTool(const std::optional<QString>& id);

    QList<ToolCardItem> filteredTools() const;
    // The sentence the grid shows in place of cards when the filter lets none through ("No tools
    // match “disk”."); empty while any card shows.
    QString noMatchText() const;

    bool isPinned(NavigationSection section) const;
    // Opens the tool's section (a history entry and the navigation sound, as every navigation).
    void openTool(NavigationSection section);
    // Pins or unpins in the sidebar; the last pin stays.
    void togglePin(NavigationSection section);

signals:
    void selectedCategoryChanged();
    void searchTextChanged();
    void hoveredToolChanged();
    void filteredToolsChanged();
    void pinsChanged();

private:
    AppState& m_state;
    QString m_selectedCategory = ToolCatalogue::allCategory();
    QString m_searchText;
    std::optional<QString> m_hoveredTool;
};
