// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/shredder/ShredderView.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/Locations.h"
#include "platform/Symbols.h"
#include "shell/NavigationSection.h"
#include "style/FittedLabel.h"
#include "style/Color.h"
#include "style/Typography.h"
#include "toolkit/IrreversibleGate.h"
#include "toolkit/PlacesPanel.h"
#include "tools/shredder/ShredDropCanvas.h"
#include "tools/shredder/ShredItemDelegate.h"
#include "tools/shredder/ShredItemListModel.h"
#include "tools/shredder/ShredLook.h"
#include "tools/shredder/ShredderCompletionView.h"
#include "tools/shredder/ShredderScreenRules.h"
#include "tools/shredder/ShredderViewModel.h"

using namespace ShredderScreenRules;

namespace {

// Builds a one-pixel divider that fills itself with ShredLook::divider() each time it paints, so
// it has no style sheet for restyle to rebuild.
QWidget* hairline(QWidget* parent) {
    class Line : public QWidget {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), ShredLook::divider()); }
    };
    auto* line = new Line(parent);
    // The fixed height keeps the divider at one pixel however the surrounding layout stretches.
    line->setFixedHeight(1);
    return line;
}

// Replaces the label's whole style sheet, so an earlier colour or `extra` rule is dropped unless
// it is passed again.
void setColor(QLabel* label, const QColor& color, const QString& extra = {}) {
    label->setStyleSheet("color:" + ShredLook::css(color) + ";background:transparent;" + extra);
}

QLabel* label(const QString& text, const QFont& font, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    // Plain text keeps a file name that contains markup from being drawn as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Packs the item count, whether a run is going, and whether a completion summary exists; every
// ShredderScreenRules test in refresh reads only this triple.
ScreenState stateOf(const ShredderViewModel& vm) {
    return {int(vm.items().size()), vm.isShredding(), vm.lastCompletionSummary().has_value()};
}

}  // namespace

// Stacks, top to bottom: header, divider, mode bar, divider, progress bar, divider, the content
// stack, divider and bottom bar. The dividers under the mode, progress and bottom bars are kept as
// members so refresh can hide each one together with its bar.
ShredderView::ShredderView(ShredderViewModel* viewModel, QWidget* parent) : QWidget(parent), m_vm(viewModel) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(buildHeader());
    root->addWidget(hairline(this));
    root->addWidget(buildModeBar());
    m_modeDivider = hairline(this);
    root->addWidget(m_modeDivider);
    root->addWidget(buildProgressBar());
    m_progressDivider = hairline(this);
    root->addWidget(m_progressDivider);

    m_content = new QStackedWidget(this);
    m_canvas = new ShredDropCanvas(m_content);
    // A drop hands over the path's exact bytes, so a name that is not UTF-8 reaches the view model
    // unchanged.
    connect(m_canvas, &ShredDropCanvas::pathDropped, this, [this](const QByteArray& path) { m_vm->addNativePaths({path}); });
    connect(m_canvas, &ShredDropCanvas::selectFilesRequested, this, &ShredderView::selectFilesViaPanel);
    m_content->addWidget(m_canvas);
    // The content stack has three pages: the drop canvas, this list and, while a summary exists,
    // the completion card.
    m_list = new QListView(m_content);
    // The model is parented to the list and is deleted with it.
    m_model = new ShredItemListModel(m_list);
    auto* delegate = new ShredItemDelegate(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setObjectName("shredList");
    // The object name limits this rule to the list itself, so the delegate's rows and the scroll
    // bars keep their own look.
    m_list->setStyleSheet("#shredList{background:transparent;border:none;padding:24px;}");
    m_list->viewport()->setAutoFillBackground(false);
    // The delegate reports a row by its id, which is the key the view model removes by.
    connect(delegate, &ShredItemDelegate::removeRequested, this, [this](const QString& id) { m_vm->removeItem(id); });
    m_content->addWidget(m_list);
    // Stretch factor 1 gives the content every pixel the fixed bars leave over.
    root->addWidget(m_content, 1);
    m_bottomDivider = hairline(this);
    root->addWidget(m_bottomDivider);
    root->addWidget(buildBottomBar());

    connect(m_vm, &ShredderViewModel::itemsChanged, this, &ShredderView::refresh);
    connect(m_vm, &ShredderViewModel::stateChanged, this, &ShredderView::refresh);
    // A summary change goes through refreshSummary, which rebuilds or drops the card and then
    // calls refresh itself.
    connect(m_vm, &ShredderViewModel::summaryChanged, this, &ShredderView::refreshSummary);
    connect(m_vm, &ShredderViewModel::methodChanged, this, &ShredderView::refresh);
    // A confirmation the view model asks for takes the same guarded path as the Shred button.
    connect(m_vm, &ToolViewModel::confirmationRequested, this, &ShredderView::confirmShred);
    restyle();
    // refreshSummary ends in refresh, so the first layout already matches the view model's state.
    refreshSummary();
}

