// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cleaners/AIAppsEngine.h"

#include <QSet>

#include "platform/files/PathFacts.h"
#include "toolkit/NestedPaths.h"
#include <algorithm>

namespace {

using Row = AIAppsEngine::Row;
using T = AICategoryType;

// The fields one tool shares across all of its rows; buildCatalogue copies them into every Row
// that names this owner, so a change here reaches each of that tool's rows.
struct Owner {
    QString appSource;
    std::optional<QString> bundleIdentifier;
    std::optional<QString> appPath;
    QString note;
    // The application is made for macOS only: its rows are read where its folders are, but the
    // screen's words never name it as a tool of this system.
    bool macOSApplication = false;
};

// An owner whose application lives in /Applications under its own name (groups 5 and 14).
Owner sharedGroupOwner(const QString& appSource, std::optional<QString> bundle, const QString& noteTail) {
    // Builds the application path and the note from the name, so they cannot drift apart. For
    // example, appSource "Some App" with tail " local models." gives appPath "/Applications/Some
    // App.app" and note "Some App local models.".
    return {appSource, std::move(bundle), "/Applications/" + appSource + ".app", appSource + noteTail};
}

// Runs only once, through the function-local static in catalogue(). The order of `entries` is the
// walking order. It decides the order of toolsWithPlaces, which row wins a path that two rows
// share, and how scan results of equal size are ordered.
QList<Row> buildCatalogue() {
    const Owner ollama{"Ollama", "com.electron.ollama", "/Applications/Ollama.app",
                       "Local neural network weights (e.g. Llama 3.3, DeepSeek R1/V3, Mistral, Qwen 2.5, Gemma)."};
    const Owner lmStudio{"LM Studio", "ai.elementlabs.lmstudio", "/Applications/LM Studio.app",
                         "GGUF quantized model weights and chat session database in LM Studio."};
    const Owner mlx{"MLX", std::nullopt, std::nullopt, "4-bit/8-bit quantized MLX model weights and their training data."};
    const Owner huggingFace{"Hugging Face", std::nullopt, std::nullopt,
                            "Safetensors checkpoints, tokenizer files, and PyTorch weights downloaded via "
                            "Transformers SDK."};
    const QString diffusionTail = " image generation diffusion weights, SDXL/Flux checkpoints, and LoRA adapters.";
    // The header constant is used both for the owner's bundle identifier and for the two container
    // folders below, so all three stay the same string.
    const QString drawThingsId = AIAppsEngine::drawThingsBundleIdentifier;
    const Owner drawThings = sharedGroupOwner("Draw Things", drawThingsId, diffusionTail);
    const Owner comfy = sharedGroupOwner("ComfyUI", std::nullopt, diffusionTail);
    // Not const, because the macOS-only flag is set after construction; namedTools then leaves
    // this tool out of the header text even though it lists Linux places.
    Owner diffusionBee = sharedGroupOwner("DiffusionBee", "com.diffusionbee.client", diffusionTail);
    diffusionBee.macOSApplication = true;
    const Owner a1111 = sharedGroupOwner("Automatic1111", std::nullopt, diffusionTail);
    const Owner fooocus = sharedGroupOwner("Fooocus", std::nullopt, diffusionTail);
    const Owner chatGPT{"ChatGPT", "com.openai.chat", "/Applications/ChatGPT.app",
                        "OpenAI ChatGPT macOS native client offline sessions, prompt caches, and app container."};
    const Owner claude{"Claude", "com.anthropic.claudefordesktop", "/Applications/Claude.app",
                       "Anthropic Claude offline sessions, local SQLite database, and generated code artifacts."};
    const Owner cursor{"Cursor", "com.todesktop.230313mzl4w4u92", "/Applications/Cursor.app",
                       "Codebase semantic vector embeddings, indexed AST trees, and AI composer chat history."};
    const Owner gemini{"Google Gemini", "com.google.antigravity", "/Applications/Antigravity.app",
                       "AI Agent transcripts, generated artifacts, tools memory, and CLI configs."};
    const Owner windsurf{"Windsurf", "com.exafunction.windsurf", "/Applications/Windsurf.app",
                         "Codeium Cascade AI flow data, code completions cache, and workspace index."};
    const Owner trae{"Trae", "com.trae.app", "/Applications/Trae.app",
                     "ByteDance Trae AI IDE workspace semantic index and agent sessions."};
    const Owner grok{"Grok", "com.xai.grok", "/Applications/Grok.app",
                     "xAI Grok conversation history, multi-modal cache, and desktop data."};
    const Owner perplexity{"Perplexity", "ai.perplexity.mac", "/Applications/Perplexity.app",
                           "Perplexity AI search cache, pro search history, and offline citations."};
    const QString localTail = " local models, memory, and chat session database.";
    const Owner jan = sharedGroupOwner("Jan", "ai.jan.app", localTail);
    const Owner msty = sharedGroupOwner("Msty", "ai.msty.app", localTail);
    // Its rows take the models and their cache only (see gpt4allModels): the note promises no more.
    const Owner gpt4all = sharedGroupOwner("GPT4All", "org.nomic.gpt4all",
                                           " downloaded local models and their cache; saved chats and local documents "
                                           "stay.");
    const Owner pieces = sharedGroupOwner("Pieces", "com.pieces.app", localTail);
    // Model stores of libraries rather than applications, in the cache home on every system.
    const Owner pytorch{"PyTorch", std::nullopt, std::nullopt,
                        "Pretrained model weights downloaded through torch.hub and torchvision."};
    const Owner whisper{"Whisper", std::nullopt, std::nullopt,
                        "Speech recognition model checkpoints downloaded by OpenAI Whisper."};
    const Owner copilot{"GitHub Copilot", "com.github.CopilotForXcode", "/Applications/GitHub Copilot for Xcode.app",
                        "GitHub Copilot AI inline completion cache and token telemetry."};

    // The models and caches inside GPT4All's data folder, never the saved chats beside them.
    const QStringList gpt4allModels{".local/share/nomic.ai/GPT4All/*.gguf", ".local/share/nomic.ai/GPT4All/*.bin",
                                    ".local/share/nomic.ai/GPT4All/models", ".local/share/nomic.ai/GPT4All/cache"};

    // A catalogue line before it is joined with its owner. `owner` is a reference to one of the
    // locals above, so an Entry is valid only inside this function. The loop below copies the
    // owner's fields into each Row before those locals go out of scope.
    struct Entry {
        const Owner& owner;
        QString folder;
        QString name;
        T type;
        // An entry that leaves this field out gets this empty default, the same as writing {}.
        QStringList linux{};  // where the same data lives on Linux; empty for macOS-only tools
    };
    // A path reached by more than one row is listed under the first row only. The two GPT4All rows
    // share one Linux list, so on Linux only the first of them can claim those places.
    const QList<Entry> entries = {
        {ollama, ".ollama/models", "Ollama Model Weights & Blobs", T::models, {".ollama/models"}},
        {ollama, ".ollama/history", "Ollama Prompt History", T::sessionHistory, {".ollama/history"}},
        {ollama, "Library/Caches/ollama", "Ollama Temporary Cache", T::indexCache, {}},
        {lmStudio, ".cache/lm-studio/models", "LM Studio GGUF Models", T::models, {".cache/lm-studio/models"}},
        {lmStudio, ".lmstudio/models", "LM Studio Quantized Models", T::models, {".lmstudio/models"}},
        {lmStudio, ".cache/lm-studio", "LM Studio Cache & Downloads", T::indexCache, {".cache/lm-studio"}},
        {lmStudio, "Library/Application Support/LM Studio", "LM Studio App Data & Chats", T::appStorage, {".config/LM Studio"}},
        {mlx, ".cache/mlx", "MLX Quantized Models", T::models, {".cache/mlx"}},
        {mlx, ".cache/mlx.data", "MLX Training Data & Cache", T::indexCache, {".cache/mlx.data"}},
        {huggingFace, ".cache/huggingface/hub", "Hugging Face Model Cache", T::models, {".cache/huggingface/hub"}},
        {huggingFace, ".cache/huggingface", "Hugging Face Datasets & Transformers Cache", T::models, {".cache/huggingface/datasets", ".cache/huggingface/xet", ".cache/huggingface/assets", ".cache/huggingface/modules", ".cache/huggingface/transformers"}},
        {huggingFace, ".huggingface", "Hugging Face CLI Token & Repos", T::appStorage, {".huggingface"}},
        {drawThings, "Library/Containers/" + drawThingsId, "Draw Things AI Image Models", T::models, {}},
        {drawThings, "Library/Group Containers/group." + drawThingsId, "Draw Things Checkpoints & LoRAs", T::models, {}},
        {comfy, "ComfyUI/models", "ComfyUI Checkpoints & LoRAs", T::models, {"ComfyUI/models"}},
        {comfy, ".cache/comfyui", "ComfyUI Node Cache", T::indexCache, {".cache/comfyui"}},
        {diffusionBee, ".diffusionbee", "DiffusionBee AI Models", T::models, {".diffusionbee/downloads", ".diffusionbee/models", ".diffusionbee/cache"}},
        {diffusionBee, "Library/Containers/com.diffusionbee.client", "DiffusionBee App Container", T::appStorage, {}},
        {a1111, "stable-diffusion-webui/models", "Automatic1111 SD Models", T::models, {"stable-diffusion-webui/models"}},
        {fooocus, "Fooocus/models", "Fooocus Image Generation Models", T::models, {"Fooocus/models"}},
        {chatGPT, "Library/Containers/com.openai.chat", "ChatGPT App Container & Offline History", T::appStorage, {}},
        {chatGPT, "Library/Group Containers/group.com.openai.chat", "ChatGPT Shared Data & Models", T::appStorage, {}},
        {chatGPT, "Library/Application Support/ChatGPT", "ChatGPT Desktop App Data", T::appStorage, {}},
        {chatGPT, "Library/Caches/com.openai.chat", "ChatGPT Temporary Web & Model Cache", T::indexCache, {}},
        {chatGPT, "Library/HTTPStorages/com.openai.chat", "ChatGPT Network Response Cache", T::indexCache, {}},
        {chatGPT, "Library/Saved Application State/com.openai.chat.savedState", "ChatGPT Saved UI State",
         T::appStorage},
        {claude, "Library/Application Support/Claude", "Claude Desktop Data & Artifacts", T::appStorage, {}},
        {claude, "Library/Containers/com.anthropic.claudefordesktop", "Claude Sandbox Container", T::appStorage, {}},
        {claude, "Library/Caches/com.anthropic.claudefordesktop", "Claude Desktop Cache", T::indexCache, {}},
        {claude, "Library/Logs/Claude", "Claude Local Logs", T::sessionHistory, {}},
        {cursor, "Library/Application Support/Cursor/User/workspaceStorage", "Cursor Workspace AI Embeddings",
         T::indexCache, {".config/Cursor/User/workspaceStorage"}},
        {cursor, "Library/Application Support/Cursor", "Cursor AI App Data & Settings", T::appStorage, {".config/Cursor"}},
        {cursor, ".cursor", "Cursor AI Cache & Agent History", T::indexCache, {".cursor"}},
        {cursor, ".cursor-tutor", "Cursor Tutor Cache", T::indexCache, {".cursor-tutor"}},
        {cursor, "Library/Caches/com.todesktop.230313mzl4w4u92", "Cursor Internal Caches", T::indexCache, {".config/Cursor/Cache", ".config/Cursor/Code Cache", ".config/Cursor/GPUCache"}},
        {gemini, ".gemini", "Google Gemini & Antigravity Data", T::appStorage, {".gemini"}},
        {gemini, ".antigravity", "Antigravity Agent Memory & Logs", T::sessionHistory, {".antigravity"}},
        {gemini, "Library/Application Support/Google/Gemini", "Google Gemini App Cache", T::appStorage, {".config/Antigravity"}},
        {windsurf, "Library/Application Support/Windsurf", "Windsurf IDE App Data", T::appStorage, {".config/Windsurf"}},
        {windsurf, ".codeium", "Codeium AI Index & Models Cache", T::indexCache, {".codeium"}},
        {windsurf, ".windsurf", "Windsurf Workspace Context", T::indexCache, {".windsurf"}},
        {windsurf, "Library/Caches/com.exafunction.windsurf", "Windsurf Temporary Buffers", T::indexCache, {".config/Windsurf/Cache", ".config/Windsurf/Code Cache", ".config/Windsurf/GPUCache"}},
        {trae, "Library/Application Support/Trae", "Trae AI IDE App Data", T::appStorage, {".config/Trae"}},
        {trae, ".trae", "Trae AI Workspace Cache", T::indexCache, {".trae"}},
        {trae, "Library/Caches/com.trae.app", "Trae IDE Cache", T::indexCache, {".config/Trae/Cache", ".config/Trae/Code Cache", ".config/Trae/GPUCache"}},
        {grok, "Library/Containers/com.xai.grok", "Grok App Container & History", T::appStorage, {}},
        {grok, "Library/Application Support/Grok", "Grok Desktop Application Data", T::appStorage, {}},
        {grok, "Library/Application Support/grok-desktop", "Grok Desktop Cache & Sessions", T::appStorage, {}},
        {grok, "Library/Caches/com.xai.grok", "Grok Response Caches", T::indexCache, {}},
        {grok, ".grok", "Grok CLI & Local Config", T::sessionHistory, {".grok"}},
        {perplexity, "Library/Containers/ai.perplexity.mac", "Perplexity Sandbox Container", T::appStorage, {}},
        {perplexity, "Library/Application Support/Perplexity", "Perplexity Desktop App Data", T::appStorage, {}},
        {perplexity, "Library/Caches/ai.perplexity.mac", "Perplexity Search & Answer Cache", T::indexCache, {}},
        {jan, "jan/models", "Jan Local AI Models", T::models, {"jan/models", ".config/Jan/data/models", ".local/share/Jan/data/models"}},
        {jan, ".jan/models", "Jan AI Model Cache", T::models, {".jan/models"}},
        {jan, "Library/Application Support/Jan", "Jan Desktop App Data", T::appStorage, {".config/Jan"}},
        {msty, "Library/Application Support/Msty", "Msty AI App Data & Chats", T::appStorage, {".config/Msty"}},
        {msty, ".msty", "Msty AI Local Storage", T::appStorage, {".msty"}},
        {gpt4all, "Library/Application Support/nomic.ai/GPT4All", "GPT4All Model Weights", T::models, gpt4allModels},
        {gpt4all, ".local/share/nomic.ai/GPT4All", "GPT4All Data Store", T::models, gpt4allModels},
        {pieces, "Library/Application Support/com.pieces.os", "Pieces OS AI Data Store", T::appStorage, {}},
        {pieces, "Library/Containers/com.pieces.app", "Pieces App Container", T::appStorage, {}},
        {copilot, "Library/Application Support/GitHub Copilot", "GitHub Copilot Local Cache", T::indexCache, {}},
        {copilot, ".config/github-copilot", "GitHub Copilot Config & Telemetry", T::indexCache, {".config/github-copilot/?*"}},
        {copilot, "Library/Caches/com.github.CopilotForXcode", "Copilot for Xcode Cache", T::indexCache, {}},
        {copilot, "Library/Containers/com.github.CopilotForXcode.Extension", "Copilot for Xcode Container",
         T::appStorage},
        {pytorch, ".cache/torch", "PyTorch Hub Model Weights", T::models, {".cache/torch"}},
        {whisper, ".cache/whisper", "Whisper Speech Models", T::models, {".cache/whisper"}},
    };
    // Flattens each entry and its owner into a self-contained Row; nothing in the result refers
    // back to the locals.
    QList<Row> rows;
    for (const Entry& e : entries)
        rows << Row{e.folder,          e.name,        e.type, e.owner.appSource, e.owner.bundleIdentifier,
                    e.owner.appPath,   e.owner.note,  e.linux, e.owner.macOSApplication};
    return rows;
}

}  // namespace

