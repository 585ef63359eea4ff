#include "platform/process.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <sys/wait.h>

#include <csignal>

#include "tests/support/processes.h"
#include "tests/support/scratch_machine.h"

namespace qdx::test {
namespace {

using platform::ArgumentList;
using testing::ContainsRegex;
using testing::HasSubstr;

// Every promise holds for detached programs and for children alike.
class Process : public testing::TestWithParam<bool> {
protected:
    static bool start(const std::string& executable, const ArgumentList& arguments = {}) {
        if (GetParam()) {
            return platform::startDetached(executable, arguments);
        }
        const auto child = platform::startChild(executable, arguments);
        return child && platform::waitForChild(*child) == 0;
    }
};

INSTANTIATE_TEST_SUITE_P(Routes, Process, testing::Bool(),
                         [](const auto& route) { return route.param ? "Detached" : "Child"; });

TEST_P(Process, ArgumentsArriveUntouched) {
    EXPECT_EQ(outputOf([] {
                  EXPECT_TRUE(start("/usr/bin/printf", {"<%s>", "a b", "", "$HOME;*", "\xFF"}));
              }),
              "<a b><><$HOME;*><\xFF>");
}

TEST_P(Process, AFailedExecIsAFailureAndNoZombieIsLeft) {
    const ScratchMachine machine;
    EXPECT_FALSE(start("true")) << "PATH is not searched";
    EXPECT_FALSE(start(machine.write("/no-interpreter", "exit 0\n", 0755)));
    EXPECT_FALSE(start(machine.write("/not-executable", "#!/bin/sh\n")));
    EXPECT_TRUE(start("/bin/true"));
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

TEST_P(Process, NeitherDescriptorsNorSignalSettingsAreInherited) {
    const std::string output = outputOf([] {
        ASSERT_EQ(fcntl(STDOUT_FILENO, F_DUPFD, 200), 200);
        ASSERT_GT(dup(STDOUT_FILENO), 0);
        signal(SIGPIPE, SIG_IGN);
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGTERM);
        sigprocmask(SIG_SETMASK, &blocked, nullptr);

        EXPECT_TRUE(start("/bin/ls", {"-m", "/proc/self/fd"}));
        EXPECT_TRUE(start("/bin/grep", {"^Sig", "/proc/self/status"}));

        sigprocmask(SIG_SETMASK, nullptr, &blocked);
        EXPECT_TRUE(sigismember(&blocked, SIGTERM) == 1 && sigismember(&blocked, SIGINT) == 0);
    });
    EXPECT_THAT(output, HasSubstr("0, 1, 2, 3\n")) << "3 is the listing itself";
    EXPECT_THAT(output, HasSubstr("SigBlk:\t0000000000000000\n"));
    // Signals 32 and 33 belong to the C library, which lets nobody reset them.
    EXPECT_THAT(output, ContainsRegex("SigIgn:\t0000000[01][08]0000000\n"));
}

TEST_P(Process, RootSwitchedToAUserStartsProgramsAsThatUserForGood) {
    SKIP_UNLESS_ROOT();
    for (const uid_t realUser : {uid_t{0}, kDaemon}) {  // The second is a set-user-id host.
        const std::string output = outputOf([&] {
            const gid_t rootGroups[] = {0, 80};
            ASSERT_EQ(setgroups(2, rootGroups), 0);
            ASSERT_EQ(setresuid(realUser, kNobody, 0), 0);
            for (const char* name : {"HOME", "USER", "LOGNAME", "HOMELY"}) {
                setenv(name, "root's", 1);
            }
            EXPECT_TRUE(start("/bin/grep", {"-E", "^(Uid|Gid|Groups)", "/proc/self/status"}));
            EXPECT_TRUE(start("/usr/bin/printenv", {"HOME", "USER", "LOGNAME", "HOMELY"}));
        });
        EXPECT_THAT(output, HasSubstr("Uid:\t65534\t65534\t65534\t65534\n"
                                      "Gid:\t65534\t65534\t65534\t65534\n"
                                      "Groups:\t65534 \n"));
        EXPECT_THAT(output, HasSubstr("/nonexistent\nnobody\nnobody\nroot's\n"));
    }
}

TEST_P(Process, NothingStartsWhenRootCannotBeGivenUp) {
    SKIP_UNLESS_ROOT();
    inChild([] {
        ASSERT_EQ(seteuid(kNoAccount), 0);
        EXPECT_FALSE(start("/bin/true"));
    });
    inChild([] {
        ASSERT_EQ(setresuid(0, 0, kNobody), 0);
        forbidUserSwitch();
        ASSERT_EQ(seteuid(kNobody), 0);
        EXPECT_FALSE(start("/bin/true"));
    });
}

TEST(DetachedProcess, StartsEvenWhenTheHostIgnoresItsChildren) {
    inChild([] {
        signal(SIGCHLD, SIG_IGN);
        EXPECT_TRUE(platform::startDetached("/bin/true", {}));
        EXPECT_FALSE(platform::startDetached("/dev/null", {}));
    });
}

}  // namespace
}  // namespace qdx::test
