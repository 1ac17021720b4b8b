// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/VitalsTabPages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <QVBoxLayout>

#include "monitoring/SystemHealth.h"
#include "style/Color.h"
#include "style/Formatters.h"
#include "style/Theme.h"
#include "style/Typography.h"
#include "tools/vitals/AnomalyList.h"
#include "tools/vitals/VitalsViewModel.h"
#include "tools/vitals/VitalsCards.h"
#include "tools/vitals/VitalsCharts.h"
#include "tools/vitals/VitalsScreenRules.h"
#include "tools/vitals/VitalsTabContent.h"
#include "toolkit/PaintedWidgets.h"
#include "toolkit/SignalQuestions.h"

using namespace ToolWidgets;
using namespace vitals_cards;
namespace content = vitals_content;

namespace vitals_pages {

namespace {

using Updater = std::function<void(const PageContext&)>;

// A column of pieces and the updates of those pieces.
class Builder {
public:
    // A null piece is skipped along with its update, so an optional widget can be passed straight
    // in. An update is stored only when it is non-empty, so the column's combined updater never
    // calls an empty function.
    void add(QWidget* piece, Updater update = {}) {
        if (!piece) return;
        m_pieces.append(piece);
        if (update) m_updates.append(std::move(update));
    }
    // The page's grow is kept only when the page has a widget. An empty Page, such as the
    // accessories card without accessories or a missing benchmark panel, therefore adds nothing at
    // all.
    void add(const Page& page) {
        add(page.widget, page.update);
        if (page.widget && page.grow) m_grows.append(page.grow);
    }
    // Builds a fresh margin-free column of the pieces in the order they were added. The returned
    // update runs every stored update in that same order. Grow is set only when some piece brought
    // one, so a caller can test it to learn whether the page can grow at the end.
    Page stack(int spacing) const {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(spacing);
        for (QWidget* piece : m_pieces) layout->addWidget(piece);
        // The lists are copied into the closures because every caller's Builder is a local that is
        // gone by the time the page updates.
        const QList<Updater> updates = m_updates;
        Page built(page, [updates](const PageContext& c) {
            for (const Updater& u : updates) u(c);
        });
        // Leaving grow empty when no piece grows lets the caller tell a page that can extend in
        // place from one that must be rebuilt.
        if (!m_grows.isEmpty())
            built.grow = [grows = m_grows](const PageContext& c) {
                for (const Updater& g : grows) g(c);
            };
        return built;
    }

private:
    // Pieces from top to bottom. m_updates and m_grows hold only the non-empty functions, so their
    // indices do not line up with this list.
    QList<QWidget*> m_pieces;
    QList<Updater> m_updates;
    QList<Updater> m_grows;
};

// The top-app card names the first application of the list beside it, in that list's order.
std::optional<AggregatedAppProcessInfo> topApp(const VitalsViewModel& vm, bool cpu) {
    // The cpu flag picks which column's ordering decides the first application, matching the
    // process list shown beside the card.
    return vitals_rules::topAppForColumn(vm.aggregatedApps(), cpu);
}

using HeroSource = HeroCardContent (*)(const SystemMetrics&, HistoryTimeRange, const QList<MetricDataPoint>&);
using StatsSource = QList<StatCardContent> (*)(const SystemMetrics&);

// Reads the selected range and the stored points from the view model at each call, so a rebuilt
// hero follows a range change. c.vm must not be null.
HeroCardContent heroOf(HeroSource source, const PageContext& c) {
    return source(c.metrics, c.vm->selectedHistoryRange(), c.vm->historicalDataPoints());
}

// The card is filled once from the building context. Its update recomputes the content from the
// same source with the new context. The QPointer turns an update after the card is deleted into a
// no-op.
Page heroCard(HeroSource source, const PageContext& c) {
    auto* card = new HeroChartCard(heroOf(source, c));
    const QPointer<HeroChartCard> guard(card);
    return {card, [guard, source](const PageContext& n) {
                if (guard) guard->setContent(heroOf(source, n));
            }};
}

// The trailing widget sits at the end of the row. trailingUpdate runs after the stats on every
// update and is expected to check its own widget.
Page stats(StatsSource source, const PageContext& c, QWidget* trailing = nullptr,
           Updater trailingUpdate = {}) {
    auto* row = new StatRow(source(c.metrics), trailing);
    const QPointer<StatRow> guard(row);
    return {row, [guard, source, trailingUpdate](const PageContext& n) {
                if (guard) guard->setStats(source(n.metrics));
                if (trailingUpdate) trailingUpdate(n);
            }};
}

// The update ignores the context and only asks the section to refresh. The section was handed the
// view model, accent and column title when it was built.
Page processSection(const PageContext& c, const QString& accent, const QString& column) {
    auto* section = new process_list::ProcessSection(*c.vm, accent, column, c.askQuit);
    const QPointer<process_list::ProcessSection> guard(section);
    return {section, [guard](const PageContext&) {
                if (guard) guard->refresh();
            }};
}

// The top-app card beside a row of stats, its value given by `value`; `cpu`: the list beside it
// is ordered by CPU.
Page statsWithTopApp(StatsSource source, const PageContext& c, const QString& tint, bool cpu,
                     QString (*value)(const std::optional<AggregatedAppProcessInfo>&)) {
    // `value` formats the card's figure from the chosen app. topCpuText and topMemoryText are the
    // two formatters passed in.
    auto* top = new process_list::TopAppCard(*c.vm, tint);
    const auto app = topApp(*c.vm, cpu);
    top->setApp(app, value(app));
    const QPointer<process_list::TopAppCard> guard(top);
    // The card's own refresh rides on the stat row's update as its trailing update, so one call
    // refreshes both.
    return stats(source, c, top, [guard, value, cpu](const PageContext& n) {
        if (!guard) return;
        const auto a = topApp(*n.vm, cpu);
        guard->setApp(a, value(a));
    });
}

// With no app the figure still shows, as the percent text of 0.
QString topCpuText(const std::optional<AggregatedAppProcessInfo>& app) {
    return vitals_rules::percentText(app ? app->totalCpuPercent : 0);
}
QString topMemoryText(const std::optional<AggregatedAppProcessInfo>& app) {
    return Formatters::formatBytes(app ? app->totalMemoryBytes : 0);
}

// Lays the overview cards out three to a row: card i goes to row i/3, column i%3. With 7 cards,
// the seventh lands at row 2, column 0. A click on a card selects that card's tab and plays the
// pop sound, doing nothing once the view model is gone.
Page overviewGrid(const PageContext& c) {
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    const auto cards = content::overviewCards(c.metrics);
    QPointer<VitalsViewModel> vm(c.vm);
    QList<QPointer<OverviewCard>> made;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const SubsystemTab tab = cards[i].tab;
        // Each card's click captures its own tab by value, taken before the card is built.
        auto* card = new OverviewCard(cards[i], [vm, tab] {
            if (!vm) return;
            vm->setSelectedTab(tab);
            vm->play(Theme::SoundName::pop);
        });
        made.append(card);
        layout->addWidget(card, int(i / 3), int(i % 3));
    }
    // Equal stretch keeps the three columns the same width, whatever the cards' contents.
    for (int col = 0; col < 3; ++col) layout->setColumnStretch(col, 1);
    // Only the first min(fresh, made) cards are refreshed in place. A change in the number of
    // cards changes the overview's shape, which carries that count.
    return {grid, [made](const PageContext& n) {
                const auto fresh = content::overviewCards(n.metrics);
                for (qsizetype i = 0; i < std::min(fresh.size(), made.size()); ++i)
                    if (made[i]) made[i]->setContent(fresh[i]);
            }};
}

// The overview stacks the cards grid, the memory donuts and the resource usage process list, 16
// points apart.
Page overviewPage(const PageContext& c) {
    Builder b;
    b.add(overviewGrid(c));
    b.add(donutAnalyticsRow(c));
    b.add(processSection(c, "0A84FF", "RESOURCE USAGE"));
    return b.stack(16);
}

// A subsystem's page: its hero chart, its row of stats and what follows them, 14 points apart.
Page subsystemPage(HeroSource hero, const PageContext& c, const Page& statsRow, std::initializer_list<Page> after = {}) {
    // Pieces are added in order: hero, stats, then each of `after`. Empty pages among them are
    // dropped by Builder::add.
    Builder b;
    b.add(heroCard(hero, c));
    b.add(statsRow);
    for (const Page& piece : after) b.add(piece);
    return b.stack(14);
}

// The CPU page's top-app card follows the CPU-ordered list, and its process section uses the same
// accent.
Page cpuPage(const PageContext& c) {
    return subsystemPage(content::cpuHero, c, statsWithTopApp(content::cpuStats, c, "38BDF8", true, topCpuText),
                         {processSection(c, "38BDF8", "CPU %")});
}

// The memory page's top-app card follows the memory-ordered list and shows a byte figure. The
// purge panel and the donuts come before the process list.
Page memoryPage(const PageContext& c) {
    return subsystemPage(content::memoryHero, c, statsWithTopApp(content::memoryStats, c, "AF52DE", false, topMemoryText),
                         {purgeRAMPanel(*c.vm), donutAnalyticsRow(c), processSection(c, "AF52DE", "MEMORY")});
}

// The network page has no trailing card and nothing below its stats.
Page networkPage(const PageContext& c) { return subsystemPage(content::networkHero, c, stats(content::networkStats, c)); }

// One volume's row; its texts and bar follow the volume in place.
struct VolumeRow {
    // Labels and bar of one volume row, kept so fillVolumeRow can change them in place. `kind` is
    // whatever label the capsule holds under the name capsuleText, and may be null.
    QWidget* box;
    QLabel *name, *kind, *space, *percent;
    ProportionBar* bar;
};

// Builds the row with empty texts and an empty bar; fillVolumeRow supplies the figures. Only the
// icon depends on the volume here, chosen once from isRemovable. The disk shape records that same
// letter per volume.
VolumeRow volumeRow(const MountedDiskVolumeInfo& v) {
    VolumeRow r;
    auto* box = new RoundedBox(whiteOrBlack(0.03, 0.02), Qt::transparent, 8);
    r.box = box;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);
    row->addWidget(symbolTile(v.isRemovable ? "externaldrive.fill" : "internaldrive", 14, hex("FF9500"),
                              hex("FF9500", 0.15), 34, 8));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    r.name = fitted(QString(), Typography::system(12.5, QFont::Bold), contrastText());
    nameLine->addWidget(r.name, 1);
    // The capsule starts with a single space as its text, to be replaced by the volume's kind
    // through its inner label.
    QWidget* kind = paintedCapsule(QStringLiteral(" "), Typography::system(9.5, QFont::DemiBold), secondaryText(),
                            whiteOrBlack(0.08, 0.06), 6, 1.5);
    r.kind = kind->findChild<QLabel*>(QStringLiteral("capsuleText"));
    nameLine->addWidget(kind);
    names->addLayout(nameLine);
    r.space = fitted(QString(), Typography::system(11), secondaryText());
    names->addWidget(r.space);
    row->addLayout(names, 1);
    auto* usage = new QVBoxLayout;
    usage->setSpacing(3);
    r.percent = paletteText(QString(), Typography::monospaced(10.5, QFont::Bold), hex("FF9500"));
    r.percent->setAlignment(Qt::AlignRight);
    usage->addWidget(r.percent, 0, Qt::AlignRight);
    // The bar starts with zero fill; the first fill sets its real width.
    r.bar = new ProportionBar([](double) { return 0.0; }, hex("FF9500"), whiteOrBlack(0.08, 0.06));
    r.bar->setFixedSize(100, 5);
    usage->addWidget(r.bar, 0, Qt::AlignRight);
    row->addLayout(usage);
    return r;
}

