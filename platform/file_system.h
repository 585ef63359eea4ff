#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/file_descriptor.h"

namespace qdx::platform {

// What to do about a symbolic link as the last component of a path.
enum class Links { Follow, DoNotFollow };

// What the system knows of the entry at `path`; nothing when there is none within reach.
std::optional<struct stat> fileStatus(const std::string& path, Links links);

// The POSIX dirname of `path`. Nothing when the path is longer than the system allows.
std::optional<std::string> parentFolder(std::string path);

// The absolute path of an existing entry, with no link in it. Nothing when there is none.
std::optional<std::string> realPath(const std::string& path);

// Opens a regular file for reading, without ever blocking. Anything else is not opened.
FileDescriptor openRegularFile(const std::string& path, Links links);

// The bytes of a regular file, up to the size that it had when it was opened. Nothing when it is
// anything else, is larger than 256 MiB or cannot be read.
std::optional<std::string> readRegularFile(const std::string& path, Links links = Links::Follow);

}  // namespace qdx::platform
