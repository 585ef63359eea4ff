#pragma once

#include <optional>
#include <string>

namespace qdx::platform {

// A new random UUID in its canonical form: 36 characters, upper case. Nothing when the system
// gives no random bytes. May run on any thread.
std::optional<std::string> newUuid();

}  // namespace qdx::platform
