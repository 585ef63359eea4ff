#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/pinned.h"

#define SKIP_UNLESS_ROOT() \
    if (geteuid() != 0)    \
    GTEST_SKIP() << "needs root"

namespace qdx::test {

// Accounts that every Debian machine has, each with a group of the same number, and an id without.
constexpr uid_t kNobody = 65534;
constexpr uid_t kDaemon = 1;
constexpr uid_t kNoAccount = 54321;

// The user who runs the tests, or nobody in place of root.
uid_t plainUser();

// Runs `body` in a child process and answers its wait status: 0 when all its expectations held.
int statusOfChild(const std::function<void()>& body);

// Runs `body` in a child process, where it may change what cannot be changed back.
void inChild(const std::function<void()>& body);

// The same, as plainUser() for good.
void asPlainUser(const std::function<void()>& body);

// What `body`, run in a child process, and all the programs that it starts write to stdout and
// stderr. Waits until the last of them has ended.
std::string outputOf(const std::function<void()>& body);

// The same for a command, given as its executable and its arguments, that has to end with `status`.
std::string outputOfCommand(const std::vector<std::string>& command, int status = 0);

// Leaves the process root, but without the right to change its user or groups.
void forbidUserSwitch();

// While it lives, the disk is as good as full: no file of this process grows beyond `bytes`. The
// write that would is refused, or is the moment at which the process is killed.
class FileSizeLimit : Pinned {
public:
    enum Effect { Refuse, Kill };

    explicit FileSizeLimit(rlim_t bytes, Effect effect = Refuse);
    ~FileSizeLimit();

private:
    rlimit previous{};
};

}  // namespace qdx::test
