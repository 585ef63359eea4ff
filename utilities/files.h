#pragma once

#include <string>

#include "platform/file_system.h"

// Paths are taken as they stand, and a symbolic link counts as what it points to.
namespace qdx {

// Adds `component`, less its leading slashes, with a slash before it unless `path` ends in one.
// False, with `path` unchanged, when either is empty.
bool appendPathComponent(std::string& path, const std::string& component);

// Whether anything exists at `path`. `isFolder` is always written.
bool pathExists(const std::string& path);
bool pathExists(const std::string& path, bool& isFolder);

// Makes a folder with its missing parents. True when it is there in the end, whoever made it. New
// folders get mode 0775 under the umask; with `setMode` they get exactly 0775 and, where the
// process may give them away, their parent's owner and group. Parents made before a failure stay.
bool createFolderWithParents(const std::string& path, bool setMode);

// Replaces `text` by a regular file's contents as UTF-8, less a byte-order mark and up to the first
// NUL. What is not valid UTF-8 is read as UTF-16. Never waits for a pipe or a device, and reads no
// file above 256 MiB, nor a link that `links` forbids. On false `text` is unchanged.
bool readFileToString(const std::string& path, std::string& text,
                      platform::Links links = platform::Links::Follow);

// Removes a file, a link or an empty folder. True when it was removed or nothing exists there.
bool removeFileIfExists(const std::string& path);

}  // namespace qdx
