#include "utilities/text.h"

#include <cstdio>

#include "platform/uuid.h"

namespace qdx {

bool convert(const std::string& input, std::string& output) {
    output = input;
    return true;
}

bool convert(void* pointer, std::string& output) {
    char text[128] = {};
    std::snprintf(text, sizeof text, "%p", pointer);
    output = text;
    return true;
}

bool createUUIDString(std::string& output) {
    const auto uuid = platform::newUuid();
    output = uuid.value_or(output);
    return uuid.has_value();
}

std::string convertToString(const std::string& input) {
    std::string output;
    convert(input, output);
    return output;
}

std::string toLowerCopy(const std::string& input) {
    std::string lower = input;
    for (char& byte : lower) {
        if (byte >= 'A' && byte <= 'Z') {
            byte = static_cast<char>(byte - 'A' + 'a');
        }
    }
    return lower;
}

}  // namespace qdx
