#include "tests/support/recorded_log.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace qdx::test {

std::string formatted(const char* format, va_list arguments) {
    char text[4096];
    std::vsnprintf(text, sizeof text, format, arguments);
    return text;
}

RecordedLog::RecordedLog(std::string component) : component(std::move(component)) {
    globalLogger = this;
}

RecordedLog::~RecordedLog() {
    globalLogger = nullptr;
}

void RecordedLog::log(int level, const char* function, const char* sender, const char* format,
                      ...) {
    EXPECT_EQ(sender, component);
    const std::string place = *function == '\0' ? "" : std::string(function) + ": ";
    va_list arguments;
    va_start(arguments, format);
    lines.push_back(std::to_string(level) + ' ' + place + formatted(format, arguments));
    va_end(arguments);
}

}  // namespace qdx::test
