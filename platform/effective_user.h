#pragma once

#include <unistd.h>

#include <utility>

#include "platform/accounts.h"
#include "platform/pinned.h"

namespace qdx::platform {

inline bool isEffectiveUserRoot() {
    return geteuid() == kRootUserId;
}

// Makes `userId` the effective user of the whole process, every thread included, until it goes.
// The groups stay as they are. A refused switch changes nothing.
class EffectiveUserSwitch : Pinned {
public:
    explicit EffectiveUserSwitch(uid_t userId) : active(seteuid(userId) == 0) {}
    ~EffectiveUserSwitch() { restore(); }

    bool isActive() const { return active; }

    // Switches back early, for callers that want to know. False when that is refused.
    bool restore() { return !std::exchange(active, false) || seteuid(previousUserId) == 0; }

private:
    uid_t previousUserId = geteuid();
    bool active;
};

}  // namespace qdx::platform
