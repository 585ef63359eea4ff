#include "platform/accounts.h"

#include <grp.h>
#include <pwd.h>

#include <cerrno>

namespace qdx::platform {

std::optional<Account> findAccount(uid_t userId) {
    constexpr size_t kFirstGuess = 1024;
    std::vector<char> texts(kFirstGuess);
    passwd entry{};
    passwd* found = nullptr;
    while (getpwuid_r(userId, &entry, texts.data(), texts.size(), &found) == ERANGE) {
        texts.resize(texts.size() * 2);
    }
    if (found == nullptr) {
        return std::nullopt;
    }
    return Account{entry.pw_name, entry.pw_uid, entry.pw_gid, entry.pw_dir};
}

std::optional<std::vector<gid_t>> findGroups(const Account& account) {
    std::vector<gid_t> groups(1);
    int count = 1;
    while (getgrouplist(account.name.c_str(), account.groupId, groups.data(), &count) < 0) {
        if (static_cast<size_t>(count) <= groups.size()) {
            return std::nullopt;  // It failed, and not for want of room.
        }
        groups.resize(static_cast<size_t>(count));
    }
    groups.resize(static_cast<size_t>(count));
    return groups;
}

}  // namespace qdx::platform
