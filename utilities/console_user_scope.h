#pragma once

#include <optional>

#include "platform/console_user.h"
#include "platform/effective_user.h"

namespace qdx {

// Makes the console user, be it the login window, the effective user of the whole process while it
// lives. With nobody at the console, or when the switch is refused, it does nothing.
class ConsoleUserScope {
public:
    ConsoleUserScope() {
        if (const auto user = platform::findConsoleUser()) {
            userSwitch.emplace(user->userId);
        }
    }

private:
    std::optional<platform::EffectiveUserSwitch> userSwitch;
};

}  // namespace qdx
