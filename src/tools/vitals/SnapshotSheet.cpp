// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/SnapshotSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "tools/vitals/PerformanceSnapshotService.h"
#include "shell/ToolServices.h"
#include "platform/Symbols.h"
#include "style/Theme.h"
#include "style/Typography.h"
#include "tools/vitals/VitalsViewModel.h"
#include "toolkit/PaintedWidgets.h"

using namespace ToolWidgets;

namespace {

// Maps the sheet's dark flag onto the snapshot service's colour scheme.
SnapshotColorScheme scheme(bool dark) { return dark ? SnapshotColorScheme::dark : SnapshotColorScheme::light; }

// Gives both sheet buttons the same bold 12 font and the same fixed numbers for the painted
// button.
QPushButton* sheetButton(const QString& icon, const QString& title, const QColor& fg, const QColor& fill,
                         std::function<void()> action) {
    return paintedButton(icon, title, Typography::system(12, QFont::Bold), fg, fill, 8, 16, 8, std::move(action));
}

}  // namespace

// The metrics are kept by value and change only through setMetrics. The view model is held through
// a QPointer, so each later use checks that it still exists.
SnapshotSheet::SnapshotSheet(VitalsViewModel& vm, SystemMetrics metrics, bool isDark, QWidget* parent)
    : QDialog(parent), m_vm(&vm), m_metrics(std::move(metrics)), m_dark(isDark) {
    setWindowTitle(QStringLiteral("Performance Snapshot Card"));
    setModal(true);
    setFixedSize(560, 430);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, isDark ? hex("18181A") : QColor(Qt::white));
    setPalette(palette);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(sharpSymbol("camera.viewfinder", 14, hex("007AFF")));
    header->addWidget(paletteText("Performance Snapshot Card", Typography::system(15, QFont::Bold), isDark ? Qt::white : Qt::black));
    header->addStretch(1);
    // reject() runs through done() below, which clears the view model's snapshot flag before the
    // pop sound plays.
    QPushButton* close = paintedButton("xmark.circle.fill", QString(), Typography::system(18),
                                     isDark ? white(0.6) : black(0.4), Qt::transparent, 0, 0, 0, [this] {
                                         reject();
                                         if (m_vm) m_vm->play(Theme::SoundName::pop);
                                     });
    close->setToolTip("Close (Esc)");
    close->setAccessibleName("Close");
    header->addWidget(close);
    layout->addLayout(header);

    m_preview = new QLabel;
    // 520 × 273 keeps the card's 600 × 315 proportion (both are about 1.905), so the scaled card
    // fills the label.
    m_preview->setFixedSize(520, 273);
    m_preview->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_preview, 0, Qt::AlignCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    m_copy = sheetButton("doc.on.doc", "Copy to Clipboard", Qt::white, hex("007AFF"), [this] { copyToClipboard(); });
    m_save = sheetButton("arrow.down.circle", "Save PNG Image", isDark ? Qt::white : Qt::black,
                         isDark ? white(0.08) : black(0.06), [this] { saveToDownloads(); });
    buttons->addWidget(m_copy);
    buttons->addWidget(m_save);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The problem line is hidden until a copy or save fails.
    m_problem = new QLabel;
    m_problem->setWordWrap(true);
    m_problem->setAlignment(Qt::AlignCenter);
    m_problem->setFont(Typography::system(11));
    QPalette problemPalette = m_problem->palette();
    problemPalette.setColor(QPalette::WindowText, hex("FF3B30"));
    m_problem->setPalette(problemPalette);
    m_problem->hide();
    layout->addWidget(m_problem);
    layout->addStretch(1);

    // The first preview is drawn now, and it is redrawn whenever the view model's application list
    // changes.
    renderPreview();
    connect(&vm, &VitalsViewModel::aggregatedAppsChanged, this, &SnapshotSheet::renderPreview);
}

void SnapshotSheet::setMetrics(const SystemMetrics& metrics) {
    m_metrics = metrics;
    renderPreview();
}

