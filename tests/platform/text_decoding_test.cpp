#include "platform/text_decoding.h"

#include <gtest/gtest.h>

namespace qdx::platform {
namespace {

TEST(TextDecoding, Utf8IsJudgedTheSameAtEveryOffset) {
    const std::pair<std::string, bool> cases[] = {
        {"\xC2\x80", true},          {"\xC1\xBF", false},
        {"\xE0\xA0\x80", true},      {"\xE0\x9F\xBF", false},
        {"\xED\x9F\xBF", true},      {"\xED\xA0\x80", false},
        {"\xEF\xBF\xBF", true},      {"\xF0\x90\x80\x80", true},
        {"\xF0\x8F\xBF\xBF", false}, {"\xF4\x8F\xBF\xBF", true},
        {"\xF4\x90\x80\x80", false}, {"\xF3\x80\x80\x80", true},
        {"\xF5\x80\x80\x80", false}, {"\x80", false},
        {"\xE2\x82", false},
    };
    for (const auto& [bytes, isValid] : cases) {
        for (size_t offset = 0; offset < 70; ++offset) {
            SCOPED_TRACE(testing::PrintToString(bytes) + " at " + std::to_string(offset));
            const std::string text = std::string(offset, 'a') + bytes;
            EXPECT_EQ(isValidUtf8(text), isValid);
            EXPECT_EQ(isValidUtf8(text + std::string(70, 'z')), isValid);
        }
    }
    EXPECT_FALSE(isValidUtf8(std::string(31, 'a') + "\xC2" + std::string(32, 'a') + "\x80"));
}

TEST(TextDecoding, LongUtf16IsDecodedWhole) {
    std::string utf16;
    std::string utf8;
    for (int count = 0; count < 20000; ++count) {
        utf16 += "\xAC\x20";
        utf8 += "€";
    }
    EXPECT_EQ(decodeUtf16(utf16), utf8);
}

}  // namespace
}  // namespace qdx::platform
