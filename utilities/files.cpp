#include "utilities/files.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/file_system.h"
#include "platform/text_decoding.h"

namespace qdx {
namespace {

using platform::Links;

constexpr mode_t kFolderMode = 0775;

void takeOwnerOfParent(const std::string& folder, const std::string& parent) {
    const auto status = platform::fileStatus(parent, Links::DoNotFollow);
    if (status && !S_ISLNK(status->st_mode)) {
        [[maybe_unused]] const int refused = lchown(folder.c_str(), status->st_uid, status->st_gid);
    }
}

}  // namespace

bool appendPathComponent(std::string& path, const std::string& component) {
    if (path.empty() || component.empty()) {
        return false;
    }
    if (path.back() != '/') {
        path += '/';
    }
    path.append(component, std::min(component.find_first_not_of('/'), component.size()));
    return true;
}

bool pathExists(const std::string& path) {
    bool isFolder = false;
    return pathExists(path, isFolder);
}

bool pathExists(const std::string& path, bool& isFolder) {
    const auto status = platform::fileStatus(path, Links::Follow);
    isFolder = status && S_ISDIR(status->st_mode);
    return status.has_value();
}

bool createFolderWithParents(const std::string& path, bool setMode) {
    bool isFolder = false;
    if (path.empty() || pathExists(path, isFolder)) {
        return isFolder;
    }
    const auto parent = platform::parentFolder(path);
    if (!parent || *parent == path || !createFolderWithParents(*parent, setMode)) {
        return false;
    }
    if (mkdir(path.c_str(), kFolderMode) != 0) {
        return pathExists(path, isFolder) && isFolder;  // Someone else may have been quicker.
    }
    if (setMode) {
        if (chmod(path.c_str(), kFolderMode) != 0) {
            std::remove(path.c_str());
            return false;
        }
        takeOwnerOfParent(path, *parent);
    }
    return true;
}

bool readFileToString(const std::string& path, std::string& text, Links links) {
    auto contents = platform::readRegularFile(path, links);
    if (!contents) {
        return false;
    }
    if (platform::isValidUtf8(*contents)) {
        platform::removeUtf8Mark(*contents);
    } else {
        contents = platform::decodeUtf16(*contents);
    }
    if (!contents) {
        return false;
    }
    contents->resize(std::min(contents->find('\0'), contents->size()));
    text = std::move(*contents);
    return true;
}

bool removeFileIfExists(const std::string& path) {
    return !pathExists(path) || std::remove(path.c_str()) == 0;
}

}  // namespace qdx
