#include "utilities/text.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace qdx::test {
namespace {

TEST(Text, LowerCaseChangesOnlyAToZ) {
    EXPECT_EQ(toLowerCopy("@AppsPanel Z[\xC3\x84\xFF"), "@appspanel z[\xC3\x84\xFF");
}

TEST(Text, ConvertReplacesItsOutput) {
    std::string text = "old";
    EXPECT_TRUE(convert("new", text));
    EXPECT_EQ(text, "new");
    EXPECT_TRUE(convert(&text, text));
    EXPECT_EQ(std::stoull(text, nullptr, 16), reinterpret_cast<uintptr_t>(&text));
}

TEST(Text, UuidsAreCanonicalAndFresh) {
    std::string first;
    std::string second;
    EXPECT_TRUE(createUUIDString(first) && createUUIDString(second));
    EXPECT_THAT(first, testing::MatchesRegex(
                           "[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}"));
    EXPECT_NE(first, second);
}

TEST(Text, MakingAUuidLeavesTheHostsRandomSequenceAlone) {
    srandom(7);
    const long expected = random();
    srandom(7);
    std::string uuid;
    createUUIDString(uuid);
    EXPECT_EQ(random(), expected);
}

}  // namespace
}  // namespace qdx::test
