// SPDX-License-Identifier: GPL-3.0-or-later
// A secret as real tools save it: every sign-in file of the table of tools (recorded in the form
// each tool writes it) is known by what it holds, under its own name or any other, and a cache
// folder holding one is never removed whole, in either mode, by a cleaner or by the user's own pick;
// the cache content users clean (package sources, build caches, a browser's cache, editors' indexes)
// stays cleanable. Recall and precision are measured and printed.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "core/EngineHome.h"
#include "core/DiskTree.h"
#include "core/holdings/HeldCredential.h"
#include "core/holdings/SecretPlaces.h"
#include "core/SizeScanner.h"
#include "support/FileChecks.h"
#include "support/SecretFiles.h"
#include "support/SignInFiles.h"
#include "support/TestEnvironment.h"
#include "support/UserDataStores.h"

namespace {

// Copies the tree `from` into `to`, file by file (hidden ones too).
bool copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    bool copied = true;
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        copied = QFile::copy(source, target) && copied;
    }
    return copied;
}

std::optional<QString> reasonOf(const std::optional<HeldCredential>& held) {
    return held ? std::optional(held->reason()) : std::nullopt;
}

class SignInFilesTest : public ::testing::Test, protected testenv::EngineHome {
protected:
    std::optional<QString> measured(const QString& folder) const {
        return reasonOf(SizeScanner::shared().measureForRemoval(QFile::encodeName(folder)).holds);
    }
};

// Each tool's file in a cache folder, under its own name and under a name that says nothing: by its
// bytes alone (or its own name, for a password store whose bytes are a database's) the removal's
// walk and the disk lens's tree name it, and the file itself is one. A file known only where its
// program keeps it is no secret in a cache, which keeps the strict rule.
TEST_F(SignInFilesTest, EveryToolsSignInFileIsKnownByWhatItHolds) {
    using KnownBy = testenv::SignInFile::KnownBy;
    int caught = 0;
    for (const testenv::SignInFile& signIn : testenv::signInFiles()) {
        SCOPED_TRACE((signIn.tool + ": " + signIn.place).toStdString());
        const QByteArray content = signIn.content();
        ASSERT_FALSE(content.isEmpty());
        EXPECT_EQ(QString::fromLatin1(held_credential::kindOfHead(content)),
                  signIn.knownBy == KnownBy::bytes ? signIn.kind : QString());
        const QString folder = dir(".cache/" + signIn.slug());
        file(".cache/" + signIn.slug() + "/Cache.db", 4000);
        bool all = true;
        for (const QString& name : {signIn.name(), QStringLiteral("entry-17")}) {
            const QString path = testenv::put(folder + "/sub/" + name, content);
            const bool known = signIn.knownBy == KnownBy::bytes || (signIn.knownBy == KnownBy::name && name == signIn.name());
            const std::optional<QString> expected =
                known ? std::optional<QString>("holds " + signIn.kind + ": sub/" + name) : std::nullopt;
            EXPECT_EQ(measured(folder), expected) << name.toStdString();
            EXPECT_EQ(measured(path), known ? std::optional<QString>("is " + signIn.kind) : std::nullopt) << name.toStdString();
            const auto tree = DiskTree::walk(QFile::encodeName(at(".cache")));
            ASSERT_TRUE(tree);
            EXPECT_EQ(reasonOf(tree->heldCredential(tree->find(QFile::encodeName(folder)))), expected) << name.toStdString();
            all = all && measured(folder) == expected;
            QFile::remove(path);
        }
        caught += all && signIn.knownBy != KnownBy::place && signIn.knownBy != KnownBy::nameInPlace;
        QDir(folder).removeRecursively();
    }
    const auto inCaches = std::count_if(testenv::signInFiles().begin(), testenv::signInFiles().end(), [](const testenv::SignInFile& s) {
        return s.knownBy != KnownBy::place && s.knownBy != KnownBy::nameInPlace;
    });
    std::printf("[ recall   ] %d of %lld recorded sign-in files kept in a cache\n", caught, qlonglong(inCaches));
    EXPECT_EQ(caught, inCaches);
}

// Each tool's file at its own place in a home, under its own name and under one that says nothing
// (as the tool wrote it or renamed): the program's folder (what an orphan or leftover search
// offers whole: "~/.config/rclone", a Flatpak's "~/.var/app/<id>") is kept by the removal's walk,
// by the disk lens's tree, and by the deletion engine in both modes, the file byte for byte.
TEST_F(SignInFilesTest, EveryProgramsFolderHoldingItsSignInFileIsKept) {
    using KnownBy = testenv::SignInFile::KnownBy;
    int kept = 0, offered = 0;
    for (const testenv::SignInFile& signIn : testenv::signInFiles()) {
        const QString folder = signIn.programFolder();
        if (folder.isEmpty()) continue;
        SCOPED_TRACE((signIn.tool + ": " + signIn.place).toStdString());
        ++offered;
        const QString below = signIn.place.mid(folder.size() + 1);
        const QString elsewhere = below.section('/', 0, -2);
        const QString renamed = (elsewhere.isEmpty() ? QString() : elsewhere + "/") + "entry-17";
        bool all = true;
        for (const QString& relative : {below, renamed}) {
            if (relative == renamed && (signIn.knownBy == KnownBy::name || signIn.knownBy == KnownBy::nameInPlace)) continue;
            testenv::put(at(folder + "/" + relative), signIn.content());
            file(folder + "/state/window.ini", 200);
            const std::optional<QString> expected = "holds " + signIn.kind + ": " + relative;
            EXPECT_EQ(measured(at(folder)), expected);
            const auto tree = DiskTree::walk(QFile::encodeName(home));
            ASSERT_TRUE(tree);
            EXPECT_EQ(reasonOf(tree->heldCredential(tree->find(QFile::encodeName(at(folder))))), expected);
            for (DeletionMode mode : DeletionModes::allCases()) {
                const CleanResult r = engine->cleanItems({item(at(folder), 1000)}, mode, true, false);
                EXPECT_EQ(r.deletedCount, 0) << DeletionModes::rawValue(mode).toStdString();
                EXPECT_EQ(testenv::contents(at(folder + "/" + relative)), signIn.content());
            }
            all = all && measured(at(folder)) == expected;
            QDir(at(folder.section('/', 0, 0))).removeRecursively();
        }
        kept += all;
    }
    std::printf("[ recall   ] %d of %d programs' folders holding their sign-in file kept\n", kept, offered);
    EXPECT_GE(offered, 90);
    EXPECT_EQ(kept, offered);
}