// m_baseFolders starts empty until setBaseFolders is called. The scan combines it with m_home
// through baseFoldersFrom.
AIAppsEngine::AIAppsEngine(QString home, catalogue::AdmissionSource admits, catalogue::SizeFunction size,
                           DesktopIconLookup desktopIcon)
    : m_home(std::move(home)), m_admits(std::move(admits)), m_size(std::move(size)), m_desktopIcon(std::move(desktopIcon)) {}

namespace {

// Keeps only letters and digits, lowercased, so names that differ only in case, spaces or
// punctuation compare equal: "Some-App 2" and "some app2" both give "someapp2".
QString comparable(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c.isLetterOrNumber()) out += c.toLower();
    return out;
}

}  // namespace

// Makes two passes, and the first entry that matches in list order wins. The bundle-identifier
// pass runs before the name pass, so an exact id beats a name match found earlier in the list.
QString AIAppsEngine::desktopIconKeyFor(const QList<platform::processes::DesktopEntry>& entries,
                                        const QString& appSource, const std::optional<QString>& bundleId) {
    const QString owner = comparable(appSource);
    // A name with no letters or digits would match any entry whose name also reduces to empty, so
    // it matches nothing instead.
    if (owner.isEmpty()) return {};
    // An exact identifier first (a Flatpak's or a vendor's reverse-DNS id), then the name.
    for (const auto& entry : entries)
        if (bundleId && !entry.icon.isEmpty() && entry.id.compare(*bundleId, Qt::CaseInsensitive) == 0) return entry.icon;
    // The name pass skips hidden entries, non-application entries and entries without an icon.
    for (const auto& entry : entries) {
        if (entry.icon.isEmpty() || entry.hidden || !entry.isApplication) continue;
        // Also compares the id's last dot-separated part, so an entry with id
        // "org.example.SomeApp" matches the owner "Some App".
        if (comparable(entry.name) == owner || comparable(entry.id) == owner ||
            comparable(entry.id.section('.', -1)) == owner)
            return entry.icon;
    }
    // An empty key means no icon was found; scanAllAIStorage stores it as it is.
    return {};
}

