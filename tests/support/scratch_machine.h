#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/pinned.h"

namespace qdx::test {

// An empty folder that is the machine root while this lives. Every user may enter it, and the umask
// is 022. Paths given to its operations are absolute paths on that machine.
class ScratchMachine : Pinned {
public:
    ScratchMachine();
    ~ScratchMachine();

    std::string at(const std::string& path) const { return root + path; }

    // These make missing parents, and answer the real path.
    std::string makeFolder(const std::string& path, mode_t mode = 0755) const;
    std::string write(const std::string& path, const std::string& bytes, mode_t mode = 0644) const;
    std::string link(const std::string& path, const std::string& target) const;

    std::string read(const std::string& path) const;
    bool has(const std::string& path) const;
    std::vector<std::string> list(const std::string& folder) const;

    // Of the entry itself, be it a link. The owner reads "user id:group id".
    mode_t modeOf(const std::string& path) const;
    std::string ownerOf(const std::string& path) const;

    // Gives the entry to the user, and to the group of the same number.
    void give(const std::string& path, uid_t user) const;
    void seatAtConsole(uid_t user) const;

private:
    std::string withParents(const std::string& path) const;

    std::string root = "/tmp/qdx-test-XXXXXX";
    mode_t previousMask = umask(022);
};

}  // namespace qdx::test