QWidget* ShredderView::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(28, 16, 28, 16);
    row->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    m_title = label(NavigationSections::title(NavigationSection::shredder), Typography::system(18, QFont::Bold), header);
    // Starts empty; refresh sets its text and decides whether it shows.
    m_badge = label({}, Typography::rounded(12, QFont::Bold), header);
    titleRow->addWidget(m_title);
    titleRow->addWidget(m_badge);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    m_subtitle = label("Overwrite confidential files and folders, then remove them",
                       Typography::system(11), header);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_addFiles = new QPushButton("Add Files...", header);
    m_addFiles->setFont(Typography::system(11, QFont::DemiBold));
    m_addFiles->setCursor(Qt::PointingHandCursor);
    connect(m_addFiles, &QPushButton::clicked, this, &ShredderView::selectFilesViaPanel);
    row->addWidget(m_addFiles);
    return header;
}

QWidget* ShredderView::buildModeBar() {
    m_modeBar = new QWidget(this);
    auto* row = new QHBoxLayout(m_modeBar);
    row->setContentsMargins(28, 10, 28, 10);
    row->setSpacing(12);
    m_modeLabel = label("Erase Mode:", Typography::system(12, QFont::Medium), m_modeBar);
    row->addWidget(m_modeLabel);
    m_method = new QComboBox(m_modeBar);
    m_method->setFixedWidth(320);
    for (ShredMethod method : ShredMethods::allCases())
        m_method->addItem(ShredMethods::rawValue(method), int(method));
    m_method->setCurrentIndex(int(m_vm->selectedMethod()));
    // A user's pick goes to the view model, which ignores it during a run or when it repeats the
    // current method.
    connect(m_method, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_vm->setSelectedMethod(ShredMethod(m_method->itemData(index).toInt()));
    });
    row->addWidget(m_method);
    row->addStretch(1);
    m_clearList = new QPushButton("Clear List", m_modeBar);
    m_clearList->setFont(Typography::system(11, QFont::Medium));
    m_clearList->setFlat(true);
    m_clearList->setCursor(Qt::PointingHandCursor);
    connect(m_clearList, &QPushButton::clicked, this, [this] { m_vm->clearAll(); });
    row->addWidget(m_clearList);
    return m_modeBar;
}

QWidget* ShredderView::buildProgressBar() {
    m_progressBar = new QWidget(this);
    m_progressBar->setObjectName("shredProgress");
    auto* column = new QVBoxLayout(m_progressBar);
    column->setContentsMargins(28, 12, 28, 12);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    m_status = new FittedLabel(FittedLabel::Fit::line, m_progressBar);
    m_status->setFont(Typography::system(12, QFont::Medium));
    m_percentage = label({}, Typography::monospaced(12, QFont::Bold), m_progressBar);
    row->addWidget(m_status, 1);
    row->addWidget(m_percentage);
    column->addLayout(row);
    m_progress = new QProgressBar(m_progressBar);
    // Progress is kept in thousandths, so a fraction of 0.4567 shows as 456.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(6);
    column->addWidget(m_progress);
    return m_progressBar;
}