// Sets every text from the volume. The percent turns red when the volume is nearly full and orange
// otherwise. The bar's width function is replaced by one returning the volume's fixed fill.
void fillVolumeRow(const VolumeRow& r, const MountedDiskVolumeInfo& v) {
    r.name->setText(v.name);
    r.name->setToolTip(v.name);
    if (r.kind) r.kind->setText(content::volumeKindText(v));
    r.space->setText(Formatters::formatBytes(v.freeBytes) + " free of " + Formatters::formatBytes(v.totalBytes));
    r.percent->setText(QString::number(content::volumePercent(v)) + "% Used");
    QPalette palette = r.percent->palette();
    palette.setColor(QPalette::WindowText, content::volumeIsNearlyFull(v) ? QColor(Qt::red) : hex("FF9500"));
    r.percent->setPalette(palette);
    const double fill = content::volumeFillWidth(v);
    r.bar->setFillWidth([fill](double) { return fill; });
}

// Rows are built once, for the volumes of the building sample. The update fills only the first
// min(rows, volumes) rows, but the capsule counts every volume now listed. With 3 rows and 4
// volumes, it reads "4 Detected" while 3 rows are filled.
Page mountedVolumesCard(const SystemMetrics& m) {
    RoundedBox* box = panelCard(QBoxLayout::TopToBottom, 14, 12);
    QBoxLayout* layout = boxLayout(box);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(sharpSymbol("internaldrive.fill", 12, hex("FF9500")));
    header->addWidget(paletteText("Mounted Drives & Storage Volumes", Typography::system(13, QFont::Bold), contrastText()), 1);
    QWidget* count = paintedCapsule(QStringLiteral(" "), Typography::system(10.5, QFont::Bold), hex("FF9500"), hex("FF9500", 0.16), 7, 2.5);
    header->addWidget(count);
    layout->addLayout(header);
    QList<VolumeRow> rows;
    for (const MountedDiskVolumeInfo& v : m.mountedVolumes) {
        rows.append(volumeRow(v));
        layout->addWidget(rows.last().box);
    }
    // The count capsule and the rows' labels are children of the box, so the single guard on the
    // box covers them all.
    const QPointer<QWidget> guard(box);
    const auto update = [guard, count, rows](const PageContext& n) {
        if (!guard) return;
        setCapsuleText(count, QString::number(n.metrics.mountedVolumes.size()) + " Detected");
        for (qsizetype i = 0; i < std::min(rows.size(), n.metrics.mountedVolumes.size()); ++i)
            fillVolumeRow(rows[i], n.metrics.mountedVolumes[i]);
    };
    // The updater reads only n.metrics, so a context holding just the sample is enough to fill the
    // card right away.
    PageContext first;
    first.metrics = m;
    update(first);
    return {box, update};
}

