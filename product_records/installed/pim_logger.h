#pragma once

namespace qdx {

// The optional message sink of the installed-product database. Formats are printf-style, and
// `function` is always empty.
class PIMLogger {
public:
    virtual ~PIMLogger() = default;

    virtual void logInfo(const char* format, ...) = 0;
    virtual void logWarning(const char* function, const char* format, ...) = 0;
    virtual void logError(const char* function, const char* format, ...) = 0;
    virtual void logCritical(const char* function, const char* format, ...) = 0;
};

enum class Severity { Info, Warning, Error, Critical };

// A PIMLogger that may be absent, and is not owned. Without one a message goes nowhere, not even to
// the library-wide sinks.
class OptionalPIMLogger {
public:
    explicit OptionalPIMLogger(PIMLogger* logger) : logger(logger) {}

    template <typename... Arguments>
    void log(Severity severity, const char* format, Arguments... arguments) const {
        if (logger == nullptr) {
            return;
        }
        switch (severity) {
            case Severity::Info:
                return logger->logInfo(format, arguments...);
            case Severity::Warning:
                return logger->logWarning("", format, arguments...);
            case Severity::Error:
                return logger->logError("", format, arguments...);
            case Severity::Critical:
                return logger->logCritical("", format, arguments...);
        }
    }

private:
    PIMLogger* logger;
};

}  // namespace qdx
