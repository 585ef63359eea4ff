#include "product_records/payload/payload_files.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/effective_user.h"
#include "platform/file_system.h"
#include "platform/pinned.h"
#include "platform/standard_folders.h"
#include "product_records/database_files.h"
#include "utilities/files.h"

namespace qdx {
namespace {

using platform::FileDescriptor;
using platform::fileStatus;
using platform::Links;

constexpr size_t kLongestJoin = 1024;
constexpr size_t kCopyBlockSize = 16384;
constexpr mode_t kFileMode = 0644;
constexpr mode_t kFolderMode = 0755;
constexpr mode_t kSharedWriteFileMode = 0666;
constexpr mode_t kSharedWriteFolderMode = 01777;

class UmaskScope : Pinned {
public:
    explicit UmaskScope(mode_t mask) : previous(umask(mask)) {}
    ~UmaskScope() { umask(previous); }

private:
    mode_t previous;
};

// A new file that only its owner can open, and that is removed again unless it is put in place.
class PendingFile : Pinned {
public:
    explicit PendingFile(const std::string& folder)
        : path(folder + "/.pending-XXXXXX"), file(mkostemp(path.data(), O_CLOEXEC)) {}
    ~PendingFile() {
        if (pending) {
            unlink(path.c_str());
        }
    }

    const FileDescriptor& descriptor() const { return file; }

    bool putInPlace(const std::string& destination, mode_t mode) {
        const bool placed = fchmod(file.get(), mode) == 0 && fsync(file.get()) == 0 &&
                            file.close() && std::rename(path.c_str(), destination.c_str()) == 0;
        pending = pending && !placed;
        return placed;
    }

private:
    std::string path;
    FileDescriptor file;
    bool pending = file.isOpen();
};

bool copyContents(const FileDescriptor& source, const FileDescriptor& destination) {
    char block[kCopyBlockSize];
    ssize_t count = 0;
    while ((count = read(source.get(), block, sizeof block)) > 0) {
        if (write(destination.get(), block, static_cast<size_t>(count)) != count) {
            return false;
        }
    }
    return count == 0;
}

// Works by name, since closing a descriptor on an open database would drop SQLite's locks. The
// calls themselves refuse to follow, so a link that is swapped in after the look does no harm.
void setOwnerAndMode(const std::string& path, Links links, bool sharedWrite) {
    const auto status = fileStatus(path, links);
    if (!status || S_ISLNK(status->st_mode) || isRootAtHardLink(*status)) {
        return;
    }
    const int flags = links == Links::Follow ? 0 : AT_SYMLINK_NOFOLLOW;
    const bool isOwnedRightly =
        status->st_uid == platform::kRootUserId && status->st_gid == kSharedGroupId;
    if (platform::isEffectiveUserRoot() && !isOwnedRightly) {
        [[maybe_unused]] const int refused =
            fchownat(AT_FDCWD, path.c_str(), platform::kRootUserId, kSharedGroupId, flags);
    }
    const mode_t folderMode = sharedWrite ? kSharedWriteFolderMode : kFolderMode;
    const mode_t fileMode = sharedWrite ? kSharedWriteFileMode : kFileMode;
    fchmodat(AT_FDCWD, path.c_str(), S_ISDIR(status->st_mode) ? folderMode : fileMode, flags);
}

// True when the entry is out of plain hands afterwards, or missing.
bool reclaim(const std::string& path, Links links) {
    const auto isExposed = [&] {
        const auto status = fileStatus(path, links);
        return status && isInPlainHands(*status);
    };
    if (isExposed()) {
        setOwnerAndMode(path, links, /*sharedWrite=*/false);
    }
    return !isExposed();
}

bool leadsToFolder(const std::string& path) {
    bool isFolder = false;
    return pathExists(path, isFolder) && isFolder;
}

}  // namespace

bool getLocalSupportFolder(std::string& folder) {
    const auto support = platform::standardFolder(platform::FolderDomain::Machine,
                                                  platform::FolderType::ApplicationSupport);
    if (!support || !leadsToFolder(*support)) {
        return false;
    }
    folder = *support + "/Orvane";
    return true;
}

bool entryExists(const std::string& path) {
    return fileStatus(path, Links::DoNotFollow).has_value();
}

bool isRegularFile(const std::string& path) {
    const auto status = fileStatus(path, Links::DoNotFollow);
    return status && S_ISREG(status->st_mode);
}

bool isDirectory(const std::string& path) {
    const auto status = fileStatus(path, Links::DoNotFollow);
    return status && S_ISDIR(status->st_mode);
}

bool getParentDirectory(const std::string& path, std::string& parent) {
    const auto folder = platform::parentFolder(path);
    parent = folder.value_or(parent);
    return folder.has_value();
}

bool joinPath(const std::string& first, const std::string& second, std::string& joined) {
    if (first.size() + second.size() > kLongestJoin) {
        return false;
    }
    std::string path = first.empty() && !second.empty() ? "/" : first;
    appendPathComponent(path, second);
    joined = path;
    return true;
}

PdbStatus makeDirectory(const std::string& path) {
    if (!platform::isEffectiveUserRoot()) {
        return PdbStatus::AccessDenied;
    }
    const UmaskScope onlyOthersCannotWrite(S_IWOTH);
    if (mkdir(path.c_str(), ACCESSPERMS) == 0) {
        return PdbStatus::Ok;
    }
    switch (errno) {
        case EACCES:
            return PdbStatus::AccessDenied;
        case ENAMETOOLONG:
            return PdbStatus::BadArgument;
        case EEXIST:
            return leadsToFolder(path) ? PdbStatus::Ok : PdbStatus::FileError;
        default:
            return PdbStatus::FileError;
    }
}

PdbStatus makeDirectories(const std::string& path) {
    if (entryExists(path)) {
        return isDirectory(path) ? PdbStatus::Ok : PdbStatus::FileError;
    }
    std::string parent;
    if (!getParentDirectory(path, parent) || parent == path) {
        return PdbStatus::FileError;
    }
    const PdbStatus status = makeDirectories(parent);
    return status == PdbStatus::Ok ? makeDirectory(path) : status;
}

int setSharedOwnership(const std::string& directory, const std::string& fileName,
                       bool sharedWrite) {
    setOwnerAndMode(directory, Links::Follow, sharedWrite);
    if (std::string file; joinPath(directory, fileName, file)) {
        setOwnerAndMode(file, Links::DoNotFollow, sharedWrite);
    }
    return 0;
}

bool takeFromPlainUsers(const std::string& directory, const std::string& file) {
    // The folder comes first, so that nobody can swap the file any more.
    return !platform::isEffectiveUserRoot() ||
           (reclaim(directory, Links::Follow) && reclaim(file, Links::DoNotFollow));
}

bool copyFile(const std::string& source, const std::string& destination) {
    const FileDescriptor original = platform::openRegularFile(source, Links::DoNotFollow);
    std::string folder;
    if (!original.isOpen() || !getParentDirectory(destination, folder)) {
        return false;
    }
    PendingFile copy(folder);
    return copy.descriptor().isOpen() && copyContents(original, copy.descriptor()) &&
           copy.putInPlace(destination, kFileMode);
}

}  // namespace qdx
