#include "platform/console_user.h"

#include <sys/stat.h>

#include "platform/accounts.h"
#include "platform/machine_root.h"

namespace qdx::platform {

std::optional<ConsoleUser> findConsoleUser() {
    struct stat console {};
    if (lstat((machineRoot() + "/dev/console").c_str(), &console) != 0) {
        return std::nullopt;
    }
    const auto owner = findAccount(console.st_uid);
    if (!owner) {
        return std::nullopt;
    }
    const bool isLoginWindow = owner->userId == kRootUserId;
    return ConsoleUser{isLoginWindow ? kLoginWindowName : owner->name, owner->userId,
                       owner->groupId};
}

}  // namespace qdx::platform
