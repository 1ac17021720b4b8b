// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview slot of the inspector: a thumbnail of an image, a frame of a video, the first page of
// a PDF, the first lines of a text file or the desktop's cached thumbnail of anything else, with a
// badge for dimensions, duration or page count. Loads off the main thread when it first comes into
// view; a load overtaken by a newer one is dropped, so a late preview never lands on another item.

#include <QImage>
#include <QWidget>
#include <functional>

#include "core/DiskNode.h"
#include "tools/disklens/PreviewSources.h"

class LiveItemPreviewView : public QWidget {
    Q_OBJECT
public:
    enum class Face { none, placeholder, loading, image, snippet };

    LiveItemPreviewView(DiskNode::Ptr node, std::function<void()> onQuickLook, QString thumbnailCacheHome,
                        QWidget* parent = nullptr);

    DiskNode::Ptr node() const { return m_node; }
    // Shows another item (or none) in the same view: a load of the item before is dropped, and the
    // new one starts now when the view is on screen, else when it comes into view. The same item
    // again keeps what was loaded.
    void setNode(DiskNode::Ptr node);
    bool isPreviewable() const;
    Face face() const;
    bool isLoading() const { return m_isLoading; }
    QString badge() const { return m_badge; }
    QString snippet() const { return m_snippet; }
    QImage image() const { return m_image; }
    // Starts the load chain (again); done the first time the view is shown.
    void startLoad();

signals:
    void loadFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void tryVideo(quint64 ticket, const PreviewSources::File& file);
    void tryDocumentSteps(quint64 ticket, const PreviewSources::File& file);
    void finish(quint64 ticket, std::optional<PreviewSources::Preview> preview, std::optional<QString> snippet);
    void updateHeight();

    DiskNode::Ptr m_node;
    std::function<void()> m_onQuickLook;
    QString m_cacheHome;
    quint64 m_generation = 0;
    bool m_loadPending = true;  // the item's load has not started yet
    bool m_isLoading = false;
    QImage m_image;
    QString m_badge;
    QString m_snippet;
};
