#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace qdx::platform {

// The console user's name while the machine waits for someone to log in.
constexpr const char* kLoginWindowName = "loginwindow";

struct ConsoleUser {
    std::string name;
    uid_t userId;
    gid_t groupId;
};

// The owner of /dev/console below the machine root, where root stands for the login window.
// Nothing when there is no such entry or its owner has no account.
std::optional<ConsoleUser> findConsoleUser();

}  // namespace qdx::platform
