#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace qdx::platform {

constexpr uid_t kRootUserId = 0;

// An entry of the machine's account database.
struct Account {
    std::string name;
    uid_t userId;
    gid_t groupId;
    std::string home;
};

// Nothing when the user has no account, or the database cannot be read.
std::optional<Account> findAccount(uid_t userId);

// Every group of the account, its primary one included. Nothing when they cannot be listed.
std::optional<std::vector<gid_t>> findGroups(const Account& account);

}  // namespace qdx::platform
