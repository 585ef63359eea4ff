#include "utilities/path_tokens.h"

#include <gmock/gmock.h>

#include "tests/support/processes.h"
#include "tests/support/scratch_machine.h"
#include "utilities/text.h"

namespace qdx::test {
namespace {

std::string expand(const std::string& path) {
    std::string expanded = "old";
    const bool answer = expandPathTokens(path, expanded);
    EXPECT_EQ(answer, !expanded.empty());
    return expanded;
}

std::string repeated(const std::string& text, int times) {
    return times == 0 ? "" : text + repeated(text, times - 1);
}

TEST(PathTokens, EachNameGivesItsFolderAndCreatesNothing) {
    const ScratchMachine machine;
    machine.seatAtConsole(plainUser());
    const uid_t user = geteuid();
    const StringMap folders = {
        {"OrvaneCommon", "/Library/Application Support/Orvane"},
        {"OrvaneProgramFiles", "/Applications"},
        {"Utilities", "/Applications/Utilities"},
        {"FontsFolder", "/Library/Fonts"},
        {"Common", "/Library/Application Support"},
        {"ProgramFiles", "/Applications"},
        {"SharedApplicationData", "/Library/Application Support"},
        {"SharedDocuments", "/Users"},
        {"Library", "/Library"},
        {"LibraryPreferences", "/Library/Preferences"},
        {"ScriptingAdditions", "/Library/ScriptingAdditions"},
        {"InternetPlugins", "/Library/Internet Plug-Ins"},
        {"ColorSyncProfiles", "/Library/ColorSync"},
        {"UserInternetPlugins", "/Library/Internet Plug-Ins"},
        {"UserPreferences", "/Library/Preferences"},
        {"UserCommon", "/Library/Application Support"},
        {"UserHome", "/Users"},
    };
    for (const auto& [name, folder] : folders) {
        EXPECT_EQ(expand('[' + name + "]/x"), machine.at(folder) + "/x");
    }
    EXPECT_EQ(expand("[UserDocuments]/x"), "/x");
    EXPECT_EQ(expand("[UserDocuments]"), "");
    EXPECT_EQ(geteuid(), user);
    EXPECT_THAT(machine.list("/"), testing::ElementsAre("dev"));
}

TEST(PathTokens, OnlyKnownNamesInPairedBracketsAreReplaced) {
    const StringMap cases = {
        {"", ""},
        {"/x/[Temp][Temp]", "/x//tmp/tmp"},
        {"[[Temp]]", "[/tmp]"},
        {"a]b[Temp]", "a]b/tmp"},
        {"[temp][][Temp", "[temp][][Temp"},
    };
    for (const auto& [path, expanded] : cases) {
        EXPECT_EQ(expand(path), expanded);
    }
}

TEST(PathTokens, ExpansionEndsAfterThirtySteps) {
    EXPECT_EQ(expand(repeated("[x]", 29) + "[Temp]"), repeated("[x]", 29) + "/tmp");
    EXPECT_EQ(expand(repeated("[x]", 30) + "[Temp]"), repeated("[x]", 30) + "[Temp]");

    // An unpaired bracket starts the count again, as its first step.
    const std::string stray = repeated("]", 40);
    EXPECT_THAT(expand(stray + repeated("[x]", 28) + "[Temp]"), testing::EndsWith("/tmp"));
    EXPECT_THAT(expand(stray + repeated("[x]", 29) + "[Temp]"), testing::EndsWith("[Temp]"));
}

}  // namespace
}  // namespace qdx::test
