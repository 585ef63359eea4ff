#pragma once

#include <map>
#include <string>

namespace qdx {

// Ordered by the bytes of the keys, which fixes the order of the columns in generated SQL.
using StringMap = std::map<std::string, std::string>;

// These two replace `output` and always answer true: by a copy of the input, and by the pointer as
// "%p" writes it.
bool convert(const std::string& input, std::string& output);
bool convert(void* pointer, std::string& output);

// Replaces `output` by a new UUID (36 characters, upper case). False, with `output` unchanged, only
// when the system gives no random bytes.
bool createUUIDString(std::string& output);

std::string convertToString(const std::string& input);

// Changes A to Z only, whatever the host's locale.
std::string toLowerCopy(const std::string& input);

}  // namespace qdx
