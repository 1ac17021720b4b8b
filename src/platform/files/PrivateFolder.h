// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder only this user can write, for what must not be another user's to place or replace (the
// one-copy lock and its socket): a shared folder such as the temporary one is never used itself.

#include <QString>
#include <optional>
#include <sys/types.h>

namespace platform::files {

// Why the entry at `path` (its last component never followed) is no folder that only `user` can
// write ("a link", "owned by another user", "open to other users"); nothing when it is one: a
// folder of `user`'s that neither the group nor others may enter or write.
std::optional<QString> whyNotPrivateFolder(const QString& path, uid_t user);

// `within` when it is a private folder of this user's (whyNotPrivateFolder), else `within/<name>`,
// made with mode 0700 when missing and then judged alike (never made private after the fact: what
// another user could have put in it meanwhile would stay). Nothing when neither is one, with `why`
// saying what was found at `within/<name>`.
std::optional<QString> privateFolderWithin(const QString& within, const QString& name, QString* why = nullptr);

}  // namespace platform::files