// Without a view model nothing is drawn. If generation fails, the preview is hidden. The card is
// scaled to device pixels and then tagged with the ratio: at a ratio of 2 it is scaled to 1040 ×
// 546 and shown at 520 × 273.
void SnapshotSheet::renderPreview() {
    if (!m_vm) return;
    const auto image = PerformanceSnapshotService::shared().generateSnapshotImage(m_metrics, m_vm->aggregatedApps(), scheme(m_dark));
    m_preview->setVisible(image.has_value());
    if (!image) return;
    QPixmap pixmap = QPixmap::fromImage(*image).scaled(QSize(520, 273) * devicePixelRatioF(), Qt::KeepAspectRatio,
                                                       Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    m_preview->setPixmap(pixmap);
}

// Of the button's child labels, one without a pixmap is taken as the text and one with a pixmap as
// the glyph, the last of each kind winning. If either is missing the button is left unchanged. The
// glyph is redrawn in the text's colour, and the minimum size grows to the layout's hint so a
// longer title is not clipped.
void SnapshotSheet::setButtonLabel(QPushButton* button, const QString& icon, const QString& title) {
    QLabel* glyph = nullptr;
    QLabel* words = nullptr;
    for (QLabel* label : button->findChildren<QLabel*>()) (label->pixmap().isNull() ? words : glyph) = label;
    if (!words || !glyph) return;
    words->setText(title);
    const QColor color = words->palette().color(QPalette::WindowText);
    glyph->setPixmap(platform::symbolPixmap(icon, glyph->width(), color, 2.0));
    button->setMinimumSize(button->layout()->sizeHint());
}

// On failure it shows the prefixed reason, plays the error sound and returns false. On success it
// clears the problem line and relabels the button for 2000 ms. The timer is tied to the dialog, so
// it does not fire once the dialog is gone.
bool SnapshotSheet::copyToClipboard() {
    if (!m_vm) return false;
    const SnapshotOutcome copied =
        PerformanceSnapshotService::shared().copySnapshotToClipboard(m_metrics, m_vm->aggregatedApps(), scheme(m_dark));
    showProblem(copied.succeeded() ? QString() : "The card could not be copied. " + copied.problem);
    if (!copied.succeeded()) {
        m_vm->play(Theme::SoundName::error);
        return false;
    }
    setButtonLabel(m_copy, "checkmark", "Copied to Clipboard!");
    if (m_vm) m_vm->play(Theme::SoundName::complete);
    QTimer::singleShot(2000, this, [this] { setButtonLabel(m_copy, "doc.on.doc", "Copy to Clipboard"); });
    return true;
}

// This follows the same pattern as copying. On success it also reveals the saved file and returns
// its path, and on failure it returns nullopt.
std::optional<QString> SnapshotSheet::saveToDownloads() {
    if (!m_vm) return std::nullopt;
    const SnapshotOutcome saved =
        PerformanceSnapshotService::shared().saveSnapshotToFile(m_metrics, m_vm->aggregatedApps(), scheme(m_dark));
    showProblem(saved.succeeded() ? QString() : "The card could not be saved. " + saved.problem);
    if (!saved.succeeded()) {
        m_vm->play(Theme::SoundName::error);
        return std::nullopt;
    }
    const QString path = saved.path;
    setButtonLabel(m_save, "checkmark", "Saved to Downloads!");
    ToolServices::standard().reveal(path);
    if (m_vm) m_vm->play(Theme::SoundName::complete);
    QTimer::singleShot(2000, this, [this] { setButtonLabel(m_save, "arrow.down.circle", "Save PNG Image"); });
    return path;
}

// An empty text hides the line, and any other text shows it.
void SnapshotSheet::showProblem(const QString& problem) {
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
}

// Every way of closing passes through here (accept, reject, Esc, the close button), so the view
// model's flag is cleared once, and only while it is set.
void SnapshotSheet::done(int result) {
    if (m_vm && m_vm->showingSnapshotModal()) m_vm->setShowingSnapshotModal(false);
    QDialog::done(result);
}
