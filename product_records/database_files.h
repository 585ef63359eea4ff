#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

// SQLite trusts a database's name and whatever lies beside it: it follows a link, waits for a pipe,
// and deletes any file that a journal names. These decide what it may be given.
namespace qdx {

// The administrators' group, to which the installers' shared files belong.
constexpr gid_t kSharedGroupId = 80;

// Whether someone who is no administrator owns the entry or may write it.
bool isInPlainHands(const struct stat& entry);

// Whether we are root and the entry is a file with a second name, so that a change to it would be a
// change to a file elsewhere.
bool isRootAtHardLink(const struct stat& entry);

// The arguments for sqlite3_open_v2.
struct DatabaseFile {
    std::string path;
    int openFlags;
};

// How to open the database at `path`, which may be missing. Nothing when it is not to be opened:
// - the file, or a "-journal", "-wal" or "-shm" beside it, is not a regular file;
// - as root: `path` is a link that a plain user may have put there, or a file that SQLite may write
//   has a second name;
// - as root, to write: the folder, the file or one of the three beside it is in plain hands.
std::optional<DatabaseFile> vetDatabaseFile(const std::string& path, int openFlags);

}  // namespace qdx
