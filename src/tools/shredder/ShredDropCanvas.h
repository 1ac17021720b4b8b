#pragma once
// The empty shredder screen: an invitation to drop files or folders, with a dashed border that
// turns red while a drag carrying files hovers over it, and a "Select Files..." button.

#include <QWidget>

class QLabel;
class QPushButton;

class ShredDropCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ShredDropCanvas(QWidget* parent = nullptr);
    bool isTargeted() const { return m_targeted; }
    void restyle();

signals:
    // One signal per dropped file or folder, in the drop's order.
    void fileDropped(const QString& path);
    void selectFilesRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool targeted);

    bool m_targeted = false;
    QWidget* m_badge = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QPushButton* m_select = nullptr;
};
