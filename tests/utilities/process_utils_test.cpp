#include "utilities/process_utils.h"

#include <gmock/gmock.h>

#include "tests/support/processes.h"
#include "tests/support/recorded_log.h"
#include "tests/support/scratch_machine.h"

namespace qdx::test {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::StartsWith;

constexpr bool kAsApplication = true;
constexpr bool kAsTask = false;
constexpr int kUntouched = -7;

// Never finds an application, and keeps a clock of its own.
struct ReluctantDesktop : platform::Desktop {
    std::error_code findApplication(const std::string& /*path*/,
                                    std::string& /*executable*/) override {
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    bool knowsProcess(pid_t process) override {
        return waited >= knowsAfter && Desktop::knowsProcess(process);
    }
    bool bringToFront(pid_t process) override { return raises && Desktop::bringToFront(process); }
    Clock::time_point now() override { return Clock::time_point(waited); }
    void pause(Clock::duration duration) override { waited += duration; }

    Clock::duration knowsAfter{};
    bool raises = true;
    Clock::duration waited{};
};

class Launch : public testing::Test {
protected:
    bool launch(const std::string& path, const ArgumentList& arguments, bool asApplication) {
        return ProcessUtils::launchProcess(path, arguments, true, &status, asApplication, &log);
    }

    // Starts a program that prints its user id.
    bool launchDeElevated(const std::string& path = "/usr/bin/id") {
        return ProcessUtils::launchProcessDeElevated(path, {"-ru"}, true, &status, kAsTask, &log);
    }

