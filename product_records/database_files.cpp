#include "product_records/database_files.h"

#include <sqlite3.h>

#include "platform/effective_user.h"
#include "platform/file_system.h"

namespace qdx {
namespace {

using platform::fileStatus;
using platform::isEffectiveUserRoot;
using platform::Links;

constexpr gid_t kRootGroupId = 0;

bool isForWriting(int openFlags) {
    return (openFlags & SQLITE_OPEN_READWRITE) != 0;
}

// SQLite keeps its journals beside the target of a link, so a link that may be followed is resolved
// here. Any other stays in the answer.
std::optional<DatabaseFile> locate(const std::string& path, int openFlags) {
    const std::string folder = platform::parentFolder(path).value_or("");
    const auto place = fileStatus(folder, Links::Follow);
    if (isEffectiveUserRoot() && place && isInPlainHands(*place)) {
        // A journal or a link could appear at any moment. Only a reader is safe from the first. The
        // second SQLite itself has to refuse, and then it refuses links among the folders too.
        const auto realFolder = platform::realPath(folder);
        if (isForWriting(openFlags) || !realFolder) {
            return std::nullopt;
        }
        const std::string name = path.substr(path.rfind('/') + 1);
        return DatabaseFile{*realFolder + '/' + name, openFlags | SQLITE_OPEN_NOFOLLOW};
    }

    const auto entry = fileStatus(path, Links::DoNotFollow);
    const bool isLinkToFollow = entry && S_ISLNK(entry->st_mode) &&
                                (entry->st_uid == platform::kRootUserId || !isEffectiveUserRoot());
    return DatabaseFile{isLinkToFollow ? platform::realPath(path).value_or(path) : path, openFlags};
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

std::optional<DatabaseFile> vetDatabaseFile(const std::string& path, int openFlags) {
    auto located = locate(path, openFlags);
    if (!located) {
        return std::nullopt;
    }

    for (const std::string suffix : {"", "-journal", "-wal", "-shm"}) {
        const auto file = fileStatus(located->path + suffix, Links::DoNotFollow);
        if (!file) {
            continue;
        }
        // Even a reader may write the three beside the database, but only a writer acts on a
        // journal.
        const bool mayBeWritten = isForWriting(openFlags) || !suffix.empty();
        const bool couldMisleadRoot =
            isForWriting(openFlags) && isInPlainHands(*file) && isEffectiveUserRoot();
        if (!S_ISREG(file->st_mode) || couldMisleadRoot ||
            (mayBeWritten && isRootAtHardLink(*file))) {
            return std::nullopt;
        }
    }
    return located;
}

}  // namespace qdx
