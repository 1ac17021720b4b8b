#pragma once
// The extensions screen: header with search and Rescan, kind chips, one row per add-on (check box
// for the user's own, size, reveal) and the removal bar while something is selected. Layout only;
// the logic lives in ExtensionsManagerViewModel and SystemScreenRules.

#include <QPointer>
#include <QWidget>

#include "tools/system/ExtensionItem.h"

class ExtensionsManagerViewModel;
class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;

class ExtensionsManagerView : public QWidget {
    Q_OBJECT
public:
    explicit ExtensionsManagerView(ExtensionsManagerViewModel* viewModel, QWidget* parent = nullptr);

    QWidget* extensionRow(const ExtensionItem& item);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* buildHeader();
    QWidget* buildContent();
    QWidget* buildSelectionBar();

    QPointer<ExtensionsManagerViewModel> m_vm;
    QVBoxLayout* m_header = nullptr;
    QHBoxLayout* m_chips = nullptr;
    QVBoxLayout* m_content = nullptr;
    QVBoxLayout* m_bottom = nullptr;
    QLineEdit* m_search = nullptr;  // never rebuilt, so typing keeps its focus
};