    ScratchMachine machine;
    RecordedLog log{"ProcessUtils"};
    int status = kUntouched;
};

TEST_F(Launch, AMissingPathFailsInSilence) {
    EXPECT_FALSE(launch("", {}, kAsApplication));
    EXPECT_FALSE(launch(machine.at("/missing"), {}, kAsTask));
    EXPECT_EQ(log.take(), Lines{});
}

TEST_F(Launch, AnApplicationIsStartedFromItsBundleAndNotWaitedFor) {
    machine.write("/My.Tool.app/Contents/MacOS/My.Tool", "#!/bin/sh\necho \"$@\"; exit 3\n", 0755);
    const std::string bundle = machine.at("/My.Tool.app/");
    const std::string output = outputOf([&] {
        EXPECT_TRUE(launch(bundle, {"a", "b"}, kAsApplication));
        EXPECT_EQ(status, kUntouched);
        EXPECT_THAT(log.take(), ElementsAre("20 Launch Process at path " + bundle,
                                            "20 Launch Process With Arg 0 : a",
                                            "20 Launch Process With Arg 1 : b"));
    });
    EXPECT_EQ(output, "a b\n");
}

TEST_F(Launch, AnApplicationThatFailsIsNotTriedAsATask) {
    const std::string path = machine.makeFolder("/Empty.app");
    EXPECT_FALSE(launch(path, {}, kAsApplication));
    EXPECT_EQ(log.take(), Lines{"20 Launch Process at path " + path});
}

TEST_F(Launch, ATaskGivesItsExitStatus) {
    EXPECT_FALSE(launch(machine.makeFolder("/folder"), {}, kAsTask));
    EXPECT_EQ(status, kUntouched);

    EXPECT_TRUE(launch("/bin/sh", {"-c", "exit 3"}, kAsTask));
    EXPECT_EQ(status, 3);
    EXPECT_EQ(log.take().back(), "30 Launch Process With Task ");

    EXPECT_TRUE(launch("/bin/sh", {"-c", "kill -9 $$"}, kAsTask));
    EXPECT_EQ(status, 128 + 9);
}

TEST_F(Launch, TheFallbackTaskGetsTenSecondsToComeToTheFront) {
    const std::string raised = "30 Bring to front process .... ";
    const std::string failed =
        "40 Failed bring front... took much time to Launch Process /bin/false";
    const struct {
        std::chrono::milliseconds knowsAfter;
        bool raises;
        std::chrono::milliseconds waited;
        Lines ending;
    } cases[] = {
        {0ms, true, 0ms, {raised}},
        {10s, true, 10s, {raised}},
        {250ms, false, 300ms, {raised, failed}},
        {1h, true, 10100ms, {failed}},
    };
    for (const auto& [knowsAfter, raises, waited, ending] : cases) {
        SCOPED_TRACE(knowsAfter.count());
        ReluctantDesktop desktop;
        desktop.knowsAfter = knowsAfter;
        desktop.raises = raises;
        status = kUntouched;
        EXPECT_TRUE(ProcessUtils::launchProcessOn(desktop, "/bin/false", {}, true, &status,
                                                  kAsApplication, &log));
        EXPECT_EQ(status, 1);
        EXPECT_EQ(desktop.waited, waited);

        std::vector<testing::Matcher<std::string>> expected = {
            "20 Launch Process at path /bin/false",
            "40 Launch Process get FSRef  ErrorString (2:No such file or directory), For file "
            "/bin/false",
            "30 Launch Process With Task ", StartsWith("30 Launching process .... ")};
        for (const std::string& line : ending) {
            expected.push_back(StartsWith(line));
        }
        EXPECT_THAT(log.take(), testing::ElementsAreArray(expected));
    }
}

TEST_F(Launch, DeElevatedRunsAsTheConsoleUserAndSwitchesBack) {
    const uid_t caller = geteuid();
    machine.seatAtConsole(plainUser());
    EXPECT_EQ(outputOf([&] { EXPECT_TRUE(launchDeElevated()); }),
              std::to_string(plainUser()) + '\n');

    EXPECT_FALSE(launchDeElevated(machine.at("/missing")));
    EXPECT_EQ(log.take().back(), "50 Launching the Process failed.");
    EXPECT_EQ(geteuid(), caller);
}

TEST_F(Launch, DeElevatedStartsNothingWithoutAUserAtTheConsole) {
    const Lines onlyTheFirst = {"30 Launching process in de elevated mode /usr/bin/id"};
    EXPECT_FALSE(launchDeElevated());
    EXPECT_EQ(log.take(), onlyTheFirst);

    SKIP_UNLESS_ROOT();
    for (const uid_t owner : {uid_t{0}, kNoAccount}) {
        machine.seatAtConsole(owner);
        EXPECT_FALSE(launchDeElevated());
        EXPECT_EQ(log.take(), onlyTheFirst);
    }
}

TEST_F(Launch, ARefusedSwitchStopsRootButNotAPlainUser) {
    SKIP_UNLESS_ROOT();
    const std::string refused = "40 Can not change the effective user ID of process.";
    machine.seatAtConsole(kDaemon);

    const std::string ofRoot = outputOf([&] {
        forbidUserSwitch();
        EXPECT_FALSE(launchDeElevated());
        EXPECT_EQ(log.take().back(), refused);
    });
    EXPECT_EQ(ofRoot, "");

    const std::string ofPlainUser = outputOf([&] {
        ASSERT_EQ(setuid(kNobody), 0);
        EXPECT_TRUE(launchDeElevated());
        EXPECT_THAT(log.take(), Contains(refused));
    });
    EXPECT_EQ(ofPlainUser, "65534\n");
}

TEST_F(Launch, RootWithNoWayBackStartsNothing) {
    SKIP_UNLESS_ROOT();
    machine.seatAtConsole(kNobody);
    inChild([&] {
        ASSERT_EQ(setresuid(kDaemon, 0, kDaemon), 0);
        EXPECT_FALSE(launchDeElevated("/bin/true"));
    });
}

TEST_F(Launch, ARefusedSwitchBackIsOnlyLogged) {
    SKIP_UNLESS_ROOT();
    machine.seatAtConsole(kNobody);
    inChild([&] {
        ASSERT_EQ(setresuid(kNobody, kDaemon, kNobody), 0);
        EXPECT_TRUE(launchDeElevated("/bin/true"));
        EXPECT_EQ(log.take().back(), "40 Resetting to previous user effective failed.");
    });
}

}  // namespace
}  // namespace qdx::test
