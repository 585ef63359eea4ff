#pragma once

#include <string>

namespace qdx::platform {

// A new random UUID in its canonical form: 36 characters, upper case.
std::string newUuid();

}  // namespace qdx::platform
