#pragma once

#include "product_records/installed/pim_logger.h"
#include "tests/support/recorded_log.h"

namespace qdx::test {

// Keeps each message behind the initial of its operation: "I", "W", "E" or "C".
class RecordedPimLog : public PIMLogger {
public:
#define QDX_RECORD(initial)                                    \
    va_list arguments;                                         \
    va_start(arguments, format);                               \
    lines.push_back((initial) + formatted(format, arguments)); \
    va_end(arguments)

    void logInfo(const char* format, ...) override {
        QDX_RECORD("I ");
    }
    void logWarning(const char* /*function*/, const char* format, ...) override {
        QDX_RECORD("W ");
    }
    void logError(const char* /*function*/, const char* format, ...) override {
        QDX_RECORD("E ");
    }
    void logCritical(const char* /*function*/, const char* format, ...) override {
        QDX_RECORD("C ");
    }

#undef QDX_RECORD

    // The messages since the last call.
    Lines take() {
        return std::exchange(lines, {});
    }

private:
    Lines lines;
};

}  // namespace qdx::test
