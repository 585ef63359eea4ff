#include "platform/standard_folders.h"

#include <unistd.h>

#include "platform/accounts.h"
#include "platform/machine_root.h"

namespace qdx::platform {
namespace {

struct Location {
    FolderDomain domain;
    FolderType type;
    const char* path;
};

constexpr Location kLocations[] = {
    {FolderDomain::Machine, FolderType::Applications, "/Applications"},
    {FolderDomain::Machine, FolderType::Utilities, "/Applications/Utilities"},
    {FolderDomain::Machine, FolderType::Library, "/Library"},
    {FolderDomain::Machine, FolderType::ApplicationSupport, "/Library/Application Support"},
    {FolderDomain::Machine, FolderType::Preferences, "/Library/Preferences"},
    {FolderDomain::Machine, FolderType::Homes, "/Users"},
    {FolderDomain::Machine, FolderType::SharedUserData, "/Users/Shared"},
    {FolderDomain::User, FolderType::Documents, "/Documents"},
    {FolderDomain::User, FolderType::ApplicationSupport, "/Library/Application Support"},
};

std::optional<std::string> homeOf(uid_t userId) {
    const auto account = findAccount(userId);
    if (!account || account->home.empty() || account->home.front() != '/') {
        return std::nullopt;
    }
    return machineRoot() + account->home;
}

}  // namespace

std::optional<std::string> standardFolder(FolderDomain domain, FolderType type) {
    const auto base = domain == FolderDomain::User ? homeOf(geteuid()) : machineRoot();
    for (const Location& location : kLocations) {
        if (base && location.domain == domain && location.type == type) {
            return *base + location.path;
        }
    }
    return std::nullopt;
}

std::optional<std::string> homeFolder() {
    return homeOf(getuid());
}

}  // namespace qdx::platform
