// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/PaintChecks.h"

#include "style/FittedLabel.h"
#include "support/AppearanceSwitch.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QAbstractButton>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QLabel>
#include <QRegularExpression>
#include <QTextDocument>
#include <QWidget>

namespace painttest {

QImage render(QWidget& widget) {
    // Filling with transparent before painting lets unpainted pixels keep alpha 0, which
    // paintedPixels counts on.
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // An empty QRegion paints the whole widget; leaving out DrawWindowBackground means no
    // background is filled unless the widget paints one itself.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // For looking at the components by eye: HARBORSTEAD_PAINT_DUMP=<folder> keeps every render.
    if (qEnvironmentVariableIsSet("HARBORSTEAD_PAINT_DUMP")) {
        // The counter lives across calls and is padded to three digits, so the 7th render of a
        // ConfettiBurstView is saved as 007-ConfettiBurstView.png.
        static int counter = 0;
        const QString folder = qEnvironmentVariable("HARBORSTEAD_PAINT_DUMP");
        // The result of mkpath and save is not checked; a failed dump does not stop the render.
        QDir().mkpath(folder);
        image.save(QString("%1/%2-%3.png").arg(folder).arg(++counter, 3, 10, QChar('0'))
                       .arg(QString::fromLatin1(widget.metaObject()->className())));
    }
    // Converting to straight ARGB lets callers read unpremultiplied colour values from pixelColor
    // and pixel.
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage grabIn(QWidget& widget, bool dark) {
    // The switch object is held until the function returns, so render runs while the chosen
    // appearance is in effect; processEvents first delivers any events posted in the meantime.
    AppearanceSwitch appearance(dark);
    QApplication::processEvents();
    return render(widget);
}

// Alpha is ignored and the tolerance applies to each channel: (100,100,100) against (110,95,100)
// is near at 10 but not at 9.
bool near(const QColor& a, const QColor& b, int tolerance) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

bool contains(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
    // Clipping to the image stops any read outside it; an area wholly outside gives an empty rect,
    // so the loop never runs and the result is false.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(image.pixelColor(x, y))) return true;
    return false;
}

int paintedPixels(const QImage& image, const QRect& area) {
    // As in contains, the loops include right() and bottom(), and an area outside the image counts
    // 0.
    const QRect r = area.intersected(image.rect());
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) ++count;
    return count;
}

namespace {

// The class name is followed by #objectName when one is set, and only the first 60 characters of
// the text are kept, so each report stays one short line.
QString describe(const QWidget* w, const QString& text) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) name += "#" + w->objectName();
    return QStringLiteral("%1 \"%2\"").arg(name, text.left(60));
}

// Where the label's text is drawn, in the window's coordinates.
QRect drawnText(const QLabel* label) {
    const QRect contents = label->contentsRect();
    // Alignment and word wrap are combined so that the measured rectangle follows the layout
    // QLabel uses.
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    // Only the part in view: a label scrolled half under a header does not overlap the header.
    const QRect text = QFontMetrics(label->font()).boundingRect(contents, flags, label->text()) & contents &
                       label->visibleRegion().boundingRect();
    // Mapping to window coordinates makes the rectangles of labels under different parents
    // comparable.
    return QRect(label->mapTo(label->window(), text.topLeft()), text.size());
}

// The widget's part that is on screen, in its own coordinates.
QRect shown(const QWidget* w) { return w->visibleRegion().boundingRect(); }

}  // namespace

