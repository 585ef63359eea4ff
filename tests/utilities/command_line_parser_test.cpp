#include "utilities/command_line_parser.h"

#include <gmock/gmock.h>

#include "tests/support/recorded_log.h"

namespace qdx::test {
namespace {

TEST(CommandLineParser, KeepsTheFirstValueOfEachWellFormedKey) {
    const char* first[] = {"--program=x", "--a=1=2", nullptr, "---b=3", "--a=4", "-c=5", "--d="};
    const char* second[] = {nullptr, "--a=6", "--e= 7", "--beyond=8"};
    CommandLineParser parser;
    EXPECT_TRUE(parser.parseCommandLine(7, first));
    EXPECT_TRUE(parser.parseCommandLine(3, second));

    const StringMap stored = {{"a", "1=2"}, {"-b", "3"}, {"e", " 7"}};
    for (const char* key : {"a", "-b", "e", "A", "b", "c", "d", "program", "beyond"}) {
        SCOPED_TRACE(key);
        const bool isStored = stored.count(key) == 1;
        std::string value = "unchanged";
        EXPECT_EQ(parser.getArgumentValue(key, value), isStored);
        EXPECT_EQ(value, isStored ? stored.at(key) : "unchanged");
    }
}

TEST(CommandLineParser, SaysWhyItSkipsAnArgument) {
    RecordedLog log("CommandLineParser");
    const char* vector[] = {"host", "-psn=1", "-ps", "k=v", "--=v", "--k=%s", "--k=2"};
    EXPECT_TRUE(CommandLineParser().parseCommandLine(7, vector));
    EXPECT_THAT(
        log.take(),
        testing::ElementsAre(
            "30 Parsing the command line provided. Number of command line arguments is 7",
            "20 First command line argument is host, Assuming the first argument to be executable "
            "address ignoring it.",
            "20 Argument specified is -psn=1",  //
            "20 Argument specified is -ps", R"(50 The argument does not contain any "=")",
            "20 Argument specified is k=v",
            R"(50 The "--" is not there for the argument. Every argument should have "--")",
            "20 Argument specified is --=v", "50 The argument key or value is empty for --=v",
            "20 Argument specified is --k=%s",  //
            "20 Argument specified is --k=2", "50 The argument k already sepecified"));
}

TEST(CommandLineParser, FailsWithoutAProgramPath) {
    RecordedLog log("CommandLineParser");
    const char* vector[] = {"host"};
    EXPECT_FALSE(CommandLineParser().parseCommandLine(0, vector));
    EXPECT_EQ(log.take().back(),
              "50 Argument count is zero. There should be at least one i.e. name of application.");
    EXPECT_FALSE(CommandLineParser().parseCommandLine(2, nullptr));
    EXPECT_TRUE(CommandLineParser().parseCommandLine(1, vector));
}

}  // namespace
}  // namespace qdx::test
