#pragma once

#include <type_traits>

namespace qdx {

enum class LogLevel : int { Detail = 20, Progress = 30, Warning = 40, Error = 50 };

class ILogger {
public:
    virtual ~ILogger() = default;

    // `level` is the value of a LogLevel, and `format` is printf-style.
    virtual void log(int level, const char* function, const char* component, const char* format,
                     ...) = 0;
};

using LogCallback = void (*)(int level, const char* module, const char* component,
                             const char* context, const char* function, const char* format, ...);

// The library-wide sinks. No lock guards them. The library sets neither, and so stays silent.
inline LogCallback globalLogCallback = nullptr;
inline ILogger* globalLogger = nullptr;

// Sends a component's messages, unformatted and unfiltered, to the first sink that is set at that
// moment: `logger`, then `globalLogCallback`, then `globalLogger`.
struct Log {
    ILogger* logger;
    const char* component;
    const char* function = "";

    template <typename... Arguments>
    void operator()(LogLevel level, const char* format, Arguments... arguments) const {
        static_assert((std::is_scalar_v<Arguments> && ...), "printf cannot take an object");
        const int number = static_cast<int>(level);
        if (logger != nullptr) {
            logger->log(number, function, component, format, arguments...);
        } else if (globalLogCallback != nullptr) {
            globalLogCallback(number, "NexoUtils", component, "", function, format, arguments...);
        } else if (globalLogger != nullptr) {
            globalLogger->log(number, function, component, format, arguments...);
        }
    }
};

}  // namespace qdx