// The same files where a sandboxed copy of each program keeps them (a Flatpak's `config` and
// `data` in its own home): the sandbox offered whole is kept, by the removal's walk and by the
// engine in both modes.
TEST_F(SignInFilesTest, EverySandboxHoldingItsProgramsSignInFileIsKept) {
    int kept = 0, offered = 0;
    for (const testenv::SignInFile& signIn : testenv::signInFiles()) {
        SCOPED_TRACE(signIn.tool.toStdString());
        const QString sandbox = ".var/app/org.example." + QString(signIn.slug()).remove('-').remove('.');
        const QString inside = (offered % 2 ? "/config/" : "/data/") + signIn.slug() + "/" + signIn.name();
        ++offered;
        testenv::put(at(sandbox + inside), signIn.content());
        file(sandbox + "/cache/fontconfig/cache-4", 2000);
        const std::optional<QString> expected = "holds " + signIn.kind + ": " + inside.mid(1);
        const bool known = measured(at(sandbox)) == expected;
        EXPECT_TRUE(known) << measured(at(sandbox)).value_or("-").toStdString();
        for (DeletionMode mode : DeletionModes::allCases()) {
            const CleanResult r = engine->cleanItems({item(at(sandbox), 1000)}, mode, false, false);
            EXPECT_EQ(r.deletedCount, 0) << DeletionModes::rawValue(mode).toStdString();
            EXPECT_EQ(testenv::contents(at(sandbox + inside)), signIn.content());
        }
        kept += known;
        QDir(at(".var")).removeRecursively();
    }
    std::printf("[ recall   ] %d of %d sandboxes holding their program's sign-in file kept\n", kept, offered);
    EXPECT_EQ(kept, offered);
}

