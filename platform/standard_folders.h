#pragma once

#include <optional>
#include <string>

namespace qdx::platform {

enum class FolderDomain {
    Machine,  // Shared by all users.
    User,     // In the home of the effective user.
};

enum class FolderType {
    Applications,
    ApplicationSupport,
    Documents,
    Homes,
    Library,
    Preferences,
    SharedUserData,
    Utilities,
};

// Where the folder belongs, as an absolute path below the machine root, whether or not it exists.
// Nothing when the domain has no such folder or the user has no home.
std::optional<std::string> standardFolder(FolderDomain domain, FolderType type);

// The home of the process's real user, below the machine root. Nothing when that user has none.
std::optional<std::string> homeFolder();

}  // namespace qdx::platform