// The benchmark panel is built only when the context offers a builder. A null widget is then
// skipped by Builder::add.
Page diskPage(const PageContext& c) {
    return subsystemPage(content::diskHero, c, stats(content::diskStats, c),
                         {mountedVolumesCard(c.metrics), {c.benchmarkPanel ? c.benchmarkPanel() : nullptr, {}}});
}

Page gpuPage(const PageContext& c) { return subsystemPage(content::gpuHero, c, stats(content::gpuStats, c)); }

// Without accessories there is no card: the empty Page is dropped by the Builder. Otherwise the
// cells sit two to a row.
Page accessoriesCard(const QList<BluetoothPeripheralInfo>& accessories) {
    if (accessories.isEmpty()) return {};
    RoundedBox* box = panelCard(QBoxLayout::TopToBottom, 14, 10);
    QBoxLayout* layout = boxLayout(box);
    layout->addWidget(paletteText("Connected Bluetooth Accessories", Typography::system(13, QFont::Bold), contrastText()));
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(10);
    QList<std::pair<QLabel*, QLabel*>> cells;
    for (qsizetype i = 0; i < accessories.size(); ++i) {
        const BluetoothPeripheralInfo& a = accessories[i];
        auto* cell = new RoundedBox(whiteOrBlack(0.04, 0.03), Qt::transparent, 8);
        auto* row = new QHBoxLayout(cell);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(9);
        row->addWidget(sharpSymbol(a.iconName(), 14, hex("30D158")));
        QLabel* name = fitted(QString(), Typography::system(11.5, QFont::Medium), contrastText());
        row->addWidget(name, 1);
        QLabel* charge = paletteText(QString(), Typography::monospaced(11.5, QFont::Bold), hex("30D158"));
        row->addWidget(charge);
        cells.append(std::make_pair(name, charge));
        grid->addWidget(cell, int(i / 2), int(i % 2));
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    const QPointer<QWidget> guard(box);
    // Cells are filled by index for the first min(list, cells) accessories. A charge below the low
    // mark is drawn red, anything else green.
    const auto update = [guard, cells](const PageContext& n) {
        if (!guard) return;
        const auto& list = n.metrics.bluetoothPeripherals;
        for (qsizetype i = 0; i < std::min(list.size(), cells.size()); ++i) {
            cells[i].first->setText(list[i].name);
            cells[i].first->setToolTip(list[i].name);
            cells[i].second->setText(QString::number(list[i].batteryPercent) + "%");
            QPalette palette = cells[i].second->palette();
            palette.setColor(QPalette::WindowText,
                             content::accessoryChargeIsLow(list[i].batteryPercent) ? QColor(Qt::red) : hex("30D158"));
            cells[i].second->setPalette(palette);
        }
    };
    // Only the peripherals are set, since they are all the updater reads.
    PageContext first;
    first.metrics.bluetoothPeripherals = accessories;
    update(first);
    return {box, update};
}

// The battery page adds the accessories card, when there are accessories, below its stats.
Page batteryPage(const PageContext& c) {
    return subsystemPage(content::batteryHero, c, stats(content::batteryStats, c),
                         {accessoriesCard(c.metrics.bluetoothPeripherals)});
}

// A list under an empty state that says it has nothing. The rows, once shown, follow the page's
// shape and wait for the pointer to leave before they change; the empty state is no row to click,
// so it gives way to the list's rows in place as soon as the list has one, and comes back in place
// once the list is empty: the two never contradict the figures beside them. Rows added at the end
// of a shown list join it in place (the rows' own grow).
Page emptyStateOrRows(QWidget* empty, bool emptyNow, const std::function<Page(const PageContext&)>& buildRows,
                      const std::function<bool(const PageContext&)>& isEmpty, const PageContext& c) {
    // The holder stacks the empty state first, then the current rows, with no spacing, so one
    // always takes the other's place.
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(empty);
    // Shared by showRows, update and grow, so all three see whichever rows are current after a
    // rebuild.
    struct Shown {
        QPointer<QWidget> rows;
        std::function<void(const PageContext&)> update;
        std::function<void(const PageContext&)> grow;
    };
    auto shown = std::make_shared<Shown>();
    const QPointer<QWidget> holderGuard(holder), emptyGuard(empty);
    // Discards the previous rows (hidden now, deleted later) and builds new ones from the context.
    // It then adopts their update and grow and appends them below the empty state.
    const auto showRows = [shown, holderGuard, buildRows](const PageContext& n) {
        if (!holderGuard) return;
        if (shown->rows) {
            shown->rows->hide();
            shown->rows->deleteLater();
        }
        const Page rows = buildRows(n);
        shown->rows = rows.widget;
        shown->update = rows.update;
        shown->grow = rows.grow;
        holderGuard->layout()->addWidget(rows.widget);
    };
    // Rows are built at once only when the list already has entries; otherwise they wait for the
    // first non-empty update.
    if (!emptyNow) showRows(c);
    empty->setVisible(emptyNow);
    // isVisibleTo tests the empty state's own visibility flag relative to its parent, so it holds
    // even while the whole page is off screen. Rows are rebuilt only on the switch from empty. In
    // every other case the current rows update themselves, and visibility is then set from the new
    // state.
    const auto update = [shown, emptyGuard, showRows, isEmpty](const PageContext& n) {
        if (!emptyGuard) return;
        const bool none = isEmpty(n);
        // The empty state was showing: the rows arrive in its place now, not with the next shape.
        if (!none && emptyGuard->isVisibleTo(emptyGuard->parentWidget())) showRows(n);
        else if (shown->update) shown->update(n);
        emptyGuard->setVisible(none);
        if (shown->rows) shown->rows->setVisible(!none);
    };
    // With the empty state showing, the update brings the rows in its place.
    const auto grow = [shown, emptyGuard](const PageContext& n) {
        // Rows grow only while they are the shown part. While the empty state shows, the next
        // update rebuilds them instead.
        if (emptyGuard && !emptyGuard->isVisibleTo(emptyGuard->parentWidget()) && shown->rows && shown->grow) shown->grow(n);
    };
    return {holder, update, grow};
}

// A server's row. While the page waits for the pointer to leave before it takes a new shape, a
// server that has stopped keeps its row, shown stopped at once with its Stop button disabled.
Page devProjectRow(VitalsViewModel& vm, const DevProjectServerInfo& project) {
    // The row's texts, port and working/idle badge are fixed at build time. Only the running state
    // changes afterwards.
    RoundedBox* box = panelCard(QBoxLayout::LeftToRight, 12, 12);
    QBoxLayout* row = boxLayout(box);
    row->addWidget(symbolTile("folder.fill", 15, hex("FF9500"), hex("FF9500", isDark() ? 0.20 : 0.12), 36, 8));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel* name = fitted(project.projectName, Typography::system(13, QFont::Bold), contrastText());
    name->setToolTip(project.projectName);
    names->addWidget(name);
    QLabel* line = fitted(content::serverProcessLine(project), Typography::system(10.5), secondaryText());
    names->addWidget(line);
    row->addLayout(names, 1);
    row->addWidget(paintedCapsule(":" + QString::number(project.port), Typography::monospaced(10.5, QFont::Bold), hex("FF9500"),
                           hex("FF9500", 0.18), 7, 3));
    // Decided once from the port the server had at build time.
    const bool working = content::serverIsWorking(project);
    QWidget* state = paintedCapsule(working ? "working" : "idle", Typography::system(10, QFont::Medium),
                                    working ? hex("34C759") : secondaryText(), working ? hex("34C759", 0.16) : white(0.08),
                                    7, 3, working ? "bolt.fill" : "moon.fill", 8);
    row->addWidget(state);
    QWidget* stopped = paintedCapsule("stopped", Typography::system(10, QFont::Medium), secondaryText(), white(0.08), 7, 3,
                                      "stop.fill", 8);
    // Hidden until the server leaves the list; the update swaps it with the working/idle badge.
    stopped->setObjectName("serverStopped");
    stopped->hide();
    row->addWidget(stopped);
    QPointer<VitalsViewModel> model(&vm);
    QPushButton* stop = paintedButton("stop.fill", QString(), Typography::system(9), QColor(Qt::red),
                                      Color::withOpacity(QColor(Qt::red), 0.15), 999, 6, 6, {});
    // Stopping forces the server's process to end: asked first, over the window it sits in.
    QObject::connect(stop, &QPushButton::clicked, stop, [model, project, stop] {
        // The project is captured by value, so the question names the server as it was listed when
        // the row was built.
        if (model) SignalQuestions::askStopServers(stop->window(), model, {project});
    });
    stop->setAccessibleName("Stop " + project.projectName);
    row->addWidget(stop);
    const QPointer<QWidget> guard(box);
    const QString id = project.id;
    // A server counts as running while its id is still in the sample's list. The early return
    // skips any work when the Stop button's enabled state already matches. If the id comes back,
    // the same checks restore the running look.
    const auto update = [guard, id, state, stopped, stop, line](const PageContext& n) {
        if (!guard) return;
        const bool running = std::any_of(n.metrics.devProjects.begin(), n.metrics.devProjects.end(),
                                         [&](const DevProjectServerInfo& s) { return s.id == id; });
        if (stop->isEnabled() == running) return;
        state->setVisible(running);
        stopped->setVisible(!running);
        stop->setEnabled(running);  // drawn faded while disabled
        line->setEnabled(running);
    };
    return {box, update};
}

// The servers' rows, one under another in the list's order. A server that starts is listed after
// those running, so its row joins the end in place and at once: nothing moves under the pointer.
Page serverRows(const QPointer<VitalsViewModel>& vm, const PageContext& c) {
    // Rows accumulate for servers past those already shown, and count never drops. With 3 rows and
    // a list of 2, nothing is added and the extra row shows stopped. A later list of 4 adds one
    // row, for its fourth entry.
    auto* stack = new QWidget;
    auto* layout = new QVBoxLayout(stack);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    struct Rows {
        QList<Updater> updates;
        qsizetype count = 0;
    };
    auto rows = std::make_shared<Rows>();
    const QPointer<QWidget> guard(stack);
    // Both the stack and the view model must still exist. Each row needs the view model for its
    // Stop question.
    const auto addListedPastShown = [rows, guard, vm](const PageContext& n) {
        if (!guard || !vm) return;
        const QList<DevProjectServerInfo>& servers = n.metrics.devProjects;
        for (qsizetype i = rows->count; i < servers.size(); ++i) {
            const Page row = devProjectRow(*vm, servers[i]);
            guard->layout()->addWidget(row.widget);
            row.widget->show();  // now, not on the layout's next turn
            rows->updates.append(row.update);
        }
        rows->count = std::max(rows->count, servers.size());
    };
    addListedPastShown(c);
    // The update runs every row's update; grow appends rows for newly listed servers.
    return {stack,
            [rows](const PageContext& n) {
                for (const Updater& u : rows->updates) u(n);
            },
            addListedPastShown};
}

// Built from the sample's server list. The header and rows then follow later samples as described
// beside them.
Page projectsPage(const PageContext& c) {
    // The rows follow the servers' identities (the page's shape); the header's texts change in place.
    const QList<DevProjectServerInfo> servers = c.metrics.devProjects;
    auto* header = new RoundedBox(isDark() ? hex("2A1C16") : hex("FFF3EB"), hex("FF6B4A", 0.3), 12);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(14);
    row->addWidget(symbolTile("moon.fill", 15, hex("FF9500"), hex("FF9500", 0.2), 36, 18));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    QLabel* count = paletteText(content::serverCountLine(servers), Typography::system(13, QFont::Bold), contrastText());
    lines->addWidget(count);
    QLabel* ports = fitted(content::serverPortsLine(servers), Typography::system(11), secondaryText());
    lines->addWidget(ports);
    row->addLayout(lines, 1);
    const auto stopAll = c.stopAll;
    QPointer<VitalsViewModel> vm(c.vm);
    // The servers asked about are the latest ones shown, not those of the page's first build.
    auto latest = std::make_shared<QList<DevProjectServerInfo>>(servers);
    QPushButton* stopAllButton = paintedButton(QString(), "Stop All...", Typography::system(11.5, QFont::Bold), Qt::white,
                                               hex("FF6B4A"), 7, 14, 7, [stopAll, latest] {
                                                   // Nothing is asked when no server is listed, even if
                                                   // the button were somehow clicked.
                                                   if (stopAll && !latest->isEmpty()) stopAll(*latest);
                                               });
    // With no server running there is nothing to stop: the button says so by its disabled look.
    stopAllButton->setEnabled(!servers.isEmpty());
    row->addWidget(stopAllButton);

    Builder b;
    const QPointer<QLabel> countGuard(count), portsGuard(ports);
    const QPointer<QPushButton> stopAllGuard(stopAllButton);
    // Keeps `latest` in step with each sample before the texts, so Stop All always asks about the
    // servers the header describes.
    b.add(header, [countGuard, portsGuard, stopAllGuard, latest](const PageContext& n) {
        *latest = n.metrics.devProjects;
        if (countGuard) countGuard->setText(content::serverCountLine(n.metrics.devProjects));
        if (portsGuard) portsGuard->setText(content::serverPortsLine(n.metrics.devProjects));
        if (stopAllGuard) stopAllGuard->setEnabled(!n.metrics.devProjects.isEmpty());
    });
    // The empty card is named noServersCard and handed to emptyStateOrRows, which shows it only
    // while the list is empty.
    RoundedBox* empty = panelCard(QBoxLayout::TopToBottom, 36, 12);
    empty->setObjectName("noServersCard");
    QBoxLayout* layout = boxLayout(empty);
    layout->addWidget(sharpSymbol("checkmark.circle.fill", 36, hex("34C759")), 0, Qt::AlignCenter);
    QLabel* title = paletteText("No background dev servers holding open ports", Typography::system(13, QFont::Bold),
                                contrastText());
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    QLabel* hint = paletteText("When you run npm run dev, vite, or python servers, they will appear here with 1-click controls.",
                               Typography::system(11), secondaryText());
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(hint);
    // Rows are rebuilt from the context each time the list stops being empty. The list is empty
    // exactly when the sample has no dev projects.
    b.add(emptyStateOrRows(empty, servers.isEmpty(), [vm = QPointer<VitalsViewModel>(c.vm)](const PageContext& n) {
        return serverRows(vm, n);
    }, [](const PageContext& n) { return n.metrics.devProjects.isEmpty(); }, c));
    return b.stack(14);
}

// --- Worth a Look -----------------------------------------------------------------------------

// What the health rules find now: every status of the tab reads this one answer.
system_health::Assessment healthOf(const PageContext& c) {
    // The assessment combines the sample, the active anomalies and the low-disk threshold in GB,
    // so c.vm must be set.
    return system_health::assess(c.metrics, c.vm->activeAnomalies(), c.lowDiskThresholdGB);
}

// Of them, those about the machine as a whole: listed beside the anomalies, which the assessment
// counts one by one, so the list shows what the figure counts.
QStringList machineFindingsOf(const PageContext& c) {
    // Passing no anomalies leaves only the machine-wide findings.
    return system_health::findings(c.metrics, {}, c.lowDiskThresholdGB);
}

// The hero counts the aggregated applications next to the assessment's status.
HeroCardContent insightsHeroOf(const PageContext& c) {
    return content::insightsHero(c.vm->aggregatedApps().size(), healthOf(c));
}

// The stats read the active anomalies and the same assessment as the hero.
QList<StatCardContent> insightsStatsOf(const PageContext& c) {
    return content::insightsStats(c.vm->activeAnomalies(), healthOf(c));
}

// The hero and the stats each recompute the assessment on every update; the lower part follows the
// rules given above it.
Page insightsPage(const PageContext& c) {
    Builder b;
    auto* hero = new HeroChartCard(insightsHeroOf(c));
    const QPointer<HeroChartCard> heroGuard(hero);
    b.add(hero, [heroGuard](const PageContext& n) {
        if (heroGuard) heroGuard->setContent(insightsHeroOf(n));
    });
    auto* statsRow = new StatRow(insightsStatsOf(c));
    const QPointer<StatRow> statsGuard(statsRow);
    b.add(statsRow, [statsGuard](const PageContext& n) {
        if (statsGuard) statsGuard->setStats(insightsStatsOf(n));
    });
    // The lower part lists every issue the hero counts, else the monitored processes. Issues that
    // arrive are a new shape of the page (it waits while the pointer rests on it, so a card never
    // slides under a click); issues that leave (the last card dismissed) give way to the process
    // list in place, in the same update.
    auto* lower = new QWidget;
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    QPointer<QWidget> column;
    QPointer<QLabel> caption;
    QPointer<anomaly_list::AnomalyListView> list;
    // The anomaly column exists only when the building sample already has issues. Otherwise
    // column, caption and list stay null, and later issues need a rebuild, which the insights
    // shape marks with "issues".
    if (healthOf(c).issues > 0) {
        column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        caption = paletteText(QString(), Typography::system(10, QFont::Bold), secondaryText());
        layout->addWidget(caption);
        list = new anomaly_list::AnomalyListView(QPointer<VitalsViewModel>(c.vm));
        layout->addWidget(list);
        lowerLayout->addWidget(column);
    }
    const Page processes = processSection(c, "FF9500", "MONITORED PROCESSES");
    lowerLayout->addWidget(processes.widget);
    const QPointer<QWidget> processesGuard(processes.widget);
    // The column is listed only when it was built and issues remain; the process list shows
    // exactly when it is not. Built with 2 issues, the page drops to 0 when the last is dismissed:
    // the column hides and the processes show in that same update.
    const auto update = [column, caption, list, processesGuard, processes](const PageContext& n) {
        const system_health::Assessment health = healthOf(n);
        const bool listed = column && health.issues > 0;
        if (caption) caption->setText("DETECTED ANOMALIES (" + QString::number(health.issues) + ")");
        if (list) list->refresh(machineFindingsOf(n));
        if (column) column->setVisible(listed);
        if (processes.update) processes.update(n);
        if (processesGuard) processesGuard->setVisible(!listed);
    };
    // Fills the caption and sets which part shows before the page is first displayed.
    update(c);
    b.add(lower, update);
    return b.stack(14);
}

}  // namespace

