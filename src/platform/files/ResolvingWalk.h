// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Resolves a path one name at a time through open folders, as the kernel would (links followed,
// ".." taken after them), so a path of any depth, past PATH_MAX too, costs a system call or two
// a name and never a rebuilt prefix.

#include <QByteArray>
#include <QByteArrayView>

#include "platform/files/OwnedFd.h"

namespace platform {

class ResolvingWalk {
public:
    // A walk standing at "/".
    ResolvingWalk();

    // Stands at `real`, an absolute path with its links already resolved (as this walk answers
    // one); when `missing`, at a place that is not there, from which every name is taken as it is
    // written. False when the folder cannot be reached now (the walk then stands nowhere).
    bool startAt(const QByteArray& real, bool missing);

    // Takes the next name of the path: "." stays, ".." goes to the real parent, a link is followed
    // (its text read from the folder it lies in, at most 40 links a name). A name that is not there
    // (or cannot be reached, or a link that leads nowhere) is appended as written, and so is every
    // name after it, "." and ".." applied to the text. True when the resolved path became the one
    // before followed by "/name".
    bool enter(QByteArrayView name);

    // The path resolved so far: "/" at the root, never a trailing slash.
    QByteArray resolved() const { return m_path.isEmpty() ? QByteArray("/") : m_path; }
    // Whether the walk went past the part of the path that is there.
    bool missing() const { return m_missing; }
    // The place the walk stands at, open (O_PATH), for reading a name in it; -1 past the part of
    // the path that is there.
    int placeFd() const { return m_fd.get(); }

private:
    enum class Step { entered, failed };
    // One name, a link's names included; `links` counts the links followed for the name given.
    Step step(QByteArrayView name, int& links);
    // Follows the text of a link from the folder the walk stands in.
    Step follow(const QByteArray& target, int& links);
    // Appends or applies a name as text (the part that is not there).
    void enterAsWritten(QByteArrayView name);

    OwnedFd m_fd;        // the place the walk stands at (O_PATH), while it is there
    QByteArray m_path;   // its resolved path, empty for "/"
    bool m_missing = false;
};

// The components of an absolute path, empty ones left out.
QList<QByteArrayView> pathComponents(QByteArrayView path);

}  // namespace platform
