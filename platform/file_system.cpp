#include "platform/file_system.h"

#include <fcntl.h>
#include <libgen.h>

#include <climits>
#include <cstdlib>

namespace qdx::platform {

std::optional<struct stat> fileStatus(const std::string& path, Links links) {
    struct stat status {};
    const int flags = links == Links::Follow ? 0 : AT_SYMLINK_NOFOLLOW;
    if (fstatat(AT_FDCWD, path.c_str(), &status, flags) != 0) {
        return std::nullopt;
    }
    return status;
}

std::optional<std::string> parentFolder(std::string path) {
    if (path.size() >= PATH_MAX) {
        return std::nullopt;
    }
    return dirname(path.data());
}

std::optional<std::string> realPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
        return std::nullopt;
    }
    return resolved;
}

FileDescriptor openRegularFile(const std::string& path, Links links) {
    // Merely opening a device can set it off, so look first. Then look again at what was opened,
    // since the entry may have been swapped in between.
    auto status = fileStatus(path, links);
    if (!status || !S_ISREG(status->st_mode)) {
        return FileDescriptor();
    }
    const int linkFlag = links == Links::Follow ? 0 : O_NOFOLLOW;
    FileDescriptor file(
        open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | linkFlag));
    if (!file.isOpen() || fstat(file.get(), &*status) != 0 || !S_ISREG(status->st_mode)) {
        return FileDescriptor();
    }
    return file;
}

std::optional<std::string> readRegularFile(const std::string& path, Links links) {
    // A sparse file of any size costs its maker nothing.
    constexpr off_t kLargestFile = off_t{256} << 20;
    const FileDescriptor file = openRegularFile(path, links);
    struct stat status {};
    if (!file.isOpen() || fstat(file.get(), &status) != 0 || status.st_size > kLargestFile) {
        return std::nullopt;
    }

    // The size is the limit, because some of the kernel's files look regular and never end.
    std::string bytes(static_cast<size_t>(status.st_size), '\0');
    size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = read(file.get(), &bytes[filled], bytes.size() - filled);
        if (count < 0) {
            return std::nullopt;
        }
        if (count == 0) {
            bytes.resize(filled);
        }
        filled += static_cast<size_t>(count);
    }
    return bytes;
}

}  // namespace qdx::platform