// Both donuts take their centre figure and slices from the view model and sample at build, and
// again on each update.
Page donutAnalyticsRow(const PageContext& c) {
    auto* type = new DonutCard("Memory by Type", "chart.pie.fill", "0A84FF", Formatters::formatBytes(qint64(c.metrics.usedRamBytes)),
                               "used", c.vm->memoryTypeSlices());
    // The centre is the whole the application slices divide: the Open Apps card's figure of the
    // same sample, or the rows' sum should they ever add up to more (see appRingWhole).
    auto* apps = new DonutCard("Memory by App", "square.grid.2x2.fill", "AF52DE",
                               Formatters::formatBytes(c.vm->memoryAppWholeBytes()), "apps", c.vm->memoryAppSlices());
    auto* row = new CardRow({type, apps}, 14);
    const QPointer<DonutCard> typeGuard(type), appsGuard(apps);
    return {row, [typeGuard, appsGuard](const PageContext& n) {
                if (typeGuard)
                    typeGuard->setContent(Formatters::formatBytes(qint64(n.metrics.usedRamBytes)), n.vm->memoryTypeSlices());
                if (appsGuard)
                    appsGuard->setContent(Formatters::formatBytes(n.vm->memoryAppWholeBytes()), n.vm->memoryAppSlices());
            }};
}

