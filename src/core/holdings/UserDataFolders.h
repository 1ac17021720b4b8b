// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folders of a walked tree that hold the user's data by their shape: a Maildir (cur, new and
// tmp), a mail client's mail folders (ImapMail, Mail with Local Folders), and the folder names
// platform/files/UserDataMarks knows. One reading of the shapes for every walk that asks.

#include <functional>

namespace platform::files {
struct WalkedFolder;
}

namespace held_user_data {

// Calls `each` with every folder below `root` (never `root` itself) that has such a shape, and the
// kind of the user's data it holds; folders mounted or of the kernel's are not looked into.
void eachShapedFolder(const platform::files::WalkedFolder* root,
                      const std::function<void(const char* kind, const platform::files::WalkedFolder* folder)>& each);

}  // namespace held_user_data