QStringList textProblems(QWidget& root) {
    QStringList problems;
    QWidget* window = root.window();
    QList<const QLabel*> labels;
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    // findChildren leaves out the object itself, so root is added at the front.
    widgets.prepend(&root);
    for (QWidget* w : widgets) {
        // Skips hidden widgets, widgets in another top-level window, and widgets scrolled fully
        // out of view.
        if (!w->isVisible() || w->window() != window || shown(w).isEmpty()) continue;
        QString text;
        int needed = 0;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
            // Plain font metrics cannot measure rich text, so it is skipped; under AutoText,
            // mightBeRichText decides, as it does for QLabel.
            if (text.isEmpty() || label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
                continue;
            const QFontMetrics fm(label->font());
            if (const auto* fitting = dynamic_cast<const FittedLabel*>(label)) {
                // Drawn by the fitting rule: every line it draws lies within its room, and wrapped
                // lines have the height they need.
                for (const QString& line : fitting->shownLines()) needed = qMax(needed, fm.horizontalAdvance(line));
                // A one-pixel slack on every width and height check absorbs rounding.
                if (needed > label->contentsRect().width() + 1)
                    problems << describe(w, text) + QStringLiteral(": fitted text needs %1 px, has %2")
                                                        .arg(needed).arg(label->contentsRect().width());
                if (fitting->fit() == FittedLabel::Fit::wrap && fitting->heightForWidth(label->width()) > label->height() + 1)
                    problems << describe(w, text) + QStringLiteral(": wrapped text needs %1 px, has %2")
                                                        .arg(fitting->heightForWidth(label->width())).arg(label->height());
            } else if (label->wordWrap()) {
                // heightForWidth at the current width gives the height that the wrapped text
                // needs.
                const int height = label->heightForWidth(label->width());
                if (height > label->height() + 1)
                    problems << describe(w, text) + QStringLiteral(": wrapped text needs %1 px, has %2")
                                                        .arg(height).arg(label->height());
                // A word is never broken by a plain wrapping label: one wider than the label is cut.
                for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                    needed = qMax(needed, fm.horizontalAdvance(word));
                if (needed > label->contentsRect().width() + 1)
                    problems << describe(w, text) + QStringLiteral(": a word needs %1 px, has %2")
                                                        .arg(needed).arg(label->contentsRect().width());
            } else {
                // An unwrapped label is measured by its widest explicit line.
                for (const QString& line : text.split('\n')) needed = qMax(needed, fm.horizontalAdvance(line));
                if (needed > label->contentsRect().width() + 1)
                    problems << describe(w, text) + QStringLiteral(": text needs %1 px, has %2")
                                                        .arg(needed).arg(label->contentsRect().width());
            }
            // Only labels that passed the text filter take part in the overlap pass.
            labels << label;
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            text = button->text();
            // "&" marks a keyboard mnemonic on a button and in its menu: an ampersand meant as a word
            // would show as an underlined blank ("Uninstall App _Support Files").
            QMenu* menu = nullptr;
            if (auto* tool = qobject_cast<QToolButton*>(w)) menu = tool->menu();
            else if (auto* push = qobject_cast<QPushButton*>(w)) menu = push->menu();
            // Menu entries are checked before the empty-text skip, so a button with only an icon
            // still has its menu checked.
            if (menu)
                for (const QAction* action : menu->actions())
                    if (!QKeySequence::mnemonic(action->text()).isEmpty())
                        problems << describe(w, action->text()) + QStringLiteral(": its menu entry shows a mnemonic mark");
            if (text.isEmpty()) continue;
            // QKeySequence::mnemonic is non-empty when the text holds an "&" marking a letter.
            if (!QKeySequence::mnemonic(text).isEmpty())
                problems << describe(w, text) + QStringLiteral(": shows a mnemonic mark");
            const QSize hint = button->sizeHint();
            // An invalid size hint skips the check; otherwise two pixels of slack are allowed.
            if (hint.isValid() && button->width() + 2 < hint.width())
                problems << describe(w, text) + QStringLiteral(": button needs %1 px, has %2")
                                                    .arg(hint.width()).arg(button->width());
        } else {
            // Widgets that are neither labels nor buttons carry no text to check.
            continue;
        }
        // Cut at the window's right edge, or by a parent narrower than the text (a sideways scroll).
        const QPoint at = w->mapTo(window, QPoint(0, 0));
        // The checks are exclusive: a widget past the right edge is reported only for that, not
        // also as partly in view.
        if (at.x() + w->width() > window->width() + 1)
            problems << describe(w, text) + QStringLiteral(": runs %1 px past the window's right edge")
                                                .arg(at.x() + w->width() - window->width());
        else if (shown(w).width() + 2 < w->width())
            problems << describe(w, text) + QStringLiteral(": only %1 of %2 px are in view sideways")
                                                .arg(shown(w).width()).arg(w->width());
    }
    // Texts over texts.
    for (int i = 0; i < labels.size(); ++i) {
        const QRect a = drawnText(labels[i]);
        for (int j = i + 1; j < labels.size(); ++j) {
            // Pairs where one label contains the other are skipped.
            if (labels[i]->isAncestorOf(labels[j]) || labels[j]->isAncestorOf(labels[i])) continue;
            const QRect overlap = a & drawnText(labels[j]);
            // An overlap must be more than 2 px each way, so labels that just touch are not
            // reported.
            if (overlap.width() > 2 && overlap.height() > 2)
                problems << describe(labels[i], labels[i]->text()) + QStringLiteral(" overlaps ") +
                                describe(labels[j], labels[j]->text());
        }
    }
    return problems;
}

}  // namespace painttest
