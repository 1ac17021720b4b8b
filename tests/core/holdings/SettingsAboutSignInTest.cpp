// SPDX-License-Identifier: GPL-3.0-or-later
// Settings about a sign-in are not one: a key whose words name a password but say it is something
// about it (which nicks hide it, its prompt, its length, the file or command it comes from) holds
// none, so a program's stock settings, as the program writes them before anyone signs in, keep
// nothing; the same settings given a password keep the folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <optional>

#include "core/EngineHome.h"
#include "core/SizeScanner.h"
#include "core/holdings/HeldCredential.h"
#include "core/holdings/SecretSettings.h"
#include "support/FileChecks.h"

namespace {

// WeeChat's settings as `weechat-headless --dir <folder> -r '/save;/quit'` writes them on a first
// start: no server, no password.
QString stockWeeChat() { return QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/core/holdings/fixtures/stock-settings/weechat"); }

// A key's words, the setting's line and whether it holds a credential where a program keeps its
// settings.
TEST(SettingsAboutSignIn, AKeyThatSaysSomethingAboutAPasswordHoldsNone) {
    const struct {
        const char* line;
        bool holds;
    } cases[] = {
        // WeeChat's stock lines.
        {"nicks_hide_password = \"nickserv\"", false},
        {"sasl_mechanism = plain", false},
        {"sasl_fail = reconnect", false},
        {"sasl_timeout = 15", false},
        {"passphrase_command = \"\"", false},
        {"password = \"\"", false},
        // The same class in other programs' words, before or after the credential's.
        {"hide_password = nickserv,chanserv", false},
        {"show_password = sometimes", false},
        {"prompt_password = Password:", false},
        {"ask_pass = ssh-askpass", false},
        {"min_password = 12chars", false},
        {"password_length = 24", false},
        {"password_policy = strong", false},
        {"password_file = ~/.config/app/pw", false},
        {"passwordPath = secrets/irc", false},
        {"password_command = pass show irc", false},
        {"password_enabled = yes", false},
        {"token_cache = memory", false},
        {"token_timeout = 300", false},
        {"auth_method = gssapi", false},
        // A credential given a value, whatever it is short of.
        {"libera.sasl_password = \"hunter2\"", true},
        {"libera.password = \"xk9\"", true},
        {"password = \"Kx7rain\"", true},
        {"saved_password = Lk4pine9", true},
        {"nickserv_password = \"Kx7rain\"", true},
        {"password_hash = 5f4dcc3b5aa765d61d8327deb882cf99", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const secret_signatures::Kinds kinds = held_credential::kindsOfHead(QByteArray(c.line) + "\n");
        EXPECT_EQ(kinds.inSettings != nullptr || kinds.anywhere != nullptr, c.holds);
    }
}

class SettingsAboutSignInTest : public ::testing::Test, protected testenv::EngineHome {
protected:
    // Lays WeeChat's stock settings out at `folder`, below the home.
    void layStock(const QString& folder) {
        ASSERT_TRUE(testenv::removeTree(at(folder)));
        QDir().mkpath(at(folder));
        for (const QString& name : QDir(stockWeeChat()).entryList(QDir::Files)) {
            ASSERT_TRUE(QFile::copy(stockWeeChat() + "/" + name, at(folder + "/" + name)));
        }
    }
    std::optional<QString> heldIn(const QString& folder) const {
        const auto held = SizeScanner::shared().measureForRemoval(QFile::encodeName(at(folder))).holds;
        return held ? std::optional(held->reason()) : std::nullopt;
    }
};

// WeeChat's settings folder as it stands after a first start, in either place WeeChat keeps it,
// holds nothing and goes; given a server's or a SASL password it is kept, the file byte for byte.
TEST_F(SettingsAboutSignInTest, WeeChatsStockSettingsAreNotKeptAndAPasswordInThemIs) {
    for (const QString& folder : {QStringLiteral(".config/weechat"), QStringLiteral(".weechat")}) {
        SCOPED_TRACE(folder.toStdString());
        layStock(folder);
        ASSERT_TRUE(testenv::contents(at(folder + "/irc.conf")).contains("nicks_hide_password = \"nickserv\""));
        EXPECT_EQ(heldIn(folder), std::nullopt);
        CleanResult r = engine->cleanItems({item(at(folder), 1000)}, DeletionMode::moveToTrash, true, false);
        EXPECT_EQ(r.deletedCount, 1);
        EXPECT_FALSE(testenv::existsAt(at(folder)));

        for (const QByteArray& server : {QByteArray("libera.sasl_password = \"hunter2\"\n"), QByteArray("libera.password = \"xk9\"\n")}) {
            SCOPED_TRACE(server.toStdString());
            layStock(folder);
            QFile irc(at(folder + "/irc.conf"));
            ASSERT_TRUE(irc.open(QIODevice::Append));
            irc.write("\n[server]\nlibera.addresses = \"irc.libera.chat/6697\"\n" + server);
            irc.close();
            const QByteArray written = testenv::contents(at(folder + "/irc.conf"));
            EXPECT_EQ(heldIn(folder), QStringLiteral("holds a token file: irc.conf"));
            r = engine->cleanItems({item(at(folder), 1000)}, DeletionMode::moveToTrash, true, false);
            EXPECT_EQ(r.deletedCount, 0);
            EXPECT_EQ(testenv::contents(at(folder + "/irc.conf")), written);
            ASSERT_TRUE(testenv::removeTree(at(folder)));
        }
    }
}

}  // namespace
