#pragma once

#include <optional>
#include <vector>

#include "platform/accounts.h"

namespace qdx::platform {

// Whether the process is root at heart and has only switched its effective user. A program that it
// started as it is could make itself root again.
bool isRootSwitchedToAnotherUser();

// All that a child needs to become a user for good, looked up before the fork.
struct Identity {
    Account account;
    std::vector<gid_t> groups;
};

// Nothing when the user has no account or the groups cannot be listed.
std::optional<Identity> findIdentity(uid_t userId);

// Gives the process the identity's groups and its real, effective and saved ids, and checks that
// there is no way back. On false the process may be root and must end. Allocates nothing.
bool assumeIdentity(const Identity& identity);

}  // namespace qdx::platform
