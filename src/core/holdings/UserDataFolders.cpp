// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/UserDataFolders.h"

#include <vector>

#include "core/holdings/HeldUserData.h"
#include "platform/files/TreeWalk.h"
#include "platform/files/UserDataMarks.h"

namespace held_user_data {

void eachShapedFolder(const platform::files::WalkedFolder* root,
                      const std::function<void(const char* kind, const platform::files::WalkedFolder* folder)>& each) {
    std::vector<const platform::files::WalkedFolder*> stack{root};
    while (!stack.empty()) {
        const platform::files::WalkedFolder* folder = stack.back();
        stack.pop_back();
        bool cur = false, fresh = false, tmp = false, localFolders = false;
        for (const platform::files::WalkedFolder* child : folder->folders) {
            if (child->mountPoint || child->virtualSystem) continue;
            stack.push_back(child);
            cur = cur || child->name == "cur";
            fresh = fresh || child->name == "new";
            tmp = tmp || child->name == "tmp";
            localFolders = localFolders || child->name == "Local Folders";
            if (const char* mark = platform::files::userDataMarkOfFolder(child->name)) each(mark, child);
        }
        if (!folder->parent) continue;
        // A Maildir keeps each message in cur or new, written through tmp; Thunderbird keeps a
        // profile's accounts' mail in ImapMail and Mail (its local folders there).
        if ((cur && fresh && tmp) || folder->name == "ImapMail" || (folder->name == "Mail" && localFolders))
            each(kMail, folder);
    }
}

}  // namespace held_user_data