QWidget* ShredderView::buildBottomBar() {
    m_bottomBar = new QWidget(this);
    m_bottomBar->setObjectName("shredBottom");
    auto* row = new QHBoxLayout(m_bottomBar);
    row->setContentsMargins(28, 14, 28, 14);
    row->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_totals = label({}, Typography::system(13, QFont::Bold), m_bottomBar);
    // The one sentence that says what shredding cannot reach: wrapped over the lines it needs, whole.
    m_note = new FittedLabel(FittedLabel::Fit::wrap, m_bottomBar);
    m_note->setFont(Typography::system(11));
    // Set here for the first paint; refresh rewrites it whenever the method changes.
    m_note->setText(preRunNote(m_vm->selectedMethod()));
    m_note->setObjectName("preRunNote");
    texts->addWidget(m_totals);
    texts->addWidget(m_note);
    row->addLayout(texts, 1);
    m_shred = new QPushButton("Shred Permanently", m_bottomBar);
    m_shred->setFont(Typography::system(13, QFont::DemiBold));
    m_shred->setCursor(Qt::PointingHandCursor);
    m_shred->setIcon(platform::symbolIcon("flame.fill"_sym, 14, Qt::white));
    m_shred->setStyleSheet(QString("QPushButton{color:white;background:%1;border:none;border-radius:6px;"
                                   "padding:7px 16px;}")
                               .arg(ShredLook::css(ShredLook::red())));
    connect(m_shred, &QPushButton::clicked, this, &ShredderView::confirmShred);
    row->addWidget(m_shred);
    return m_bottomBar;
}

// Reports which page of the content stack is on screen.
QWidget* ShredderView::shownContent() const { return m_content->currentWidget(); }

// Rebuilds every visible part from the view model on each call, so it can run after any signal, in
// any order, without leftover state.
void ShredderView::refresh() {
    const ScreenState state = stateOf(*m_vm);
    m_badge->setVisible(showsCountBadge(state));
    m_badge->setText(ShredderScreenRules::countBadge(state.itemCount));
    m_addFiles->setEnabled(editingEnabled(state));
    m_method->setEnabled(editingEnabled(state));
    {
        // The blocker keeps this programmatic index change from firing currentIndexChanged and
        // sending the method back to the view model.
        const QSignalBlocker block(m_method);
        m_method->setCurrentIndex(m_method->findData(int(m_vm->selectedMethod())));
    }
    m_modeBar->setVisible(showsModeSelector(state));
    m_modeDivider->setVisible(showsModeSelector(state));
    m_clearList->setVisible(showsClearList(state));
    m_progressBar->setVisible(showsProgressBar(state));
    m_progressDivider->setVisible(showsProgressBar(state));
    m_status->setText(m_vm->statusMessage());
    m_percentage->setText(percentage(m_vm->shredProgress()));
    // The fraction 0.25 becomes 250 of the bar's 1000.
    m_progress->setValue(int(m_vm->shredProgress() * 1000));
    m_bottomBar->setVisible(showsBottomBar(state));
    m_bottomDivider->setVisible(showsBottomBar(state));
    m_totals->setText(totalsLine(state.itemCount, m_vm->totalBytes()));
    m_note->setText(preRunNote(m_vm->selectedMethod()));
    m_model->setItems(m_vm->items());
    m_model->setShowsRemoveButtons(showsRemoveButtons(state));

    switch (content(state)) {
        case Content::completionCard:
            // Without a card the stack keeps its current page.
            if (m_card) m_content->setCurrentWidget(m_card);
            break;
        case Content::itemsList: m_content->setCurrentWidget(m_list); break;
        case Content::dropCanvas: m_content->setCurrentWidget(m_canvas); break;
    }
}

void ShredderView::refreshSummary() {
    // A new summary gets a fresh card (and its entrance); a dismissed one takes its card along.
    if (m_card) {
        m_content->removeWidget(m_card);
        // deleteLater is needed here because the card's own button handler can reach this method
        // through resetCompletion while the handler is still running on the card.
        m_card->deleteLater();
        m_card = nullptr;
    }
    if (const auto& summary = m_vm->lastCompletionSummary()) {
        // The first callback clears the summary and then opens the picker; the second only clears
        // it. Either way summaryChanged comes back here and takes the card away.
        m_card = new ShredderCompletionView(
            *summary, ShredLook::isDark(),
            [this] {
                m_vm->resetCompletion();
                selectFilesViaPanel();
            },
            [this] { m_vm->resetCompletion(); }, m_content);
        m_content->addWidget(m_card);
    }
    refresh();
}

