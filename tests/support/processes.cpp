#include "tests/support/processes.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>

#include "platform/file_descriptor.h"
#include "platform/process.h"

namespace qdx::test {
namespace {

int failuresSoFar() {
    return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

pid_t startChild(const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int inherited = failuresSoFar();
        EXPECT_NO_THROW(body());
        std::fflush(nullptr);
        _exit(failuresSoFar() > inherited ? 1 : 0);
    }
    return child;
}

int statusOf(pid_t child) {
    int status = -1;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return status;
}

}  // namespace

uid_t plainUser() {
    return geteuid() == 0 ? kNobody : geteuid();
}

int statusOfChild(const std::function<void()>& body) {
    return statusOf(startChild(body));
}

void inChild(const std::function<void()>& body) {
    EXPECT_EQ(statusOfChild(body), 0);
}

void asPlainUser(const std::function<void()>& body) {
    inChild([&] {
        ASSERT_TRUE(geteuid() != 0 ||
                    (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0));
        body();
    });
}

std::string outputOf(const std::function<void()>& body) {
    int ends[2] = {-1, -1};
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    const platform::FileDescriptor reader(ends[0]);
    platform::FileDescriptor writer(ends[1]);
    const pid_t child = startChild([&] {
        dup2(writer.get(), STDOUT_FILENO);
        dup2(writer.get(), STDERR_FILENO);
        body();
    });
    writer.close();

    std::string output;
    char block[4096];
    for (ssize_t count = 0; (count = read(reader.get(), block, sizeof block)) > 0;) {
        output.append(block, static_cast<size_t>(count));
    }
    EXPECT_EQ(statusOf(child), 0) << output;
    return output;
}

std::string outputOfCommand(const std::vector<std::string>& command, int status) {
    return outputOf([&] {
        const auto child =
            platform::startChild(command.at(0), {command.begin() + 1, command.end()});
        ASSERT_TRUE(child) << command.at(0) << " did not start";
        EXPECT_EQ(platform::waitForChild(*child), status);
    });
}

void forbidUserSwitch() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[2] = {};
    ASSERT_EQ(syscall(SYS_capget, &header, sets), 0);
    sets[0].effective &= ~(1U << CAP_SETUID | 1U << CAP_SETGID);
    sets[0].permitted &= ~(1U << CAP_SETUID | 1U << CAP_SETGID);
    ASSERT_EQ(syscall(SYS_capset, &header, sets), 0);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes, Effect effect) {
    signal(
        SIGXFSZ, effect == Refuse ? SIG_IGN : +[](int) { raise(SIGKILL); });
    getrlimit(RLIMIT_FSIZE, &previous);
    const rlimit limit = {bytes, previous.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, SIG_DFL);
}

}  // namespace qdx::test
