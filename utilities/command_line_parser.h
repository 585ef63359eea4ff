#pragma once

#include <string>

#include "utilities/logging.h"
#include "utilities/text.h"

namespace qdx {

// Collects a program's --key=value arguments. Keys are case-sensitive, and neither a key nor a
// value is ever empty.
class CommandLineParser {
public:
    // Adds the arguments that follow the program path; a key keeps the first value that it gets.
    // Malformed arguments are logged and skipped. Null ones and the desktop's "-psn" ones are just
    // skipped. False only when `count` is below 1 or `vector` is null.
    bool parseCommandLine(int count, const char* const* vector);

    // `key` is given without its dashes. On false `value` is unchanged.
    bool getArgumentValue(const std::string& key, std::string& value) const;

private:
    void parseArgument(const std::string& argument);

    StringMap arguments;
    ILogger* logger = nullptr;
};

}  // namespace qdx
