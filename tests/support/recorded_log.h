#pragma once

#include <cstdarg>
#include <string>
#include <utility>
#include <vector>

#include "platform/pinned.h"
#include "utilities/logging.h"

namespace qdx::test {

using Lines = std::vector<std::string>;

std::string formatted(const char* format, va_list arguments);

// The library-wide logger while it lives. It keeps a message as "level text", or as
// "level function: text", and fails the test when it comes from another component.
class RecordedLog : public ILogger, Pinned {
public:
    explicit RecordedLog(std::string component);
    ~RecordedLog() override;

    void log(int level, const char* function, const char* sender, const char* format, ...) override;

    // The messages since the last call.
    Lines take() { return std::exchange(lines, {}); }

private:
    std::string component;
    Lines lines;
};

}  // namespace qdx::test