void ShredderView::selectFilesViaPanel() {
    // Only one picker at a time. The panel deletes itself on close, which empties m_panel, so the
    // next call can open a new one.
    if (m_panel) return;
    auto* panel = new PlacesPanel(PlacesPanel::Count::several, QStringLiteral("Add to Shredder"),
                                  QStringLiteral("Add to Shredder"), this);
    panel->setObjectName(QStringLiteral("addToShredderPanel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // Text paths go to addFiles. Exact-byte paths, which offerNamesNotUtf8 makes possible, go to
    // addNativePaths.
    connect(panel, &QFileDialog::filesSelected, this, [this](const QStringList& files) { m_vm->addFiles(files); });
    panel->offerNamesNotUtf8();
    connect(panel, &PlacesPanel::nativePathsChosen, this, [this](const QList<QByteArray>& paths) { m_vm->addNativePaths(paths); });
    m_panel = panel;
    // open() shows the panel without blocking; the choices arrive later through the signals above.
    panel->open();
}

void ShredderView::confirmShred() {
    // Only one question at a time, and none while a measurement is pending, when the list is
    // empty, or during a run.
    if (m_confirm || m_measuringForQuestion || m_vm->items().isEmpty() || m_vm->isShredding()) return;
    // The question states what goes as it is when it is asked, not as it was listed.
    // Measuring a large folder takes a moment: the button shows at once that it is at work.
    m_measuringForQuestion = true;
    m_shred->setEnabled(false);
    // The measurement finishes later on the main thread, and the view may be gone by then, so the
    // callback checks this pointer first.
    QPointer<ShredderView> self(this);
    m_vm->measureForQuestion([self] {
        if (self) self->askToShred();
    });
}

void ShredderView::askToShred() {
    // The flag and the button are restored before the checks below, so an early return never
    // leaves the button disabled.
    m_measuringForQuestion = false;
    m_shred->setEnabled(true);
    // These checks run again because the list may have emptied, or a run begun, while the
    // measurement was going.
    if (m_confirm || m_vm->items().isEmpty() || m_vm->isShredding()) return;
    // The gate's answer can arrive after the view model is destroyed; this pointer makes the
    // callback do nothing then.
    QPointer<ShredderViewModel> vm = m_vm;
    // m_confirm empties itself when the message box is destroyed, and that is what lets
    // confirmShred ask again. The consent goes on to executeShred, which acts only if the consent
    // covers shredding.
    m_confirm = IrreversibleGate::ask(this,
                                      {platform::IrreversibleAct::shred, confirmTitle(int(m_vm->items().size())),
                                       confirmMessage(m_vm->items(), m_vm->selectedMethod()), QStringLiteral("Shred Now")},
                                      [vm](const platform::Consent& yes, int) {
                                          if (vm) vm->executeShred(yes);
                                      });
}

// Paints the screen background directly rather than through a style sheet, so the colour is read
// at every paint.
void ShredderView::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), ShredLook::screenBackground()); }

void ShredderView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A palette change, including a switch between light and dark, reruns restyle, because the
    // style sheets hold colours as fixed text.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) restyle();
}

// Rewrites every colour-bearing style sheet from the current ShredLook colours. The badge, the
// progress band and the note use red at reduced opacity.
void ShredderView::restyle() {
    using namespace ShredLook;
    setColor(m_title, primaryText());
    setColor(m_subtitle, secondaryText());
    m_badge->setStyleSheet(QString("color:%1;background:%2;border-radius:9px;padding:2px 8px;")
                               .arg(css(red()), css(Color::withOpacity(red(), 0.15))));
    m_addFiles->setIcon(platform::symbolIcon("plus"_sym, 14, primaryText()));
    m_addFiles->setStyleSheet(controlButtonStyle());
    m_method->setStyleSheet(pickerStyle());
    setColor(m_modeLabel, secondaryText());
    m_clearList->setStyleSheet("QPushButton{color:" + css(red()) + ";background:transparent;border:none;}");
    m_progressBar->setStyleSheet("#shredProgress{background:" + css(Color::withOpacity(red(), 0.08)) + ";}");
    setColor(m_status, primaryText());
    setColor(m_percentage, red());
    m_progress->setStyleSheet(QString("QProgressBar{background:%1;border:none;border-radius:3px;}"
                                      "QProgressBar::chunk{background:%2;border-radius:3px;}")
                                  .arg(css(divider()), css(red())));
    m_bottomBar->setStyleSheet("#shredBottom{background:" + css(surface()) + ";}");
    setColor(m_totals, primaryText());
    setColor(m_note, Color::withOpacity(red(), 0.85));
    // The canvas keeps its own colours and is restyled separately.
    m_canvas->restyle();
    // The list's rows are drawn by the delegate, so updating the viewport repaints them with the
    // new colours.
    m_list->viewport()->update();
    update();
}