// The desktop entries are read once, on the first call of any returned lookup. Function-local
// static initialisation runs once even across threads, and every lookup shares that single list.
// Entries installed later are not seen while the process runs.
AIAppsEngine::DesktopIconLookup AIAppsEngine::installedDesktopIcons() {
    return [](const QString& appSource, const std::optional<QString>& bundleId) {
        static const QList<platform::processes::DesktopEntry> entries =
            platform::processes::readDesktopEntries(platform::processes::applicationFolders());
        return desktopIconKeyFor(entries, appSource, bundleId);
    };
}

// Only rows with a non-empty Linux list count. A tool is added the first time one of its rows
// qualifies, so the order follows the catalogue and duplicates are dropped.
QStringList AIAppsEngine::toolsWithPlaces() {
    QStringList tools;
    for (const Row& row : catalogue())
        if (!row.linuxPaths.isEmpty() && !tools.contains(row.appSource)) tools << row.appSource;
    return tools;
}

namespace {

// The tools with a place here that are not applications of the other system, at most `count`.
QStringList namedTools(int count) {
    QStringList named;
    for (const QString& tool : AIAppsEngine::toolsWithPlaces()) {
        // catalogue() returns the same static list each time, so calling it inside the loop builds
        // nothing again.
        const auto& rows = AIAppsEngine::catalogue();
        const bool macOS = std::any_of(rows.begin(), rows.end(),
                                       [&](const AIAppsEngine::Row& row) { return row.appSource == tool && row.macOSApplication; });
        if (!macOS && named.size() < count) named << tool;
    }
    return named;
}

}  // namespace

