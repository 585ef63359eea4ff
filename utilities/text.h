#pragma once

#include <map>
#include <string>

namespace qdx {

// Ordered by the bytes of the keys, which fixes the order of the columns in generated SQL.
using StringMap = std::map<std::string, std::string>;

// These three replace `output` and always answer true: by a copy of the input, by the pointer as
// "%p" writes it, and by a new UUID (36 characters, upper case).
bool convert(const std::string& input, std::string& output);
bool convert(void* pointer, std::string& output);
bool createUUIDString(std::string& output);

std::string convertToString(const std::string& input);

// Changes A to Z only, whatever the host's locale.
std::string toLowerCopy(const std::string& input);

}  // namespace qdx
