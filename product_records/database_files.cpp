#include "product_records/database_files.h"

#include "platform/effective_user.h"
#include "platform/file_system.h"

namespace qdx {
namespace {

using platform::fileStatus;
using platform::isEffectiveUserRoot;
using platform::Links;

constexpr gid_t kRootGroupId = 0;

bool isLinkToFollow(const std::string& path, const std::string& folder) {
    const auto link = fileStatus(path, Links::DoNotFollow);
    if (!link || !S_ISLNK(link->st_mode)) {
        return false;
    }
    const auto place = fileStatus(folder, Links::Follow);
    const bool isRootsOwn =
        link->st_uid == platform::kRootUserId && place && !isInPlainHands(*place);
    return isRootsOwn || !isEffectiveUserRoot();
}

// A link in the file's place that is not to be followed stays in the answer.
std::optional<std::string> resolveLinks(const std::string& path) {
    const std::string folder = platform::parentFolder(path).value_or("");
    if (isLinkToFollow(path, folder)) {
        return platform::realPath(path);
    }
    const auto realFolder = platform::realPath(folder);
    if (!realFolder) {
        return std::nullopt;
    }
    return *realFolder + '/' + path.substr(path.rfind('/') + 1);
}

bool isFitForSqlite(const struct stat& file, bool mayBeWritten) {
    return S_ISREG(file.st_mode) && !(mayBeWritten && isRootAtHardLink(file));
}

}  // namespace

bool isInPlainHands(const struct stat& entry) {
    const bool hasPlainGroup = entry.st_gid != kRootGroupId && entry.st_gid != kSharedGroupId;
    const mode_t plainWriters = hasPlainGroup ? S_IWOTH | S_IWGRP : S_IWOTH;
    return entry.st_uid != platform::kRootUserId || (entry.st_mode & plainWriters) != 0;
}

bool isRootAtHardLink(const struct stat& entry) {
    return !S_ISDIR(entry.st_mode) && entry.st_nlink > 1 && isEffectiveUserRoot();
}

std::optional<std::string> safeDatabasePath(const std::string& path, bool writable) {
    auto resolved = resolveLinks(path);
    if (!resolved) {
        return std::nullopt;
    }
    const auto database = fileStatus(*resolved, Links::DoNotFollow);
    if (database && !isFitForSqlite(*database, writable)) {
        return std::nullopt;
    }

    // Even a reader may write these, but only a writer acts on what a journal says.
    const bool recoversAsRoot = writable && isEffectiveUserRoot();
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const auto file = fileStatus(*resolved + suffix, Links::DoNotFollow);
        if (file && (!isFitForSqlite(*file, /*mayBeWritten=*/true) ||
                     (recoversAsRoot && isInPlainHands(*file)))) {
            return std::nullopt;
        }
    }
    return resolved;
}

}  // namespace qdx
