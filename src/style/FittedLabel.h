// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A label that shows changing text by the one fitting rule: whole when it has room; else shortened
// with an ellipsis on one line (at its end, or keeping a path's file name), or wrapped between words
// over as many lines as its width needs. No text is cut without an ellipsis, and the whole text is
// the tooltip whenever it is shortened. text() is always the whole text.

#include <QLabel>
#include <QStringList>

class FittedLabel : public QLabel {
public:
    enum class Fit {
        line,  // one line, elided at its end
        path,  // one line, giving up folders in the middle and keeping the file name
        wrap,  // as many lines as the width needs (or maximumLines, the last one elided)
    };

    explicit FittedLabel(Fit fit = Fit::line, QWidget* parent = nullptr);

    Fit fit() const { return m_fit; }
    // A label whose text changes kind (a path, then a sentence naming two) takes that kind's fit.
    void setFit(Fit fit);
    // Wrapped text ends its last allowed line in an ellipsis past this many lines; 0 means no limit.
    void setMaximumLines(int lines);
    // The lines as they are drawn at the label's present width.
    QStringList shownLines() const;
    // Whether the text is drawn shortened (its whole text is then the tooltip).
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QStringList linesFor(int width) const;

    Fit m_fit;
    int m_maximumLines = 0;
    // The lines last laid out, measured again only when the text, the room or the font changed: a
    // repaint of what lies beneath a neighbour draws them as they were.
    mutable QString m_laidOutText;
    mutable int m_laidOutWidth = -1;
    mutable QFont m_laidOutFont;
    mutable QStringList m_laidOutLines;
};
