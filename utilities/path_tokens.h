#pragma once

#include <string>

namespace qdx {

// Replaces `expanded` by `path` with each folder name in square brackets, such as "[Utilities]",
// replaced by that folder's path. Unknown names and stray brackets stay as written, and so do the
// tokens that are left after 30 steps. Creates nothing. False only when the result is empty.
bool expandPathTokens(const std::string& path, std::string& expanded);

}  // namespace qdx