// lastJoin is appended with no separator, so the caller supplies its own leading space. With up to
// six names "A, B" and " and AI model storage..." the result is "A, B and AI model storage...".
QString AIAppsEngine::headlineTools(const QString& lastJoin) {
    return namedTools(6).join(QStringLiteral(", ")) + lastJoin;
}

QString AIAppsEngine::promise(int count) {
    // qMax keeps at least one name, so promise(0) or a negative count still starts with one tool.
    return namedTools(qMax(1, count)).join(QStringLiteral(", ")) + QStringLiteral(" & local models");
}

// Built on first use; static initialisation makes that first call safe to race from several
// threads, and every later call returns the same list.
const QList<AIAppsEngine::Row>& AIAppsEngine::catalogue() {
    static const QList<Row> rows = buildCatalogue();
    return rows;
}

QList<AIItem> AIAppsEngine::scanAllAIStorage(QStringList* keptWhole, QStringList* refusedNotes) const {
    // `listed` holds every path already turned into an item, a kept note or a refused note, so a
    // path reached again by a later row is skipped.
    QSet<QString> listed;
    catalogue::KeptWholePlaces keptPlaces;
    QList<AIItem> items;
    // One admission is taken per scan, and it judges every path that this scan reaches.
    const catalogue::Admission admits = m_admits.beginRun();
    catalogue::RefusedPlaces refused;
    // The base folders are resolved once per scan, so a setBaseFolders call made during a scan
    // takes effect only on the next one.
    const platform::BaseFolders folders = catalogue::baseFoldersFrom(m_baseFolders, m_home);
    for (const Row& row : catalogue()) {
        // Only model and index-cache rows are walked. App storage and session history rows stay in
        // the catalogue but are never measured or offered here.
        if (row.type == AICategoryType::appStorage || row.type == AICategoryType::sessionHistory) continue;
        for (const QString& path : catalogue::existingLocations(folders, row.places())) {
            if (listed.contains(path)) continue;
            const catalogue::AdmissionVerdict verdict = admits(path);
            // A refused path is still marked as listed, so a second row that reaches it does not
            // report it twice.
            if (!verdict) {
                // Every place left out is said. One the safety rules keep is said with the
                // credential its content shows, where it shows one.
                listed.insert(path);
                // Only a notAdmitted refusal pays for a full measurement, to find out whether the
                // folder holds a credential. Refusals for any other reason are reported without
                // measuring.
                const std::optional<HeldCredential> holds = verdict.refusal == CleanItemReason::notAdmitted
                                                                ? m_size(path, maxEntriesPerWalk).holds
                                                                : std::nullopt;
                // A refused folder that turns out to hold a credential goes into the kept notes,
                // with that credential, instead of the refused notes.
                if (holds)
                    keptPlaces.add(path, *holds);
                else
                    refused.add(path, verdict);
                continue;
            }
            // Walks the whole tree (maxEntriesPerWalk is kWholeTree), so the byte count and the
            // credential check cover every entry.
            const SizeScanner::RemovalMeasure measure = m_size(path, maxEntriesPerWalk);
            // Never offered: its clean would take the credential with it. Left out, with why.
            if (measure.holds) {
                listed.insert(path);
                keptPlaces.add(path, *measure.holds);
                continue;
            }
            const qint64 size = measure.bytes;
            // Strictly more than minimumBytes is needed: a folder of exactly 102,400 bytes is
            // skipped. A skipped path is not marked listed.
            if (size <= minimumBytes) continue;
            listed.insert(path);
            items << AIItem(row.name, row.appSource, path, size, row.type, row.note, false, row.bundleIdentifier,
                            row.appPath);
            // The icon is looked up only when the engine was given a lookup; otherwise
            // desktopIconKey keeps its default.
            if (m_desktopIcon) items.last().desktopIconKey = m_desktopIcon(row.appSource, row.bundleIdentifier);
            const auto facts = platform::entryFacts(path);
            // When the path's facts cannot be read, the item is treated as a folder.
            items.last().isFolder = !facts || facts->kind == platform::PathKind::folder;
        }
    }
    // A listed place inside another listed place (~/.cache/lm-studio/models in ~/.cache/lm-studio)
    // is folded into it: rows never overlap.
    QStringList paths;
    // The indices from outermost refer to positions in `paths`, which are the same as positions in
    // `items` because both lists are built in step.
    for (const AIItem& item : items) paths << item.path;
    QList<AIItem> outer;
    // Keeps only items that are not inside another listed path. With "~/.cache/tool" and
    // "~/.cache/tool/models" both listed, only the first is kept. The outer item keeps its own
    // size; the inner one's bytes are not added again.
    for (int index : NestedPaths::outermost(paths)) outer << items[index];
    // A stable sort by size, descending, so items of equal size keep their walking order.
    std::stable_sort(outer.begin(), outer.end(), [](const AIItem& a, const AIItem& b) { return a.size > b.size; });
    // The notes are filled only when the caller passed a pointer, and paths are shown relative to
    // m_home.
    if (keptWhole) *keptWhole = keptPlaces.notes(m_home);
    if (refusedNotes) *refusedNotes = refused.notes(m_home);
    return outer;
}

// Fills the catalogue's generic output shape; the left-out notes go straight into its two lists.
catalogue::ScanOutput<AIItem> AIAppsEngine::scan() const {
    catalogue::ScanOutput<AIItem> output;
    output.items = scanAllAIStorage(&output.keptWhole, &output.refused);
    return output;
}