// The deletion engine asks again just before it removes: every cache folder holding a tool's file
// (one known in a cache) is refused with what it holds, in both modes and when the user picked it (the disk lens), the
// file byte for byte; the folder beside them goes.
TEST_F(SignInFilesTest, AFolderHoldingASignInFileIsRefusedInBothModes) {
    QList<testenv::SignInFile> inCaches;
    for (const testenv::SignInFile& signIn : testenv::signInFiles())
        if (signIn.knownBy != testenv::SignInFile::KnownBy::place && signIn.knownBy != testenv::SignInFile::KnownBy::nameInPlace)
            inCaches << signIn;
    for (DeletionMode mode : DeletionModes::allCases()) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        QList<ScannedItem> items;
        for (const testenv::SignInFile& signIn : inCaches) {
            file(".cache/" + signIn.slug() + "/Cache.db", 20'000);
            testenv::put(at(".cache/" + signIn.slug() + "/" + signIn.name()), signIn.content());
            items << item(at(".cache/" + signIn.slug()), 20'000);
        }
        file(".cache/other/blob.bin", 30'000);
        for (const bool byHand : {false, true}) {
            const CleanResult r =
                engine->cleanItems(byHand ? items : items + QList{item(at(".cache/other"), 30'000)}, mode, byHand, false);
            EXPECT_EQ(r.deletedCount, byHand ? 0 : 1);
            EXPECT_EQ(r.refusedItems.size(), inCaches.size());
            for (const testenv::SignInFile& signIn : inCaches) {
                SCOPED_TRACE(signIn.tool.toStdString());
                const QString folder = at(".cache/" + signIn.slug());
                const auto report = std::find_if(r.itemResults.begin(), r.itemResults.end(),
                                                 [&](const CleanItemResult& i) { return i.path == folder; });
                ASSERT_NE(report, r.itemResults.end());
                EXPECT_EQ(report->reason, CleanItemReason::holdsCredential);
                EXPECT_EQ(report->heldCredential, "holds " + signIn.kind + ": " + signIn.name());
                EXPECT_EQ(testenv::contents(folder + "/" + signIn.name()), signIn.content());
                EXPECT_TRUE(QFileInfo::exists(folder + "/Cache.db"));
            }
            EXPECT_FALSE(testenv::existsAt(at(".cache/other")));
        }
        QDir(at(".cache")).removeRecursively();
    }
}

// Cache content that mentions tokens and passwords as code, schemas, documents, references,
// labels or a tokenizer's special tokens holds no secret: no folder of it is kept, the lens's tree
// says so, and the engine removes every one of them in both modes.
TEST_F(SignInFilesTest, CacheContentUsersCleanIsNotKeptAsASecret) {
    const QStringList folders = QDir(testenv::cacheCorpus()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_GE(folders.size(), 10);
    for (DeletionMode mode : DeletionModes::allCases()) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        ASSERT_TRUE(copyTree(testenv::cacheCorpus(), at(".cache")));
        const auto tree = DiskTree::walk(QFile::encodeName(at(".cache")));
        ASSERT_TRUE(tree);
        int cleanable = 0;
        QList<ScannedItem> items;
        for (const QString& folder : folders) {
            const std::optional<QString> held = measured(at(".cache/" + folder));
            EXPECT_EQ(held, std::nullopt) << folder.toStdString();
            EXPECT_EQ(reasonOf(tree->heldCredential(tree->find(QFile::encodeName(at(".cache/" + folder))))), std::nullopt)
                << folder.toStdString();
            cleanable += !held;
            items << item(at(".cache/" + folder), 1000);
        }
        if (mode == DeletionMode::moveToTrash)
            std::printf("[ precision] %d of %lld cache folders stay cleanable\n", cleanable, qlonglong(folders.size()));
        const CleanResult r = engine->cleanItems(items, mode, false, false);
        EXPECT_EQ(r.refusedItems, QStringList{});
        EXPECT_EQ(r.deletedCount, folders.size());
        for (const QString& folder : folders) EXPECT_FALSE(testenv::existsAt(at(".cache/" + folder))) << folder.toStdString();
    }
}

// Files of each shape a sign-in takes that hold none: a file named for a credential without its
// structure, a login's name over other lines, a cookie without a value, a Lua password read from
// the environment, FileZilla's server saved without its password. In a cache each is cleaned
// through the real guard and engine, in both modes; a game's world seed (written by Minetest) is
// no secret even where its program keeps its settings.
TEST_F(SignInFilesTest, NearMissesOfEachShapeStayCleanable) {
    const auto signIn = [](const QString& slug) {
        for (const testenv::SignInFile& file : testenv::signInFiles())
            if (file.slug() == slug) return file.content();
        return QByteArray();
    };
    QByteArray unsavedPassword = signIn("filezilla-recent");
    ASSERT_TRUE(unsavedPassword.contains("<Pass encoding=\"base64\">"));
    unsavedPassword.replace(unsavedPassword.indexOf("\t\t\t<User>"),
                            unsavedPassword.indexOf("<Logontype>") - unsavedPassword.indexOf("\t\t\t<User>"), "");
    QByteArray plainVault;
    {
        testenv::ScratchDir scratch;
        plainVault = testenv::contents(testenv::userdata::database(
            scratch / "vault.enpassdb", "CREATE TABLE item (uuid TEXT PRIMARY KEY, title TEXT);"
                                        "INSERT INTO item VALUES ('6f0b', 'Groceries');"));
    }
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"recentservers.xml", unsavedPassword},
        {"auth.txt", "ana.example\nVx7pQ2mZ9kLr\nconnected 2026-12-17\n"},
        {"auth.txt", "Vx7pQ2mZ9kLr\n"},
        {"notes.txt", "ana.example\nVx7pQ2mZ9kLr\n"},
        {".lynx_cookies", "forum.example.org\tFALSE\t/\tFALSE\t1829051139\tconsent\t\n"},
        {"id.json", "[" + QByteArray("44,213,27,142,").repeated(8).chopped(1) + "]"},
        {"wrapped-passphrase", "not set\n"},
        {"td.binlog", QByteArray(4096, '\0')},
        {"vault.enpassdb", plainVault},
        {"mail.age", "Files start with a line\nage-encryption.org/v1\nand then the recipients.\n"},
        {"config.lua", "account = IMAP {\n    password = os.getenv('IMAP_PASSWORD'),\n}\n"},
        {".envrc", "export API_TOKEN=\"$(pass show api)\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.content.isEmpty());
        const QString path = testenv::put(at(QStringLiteral(".cache/near-miss/sub/%1").arg(c.name)), c.content);
        EXPECT_EQ(measured(path), std::nullopt);
        EXPECT_EQ(measured(at(".cache/near-miss")), std::nullopt);
        for (DeletionMode mode : DeletionModes::allCases()) {
            testenv::put(path, c.content);
            const CleanResult r = engine->cleanItems({item(at(".cache/near-miss"))}, mode, false, false);
            EXPECT_EQ(r.deletedCount, 1) << DeletionModes::rawValue(mode).toStdString();
            EXPECT_FALSE(testenv::existsAt(at(".cache/near-miss")));
        }
    }
    const QByteArray worldSeed =
        testenv::contents(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/core/holdings/fixtures/stock-settings/minetest/map_meta.txt"));
    ASSERT_TRUE(worldSeed.contains("\nseed = "));
    EXPECT_EQ(held_credential::kindsOfHead(worldSeed).inSettings, nullptr);
    EXPECT_EQ(held_credential::kindOfFileAtPath(QFile::encodeName(testenv::put(at(".minetest/worlds/world/map_meta.txt"), worldSeed)),
                                                worldSeed.size()),
              nullptr);
}

// The rule by structure, case by case: a key whose name says secret given a literal value is one in
// every text form and encoding; a name that says nothing, a value that is code, a reference, a
// placeholder, a schema or a label is none; tokens of a fixed shape are known alone.
TEST(SecretSettingsRule, AKeyNamedSecretWithALiteralValueIsASecret) {
    const QByteArray token = "Qm9yZWFsaXM3Mjc5UGVuZ3Vpbg8";
    struct Case {
        QByteArray text;
        bool secret;
    };
    const QList<Case> cases{
        // JSON, one line or many, at any depth, a map of tokens by host.
        {"{\"api_key\":\"" + token + "\"}", true},
        {"{\n  \"servers\": {\"gh\": {\"env\": {\"GITHUB_PERSONAL_ACCESS_TOKEN\": \"" + token + "\"}}}\n}\n", true},
        {"{\"tokens\": {\"4f1c9e\": \"ver:1-hint:77-" + token + "\"}}", true},
        {"[{\"url\": \"https://pub.example.org\", \"token\": \"" + token + "\"}]", true},
        {"{\"auths\": {\"ghcr.io\": {\"auth\": \"b2N0bzpRbTl5WldGc2FYTTNNamM1\"}}}", true},
        // YAML, TOML, INI, properties, .env, a shell's export, a Ruby symbol, XML.
        {"hosts:\n  gitlab.com:\n    token: " + token + "\n", true},
        {"- name: work\n  oauth_token: '" + token + "'  # signed in\n", true},
        {"[registry]\ntoken = \"" + token + "\"\n", true},
        {"[client]\r\npassword=" + token + "\r\n", true},
        {"signing.password=" + token + "\n", true},
        {"export OPENAI_API_KEY=" + token + "\n", true},
        {"STRIPE_KEY=" + token + "\n", true},
        {"---\n:rubygems_api_key: " + token + "\n", true},
        {"<server><password>" + token + "</password></server>\n", true},
        {"<password>{COQLCE6DU6GtcS5P=}</password>\n", true},
        {"access_token: Bearer " + token + "\n", true},
        // The same in UTF-16 and after a byte-order mark.
        {testenv::asUtf16("client_secret: " + token + "\n", false, true), true},
        {testenv::asUtf16("{\"password\": \"" + token + "\"}", true, false), true},
        {"\xEF\xBB\xBF{\"refreshToken\": \"" + token + "\"}", true},
        // Names that say nothing secret, or a public half, or a token that signs nobody in.
        {"{\"integrity\": \"sha512-" + token + "\"}", false},
        {"{\"publicKey\": \"" + token + "\", \"public_key\": \"" + token + "\"}", false},
        {"{\"nextPageToken\": \"" + token + "\", \"csrf_token\": \"" + token + "\"}", false},
        {"{\"sort_key\": \"" + token + "\", \"cacheKey\": \"" + token + "\"}", false},
        // References, placeholders, empty values, words, numbers, paths and URLs.
        {"//registry.npmjs.org/:_authToken=${NPM_TOKEN}\n", false},
        {"token: $GITHUB_TOKEN\n", false},
        {"NODE_AUTH_TOKEN: ${{ secrets.NPM_TOKEN }}\n", false},
        {"token: GITHUB_TOKEN\n", false},
        {"password: env:DB_PASSWORD2\n", false},
        {"api_key: op://vault/openai/credential\n", false},
        {"{\"token\": \"\", \"password\": null, \"secret\": true}", false},
        {"{\"api_key\": \"<your-api-key>\", \"token\": \"ghp_xxxxxxxxxxxxxxxxxxxx\"}", false},
        {"password: changeme123\nsecret: YOUR_SECRET_HERE\ntoken: 12345678\n", false},
        {"{\"password\": \"Password\", \"token\": \"Access token\"}", false},
        {"key_file: ~/.oci/oci_api_key.pem\ntoken_path: /run/secrets/token1\n", false},
        {"{\"auth\": \"./lib/auth.js\", \"token\": \"https://example.org/token2\"}", false},
        // Code and schemas: values that are expressions, types or objects.
        {"const token = getToken()\n", false},
        {"  token: options.token,\n  password: this.password\n", false},
        {"  password: 'Xq7vR2mKx9wLp4',\n", false},
        {"export interface O {\n  password: string;\n  token?: string\n}\n", false},
        {"token = read_token(path)\n", false},
        {"{\"password\": {\"type\": \"string\", \"minLength\": 8}}", false},
        {"{\"bos_token\": \"<s>\", \"cls_token\": \"[CLS]\", \"unk_token\": {\"content\": \"<unk>\"}}", false},
        // A document's examples are examples.
        {"# Use\n\n```yaml\ntoken: " + token + "\n```\n", false},
        {"[START][2026-12-02] LSP\n{\"params\":{\"token\":\"" + token + "\"}}\n", false},
        // Tokens and keys of a fixed shape, alone on a line or in any text.
        {"hvs.CAESIJ1nR5wq8Xk2mP0tL7aZ9cQe4Vb3Yh6Ug", true},
        {"machine api.heroku.com\n  login octo@example.org\n  password 7f1e2d3c-9b8a-4c6d-8e0f-1a2b3c4d5e6f\n", true},
        {"machine example.com\nlogin daniel\npassword qwerty\n", false},
        {"# public key: age1qyqszqgpqyqszqgpqyqszqgpqyqszqgpqyqszqgpqyqszqgpqyqs3290gq\n", false},
        {"[Peer]\nPublicKey = 9ZCvxyKmAx7QSaWo4c8KpjBhsL3mXeN2gJ0fRtUdVw8=\n", false},
        {"untrusted comment: minisign public key 7F1E2D3C9B8A4C6D\nRWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3\n", false},
        {"ghp_16C7e42F292c6912E7710c838347Ae178B4\n", false},  // one short of GitHub's length
        // A secret-named setting in XML's other syntaxes: an element with attributes, a key and
        // value pair, an attribute of its own name, a properties file's entry; not a web page's form.
        {"<Server><Pass encoding=\"base64\">" + token + "</Pass></Server>\n", true},
        {"<add key=\"ClearTextPassword\" value=\"" + token + "\" />\n", true},
        {"<account user=\"me\" password=\"" + token + "\"/>\n", true},
        {"<entry key=\"db.password\">" + token + "</entry>\n", true},
        {"<add key=\"Username\" value=\"" + token + "\" />\n", false},
        {"<form><input type=\"hidden\" name=\"api_token\" value=\"" + token + "\"></form>\n", false},
        {"<input type=\"hidden\" name=\"authenticity_token\" value=\"" + token + "\">\n", false},
        // A JSON object or a TOML inline table on a setting's line, JSON after comments.
        {"[drive]\ntoken = {\"access_token\":\"" + token + "\",\"expiry\":\"2026-12-16\"}\n", true},
        {"[scopes]\n\"@work\" = { token = \"" + token + "\", url = \"https://npm.example.org/\" }\n", true},
        {"// settings\n/* more */\n{\n  \"api_key\": \"" + token + "\"\n}\n", true},
        {"[drive]\nopts = {\"chunk_size\":\"" + token + "\"}\n", false},
        // A password is any literal, blanks and signs included; code and prose are none.
        {"<password>tea time; (again) 42</password>\n", true},
        {"password = \"blue sky (2026); 7\"\n", true},
        {"set imap_pass = \"Kx7 rain;(tulip)\"\n", true},
        {"[sftp]\npass = " + token + "\n", true},
        {"remotepass = " + token + "\n", true},
        {"sasl_password = \"" + token + "\";\n", true},
        {"password " + token + "\n", true},
        {"ttrss-password \"Pq4 (wind); 81\"\n", true},
        {"password = getpass(prompt)\n", false},
        {"password: this.options.password || default2\n", false},
        {"password: The password for the account 2\n", false},
        {"bypass = " + token + "\n", false},
        {"Pass the token 42 on\n", false},
        // A command line's options kept in a file, one to a line.
        {"--username ana@example.org\n--password Tern4-quill-Harbor-19\n", true},
        {"--api-key=" + token + "\n", true},
        {"--no-password\n--output %(title)s.%(ext)s\n", false},
        // Credentials in a URL anywhere in a value; a document's example or a reference is none.
        {"[global]\nindex-url = https://__token__:" + token + "@pypi.example.org/simple\n", true},
        {"url = \"https://me:" + token + "@pkgs.example.org/simple/\"\n", true},
        {"See postgres://user:password@localhost:5432/db for the form.\n", false},
        {"url = https://oauth2:${CI_JOB_TOKEN}@gitlab.example.org/repo.git\n", false},
        // An Authorization header's value, in JSON and YAML; a reference is none.
        {"{\"headers\": {\"Authorization\": \"Bearer " + token + "\"}}", true},
        {"headers:\n  Proxy-Authorization: Basic " + token + "\n", true},
        {"{\"headers\": {\"Authorization\": \"Bearer ${GITHUB_TOKEN}\"}}", false},
        // The shapes API vendors document for their keys, under any key; a web page's browser key
        // in its code and AWS's documented example are none.
        {"{\"openai\": \"sk-Xq7vR2mKx9wLp4Zt8BnaT3BlbkFJa8Kd2Lm4Nq6Rs1Tu3Vw\"}", true},
        {"{\"gemini\": \"AIzaSyD-9tSrke72PouQMnMX-a7eZSW0jkFMBWY\"}", true},
        {"GOOGLE_KEY=AIzaSyD-9tSrke72PouQMnMX-a7eZSW0jkFMBWY\n", true},
        {"{\"groq\": \"gsk_" + QByteArray("Xq7vR2mKx9wLp4Zt8Bna3Kd2Lm4Nq6Rs1Tu3Vw5Yx7Za9Bc1De3F") + "\"}", true},
        {"{\"openrouter\": \"sk-or-v1-" + QByteArray("4f1c9e2d8b7a6c5e4f3a2b1c0d9e8f7a6b5c4d3e2f1a0b9c8d7e6f5a4b3c2d1e") + "\"}", true},
        {"key: sk-ant-api03-Xq7vR2mKx9wLp4Zt8BnaT3a8Kd2Lm4Nq6Rs1Tu3Vw5Yx\n", true},
        {"slack: xoxb-123456789012-1234567890123-Xq7vR2mKx9wLp4Zt8Bna3Kd2\n", true},
        {"stripe: sk_live_Xq7vR2mKx9wLp4Zt8Bna3Kd2Lm\n", true},
        {"aws_access_key_id = AKIA2E0A8F3B244C9986\n", true},
        {"(()=>{const e={apiKey:\"AIzaSyD-9tSrke72PouQMnMX-a7eZSW0jkFMBWY\",authDomain:\"a.firebaseapp.com\"}})()\n", false},
        // A credential's word anywhere in a key, followed only by words saying its form, in any
        // syntax: dotted, QSettings' groups and arrays, SASL's, a SIP digest, a wallet's, a build
        // tool's master password; a word that says something else about it is none.
        {"backend.auth.raw = \"Pine (7) rain\"\n", true},
        {"[CoreAccounts]\n1\\Password=Pine7rain-4\n", true},
        {"WebUI\\Password_PBKDF2=\"@ByteArray(ARQ77eY1NUZaQsuDHbIMCA==:0WMRkYTUWVT9wVvdDtHAjU9b3b7)\"\n", true},
        {"sasl-plain = ana:Lk4-pine\n", true},
        {"[auth_info_0]\nha1=9c3b7d2e1f4a6c9f3c2a7b41d8e6f05a\n", true},
        {"<settingsSecurity><master>{jSMOWnoPFgsHVpMvz5VrIt5kRbzGpI8u+9EF1iFQyJQ=}</master></settingsSecurity>\n", true},
        {"{\"seed\": \"wolf juice proud gown wool unfair wall cliff insect more detail hub\"}", true},
        {"{\"xprv\": \"xprv9s21ZrQH143K3QTDL4LXw2F7HEK3wJUD2nW2nRk4stbPy6cq3jPPqjiChkVvvNKmPGJxWUtg6LnF5kejMRNNU3TGtRBeJgk33yuGBxrMPHi\"}", true},
        {"cookie = 9f3c2a7b41d8e6f05a9c3b7d\n", true},
        {"token_expiry = 2026-12-17T05:00:00Z\nauth_type = password\nsasl_mechanism = plain\n", false},
        {"password_file = ~/.config/app/pw\nsession.timeout = 3600\nmaster_volume = 80\n", false},
        {"master = origin/main\n", false},
        // A SIP account's parameters; a template of them is none.
        {"<sip:ana@sip.example.org>;auth_pass=Wq4-lantern;regint=600\n", true},
        {"#<sip:user@domain>;auth_pass=PASSWORD\n", false},
        // An Authorization, OAuth or Bearer header carried in any value; code and templates are none.
        {"twitch-api-header=Authorization=OAuth 9k2xq7vrpm4wl8zt3bna6cd5ef1gh0\n", true},
        {"args = --header \"Authorization: Bearer 9k2xq7vrpm4wl8zt3bna6cd5ef1gh0\"\n", true},
        {"fetch(url, {headers: {Authorization: \"Bearer \" + token}})\n", false},
        {"curl -H \"Authorization: Bearer <token>\" https://api.example.org\n", false},
        // A cookie jar in the format curl and the downloaders write; its heading alone is none.
        {"# Netscape HTTP Cookie File\n# https://curl.se/docs/http-cookies.html\n\n"
         "#HttpOnly_.example.org\tTRUE\t/\tTRUE\t1797529600\tsid\tXq7vR2mKx9wLp4Zt8Bna\n", true},
        {"# Netscape HTTP Cookie File\n# This file was generated by libcurl! Edit at your own risk.\n\n", false},
        // A cookie's line without a heading (a text browser's jar); a table of other columns is none.
        {"forum.example.org\tFALSE\t/\tFALSE\t1829051139\tsession_id\t9f3b2c7a1e5d4f8b\n", true},
        {"forum.example.org\tFALSE\t/\tFALSE\tnever\tsession_id\t9f3b2c7a1e5d4f8b\n", false},
        {"name\tTRUE\tsize\tFALSE\t12\trows\t7\textra\n", false},
        // A Lua table's password, a field of its own or in a constructor's table on one line.
        {"account = IMAP {\n    server = 'imap.example.org',\n    password = 'Tq4mVz8Lp2wK',\n}\n", true},
        {"account = IMAP { server = 'imap.example.org', password = 'Tq4mVz8Lp2wK' }\n", true},
        {"    password = 'Tq4mVz8Lp2wK', -- the mail server's\n", true},
        {"    password = os.getenv('IMAP_PASSWORD'),\n", false},
        {"    password = '',\n    ssl = 'auto',\n", false},
        // A shell's export, however short the file.
        {"export API_TOKEN=9fK2mQ7vX4rT\n", true},
        {"export API_TOKEN=\"$(pass show api)\"\n", false},
        // OpenVPN's user and password inline in its profile; a password missing (asked for) is none.
        {"client\n<auth-user-pass>\nana.example\nVx7pQ2mZ9kLr\n</auth-user-pass>\n", true},
        {"client\n<auth-user-pass>\nana.example\n</auth-user-pass>\n", false},
        // A keypair as its 64 bytes in a JSON array; 32 bytes (a public key, a hash) or a number past
        // a byte are none.
        {"[" + QByteArray("44,213,27,142,").repeated(16).chopped(1) + "]", true},
        {"[" + QByteArray("44,213,27,142,").repeated(8).chopped(1) + "]", false},
        {"[" + QByteArray("44,213,27,142,").repeated(15) + "44,213,27,300]", false},
        // A seed is one in a seed's shape only: a list of 12 to 24 words, hex or an extended private
        // key; four words are none.
        {"mnemonic = \"abandon ability able about above absent absorb abstract absurd abuse access accident\"\n", true},
        {"seed = 6d1f0c9a8b7e4d3c2b1a09f8e7d6c5b4\n", true},
        {"{\"seed\": \"wolf juice proud gown\"}", false},
        {"aws_access_key_id = AKIAIOSFODNN7EXAMPLE\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(held_credential::kindOfHead(c.text) != nullptr, c.secret);
    }
}

// One put of a web page's storage as Chromium's log writes it: its tag, the key
// "_<origin>\0\1<name>" and the value, each after its length; the value's first byte says
// Latin-1 (1) or UTF-16 (0).
QByteArray webStoragePut(const QByteArray& origin, const QByteArray& name, const QByteArray& value, bool wide = false) {
    const QByteArray key = "_" + origin + QByteArray("\0\1", 2) + name;
    QByteArray stored(1, wide ? '\0' : '\1');
    for (const char c : value) stored += wide ? QByteArray(1, c) + QByteArray(1, '\0') : QByteArray(1, c);
    // A batch record's head (a checksum, a length, a type, a sequence and a count) before it.
    return QByteArray("\x9a\x1b\xdc\x35\x40\x00\x01\x07\0\0\0\0\0\0\0\x01\0\0\0\x01", 20) +
           QByteArray("\x01") + char(key.size()) + key + char(stored.size()) + stored;
}

// A web page's storage in a Chromium-based program's log is read by its records' structure: a
// value is judged by its name as a setting's, a JSON string or object included, in either encoding;
// bytes that only look alike (a length that does not fit, no origin) say nothing.
TEST(SecretSettingsRule, AWebPagesStoredSignInIsReadByItsRecords) {
    const QByteArray token = "MTEzNDU2Nzg5MDEyMzQ1Njc4.GhX1yZ.q7vR2mKx9wLp4Zt8BnaT3a8Kd2";
    QByteArray wrongLength = webStoragePut("https://discord.com", "token", "\"" + token + "\"");
    wrongLength[21] = char(wrongLength[21] + 1);
    const struct {
        const char* what;
        QByteArray bytes;
        bool secret;
    } cases[] = {
        {"a JSON string", webStoragePut("https://discord.com", "token", "\"" + token + "\""), true},
        {"UTF-16 text", webStoragePut("vector://vector", "mx_access_token", "syt_YW5h_XkPqLmZvTbRwYsNcHdJg_2k9Xq1", true), true},
        {"a JSON object", webStoragePut("https://app.example.org", "session", "{\"access_token\":\"" + token + "\"}"), true},
        {"a name that says nothing", webStoragePut("https://discord.com", "theme", "\"" + token + "\""), false},
        {"a key whose length does not fit", wrongLength, false},
        {"no origin", webStoragePut("discord", "token", "\"" + token + "\""), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(held_credential::kindOfHead(c.bytes) != nullptr, c.secret);
    }
}

}  // namespace

namespace {

// Where a program keeps its settings or data, by the path's shape: below a home (a folder of /home,
// /root, $HOME, a Flatpak's or a snap's home) its `.config/<app>`, `.local/share/<app>`, `.<app>`, a
// sandbox's `config` and `data`; never a cache on the way, nor a container folder itself.
TEST(SecretPlaces, AProgramsSettingsFolderIsKnownByItsPlace) {
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", "/data/users/me");
    const struct {
        const char* path;
        bool settings;
    } cases[] = {
        {"/home/me/.config/rclone", true},
        {"/home/me/.config/Signal/sub", true},
        {"/home/me/.local/share/remmina", true},
        {"/home/me/.kaggle", true},
        {"/root/.aws", true},
        {"/data/users/me/.config/aerc", true},
        {"/home/me/.var/app/org.signal.Signal/config/Signal", true},
        {"/home/me/.var/app/org.signal.Signal/data", true},
        {"/home/me/.var/app/org.mozilla.firefox/.mozilla/firefox/ab12.default", true},
        {"/home/me/snap/firefox/common/.mozilla/firefox", true},
        {"/home/me/.var/app/com.logseq.Logseq/.local/share", true},
        {"/home/me/.var/app/com.calibre_ebook.calibre/Calibre Library/Ana Example", true},
        {"/home/me/snap/zotero-snap/current/Zotero/storage", true},
        {"/home/me/.var/app/com.calibre_ebook.calibre", false},
        {"/home/me/.var/app/com.calibre_ebook.calibre/tmp", false},
        {"/home/me/.var/app/com.calibre_ebook.calibre/.cache/calibre", false},
        {"/home/me/.config", false},
        {"/home/me/.local/share", false},
        {"/home/me/.local/share/Trash/files", false},
        {"/home/me", false},
        {"/home/me/.cache/pip", false},
        {"/home/me/.npm/_logs", false},
        {"/home/me/.config/google-chrome/Default/Cache/Cache_Data", false},
        {"/home/me/.config/Code/CachedData", false},
        {"/home/me/.var/app/org.signal.Signal/cache/x", false},
        {"/home/me/Documents/.hidden", false},
        {"/home/me/projects/app/.git", false},
        {"/srv/data/.config/app", false},
    };
    for (const auto& c : cases) EXPECT_EQ(secret_places::keepsSettings(c.path), c.settings) << c.path;
    qputenv("HOME", savedHome);
}

// Where a program keeps its settings, a credential's key given any short literal holds it (an IRC
// password of a few letters, HexChat's one-letter `P=`); a cache keeps the strict rule, and a
// value that says how to sign in, or that nothing signs in, is none anywhere.
TEST(SecretSettingsRule, AShortLiteralUnderACredentialsKeyCountsOnlyWhereSettingsAre) {
    const struct {
        QByteArray text;
        bool inSettings;
    } cases[] = {
        {"libera.sasl_password = \"Kx7rain\"\n", true},
        {"address irc.libera.chat\npassword \"Kx7\"\n", true},
        {"N=Work\nI=ana\nP=Lk4pine\nS=irc.example.org/6697\n", true},
        {"N=Work\nB=nick7\nS=irc.example.org\n", true},
        {"P=Lk4pine\nQ=1\n", false},
        {"auth = basic\npassword = none\nsasl = plain\ntoken = \"\"\n", false},
        {"password = ${IRC_PASSWORD}\nsecret = $HOME/.pw\n", false},
        // A game's seed is a number, no wallet's, wherever it lies.
        {"generation_seed = 12345\n", false},
        {"seed = 6955768252799304490\nwater_level = 1\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const secret_signatures::Kinds kinds = held_credential::kindsOfHead(c.text);
        EXPECT_EQ(kinds.anywhere, nullptr);
        EXPECT_EQ(kinds.inSettings != nullptr, c.inSettings);
    }
}

// A database is judged by its structure wherever it lies: a schema with tables or columns for
// cookies, tokens, sessions, accounts, credentials, passwords or keys keeps its folder even in a
// cache, through the real engine in both modes; a cache's own database (responses by key, a
// thumbnail index) is cleaned, and so is a LevelDB table whose web storage holds no sign-in.
TEST_F(SignInFilesTest, ADatabaseInACacheIsJudgedByItsStructure) {
    const auto database = [](const QList<QByteArray>& schema) {
        // SQLite's header, then the schema's statements as its first page keeps them.
        QByteArray bytes("SQLite format 3\0", 16);
        bytes += QByteArray(84, '\0');
        for (const QByteArray& statement : schema) bytes += QByteArray("\x17\x01\x07table") + statement;
        return bytes + QByteArray(4096 - bytes.size() % 4096, '\0');
    };
    const QByteArray cookies = database({"CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, name TEXT, value TEXT, host TEXT)"});
    const QByteArray tokens = database({"CREATE TABLE store (url TEXT, oauth_refresh_token TEXT, expires INTEGER)"});
    const QByteArray responses =
        database({"CREATE TABLE responses (key TEXT PRIMARY KEY, value BLOB, expires INTEGER)",
                  "CREATE TABLE \"thumbnails\" (`path` TEXT, size INTEGER, PRIMARY KEY (path))"});
    EXPECT_STREQ(held_credential::kindOfHead(cookies), "a token file");
    EXPECT_STREQ(held_credential::kindOfHead(tokens), "a token file");
    EXPECT_EQ(held_credential::kindOfHead(responses), nullptr);
    for (DeletionMode mode : DeletionModes::allCases()) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        testenv::put(at(".cache/downloader/cookies.sqlite"), cookies);
        testenv::put(at(".cache/downloader/state/tokens.db"), tokens);
        testenv::put(at(".cache/browser/index.db"), responses);
        const CleanResult r = engine->cleanItems({item(at(".cache/downloader")), item(at(".cache/browser"))}, mode, false, false);
        EXPECT_EQ(r.deletedCount, 1);
        EXPECT_EQ(testenv::contents(at(".cache/downloader/cookies.sqlite")), cookies);
        EXPECT_FALSE(testenv::existsAt(at(".cache/browser")));
        QDir(at(".cache")).removeRecursively();
    }
}

// LevelDB's table files are read as well as its log: an entry of web storage in a Snappy-compressed
// block is found by its name as a setting's; a block whose bytes were damaged, or a table cut short,
// says nothing.
TEST(SecretSettingsRule, AWebStorageTableIsReadBlockByBlock) {
    testenv::SignInFile slack;
    for (const testenv::SignInFile& file : testenv::signInFiles())
        if (file.slug() == "slack-desktop") slack = file;
    const QByteArray table = slack.content();
    ASSERT_GT(table.size(), 1000);
    ASSERT_FALSE(table.contains("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx")) << "its blocks are compressed";
    EXPECT_STREQ(held_credential::kindOfHead(table), "a token file");
    QByteArray damaged = table;
    for (qsizetype i = 0; i < 200; ++i) damaged[i] = char(damaged[i] ^ 0x5a);
    EXPECT_EQ(held_credential::kindOfHead(damaged), nullptr);
    EXPECT_EQ(held_credential::kindsOfHead(table.left(table.size() - 1), table.size()).anywhere, nullptr);
}

// The same settings file, a random literal under a key that names a key: kept where its program
// keeps it, cleaned in a cache, in both modes, through the real guard and engine.
TEST_F(SignInFilesTest, ARandomKeyIsASecretInSettingsAndNotInACache) {
    const QByteArray settings = "{\n  \"key\": \"9f3c2a7b41d8e6f05a9c3b7d2e1f4a6c\",\n  \"theme\": \"dark\"\n}\n";
    for (DeletionMode mode : DeletionModes::allCases()) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        testenv::put(at(".config/notes-app/account.json"), settings);
        testenv::put(at(".local/share/notes-app/account.json"), settings);
        testenv::put(at(".cache/notes-app/account.json"), settings);
        const CleanResult r = engine->cleanItems({item(at(".config/notes-app")), item(at(".local/share/notes-app")),
                                                  item(at(".cache/notes-app"))},
                                                 mode, true, false);
        EXPECT_EQ(r.deletedCount, 1);
        EXPECT_EQ(testenv::contents(at(".config/notes-app/account.json")), settings);
        EXPECT_EQ(testenv::contents(at(".local/share/notes-app/account.json")), settings);
        EXPECT_FALSE(testenv::existsAt(at(".cache/notes-app")));
        QDir(at(".config")).removeRecursively();
        QDir(at(".local")).removeRecursively();
    }
}

}  // namespace
