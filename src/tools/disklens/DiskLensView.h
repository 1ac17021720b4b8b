#pragma once
// The disk lens screen: the empty state, the loading state while the first walk runs, or the
// explorer (the centre stage, and the right panel beside it). Starts the walk of the home folder
// the first time it is shown with nothing loaded.

#include <QWidget>

class CenterStage;
class DiskLensViewModel;
class QSplitter;
class QStackedLayout;
class QVBoxLayout;

class DiskLensView : public QWidget {
    Q_OBJECT
public:
    explicit DiskLensView(DiskLensViewModel* viewModel, QWidget* parent = nullptr);

    CenterStage* centerStage() const { return m_stage; }
    // 0 empty, 1 loading, 2 explorer.
    int shownFace() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshFace();
    void rebuildPlaceholders();

    DiskLensViewModel* m_vm;
    QStackedLayout* m_faces = nullptr;
    QVBoxLayout* m_emptySlot = nullptr;
    QVBoxLayout* m_loadingSlot = nullptr;
    QSplitter* m_explorer = nullptr;
    CenterStage* m_stage = nullptr;
};
