// SPDX-License-Identifier: GPL-3.0-or-later
// A file's head is judged in one pass over it for every form's bytes at once: the one pass gives
// every recorded file (sign-ins, secrets, settings, user data, caches, programs' own files), in each
// encoding its text is saved in, the verdict each row's own search gives; a text holding none of the
// words a secret's setting needs holds no such setting; and the matcher finds every occurrence of
// every literal, overlapping ones, any case and bytes of no text included.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/holdings/HeadPatterns.h"
#include "core/holdings/SecretSettings.h"
#include "core/holdings/SecretSignatures.h"
#include "support/SecretFiles.h"

namespace {

struct Recorded {
    QString path;
    QByteArray bytes;  // at most as many as a judgement reads of it
};

// Every file recorded for the holdings' tests, as much of each as a judgement reads.
const std::vector<Recorded>& recordedFiles() {
    static const std::vector<Recorded> files = [] {
        std::vector<Recorded> read;
        QDirIterator it(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/core/holdings/fixtures"),
                        QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly)) read.push_back({file.fileName(), file.read(secret_signatures::kLateBytes)});
        }
        return read;
    }();
    return files;
}

// The same text in each form a judgement reads text in: after a UTF-8 mark, in UTF-16 with and
// without its mark, and with its letters in capitals (a setting's key in any case).
std::vector<std::pair<const char*, QByteArray>> formsOf(const QByteArray& bytes) {
    return {{"as recorded", bytes},
            {"after a UTF-8 mark", "\xEF\xBB\xBF" + bytes},
            {"UTF-16 with its mark", testenv::asUtf16(bytes, false, true)},
            {"UTF-16 big endian", testenv::asUtf16(bytes, true, false)},
            {"in capitals", bytes.toUpper()}};
}

std::string said(const secret_signatures::Kinds& kinds) {
    return std::string(kinds.anywhere ? kinds.anywhere : "-") + " / " + (kinds.inSettings ? kinds.inSettings : "-");
}

TEST(OnePassJudgement, EveryRecordedFileGetsTheVerdictOfEachRowsOwnSearch) {
    const std::vector<Recorded>& files = recordedFiles();
    ASSERT_GT(files.size(), 500u);
    std::set<std::string> kindsSeen;
    int disagreements = 0;
    for (const Recorded& file : files) {
        for (const auto& [form, bytes] : formsOf(file.bytes)) {
            // The first read of a file as long as this one, and the longest read of it.
            for (const qint64 read : {secret_signatures::firstRead(bytes.size()), qint64(bytes.size())}) {
                const std::string_view head(bytes.constData(), size_t(std::min<qint64>(read, bytes.size())));
                const secret_signatures::Kinds onePass = secret_signatures::kindsOf(head, bytes.size());
                const secret_signatures::Kinds eachAlone = secret_signatures::kindsOfEachRowAlone(head, bytes.size());
                if (onePass.anywhere) kindsSeen.insert(onePass.anywhere);
                if (onePass.inSettings) kindsSeen.insert(std::string("in settings: ") + onePass.inSettings);
                if (said(onePass) == said(eachAlone)) continue;
                ++disagreements;
                ADD_FAILURE() << file.path.toStdString() << " (" << form << ", " << head.size()
                              << " bytes): one pass says " << said(onePass) << ", each row alone " << said(eachAlone);
            }
        }
    }
    EXPECT_EQ(disagreements, 0);
    // The corpus reaches every kind a head is judged by, so the agreement is not one of silence.
    for (const char* kind : {"a private key", "a key store", "a token file", "in settings: a token file"})
        EXPECT_TRUE(kindsSeen.count(kind)) << kind;
}

TEST(OnePassJudgement, ATextWithNoWordOfASecretsSettingHoldsNone) {
    const head_patterns::Matcher words(secret_settings::literalsOfSecrets());
    int holding = 0;
    for (const Recorded& file : recordedFiles()) {
        for (const auto& [form, bytes] : formsOf(file.bytes)) {
            const secret_signatures::Text text(std::string_view(bytes.constData(), size_t(bytes.size())));
            const secret_settings::Holds holds = secret_settings::namedSecretIn(text.view());
            if (holds == secret_settings::Holds::nothing) continue;
            ++holding;
            EXPECT_TRUE(words.searchEachAlone(text.view()).anyIn(0, words.size()))
                << file.path.toStdString() << " (" << form << ") holds a setting of a secret without a word of one";
        }
    }
    EXPECT_GT(holding, 50);
}

TEST(OnePassJudgement, TheMatcherFindsEveryOccurrenceOfEveryLiteral) {
    const head_patterns::Matcher matcher({{"aa", false},
                                          {"Key", true},
                                          {std::string_view("\0\1", 2), false},
                                          {"sk-", false},
                                          {"Sk-", false}});
    const std::string text = std::string("aaa KEY kEy x") + std::string("\0\1", 2) + " sk-sk- SK-";
    const struct {
        size_t literal;
        std::vector<std::uint32_t> starts;
    } cases[] = {
        {0, {0, 1}},    // overlapping
        {1, {4, 8}},    // any case
        {2, {13}},      // bytes of no text
        {3, {16, 19}},  // one after another
        {4, {}},        // its own case only
    };
    for (const bool onePass : {true, false}) {
        const head_patterns::Met met = onePass ? matcher.scan(text) : matcher.searchEachAlone(text);
        for (const auto& c : cases) {
            const auto starts = met.startsOf(c.literal);
            EXPECT_EQ(std::vector<std::uint32_t>(starts.begin(), starts.end()), c.starts)
                << "literal " << c.literal << (onePass ? " in one pass" : " searched alone");
        }
        EXPECT_TRUE(met.anyIn(3, 5));
        EXPECT_FALSE(met.anyIn(4, 5));
    }
    EXPECT_FALSE(matcher.scan("nothing here").anyIn(0, matcher.size()));
}

}  // namespace
