#pragma once

#include <string>

#include "platform/desktop.h"
#include "platform/process.h"
#include "utilities/logging.h"

namespace qdx {

using platform::ArgumentList;

class ProcessUtils {
public:
    ProcessUtils() = delete;

    // Starts the program or bundle at `path`, and answers whether it started.
    //
    // With `asApplication` it is detached and never waited for. Otherwise, or when that route
    // cannot be prepared, it is started as a task: a child of the caller. An application that had
    // to become a task is given 10 seconds to come to the front. With `waitForExit` a task is
    // waited for and its status is stored in `exitStatus`. `logger` may be null.
    static bool launchProcess(const std::string& path, const ArgumentList& arguments,
                              bool waitForExit, int* exitStatus, bool asApplication,
                              ILogger* logger);

    // The same as the console user, who is the effective user of the whole process meanwhile.
    // Starts nothing when nobody, or only the login window, is at the console. When the switch is
    // refused, root starts nothing and any other caller starts the program as itself.
    static bool launchProcessDeElevated(const std::string& path, const ArgumentList& arguments,
                                        bool waitForExit, int* exitStatus, bool asApplication,
                                        ILogger* logger);

    // launchProcess on a desktop of the caller's choice.
    static bool launchProcessOn(platform::Desktop& desktop, const std::string& path,
                                const ArgumentList& arguments, bool waitForExit, int* exitStatus,
                                bool asApplication, ILogger* logger);
};

}  // namespace qdx
