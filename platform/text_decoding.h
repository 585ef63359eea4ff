#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qdx::platform {

// Whether `bytes` are well-formed UTF-8: no overlong form, no surrogate, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// Drops the byte-order mark that UTF-8 `text` may begin with.
void removeUtf8Mark(std::string& text);

// UTF-16 as UTF-8. The bytes are little-endian unless a mark says otherwise, and the mark is not
// part of the text. Nothing when they are not well-formed.
std::optional<std::string> decodeUtf16(std::string_view bytes);

}  // namespace qdx::platform
