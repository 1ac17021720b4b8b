// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/hub/AllToolsHubModel.h"

#include "platform/NameText.h"
#include "shell/AppState.h"

// Forwarding AppState's pin signal as pinsChanged lets every card repaint its pin after any pin
// change, including one made from the sidebar, while the cards only ever see the model.
AllToolsHubModel::AllToolsHubModel(AppState& state, QObject* parent) : QObject(parent), m_state(state) {
    connect(&m_state, &AppState::pinnedSectionsChanged, this, &AllToolsHubModel::pinsChanged);
}

void AllToolsHubModel::setSelectedCategory(const QString& category) {
    // The equality check stops a repeated value from re-emitting both signals and rebuilding the
    // grid for nothing.
    if (category == m_selectedCategory) return;
    m_selectedCategory = category;
    emit selectedCategoryChanged();
    // The first signal lets the chips repaint their selected look; the second makes the view lay
    // the cards out again.
    emit filteredToolsChanged();
}

void AllToolsHubModel::setSearchText(const QString& text) {
    if (text == m_searchText) return;
    m_searchText = text;
    emit searchTextChanged();
    emit filteredToolsChanged();
}

void AllToolsHubModel::setHoveredTool(const std::optional<QString>& id) {
    // Optionals compare by presence and then value, so entering the same card twice or leaving
    // when nothing is hovered emits nothing.
    if (id == m_hoveredTool) return;
    m_hoveredTool = id;
    emit hoveredToolChanged();
}

QList<ToolCardItem> AllToolsHubModel::filteredTools() const {
    // Nothing is cached: each call filters a fresh copy of the catalogue, so the result always
    // follows the current category, search text and registered promises.
    return ToolCatalogue::filter(tools(), m_selectedCategory, m_searchText);
}

QString AllToolsHubModel::noMatchText() const {
    if (!filteredTools().isEmpty()) return {};
    const bool everyCategory = m_selectedCategory == ToolCatalogue::allCategory();
    // For category "Cleaning" and search "disk" this yields "No tools in " plus
    // inSentence("Cleaning"), then " match “" plus inSentence("disk") plus "”."; under "All" it
    // starts with plain "No tools".
    const QString tools = everyCategory ? QStringLiteral("No tools")
                                        : QStringLiteral("No tools in ") + platform::names::inSentence(m_selectedCategory);
    if (m_searchText.isEmpty()) return tools + QLatin1Char('.');
    // The search as typed, blanks included, between quotation marks that show where it ends.
    return tools + QStringLiteral(" match \u201C") + platform::names::inSentence(m_searchText) + QStringLiteral("\u201D.");
}

bool AllToolsHubModel::isPinned(NavigationSection section) const { return m_state.isSectionPinned(section); }

void AllToolsHubModel::openTool(NavigationSection section) { m_state.navigateTo(section); }

void AllToolsHubModel::togglePin(NavigationSection section) { m_state.togglePin(section); }
