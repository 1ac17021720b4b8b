// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "FixtureHome.h"
#include <QImage>

#include "support/TestEnvironment.h"
#include "tools/cleaners/AIAppsEngine.h"
#include "tools/cleaners/CleanerScreenRules.h"

#include <algorithm>
#include "tools/cleaners/CleanerRows.h"

namespace {

using cleanertest::FixtureHome;

QStringList names(const QList<AIItem>& items) {
    QStringList out;
    for (const auto& i : items) out << i.name;
    return out;
}

TEST(AIAppsEngine, CatalogueHoldsSixtyEightRowsThirtyNineOfThemOfListedKinds) {
    const auto& rows = AIAppsEngine::catalogue();
    ASSERT_EQ(rows.size(), 68);
    int listable = 0;
    for (const auto& r : rows)
        listable += (r.type == AICategoryType::models || r.type == AICategoryType::indexCache) ? 1 : 0;
    EXPECT_EQ(listable, 39);
    EXPECT_EQ(rows[12].relativePath, "Library/Containers/com.liuliu.draw-things");
    EXPECT_EQ(rows[12].appPath, QString("/Applications/Draw Things.app"));
    EXPECT_EQ(rows[14].note, "ComfyUI image generation diffusion weights, SDXL/Flux checkpoints, and LoRA adapters.");
    EXPECT_EQ(rows[58].appSource, "GPT4All");
    EXPECT_EQ(rows[58].bundleIdentifier, QString("org.nomic.gpt4all"));
    // Its rows take the models and their cache, never the saved chats: the note says no more.
    EXPECT_EQ(rows[58].note, "GPT4All downloaded local models and their cache; saved chats and local documents stay.");
    EXPECT_FALSE(rows[7].bundleIdentifier.has_value());
}

TEST(AIAppsEngine, ListsModelAndIndexFoldersOverTheThresholdLargestFirst) {
    FixtureHome fx;
    fx.folder(".ollama/models", 102'401);
    fx.folder(".cache/mlx", 102'400);                         // at the limit: left out
    fx.folder("Library/Caches/com.openai.chat", 9'000'000);
    fx.folder("Library/Application Support/Claude", 90'000'000);  // app data: never listed
    fx.folder(".ollama/history", 90'000'000);                     // chat history: never listed
    fx.folder("Library/Caches/ollama", 9'000'000);                // same size as a later row
    fx.file(".cursor-tutor", 200'000);                             // a plain file is measured as such
    fx.folder("Library/Caches/com.xai.grok", 50'000'000);
    fx.refuse("Library/Caches/com.xai.grok");
    AIAppsEngine engine(fx.home(), fx.admission(), fx.sizes());
    const auto items = engine.scanAllAIStorage();
    EXPECT_EQ(names(items), (QStringList{"Ollama Temporary Cache", "ChatGPT Temporary Web & Model Cache",
                                         "Cursor Tutor Cache", "Ollama Model Weights & Blobs"}));
    ASSERT_FALSE(items.isEmpty());
    const AIItem& first = items[0];
    EXPECT_EQ(first.id, fx.path("Library/Caches/ollama"));
    EXPECT_EQ(first.appSource, "Ollama");
    EXPECT_EQ(first.bundleIdentifier, QString("com.electron.ollama"));
    EXPECT_EQ(first.type, AICategoryType::indexCache);
    EXPECT_FALSE(first.isSelected);
}

TEST(AIAppsEngine, OnlyAppDataFoldersGiveAnEmptyList) {
    FixtureHome fx;
    fx.folder(".gemini", 10'000'000);
    fx.folder(".antigravity", 10'000'000);
    fx.folder("Library/Application Support/Google/Gemini", 10'000'000);
    AIAppsEngine engine(fx.home(), fx.admission(), fx.sizes());
    EXPECT_TRUE(engine.scanAllAIStorage().isEmpty());
}

TEST(AIAppsEngine, ARowInsideAnotherListedRowIsFoldedIntoIt) {
    // Rows never overlap: the outer place holds the inner one's bytes, so only it is listed.
    FixtureHome fx;
    fx.folder(".cache/huggingface/hub", 5'000'000);
    fx.folder(".cache/huggingface", 6'000'000);
    fx.folder(".cache/lm-studio/models", 7'000'000);
    fx.folder(".cache/lm-studio", 8'000'000);
    AIAppsEngine engine(fx.home(), fx.admission(), fx.sizes());
    const QList<AIItem> items = engine.scanAllAIStorage();
    EXPECT_EQ(names(items), (QStringList{"LM Studio Cache & Downloads", "Hugging Face Datasets & Transformers Cache"}));
    // Where the outer place is refused (it holds the Hub token), the inner one is the row.
    fx.refuse(".cache/huggingface");
    EXPECT_EQ(names(engine.scanAllAIStorage()), (QStringList{"LM Studio Cache & Downloads", "Hugging Face Model Cache"}));
}

platform::processes::DesktopEntry entry(const QString& id, const QString& name, const QString& icon) {
    platform::processes::DesktopEntry e;
    e.id = id;
    e.name = name;
    e.icon = icon;
    e.isApplication = true;
    return e;
}

TEST(AIAppsEngine, RowsTakeTheApplicationsIconFromItsDesktopEntry) {
    const QList<platform::processes::DesktopEntry> entries{
        entry("io.gpt4all.gpt4all", "GPT4All", "io.gpt4all.gpt4all"),
        entry("lm-studio", "LM Studio", "lm-studio"),
        entry("ollama-desktop", "Ollama Desktop", "ollama-desktop"),
        entry("com.github.copilot", "Something Else", "copilot-by-id"),
        entry("org.gnome.TextEditor", "Text Editor", "org.gnome.TextEditor"),
    };
    const struct {
        const char* owner;
        std::optional<QString> bundle;
        const char* icon;
    } cases[] = {
        {"GPT4All", QString("org.nomic.gpt4all"), "io.gpt4all.gpt4all"},  // by name
        {"LM Studio", QString("ai.elementlabs.lmstudio"), "lm-studio"},    // blanks and dashes aside
        {"GitHub Copilot", QString("com.github.copilot"), "copilot-by-id"}, // by identifier
        {"Ollama", std::nullopt, ""},                                       // "Ollama Desktop" is not "Ollama"
        {"Claude", QString("com.anthropic.claudefordesktop"), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AIAppsEngine::desktopIconKeyFor(entries, c.owner, c.bundle), QString(c.icon)) << c.owner;

    // The scan asks once per listed row, and the row shows the entry's picture.
    testenv::ScratchDir icons;
    const QString picture = icons / "ollama.png";
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    FixtureHome fx;
    fx.folder(".ollama/models", 200'000);
    fx.folder(".cache/mlx", 300'000);
    int lookups = 0;
    AIAppsEngine engine(fx.home(), fx.admission(), fx.sizes(),
                        [&](const QString& owner, const std::optional<QString>&) {
                            ++lookups;
                            return owner == "Ollama" ? picture : QString();
                        });
    const QList<AIItem> items = engine.scanAllAIStorage();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(lookups, 2);
    EXPECT_EQ(items[1].desktopIconKey, picture);
    EXPECT_TRUE(items[1].isFolder);
    // The row shows the owner's icon once the view model has it; until then, and for an owner
    // without one, the folder's.
    const auto rowsWith = [&](QIcon ollama) {
        return CleanerRows::aiRows(items, [&](const AIItem& item) { return item.appSource == "Ollama" ? ollama : QIcon(); });
    };
    const QList<CleanerRow> waiting = rowsWith(QIcon());
    EXPECT_EQ(waiting[1].iconKey, "place:folder");
    EXPECT_FALSE(waiting[1].icon.isNull());
    const QList<CleanerRow> rows = rowsWith(QIcon(picture));
    EXPECT_EQ(rows[1].iconKey, "app:" + items[1].ownerId());
    ASSERT_FALSE(rows[1].icon.isNull());
    EXPECT_EQ(rows[1].icon.pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::red));
    EXPECT_EQ(rows[0].iconKey, "place:folder");
    EXPECT_FALSE(waiting[1] == rows[1]) << "the row model would not repaint the row";
}

TEST(AICategoryType, RawValuesRoundTrip) {
    for (AICategoryType t : AICategoryTypes::allCases())
        EXPECT_EQ(AICategoryTypes::fromRawValue(AICategoryTypes::rawValue(t)), t);
    EXPECT_FALSE(AICategoryTypes::fromRawValue("Model Weights").has_value());
    EXPECT_EQ(AICategoryTypes::title(AICategoryType::sessionHistory), "Chat History");
}

}  // namespace

// The header and the scan's wait name only tools whose rows list a place on this system (drawn from
// the place table), and no row's note speaks of storage that has no place here.
TEST(AIAppsEngine, HeaderWordsNameOnlyToolsWithAPlaceOnThisSystem) {
    const QStringList tools = AIAppsEngine::toolsWithPlaces();
    for (const AIAppsEngine::Row& row : AIAppsEngine::catalogue()) {
        const bool placed = std::any_of(AIAppsEngine::catalogue().begin(), AIAppsEngine::catalogue().end(),
                                        [&](const AIAppsEngine::Row& r) { return r.appSource == row.appSource && !r.linuxPaths.isEmpty(); });
        EXPECT_EQ(tools.contains(row.appSource), placed) << row.appSource.toStdString();
    }
    EXPECT_FALSE(tools.contains("ChatGPT"));
    EXPECT_FALSE(tools.contains("Claude"));
    EXPECT_TRUE(tools.contains("Ollama"));
    const QString header = CleanerScreenRules::aiSubtitle(std::nullopt);
    // Nor an application made for macOS only, nor Apple's name.
    for (const QString absent : {"ChatGPT", "Claude", "Meta AI", "Perplexity", "DiffusionBee", "Apple"}) EXPECT_FALSE(header.contains(absent)) << absent.toStdString();
    EXPECT_TRUE(header.startsWith(AIAppsEngine::headlineTools(" & local models")));
    for (const AIAppsEngine::Row& row : AIAppsEngine::catalogue())
        if (row.appSource == "GitHub Copilot") {
            EXPECT_FALSE(row.note.contains("Xcode")) << row.note.toStdString();
        }
}
