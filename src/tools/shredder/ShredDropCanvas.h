// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The empty shredder screen: an invitation to drop files or folders, with a dashed border that
// turns red while a drag carrying files hovers over it, and a "Select Files..." button.

#include <QWidget>

class QLabel;
class QUrl;
class QPushButton;

// The exact bytes of a local file's address: its percent-encoded path decoded byte for byte.
QByteArray localFileBytes(const QUrl& url);

class ShredDropCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ShredDropCanvas(QWidget* parent = nullptr);
    bool isTargeted() const { return m_targeted; }
    void restyle();

signals:
    // One signal per dropped file or folder, in the drop's order, with the path's exact bytes (a
    // name that is not UTF-8 keeps its own bytes, never a re-encoded text).
    void pathDropped(const QByteArray& path);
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
