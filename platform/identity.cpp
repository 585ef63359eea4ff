#include "platform/identity.h"

#include <grp.h>
#include <unistd.h>

#include <utility>

namespace qdx::platform {

bool isRootSwitchedToAnotherUser() {
    uid_t real = 0;
    uid_t effective = 0;
    uid_t saved = 0;
    getresuid(&real, &effective, &saved);
    return effective != kRootUserId && (real == kRootUserId || saved == kRootUserId);
}

std::optional<Identity> findIdentity(uid_t userId) {
    auto account = findAccount(userId);
    auto groups = account ? findGroups(*account) : std::nullopt;
    if (!groups) {
        return std::nullopt;
    }
    return Identity{std::move(*account), std::move(*groups)};
}

bool assumeIdentity(const Identity& identity) {
    const uid_t user = identity.account.userId;
    const gid_t group = identity.account.groupId;

    // Only root may set groups, so root comes back first and the user comes last.
    const bool dropped = seteuid(kRootUserId) == 0 &&
                         setgroups(identity.groups.size(), identity.groups.data()) == 0 &&
                         setresgid(group, group, group) == 0 && setresuid(user, user, user) == 0;
    return dropped && getuid() == user && geteuid() == user && getgid() == group &&
           getegid() == group && seteuid(kRootUserId) != 0;
}

}  // namespace qdx::platform
