// SPDX-License-Identifier: GPL-3.0-or-later
// A folder is judged by what it holds: the walk that sizes it names the credential inside (by its
// name where the name decides, else by what the file holds), a tool's own tree below it stays the
// tool's content, and the deletion engine asks again just before removing, in both modes.

#include <gtest/gtest.h>

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/EngineHome.h"
#include "core/DiskTree.h"
#include "core/holdings/HeldCredential.h"
#include "core/PathText.h"
#include "core/holdings/SecretNames.h"
#include "core/SizeScanner.h"
#include "platform/files/TreeWalk.h"
#include "support/DeepChain.h"
#include "support/FileChecks.h"
#include "support/OpenCount.h"
#include "support/SecretFiles.h"

namespace {

const QByteArray kPrivateKeyPem = "-----BEGIN PRIVATE KEY-----\nMIIEvQIBADANBgkqhkiG9w0BAQEFAASC\n-----END PRIVATE KEY-----\n";
const QByteArray kCertificatePem = "-----BEGIN CERTIFICATE-----\nMIIDdzCCAl+gAwIBAgIEAgAAuTANBgkq\n-----END CERTIFICATE-----\n";

class HeldCredentialTest : public ::testing::Test, protected testenv::EngineHome {
protected:
    std::optional<HeldCredential> heldBy(const QString& folder) const {
        return SizeScanner::shared().measureForRemoval(QFile::encodeName(folder)).holds;
    }
};

TEST_F(HeldCredentialTest, TheSizingWalkNamesWhatAFolderHolds) {
    struct Case {
        QString entry;
        QByteArray content;
        std::optional<QString> reason;  // none: the folder holds no credential
    };
    QList<Case> cases{
        {"server.pem", kPrivateKeyPem, "holds a private key: server.pem"},
        {"bundle/chain.pem", kCertificatePem + kPrivateKeyPem, "holds a private key: bundle/chain.pem"},
        {"cacert.pem", kCertificatePem, std::nullopt},  // a public certificate
        {"deep/er/server.key", "k", "holds a private key: deep/er/server.key"},
        {"id_ed25519", "k", "holds a private key: id_ed25519"},
        {"id_ed25519.pub", "ssh-ed25519 AAAA", std::nullopt},
        {".env", "API_TOKEN=abc", "holds a .env file: .env"},
        {".env.local", "API_TOKEN=abc", "holds a .env file: .env.local"},
        {".environment", "x", std::nullopt},
        {"release.JKS", "k", "holds a key store: release.JKS"},
        {"vault.kdbx", "k", "holds a key store: vault.kdbx"},
        {"hf/token", "hf_abc", "holds a token file: hf/token"},
        {"site.crt", "c", std::nullopt},
        {"Cache.db", "d", std::nullopt},
        // A tool's own trees below the folder: a package's test keys, a Git checkout, a virtual
        // environment (by the mark its tool writes).
        {"_npx/1/node_modules/agent/test/server.key", "k", std::nullopt},
        {"repo/.git/hooks/.env", "k", std::nullopt},
        {"venvs/a/lib/site/fixtures/client.key", "k", std::nullopt},
        // What a file holds decides where its name cannot: a key under any name is a key, a public
        // key, a token read from the environment and a kubeconfig without credentials are not, and
        // a name that says the file is something else (a picture) is not read.
        {"notes.txt", kPrivateKeyPem, "holds a private key: notes.txt"},
        {"public.asc", "-----BEGIN PGP PUBLIC KEY BLOCK-----\n\nmQENBGVf3WEBCADHm2m1\n-----END PGP PUBLIC KEY BLOCK-----\n",
         std::nullopt},
        {"ci/.npmrc", "//registry.npmjs.org/:_authToken=${NPM_TOKEN}\n", std::nullopt},
        {"kube/config", "apiVersion: v1\nkind: Config\nclusters:\n- cluster:\n    server: https://k8s\nusers: []\n",
         std::nullopt},
        {"cache-entry-17", QByteArray(2000, 'x'), std::nullopt},
        {"thumb.png", kPrivateKeyPem, std::nullopt},
        // An extension is compared in any case and only after a dot that is not the first byte;
        // the longest extension of the list counts whole.
        {"Thumb.PNG", kPrivateKeyPem, std::nullopt},
        {"notes.Asc", kPrivateKeyPem, "holds a private key: notes.Asc"},
        {".png", kPrivateKeyPem, "holds a private key: .png"},
        {"trailing.", kPrivateKeyPem, "holds a private key: trailing."},
        {"signing.Keystore-Properties", "k", "holds a key store: signing.Keystore-Properties"},
        {"signing.keystore-propertie", "k", std::nullopt},
        // Public forms stay public in every encoding: a DER certificate and public key, gpg's
        // binary public key export, an armoured public block in UTF-16, a URL without a password, a
        // large blob (its head read, nothing more), a package's own test key.
        {"certificate.der", testenv::recordedSecret("certificate.der"), std::nullopt},
        {"cert-blob", testenv::recordedSecret("certificate.der"), std::nullopt},
        {"public-key.der", testenv::recordedSecret("public-key.der"), std::nullopt},
        {"public.gpg", testenv::recordedSecret("public.gpg"), std::nullopt},
        {"pubring-export", testenv::recordedSecret("public.gpg"), std::nullopt},
        {"public-utf16.asc",
         testenv::asUtf16("-----BEGIN PGP PUBLIC KEY BLOCK-----\n\nmQENBGVf3WEBCADHm2m1\n-----END PGP PUBLIC KEY BLOCK-----\n",
                          false, true),
         std::nullopt},
        {"mirrors", "https://mirror.example.org/pub\nftp://ftp.example.org:21/pub\n", std::nullopt},
        {"ci/npm-settings", "//registry.npmjs.org/:_authToken = ${NPM_TOKEN}\n", std::nullopt},
        {"large-entry", QByteArray(300'000, 'x'), std::nullopt},
        {"_npx/1/node_modules/agent/test/fixture.der", testenv::recordedSecret("pkcs8.der"), std::nullopt},
    };
    // The secrets a home holds under names no list knows, each in a folder of its own.
    for (const testenv::SecretFile& secret : testenv::secretsUnderAnyName())
        cases.append({"tool/" + secret.name, secret.content, "holds " + secret.kind + ": tool/" + secret.name});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        const QString folder = dir(".cache/probe");
        file(".cache/probe/Cache.db", 4000);
        if (c.entry.startsWith("venvs/")) file(".cache/probe/venvs/a/pyvenv.cfg");
        const QString entry = at(".cache/probe/" + c.entry);
        dir(".cache/probe/" + QFileInfo(c.entry).path());
        testenv::put(entry, c.content);
        const SizeScanner::RemovalMeasure measure = SizeScanner::shared().measureForRemoval(QFile::encodeName(folder));
        EXPECT_EQ(measure.holds ? std::optional(measure.holds->reason()) : std::nullopt, c.reason);
        // The same walk sizes it, as the plain sizing does.
        EXPECT_EQ(measure.bytes, SizeScanner::shared().calculateSize(folder, std::numeric_limits<qint64>::max()));
        // The tree the disk lens holds, walked from above, judges the folder as this walk does,
        // and the folder holding it with it.
        const auto tree = DiskTree::walk(QFile::encodeName(at(".cache")));
        ASSERT_TRUE(tree);
        const auto inTree = tree->heldCredential(tree->find(QFile::encodeName(folder)));
        EXPECT_EQ(inTree ? std::optional(inTree->reason()) : std::nullopt, c.reason);
        EXPECT_EQ(tree->heldCredential(DiskTree::kRoot).has_value(), c.reason.has_value());
        EXPECT_FALSE(tree->heldCredential(tree->find(QFile::encodeName(at(".cache/probe/Cache.db")))));
        QDir(folder).removeRecursively();
    }
}

// One list of names for both answers: every extension the guard refuses a file by on its own is
// one a folder is judged by, and a folder holding a key saved under it is kept whole.
TEST_F(HeldCredentialTest, EveryExtensionTheGuardKeepsAloneKeepsTheFolderHoldingIt) {
    const QByteArray key = testenv::recordedSecret("pkcs8.der");
    ASSERT_FALSE(key.isEmpty());
    for (const secret_names::Extension& row : secret_names::extensions()) {
        const QString name = "f." + QString::fromLatin1(row.extension.data(), qsizetype(row.extension.size()));
        SCOPED_TRACE(name.toStdString());
        const QString folder = dir(".cache/probe");
        const QString entry = testenv::put(at(".cache/probe/" + name), key);
        EXPECT_FALSE(guard->isSafeToDelete(entry, false));
        const QString kind = row.says == secret_names::Says::keyStore    ? "a key store"
                             : row.says == secret_names::Says::tokenFile ? "a token file"
                                                                         : "a private key";
        const auto held = heldBy(folder);
        EXPECT_EQ(held ? held->reason() : QString(), "holds " + kind + ": " + name);
        QDir(folder).removeRecursively();
    }
}

TEST_F(HeldCredentialTest, AFolderHoldingSeveralIsNamedByItsKeyFirst) {
    const QString folder = dir(".cache/notesync");
    testenv::put(at(".cache/notesync/.env"), "API_TOKEN=abc");
    testenv::put(at(".cache/notesync/server.pem"), kPrivateKeyPem);
    ASSERT_TRUE(heldBy(folder));
    EXPECT_EQ(heldBy(folder)->reason(), "holds a private key: server.pem");
    // A file that is one is said to be one; a link is judged by its own name, never its target's.
    ASSERT_TRUE(heldBy(at(".cache/notesync/server.pem")));
    EXPECT_EQ(heldBy(at(".cache/notesync/server.pem"))->reason(), "is a private key");
    ASSERT_TRUE(QFile::link(at(".cache/notesync/server.pem"), at(".cache/notesync/link")));
    EXPECT_FALSE(heldBy(at(".cache/notesync/link")));
}

// Lets the page cache forget the file at `path`, where the file system keeps its files elsewhere:
// it is then read as one on a cold disk is, asked for first.
void forgetCached(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// A wide folder of small files whose names cannot decide: files the page cache holds are judged as
// the walk meets them; those it does not are asked for and, past the first run, read by the
// spotter's own reader. Every key is still read (each is named when it is the first by path,
// wherever the walk met it), and a spotter whose walk ends without being asked drops its reads and returns.
TEST_F(HeldCredentialTest, AWideFolderOfUndecidedFilesHasEveryOneRead) {
    const QString folder = dir(".cache/flat");
    const QByteArray plain(200, 'x');
    for (int i = 0; i < 1500; ++i) testenv::put(at(QString(".cache/flat/entry-%1").arg(i)), plain);
    for (int i = 0; i < 20; ++i) testenv::put(at(QString(".cache/flat/a-key-%1").arg(i, 2, 10, QChar('0'))), kPrivateKeyPem);
    // Each key in turn is the first by path, wherever in the walk it lies, until none is left; the
    // files out of the page cache on every other walk.
    for (int i = 0; i < 20; ++i) {
        if (i % 2) {
            for (const QString& name : QDir(folder).entryList(QDir::Files))
                forgetCached(folder + "/" + name);
        }
        const QString key = QString("a-key-%1").arg(i, 2, 10, QChar('0'));
        const auto held = heldBy(folder);
        ASSERT_TRUE(held) << qPrintable(key);
        EXPECT_EQ(held->reason(), "holds a private key: " + key);
        QFile::remove(at(".cache/flat/" + key));
    }
    EXPECT_FALSE(heldBy(folder));
    {
        held_credential::Spotter unasked;
        platform::files::TreeWalkOptions options;
        options.onEntry = [&unasked](const platform::files::WalkedEntry& entry) { unasked.look(entry); };
        ASSERT_TRUE(platform::files::walkTree(QFile::encodeName(folder), options));
    }
}

// A name is its bytes: a key under a folder named in Latin-1, and a file so named, are read where
// they are and named as the lists show them, by the removal's walk, by a file's own measure and by
// the lens's tree.
TEST_F(HeldCredentialTest, AKeyUnderANameThatIsNotUtf8IsReadAndNamedByItsBytes) {
    const QByteArray key = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQ\n"
                           "-----END OPENSSH PRIVATE KEY-----\n";
    const QByteArray folder = QFile::encodeName(dir(".cache/latin"));
    file(".cache/latin/Cache.db", 4000);
    ASSERT_EQ(::mkdir(folder + "/caf\xe9", 0700), 0);
    const int fd = ::open(folder + "/caf\xe9/deploy", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, key.constData(), size_t(key.size())), key.size());
    ::close(fd);

    const auto measured = SizeScanner::shared().measureForRemoval(folder).holds;
    ASSERT_TRUE(measured);
    EXPECT_EQ(measured->reason(), "holds a private key: caf\\xE9/deploy");
    const auto itself = SizeScanner::shared().measureForRemoval(folder + "/caf\xe9/deploy").holds;
    ASSERT_TRUE(itself);
    EXPECT_EQ(itself->reason(), "is a private key");
    const auto tree = DiskTree::walk(QFile::encodeName(at(".cache")));
    ASSERT_TRUE(tree);
    for (const QByteArray& place : {folder, folder + "/caf\xe9"}) {
        SCOPED_TRACE(place.toStdString());
        const auto inTree = tree->heldCredential(tree->find(place));
        ASSERT_TRUE(inTree);
        EXPECT_EQ(inTree->reason(), place == folder ? "holds a private key: caf\\xE9/deploy" : "holds a private key: deploy");
    }
}

// The lens's tree follows what happens after its walk: a key that went is no longer held, a key a
// new walk of the folder met is, and its name is the one the removal's walk gives.
TEST_F(HeldCredentialTest, TheTreeFollowsARemovalAndANewWalk) {
    file(".cache/notesync/Cache.db", 4000);
    testenv::put(at(".cache/notesync/.env"), "API_TOKEN=abc");
    auto tree = DiskTree::walk(QFile::encodeName(at(".cache")));
    ASSERT_TRUE(tree);
    const DiskTree::Index folder = tree->find(QFile::encodeName(at(".cache/notesync")));
    ASSERT_TRUE(tree->heldCredential(folder));
    EXPECT_EQ(tree->heldCredential(folder)->reason(), "holds a .env file: .env");
    ASSERT_TRUE(QFile::remove(at(".cache/notesync/.env")));
    tree->remove(tree->find(QFile::encodeName(at(".cache/notesync/.env"))));
    EXPECT_FALSE(tree->heldCredential(folder));
    EXPECT_FALSE(tree->heldCredential(DiskTree::kRoot));

    dir(".cache/notesync/keys");
    testenv::put(at(".cache/notesync/keys/server.pem"), kPrivateKeyPem);
    const auto fresh = DiskTree::walk(QFile::encodeName(at(".cache/notesync")));
    ASSERT_TRUE(fresh);
    ASSERT_EQ(tree->graft(QFile::encodeName(at(".cache/notesync")), *fresh), folder);
    ASSERT_TRUE(tree->heldCredential(folder));
    EXPECT_EQ(tree->heldCredential(folder), heldBy(at(".cache/notesync")));
    EXPECT_EQ(tree->heldCredential(folder)->reason(), "holds a private key: keys/server.pem");
    // The folder that held the key went whole: nothing it held is held any more.
    tree->remove(tree->find(QFile::encodeName(at(".cache/notesync/keys"))));
    EXPECT_FALSE(tree->heldCredential(folder));
}

// A chain of `levels` folders named `name` below `top`, `each` called in every one of them with the
// folder open; how deep the chain's bottom lies is past PATH_MAX for long names.
template <typename Each>
bool makeChain(const QString& top, const std::string& name, int levels, Each each) {
    if (!QDir().mkpath(top)) return false;
    int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 1; level <= levels && fd >= 0; ++level) {
        const int next = ::mkdirat(fd, name.c_str(), 0700) == 0 ? ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close(fd);
        fd = next;
        if (fd >= 0) each(fd, level);
    }
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool putAt(int folder, const char* name, const QByteArray& content) {
    const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    ::close(fd);
    return written;
}

// Both judgements of what a deep chain holds, the removal's walk and the disk lens's tree, reach
// every folder from the one before it, past PATH_MAX as above it: a few opens a level, whether a
// key lies at every level, a head is read at every level, or a tool's tree lies at the bottom (whose
// content is that tool's, found by its mark read in the folder itself).
TEST_F(HeldCredentialTest, ADeepChainIsJudgedThroughTheWalksOpenFoldersAtAFewOpensALevel) {
    constexpr int kLevels = 200;  // six times PATH_MAX
    constexpr long long kOpensPerLevel = 12;
    const std::string name(120, 'n');  // past PATH_MAX within the first forty levels
    const QByteArray level = QByteArray::fromStdString(name) + '/';
    const struct {
        const char* what;
        bool keyAtEveryLevel;
        bool headAtEveryLevel;
        bool toolTreeAtTheBottom;
        std::optional<QString> reason;
    } cases[] = {
        {"a key at every level", true, false, false, "holds a private key: " + PathText::visibleName(level + "id_rsa")},
        {"a head to read at every level", false, true, false, std::nullopt},
        {"a key in a tool's tree at the bottom", false, false, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString top = dir(".cache/deep");
        ASSERT_TRUE(makeChain(top, name, kLevels, [&](int fd, int at) {
            if (c.keyAtEveryLevel) putAt(fd, "id_rsa", "k");
            if (c.headAtEveryLevel) putAt(fd, "notes", QByteArray(64, 'x'));
            if (c.toolTreeAtTheBottom && at == kLevels) {
                ::mkdirat(fd, "node_modules", 0700);
                ::mkdirat(fd, "node_modules/pkg", 0700);
                putAt(fd, "node_modules/pkg/id_rsa", kPrivateKeyPem);
            }
        }));
        {
            const opencount::Counting removalWalk;
            const std::optional<HeldCredential> held = heldBy(top);
            EXPECT_EQ(held ? std::optional(held->reason()) : std::nullopt, c.reason);
            EXPECT_LE(removalWalk.opens(), kLevels * kOpensPerLevel) << "the removal's walk";
        }
        {
            const opencount::Counting lens;
            const auto tree = DiskTree::walk(QFile::encodeName(top));
            ASSERT_TRUE(tree);
            const std::optional<HeldCredential> held = tree->heldCredential(DiskTree::kRoot);
            EXPECT_EQ(held ? std::optional(held->reason()) : std::nullopt, c.reason);
            EXPECT_LE(lens.opens(), kLevels * kOpensPerLevel) << "the disk lens";
        }
        deepchain::clear(top);
        QDir(top).removeRecursively();
    }
}

// A key put into a folder after the scan listed it is not taken with it: the engine walks the
// folder again just before it goes and refuses it, naming the key; the rest of the selection goes.
TEST_F(HeldCredentialTest, TheEngineRefusesAFolderThatHoldsACredentialNow) {
    for (DeletionMode mode : DeletionModes::allCases()) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        const QString held = dir(".cache/notesync");
        file(".cache/notesync/Cache.db", 2'000'000);
        const QString key = testenv::put(at(".cache/notesync/server.pem"), kPrivateKeyPem);
        const QString other = file(".cache/other/blob.bin", 30'000);
        const qint64 otherBytes = testenv::allocatedBytes(at(".cache/other")) + testenv::allocatedBytes(other);
        const CleanResult r =
            engine->cleanItems({item(held, 2'000'000), item(at(".cache/other"), 30'000)}, mode, false, false);
        EXPECT_EQ(r.deletedCount, 1);
        EXPECT_EQ(r.freedBytes, otherBytes);
        EXPECT_EQ(r.refusedItems, QStringList{held});
        const auto refused = std::find_if(r.itemResults.begin(), r.itemResults.end(),
                                          [&](const CleanItemResult& i) { return i.path == held; });
        ASSERT_NE(refused, r.itemResults.end());
        EXPECT_EQ(refused->reason, CleanItemReason::holdsCredential);
        EXPECT_EQ(refused->heldCredential, "holds a private key: server.pem");
        EXPECT_EQ(testenv::contents(key), kPrivateKeyPem);
        EXPECT_TRUE(QFileInfo::exists(at(".cache/notesync/Cache.db")));
        EXPECT_FALSE(testenv::existsAt(at(".cache/other")));
        // The user's own pick (the disk lens) is held to the same rule.
        const CleanResult byHand = engine->cleanItems({item(held)}, mode, true, false);
        EXPECT_EQ(byHand.refusedItems, QStringList{held});
        EXPECT_EQ(testenv::contents(key), kPrivateKeyPem);
        QDir(held).removeRecursively();
    }
}

}  // namespace
