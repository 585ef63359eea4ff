#include "utilities/logging.h"

#include <gmock/gmock.h>

#include "tests/support/recorded_log.h"

namespace qdx::test {
namespace {

Lines callbackLines;

void callback(int level, const char* module, const char* component, const char* context,
              const char* function, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    callbackLines = {std::to_string(level),       module, component, context, function,
                     formatted(format, arguments)};
    va_end(arguments);
}

TEST(Logging, OnlyTheFirstSinkThatIsSetGetsAMessage) {
    RecordedLog own("Component");
    RecordedLog global("Component");
    globalLogCallback = callback;

    Log{&own, "Component", "run"}(LogLevel::Detail, "%s %d", "own", 1);
    EXPECT_EQ(own.take(), Lines{"20 run: own 1"});
    EXPECT_EQ(callbackLines, Lines{});

    const Log log{nullptr, "Component", "run"};
    log(LogLevel::Warning, "%s %d", "callback", 2);
    EXPECT_EQ(callbackLines, (Lines{"40", "NexoUtils", "Component", "", "run", "callback 2"}));

    globalLogCallback = nullptr;
    log(LogLevel::Error, "%s %d", "global", 3);
    globalLogger = nullptr;
    log(LogLevel::Error, "dropped");
    EXPECT_EQ(global.take(), Lines{"50 run: global 3"});
}

}  // namespace
}  // namespace qdx::test
