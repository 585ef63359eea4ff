#include "utilities/folders.h"

#include <gmock/gmock.h>
#include <pwd.h>

#include <filesystem>

#include "platform/bundle.h"
#include "tests/support/processes.h"
#include "tests/support/scratch_machine.h"

namespace qdx::test {
namespace {

using Answer = std::pair<bool, std::string>;

// Takes the bare number, which callers rely on, and starts from an output that is not empty.
Answer lookUp(int id) {
    std::string path = "old";
    const bool found = getFolderPath(static_cast<FolderId>(id), path);
    return {found, path};
}

std::string homeOf(uid_t user) {
    return getpwuid(user)->pw_dir;
}

TEST(Folders, EachNumberNamesItsFolder) {
    const ScratchMachine machine;
    const std::string support = "/Library/Application Support";
    const std::string home = homeOf(getuid());
    const std::map<int, std::string> folders = {
        {0, "/Applications"},
        {2, support},
        {3, support},
        {9, home},
        {10, home + "/Documents"},
        {12, home + support},
        {13, "/Users/Shared"},
        {18, support + "/Orvane"},
        {19, home + support + "/Orvane"},
        {20, "/Users/Shared/Orvane"},
        {21, support + "/Orvane/Nexo"},
        {22, home + support + "/Orvane/Nexo"},
        {23, "/Users/Shared/Orvane/Nexo"},
        {24, "/Applications/Utilities/Orvane Application Manager/"},
        {25, support + "/Orvane/Nexo/Hoplin"},
        {26, home + support + "/Orvane/Nexo/Hoplin"},
        {27, support + "/Orvane/OrvaneApplicationManager/ZPMRefs"},
        {28, support + "/Orvane/VSKRefs"},
        {29, support + "/Orvane/Orvane Desktop Common"},
        {30, "/Applications/Utilities/Orvane Tessaly/"},
        {31, "/Library/Preferences"},
        {32, home + "/Library/Logs"},
    };
    for (const auto& [id, path] : folders) {
        EXPECT_EQ(lookUp(id), Answer(true, machine.at(path))) << id;
    }
    EXPECT_EQ(lookUp(15), Answer(true, "/tmp"));
    for (const int id : {-1, 1, 4, 5, 6, 7, 8, 11, 14, 33}) {
        EXPECT_EQ(lookUp(id), Answer(false, "old")) << id;
    }
    EXPECT_THAT(machine.list(support), testing::IsEmpty()) << "only standard folders are made";
}

TEST(Folders, OnlySomeNumbersReportAFailedLookup) {
    const ScratchMachine machine;
    const std::string brokenRoots[] = {machine.write("/file", ""), machine.at("/\xFF"),
                                       machine.at(std::string(1024, '/'))};
    for (const std::string& root : brokenRoots) {
        SCOPED_TRACE(root);
        setenv("QDX_SCRATCH_ROOT", root.c_str(), 1);
        for (const int id : {0, 2, 3, 31}) {
            EXPECT_EQ(lookUp(id), Answer(false, "old")) << id;
        }
        for (const int id : {10, 12, 13}) {
            EXPECT_EQ(lookUp(id), Answer(true, "old")) << id;
        }
        EXPECT_EQ(lookUp(18), Answer(true, "old/Orvane"));
        EXPECT_EQ(lookUp(22), Answer(true, "old/Orvane/Nexo"));
    }
}

TEST(Folders, LogsFolderIsPrivateAndNeedsAHomeOfAnyLength) {
    const ScratchMachine machine;
    const std::string longRoot = machine.at(std::string(2000, '/'));
    setenv("QDX_SCRATCH_ROOT", longRoot.c_str(), 1);
    EXPECT_EQ(lookUp(32), Answer(false, "old"));

    const std::string home = homeOf(getuid());
    machine.makeFolder(home);
    EXPECT_EQ(lookUp(32), Answer(true, longRoot + home + "/Library/Logs"));
    EXPECT_EQ(machine.modeOf(home + "/Library"), 0700);
    EXPECT_EQ(machine.modeOf(home + "/Library/Logs"), 0700);
}

TEST(Folders, UserFoldersAreMadeAsTheConsoleUser) {
    SKIP_UNLESS_ROOT();
    const ScratchMachine machine;
    const std::string home = homeOf(kNobody);
    machine.makeFolder(home);
    machine.give(home, kNobody);
    machine.seatAtConsole(kNobody);

    EXPECT_EQ(lookUp(10), Answer(true, machine.at(home + "/Documents")));
    EXPECT_EQ(lookUp(19), Answer(true, machine.at(home + "/Library/Application Support/Orvane")));
    EXPECT_EQ(machine.ownerOf(home + "/Documents"), "65534:0");
    EXPECT_EQ(geteuid(), 0);

    machine.seatAtConsole(kDaemon);
    asPlainUser([&] { EXPECT_EQ(lookUp(10), Answer(true, machine.at(home + "/Documents"))); });
}

TEST(Folders, RunningProgramIsItsBundleOrElseItsExecutable) {
    const auto executable = std::filesystem::canonical("/proc/self/exe");
    EXPECT_EQ(lookUp(16), Answer(true, executable));
    EXPECT_EQ(lookUp(17), Answer(true, executable.parent_path()));

    EXPECT_EQ(platform::enclosingBundle("/a/Host.app/Contents/MacOS/tool"), "/a/Host.app");
    for (const char* loose : {"/a/Host/Contents/MacOS/tool", "/a/Host.app/Contents/Helpers/tool",
                              "/a/Host.app/Contents/MacOS/sub/tool", "/tool"}) {
        EXPECT_EQ(platform::enclosingBundle(loose), std::nullopt) << loose;
    }
}

}  // namespace
}  // namespace qdx::test
