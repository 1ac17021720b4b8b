// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scratch tree of links (relative, absolute, to "/", dangling, looping) beside and at the bottom
// of a chain deeper than PATH_MAX, with the paths through it and where each really leads.

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <unistd.h>

#include "support/DeepChain.h"
#include "support/TestEnvironment.h"

namespace resolution {

struct Case {
    QString path;
    QString leadsTo;
};

class Tree {
public:
    static constexpr int kLevels = 700;  // of "/folder": past PATH_MAX

    Tree() {
        m_scratch.makeDir("real/a/b");
        m_scratch.writeFile("real/file.txt", 1);
        const QByteArray top = QFile::encodeName(m_scratch.path());
        m_made = ::symlink("real/a", top + "/link") == 0 && ::symlink(top + "/real", top + "/abs") == 0 &&
                 ::symlink("nowhere", top + "/dangling") == 0 && ::symlink("loop", top + "/loop") == 0 &&
                 ::symlink("/", top + "/toroot") == 0;
        const int bottom = deepchain::make(m_scratch / "deep", "folder", kLevels);
        m_made = m_made && bottom >= 0 && ::symlinkat("../../..", bottom, "up") == 0 &&
                 ::symlinkat(top + "/real", bottom, "out") == 0 && ::symlinkat("missing", bottom, "gone") == 0;
        if (bottom >= 0) ::close(bottom);
    }
    ~Tree() { deepchain::clear(m_scratch / "deep"); }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    bool made() const { return m_made; }

    // Paths through the tree, each with where it leads.
    QList<Case> cases() const {
        const QString given = m_scratch.path();
        const QString real = QFileInfo(given).canonicalFilePath();
        const QString deep = deepchain::below(given + "/deep", "folder", kLevels);
        const auto realDeep = [&real](int levels) { return deepchain::below(real + "/deep", "folder", levels); };
        return {
            {given + "/link/b", real + "/real/a/b"},
            {given + "/link/../file.txt", real + "/real/file.txt"},
            {given + "/abs/a/missing/../b", real + "/real/a/b"},
            {given + "/dangling/x", real + "/dangling/x"},
            {given + "/loop/x", real + "/loop/x"},
            {given + "/toroot", "/"},
            {given + "/toroot" + given + "/link", real + "/real/a"},
            {given + "/real/file.txt/x", real + "/real/file.txt/x"},
            {deep, realDeep(kLevels)},
            {deep + "/up/x", realDeep(kLevels - 3) + "/x"},
            {deep + "/out/a", real + "/real/a"},
            {deep + "/gone/../x", realDeep(kLevels) + "/x"},
            {deep + "/missing/../../y", realDeep(kLevels - 1) + "/y"},
            {deep + "/up/folder/folder/folder/gone", realDeep(kLevels) + "/gone"},
        };
    }

private:
    testenv::ScratchDir m_scratch;
    bool m_made = false;
};

}  // namespace resolution
