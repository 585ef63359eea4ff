#include "tests/support/scratch_machine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/file_system.h"

namespace qdx::test {
namespace {

namespace fs = std::filesystem;

void require(bool succeeded, const std::string& path) {
    if (!succeeded) {
        throw std::system_error(errno, std::generic_category(), path);
    }
}

struct stat statusOf(const std::string& path) {
    return platform::fileStatus(path, platform::Links::DoNotFollow).value();
}

}  // namespace

ScratchMachine::ScratchMachine() {
    require(mkdtemp(root.data()) != nullptr && chmod(root.c_str(), 0755) == 0, root);
    setenv("QDX_SCRATCH_ROOT", root.c_str(), 1);
}

ScratchMachine::~ScratchMachine() {
    unsetenv("QDX_SCRATCH_ROOT");
    umask(previousMask);
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

std::string ScratchMachine::withParents(const std::string& path) const {
    fs::create_directories(fs::path(at(path)).parent_path());
    return at(path);
}

std::string ScratchMachine::makeFolder(const std::string& path, mode_t mode) const {
    fs::create_directories(at(path));
    require(chmod(at(path).c_str(), mode) == 0, path);
    return at(path);
}

std::string ScratchMachine::write(const std::string& path, const std::string& bytes,
                                  mode_t mode) const {
    std::ofstream file(withParents(path), std::ios::binary);
    file << bytes << std::flush;
    require(file.good() && chmod(at(path).c_str(), mode) == 0, path);
    return at(path);
}

std::string ScratchMachine::link(const std::string& path, const std::string& target) const {
    fs::create_symlink(target, withParents(path));
    return at(path);
}

std::string ScratchMachine::read(const std::string& path) const {
    const std::ifstream file(at(path), std::ios::binary);
    require(file.is_open(), path);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool ScratchMachine::has(const std::string& path) const {
    return fs::exists(fs::symlink_status(at(path)));
}

std::vector<std::string> ScratchMachine::list(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(at(folder))) {
        names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ScratchMachine::modeOf(const std::string& path) const {
    return statusOf(at(path)).st_mode & ALLPERMS;
}

std::string ScratchMachine::ownerOf(const std::string& path) const {
    const struct stat status = statusOf(at(path));
    return std::to_string(status.st_uid) + ':' + std::to_string(status.st_gid);
}

void ScratchMachine::give(const std::string& path, uid_t user) const {
    require(user == geteuid() || lchown(at(path).c_str(), user, user) == 0, path);
}

void ScratchMachine::seatAtConsole(uid_t user) const {
    write("/dev/console", "");
    require(chown(at("/dev/console").c_str(), user, static_cast<gid_t>(-1)) == 0, "the console");
}

}  // namespace qdx::test
