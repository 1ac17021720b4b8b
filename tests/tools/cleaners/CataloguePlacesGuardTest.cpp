// SPDX-License-Identifier: GPL-3.0-or-later
// Every place of every row of the three catalogues, macOS and Linux alike, laid out in one fixture
// home and judged by the real safety guard: each place the scans hand to the guard is admitted,
// unless the table below says why it is not.

#include <gtest/gtest.h>

#include <QHash>

#include "support/QtPrinters.h"
#include "core/SafetyGuard.h"
#include "support/TestEnvironment.h"
#include "tools/cleaners/AIAppsEngine.h"
#include "tools/cleaners/BrowserCleanerService.h"
#include "tools/cleaners/DeveloperCleanerEngine.h"

namespace {

// The places the guard refuses, with the reason (home-relative, "*" written as "Default").
const QHash<QString, QString>& expectedRefusals() {
    // Built once on first call and shared by both loops of the first test. Keys are compared
    // exactly with Place::relative after concrete(), so an entry must spell the catalogue's path
    // with each '*' already turned into "Default". An entry that matches no place is caught by the
    // second loop; a place refused without an entry fails the first, and its message shows the
    // reason stored here.
    static const QHash<QString, QString> table{
        // AI storage
        {".cache/huggingface", "holds the Hub login token (token, stored_tokens)"},
        {"Library/Containers/com.liuliu.draw-things", "a whole sandbox container: settings and the user's images"},
        {"Library/Group Containers/group.com.liuliu.draw-things", "a shared container: settings and the user's images"},
        {"Library/Application Support/Cursor/User/workspaceStorage", "inside the editor's settings folder (User)"},
        {".config/Cursor/User/workspaceStorage", "inside the editor's settings folder (User)"},
        {".cursor", "holds the editor's extensions and MCP settings (mcp.json may carry API keys)"},
        {".cursor-tutor", "a tutorial project of source files, not a cache"},
        {".codeium", "holds the Codeium API key (config.json) and Windsurf's MCP settings"},
        {".windsurf", "holds the editor's installed extensions and settings"},
        {".trae", "holds the editor's installed extensions and settings"},
        {"Library/Application Support/GitHub Copilot", "the assistant's own data with its sign-in, not a cache"},
        {".config/github-copilot", "holds the GitHub sign-in token (hosts.json, apps.json)"},
        {"Library/Application Support/nomic.ai/GPT4All", "the whole data folder: saved chats beside the models"},
        {".local/share/nomic.ai/GPT4All", "the whole data folder: saved chats beside the models"},
        {".diffusionbee", "the whole data folder: generated images and prompts beside the models"},
        {"Library/HTTPStorages/com.openai.chat", "an app's cookie and HTTP storage (sign-in)"},
        // Browser caches
        {"Library/Application Support/zen/Profiles", "the whole profiles folder: logins, cookies, history"},
    };
    return table;
}

// Credentials and settings laid beside the places so that a folder holding one is judged as such.
const QStringList& credentialFiles() {
    // Each file is written with 10 bytes into the fixture home before the guard is built. A folder
    // the table refuses for holding a token or key then actually holds it when judged, rather than
    // being judged as an empty cache.
    static const QStringList files{
        ".cache/huggingface/token",       ".huggingface/token",   ".config/github-copilot/hosts.json",
        ".cursor/mcp.json",               ".codeium/config.json", ".config/Code/User/settings.json",
        ".config/Cursor/User/settings.json",
    };
    return files;
}

// One place to judge. The catalogue and row strings only label failure messages; relative is the
// home-relative folder that gets created and judged.
struct Place {
    QString catalogue;
    QString row;
    QString relative;
    bool handedToGuard = true;  // false for AI rows of kinds the scan never lists
};

QString concrete(QString place) { return place.replace("*", "Default"); }

// Collects the places of all three catalogues in catalogue order. It adds, for each gecko profile
// root, a cache2 folder inside an "ab12.default" profile under both the root's relativePath and
// its linuxCacheFolder. It also adds one "App-abc" folder under the DerivedData path. Duplicates
// are kept, so a path shared by two rows is laid out and judged once per row.
QList<Place> everyPlace() {
    QList<Place> places;
    // Appends one Place per path that Places::all() yields, each made concrete, all tagged with
    // the same catalogue, row and handed flag.
    auto add = [&](const QString& catalogue, const QString& row, const catalogue::Places& p, bool handed) {
        for (const QString& place : p.all()) places << Place{catalogue, row, concrete(place), handed};
    };
    for (const auto& group : DeveloperCleanerEngine::catalogue())
        for (const auto& row : group.rows) add("developer", row.label, row.places(), true);
    for (const auto& row : AIAppsEngine::catalogue()) {
        // Only AI rows of the models and indexCache kinds count as handed to the guard. Rows of
        // other kinds are still written to disk, so they can sit beside listed places, but the
        // admission check skips them.
        const bool listable = row.type == AICategoryType::models || row.type == AICategoryType::indexCache;
        add("ai", row.name, row.places(), listable);
    }
    for (const auto& row : BrowserCleanerService::catalogue()) add("browser", row.category, row.places(), true);
    for (const auto& root : BrowserCleanerService::geckoProfileRoots()) {
        // The same profile/cache2 tail is put under both roots, so macOS and Linux layouts of
        // every gecko browser are judged alike.
        places << Place{"browser", root.browserName, root.relativePath + "/ab12.default/cache2", true};
        places << Place{"browser", root.browserName, root.linuxCacheFolder + "/ab12.default/cache2", true};
    }
    // A single entry inside the DerivedData root, since the folder's children are what would be
    // handed over.
    places << Place{"developer", "DerivedData entry",
                    QString(DeveloperCleanerEngine::derivedDataRelativePath) + "/App-abc", true};
    return places;
}

// Lays every place out in one scratch home, then asks the guard about each handed place: it must
// be admitted exactly when the refusal table has no entry for its path.
TEST(CataloguePlaces, TheRealGuardAdmitsEveryPlaceTheTableDoesNotExplain) {
    testenv::ScratchDir home;
    const QList<Place> places = everyPlace();
    // A file inside each place makes the folder exist and non-empty. All places and credential
    // files are written before the guard is constructed.
    for (const Place& p : places) home.writeFile(p.relative + "/entry.bin", 10);
    for (const QString& file : credentialFiles()) home.writeFile(file, 10);
    SafetyGuard guard(home.path());

    int judged = 0;
    for (const Place& p : places) {
        if (!p.handedToGuard) continue;
        ++judged;
        // The place is joined onto the scratch home to give an absolute path; the second argument
        // is false for every place in this test.
        const bool admitted = guard.isSafeToDelete(home / p.relative, false);
        // Looked up by the concrete home-relative path, the same key form the table uses.
        const bool refusalExpected = expectedRefusals().contains(p.relative);
        // On a mismatch the message names catalogue, row and path, plus the table's reason when a
        // refusal was expected, so the failing row can be found directly.
        EXPECT_EQ(admitted, !refusalExpected)
            << p.catalogue.toStdString() << " / " << p.row.toStdString() << ": " << p.relative.toStdString()
            << (refusalExpected ? " should be refused: " + expectedRefusals().value(p.relative).toStdString()
                                : " should be admitted");
    }
    // A floor on the number of judged places. Without it, a catalogue that shrank or a filter that
    // skipped every row would let the loop pass without checking anything.
    EXPECT_GT(judged, 150);
    // Every stated refusal names a place of the catalogues.
    for (auto it = expectedRefusals().begin(); it != expectedRefusals().end(); ++it) {
        // A refusal entry that matches no place would never be tested. This check catches
        // misspelled or stale keys in the table.
        const bool known = std::any_of(places.begin(), places.end(), [&](const Place& p) { return p.relative == it.key(); });
        EXPECT_TRUE(known) << it.key().toStdString();
    }
}

// Checks the guard from the file side. Single credential and settings files, and the folders that
// contain them, are refused. Cache folders that are siblings of those files are still admitted.
TEST(CataloguePlaces, CredentialsAndSettingsInsideAdmittedPlacesStayRefused) {
    testenv::ScratchDir home;
    const QStringList kept{
        ".cache/huggingface/token",
        ".cache/huggingface/stored_tokens/main",
        ".config/Code/User/settings.json",
        ".config/Cursor/User/keybindings.json",
        ".config/google-chrome/Default/Login Data",
        ".config/google-chrome/Default/Login Data-journal",
        ".config/google-chrome/Default/Cookies",
        ".config/google-chrome/Default/History",
        ".config/google-chrome/Default/Bookmarks",
        ".config/google-chrome/Default/Web Data",
        ".config/google-chrome/Default/Sessions/Session_1",
        ".config/google-chrome/Default/Current Session",
        ".mozilla/firefox/ab12.default-release/key4.db",
        ".mozilla/firefox/ab12.default-release/logins.json",
        ".mozilla/firefox/ab12.default-release/cookies.sqlite",
        ".mozilla/firefox/ab12.default-release/places.sqlite",
        ".mozilla/firefox/ab12.default-release/sessionstore.jsonlz4",
        ".mozilla/firefox/ab12.default-release/sessionstore-backups/recovery.jsonlz4",
        ".config/github-copilot/hosts.json",
    };
    // Only these kept files and the two cache files below exist in this home. No catalogue places
    // are laid out here.
    for (const QString& file : kept) home.writeFile(file, 10);
    // A cache beside the editor's User folder and one beside the browser's login files. These give
    // the admitted side of the check something real to judge.
    home.writeFile(".config/Code/Cache/data_0", 10);
    home.writeFile(".config/google-chrome/Default/GPUCache/data_0", 10);
    // Built after all files are written, as in the first test.
    SafetyGuard guard(home.path());
    // Each file is judged directly, not through a folder, so a guard that only screens folders
    // fails here.
    for (const QString& file : kept) EXPECT_FALSE(guard.isSafeToDelete(home / file, false)) << file.toStdString();
    // Their folders are never taken whole either; the caches beside them are.
    for (const QString folder : {".cache", ".cache/huggingface", ".config/Code", ".config/Code/User",
                                  ".config/google-chrome/Default", ".mozilla/firefox/ab12.default-release"})
        EXPECT_FALSE(guard.isSafeToDelete(home / folder, false)) << folder.toStdString();
    // Both caches must be admitted. A guard that refused everything under .config or a profile
    // folder would pass the refusal checks above but fail here.
    for (const QString cache : {".config/Code/Cache", ".config/google-chrome/Default/GPUCache"})
        EXPECT_TRUE(guard.isSafeToDelete(home / cache, false)) << cache.toStdString();
}

}  // namespace