// The button asks the view model to purge, and does nothing once the view model is gone. Its look
// is then driven by the view model's purging state on each update.
Page purgeRAMPanel(VitalsViewModel& vm) {
    RoundedBox* box = panelCard(QBoxLayout::LeftToRight, 14, 16);
    QBoxLayout* row = boxLayout(box);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    QLabel* title = fitted("Purge Inactive Memory & Caches", Typography::system(13, QFont::Bold), contrastText());
    words->addWidget(title);
    QLabel* hint = fitted("Reclaim memory caches from closed apps instantly.", Typography::system(11), secondaryText());
    words->addWidget(hint);
    row->addLayout(words, 1);
    QPointer<VitalsViewModel> model(&vm);
    QPushButton* button = paintedButton("bolt.fill", "Purge RAM Turbo", Typography::system(12, QFont::Bold), Qt::white,
                                      hex("0A84FF"), 7, 16, 7, [model] {
                                          if (model) model->purgeMemory();
                                      });
    QWidget* turning = spinner(12, Qt::white);
    // The spinner goes first in the button's own layout, where it stands in for the icon while a
    // purge runs.
    qobject_cast<QBoxLayout*>(button->layout())->insertWidget(0, turning);
    row->addWidget(button);
    const QPointer<QPushButton> guard(button);
    // While purging, the icon is swapped for the spinner and the label reads "Purging…". The
    // button is disabled so a second purge cannot be asked.
    const auto update = [guard, turning](const PageContext& n) {
        if (!guard || !n.vm) return;
        const bool purging = n.vm->isPurging();
        turning->setVisible(purging);
        if (auto* glyph = guard->findChild<QLabel*>(QStringLiteral("buttonIcon"))) glyph->setVisible(!purging);
        setButtonLook(guard, purging ? "Purging\u2026" : "Purge RAM Turbo", Typography::system(12, QFont::Bold), Qt::white,
                      hex("0A84FF"));
        guard->setEnabled(!purging);
    };
    // Only the view model is set, as the updater reads nothing else.
    PageContext first;
    first.vm = &vm;
    update(first);
    return {box, update};
}

