#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <system_error>

namespace qdx::platform {

// What a launch asks of the machine besides starting the program. There is no window server, so the
// answers come at once. They are virtual so that a test can play a desktop that is slow or refuses.
class Desktop {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~Desktop() = default;

    // Sets `executable` to the program that opening `path` starts: a bundle's main program, or else
    // the path itself. Answers the error when the path leads nowhere.
    virtual std::error_code findApplication(const std::string& path, std::string& executable);

    // Whether the process exists. A child that has ended does until it is waited for, so nobody
    // polls in vain for a short-lived program.
    virtual bool knowsProcess(pid_t process);

    // Has nothing to raise, and succeeds.
    virtual bool bringToFront(pid_t process);

    virtual Clock::time_point now();
    virtual void pause(Clock::duration duration);
};

}  // namespace qdx::platform
