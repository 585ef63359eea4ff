#pragma once

#include <optional>
#include <string>

// An application bundle is a folder NAME.app that keeps its programs in Contents/MacOS.
namespace qdx::platform {

// The absolute path of the host's executable; empty when the system does not tell.
std::string runningExecutable();

// The bundle that `executable` is a program of, if any. Looks at the path only.
std::optional<std::string> enclosingBundle(const std::string& executable);

// The main program of `folder`, if that is named like a bundle. Looks at the path only.
std::optional<std::string> bundleExecutable(const std::string& folder);

}  // namespace qdx::platform