// Builds a text of what the tab's built widgets depend on: the tab's number, a bar, then per tab
// the card count, the stat shape, the volumes' kinds, the accessories' icons, each server's pid,
// port, name and process line, or whether issues are listed. A disk tab with a removable then an
// internal volume ends in "ri".
QString pageShape(SubsystemTab tab, const PageContext& c) {
    QString shape = QString::number(int(tab)) + QLatin1Char('|');
    switch (tab) {
        case SubsystemTab::overview: shape += QString::number(content::overviewCards(c.metrics).size()); break;
        case SubsystemTab::cpu: shape += statShape(content::cpuStats(c.metrics)); break;
        case SubsystemTab::memory: shape += statShape(content::memoryStats(c.metrics)); break;
        case SubsystemTab::network: shape += statShape(content::networkStats(c.metrics)); break;
        case SubsystemTab::gpu: shape += statShape(content::gpuStats(c.metrics)); break;
        case SubsystemTab::disk:
            shape += statShape(content::diskStats(c.metrics));
            for (const MountedDiskVolumeInfo& v : c.metrics.mountedVolumes)
                shape += QLatin1Char(v.isRemovable ? 'r' : 'i');
            break;
        case SubsystemTab::battery:
            shape += statShape(content::batteryStats(c.metrics));
            for (const BluetoothPeripheralInfo& a : c.metrics.bluetoothPeripherals) shape += a.iconName() + QLatin1Char(',');
            break;
        case SubsystemTab::projects:
            for (const DevProjectServerInfo& s : c.metrics.devProjects)
                shape += QString::number(s.pid) + QLatin1Char(':') + QString::number(s.port) + QLatin1Char(':') +
                         s.projectName + QLatin1Char(':') + content::serverProcessLine(s) + QLatin1Char(';');
            break;
        case SubsystemTab::insights:
            shape += statShape(insightsStatsOf(c));
            shape += healthOf(c).issues > 0 ? QStringLiteral("issues") : QStringLiteral("list");
            break;
    }
    return shape;
}

// True only when `now` strictly extends `before`. "t|a;" to "t|a;b;" is true; an equal text, or
// "t|a;" to "t|b;", is false.
bool grewAtEnd(const QString& before, const QString& now) {
    return now.size() > before.size() && now.startsWith(before);
}

// Builds the page of the tab. A value outside the listed cases gets a blank widget with no update.
Page tabPage(SubsystemTab tab, const PageContext& c) {
    switch (tab) {
        case SubsystemTab::overview: return overviewPage(c);
        case SubsystemTab::cpu: return cpuPage(c);
        case SubsystemTab::memory: return memoryPage(c);
        case SubsystemTab::disk: return diskPage(c);
        case SubsystemTab::network: return networkPage(c);
        case SubsystemTab::gpu: return gpuPage(c);
        case SubsystemTab::battery: return batteryPage(c);
        case SubsystemTab::projects: return projectsPage(c);
        case SubsystemTab::insights: return insightsPage(c);
    }
    return {new QWidget, {}};
}

}  // namespace vitals_pages
