#include "utilities/command_line_parser.h"

#include "platform/starts_with.h"

namespace qdx {
namespace {

constexpr const char* kComponent = "CommandLineParser";
constexpr std::string_view kKeyPrefix = "--";
constexpr std::string_view kSerialNumberPrefix = "-psn";

}  // namespace

bool CommandLineParser::parseCommandLine(int count, const char* const* vector) {
    const Log log{logger, kComponent};
    log(LogLevel::Progress,
        "Parsing the command line provided. Number of command line arguments is %d", count);
    if (count < 1 || vector == nullptr) {
        log(LogLevel::Error,
            "Argument count is zero. There should be at least one i.e. name of application.");
        return false;
    }

    if (vector[0] != nullptr) {
        log(LogLevel::Detail,
            "First command line argument is %s, Assuming the first argument to be executable "
            "address ignoring it.",
            vector[0]);
    }
    for (int index = 1; index < count; ++index) {
        if (vector[index] != nullptr) {
            parseArgument(vector[index]);
        }
    }
    return true;
}

void CommandLineParser::parseArgument(const std::string& argument) {
    const Log log{logger, kComponent};
    log(LogLevel::Detail, "Argument specified is %s", argument.c_str());
    if (startsWith(argument, kSerialNumberPrefix)) {
        return;
    }
    const size_t equals = argument.find('=');
    if (equals == std::string::npos) {
        log(LogLevel::Error, R"(The argument does not contain any "=")");
        return;
    }
    if (!startsWith(argument, kKeyPrefix)) {
        log(LogLevel::Error,
            R"(The "--" is not there for the argument. Every argument should have "--")");
        return;
    }

    const std::string key = argument.substr(kKeyPrefix.size(), equals - kKeyPrefix.size());
    const std::string value = argument.substr(equals + 1);
    if (key.empty() || value.empty()) {
        log(LogLevel::Error, "The argument key or value is empty for %s", argument.c_str());
    } else if (!arguments.emplace(key, value).second) {
        log(LogLevel::Error, "The argument %s already sepecified", key.c_str());
    }
}

bool CommandLineParser::getArgumentValue(const std::string& key, std::string& value) const {
    const auto found = arguments.find(key);
    if (found == arguments.end()) {
        return false;
    }
    value = found->second;
    return true;
}

}  // namespace qdx
