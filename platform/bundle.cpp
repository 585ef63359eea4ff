#include "platform/bundle.h"

#include <filesystem>

namespace qdx::platform {
namespace {

using Path = std::filesystem::path;

bool isBundle(const Path& folder) {
    return folder.extension() == ".app";
}

Path programFolder(const Path& bundle) {
    return bundle / "Contents" / "MacOS";
}

}  // namespace

std::string runningExecutable() {
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored);
}

std::optional<std::string> enclosingBundle(const std::string& executable) {
    const Path folder = Path(executable).parent_path();
    const Path bundle = folder.parent_path().parent_path();
    if (!isBundle(bundle) || folder != programFolder(bundle)) {
        return std::nullopt;
    }
    return bundle;
}

std::optional<std::string> bundleExecutable(const std::string& folder) {
    const Path bundle = folder.substr(0, folder.find_last_not_of('/') + 1);
    if (!isBundle(bundle)) {
        return std::nullopt;
    }
    return programFolder(bundle) / bundle.stem();
}

}  // namespace qdx::platform
