#include "platform/text_decoding.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/starts_with.h"

namespace qdx::platform {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kBigEndianMark = "\xFE\xFF";
constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
constexpr size_t kDecodingBufferSize = 16384;

// UTF-8 as a state machine. A byte's row holds the next state for every present state, six bits
// each, and a state's value is its own place in the row. A step is then a single shift, which lets
// the check keep pace with reading the file.
enum State : unsigned {
    Invalid = 0,
    Complete = 6,
    OneToGo = 12,
    TwoToGo = 18,
    ThreeToGo = 24,
    AfterE0 = 30,
    AfterED = 36,
    AfterF0 = 42,
    AfterF4 = 48,
};
constexpr uint64_t kStateMask = 0x3F;

struct Transition {
    State from;
    unsigned firstByte;
    unsigned lastByte;
    State to;
};

// Every step that is not listed leads to Invalid.
constexpr Transition kTransitions[] = {
    {Complete, 0x00, 0x7F, Complete},   // U+0000 to U+007F
    {Complete, 0xC2, 0xDF, OneToGo},    // to U+07FF
    {Complete, 0xE0, 0xE0, AfterE0},    // to U+0FFF
    {Complete, 0xE1, 0xEC, TwoToGo},    // to U+CFFF
    {Complete, 0xED, 0xED, AfterED},    // to U+D7FF
    {Complete, 0xEE, 0xEF, TwoToGo},    // U+E000 to U+FFFF
    {Complete, 0xF0, 0xF0, AfterF0},    // to U+3FFFF
    {Complete, 0xF1, 0xF3, ThreeToGo},  // to U+FFFFF
    {Complete, 0xF4, 0xF4, AfterF4},    // to U+10FFFF

    {AfterE0, 0xA0, 0xBF, OneToGo},  // Lower would be overlong.
    {AfterED, 0x80, 0x9F, OneToGo},  // Higher would be a surrogate.
    {AfterF0, 0x90, 0xBF, TwoToGo},  // Lower would be overlong.
    {AfterF4, 0x80, 0x8F, TwoToGo},  // Higher would pass U+10FFFF.

    {ThreeToGo, 0x80, 0xBF, TwoToGo},  // Any continuation byte will do from here on.
    {TwoToGo, 0x80, 0xBF, OneToGo},    {OneToGo, 0x80, 0xBF, Complete},
};

constexpr auto kRows = [] {
    std::array<uint64_t, 256> rows{};
    for (const Transition& step : kTransitions) {
        for (unsigned byte = step.firstByte; byte <= step.lastByte; ++byte) {
            rows[byte] |= uint64_t{step.to} << step.from;
        }
    }
    return rows;
}();

uint64_t advance(uint64_t state, std::string_view bytes) {
    for (const char byte : bytes) {
        state = kRows[static_cast<unsigned char>(byte)] >> (state & kStateMask);
    }
    return state & kStateMask;
}

constexpr size_t kBlockSize = 32;

bool isAsciiBlock(const char* block) {
    constexpr uint64_t kHighBits = 0x8080808080808080;
    std::array<uint64_t, kBlockSize / sizeof(uint64_t)> words{};
    std::memcpy(words.data(), block, kBlockSize);
    return ((words[0] | words[1] | words[2] | words[3]) & kHighBits) == 0;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    uint64_t state = Complete;
    for (; bytes.size() >= kBlockSize && state != Invalid; bytes.remove_prefix(kBlockSize)) {
        if (state != Complete || !isAsciiBlock(bytes.data())) {
            state = advance(state, {bytes.data(), kBlockSize});
        }
    }
    return state != Invalid && advance(state, bytes) == Complete;
}

void removeUtf8Mark(std::string& text) {
    if (startsWith(text, kUtf8Mark)) {
        text.erase(0, kUtf8Mark.size());
    }
}

std::optional<std::string> decodeUtf16(std::string_view bytes) {
    const bool isBigEndian = startsWith(bytes, kBigEndianMark);
    if (isBigEndian || startsWith(bytes, kLittleEndianMark)) {
        bytes.remove_prefix(kBigEndianMark.size());
    }
    iconv_t opened = iconv_open("UTF-8", isBigEndian ? "UTF-16BE" : "UTF-16LE");
    if (reinterpret_cast<intptr_t>(opened) == -1) {
        return std::nullopt;
    }
    const std::unique_ptr<void, decltype(&iconv_close)> converter(opened, iconv_close);

    std::string text;
    char* input = const_cast<char*>(bytes.data());  // iconv only reads it.
    size_t inputLeft = bytes.size();
    while (inputLeft > 0) {
        std::array<char, kDecodingBufferSize> block;
        char* output = block.data();
        size_t room = block.size();
        const size_t result = iconv(converter.get(), &input, &inputLeft, &output, &room);
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            return std::nullopt;
        }
        text.append(block.data(), output);
    }
    return text;
}

}  // namespace qdx::platform
