#include "utilities/process_utils.h"

#include "platform/console_user.h"
#include "platform/effective_user.h"
#include "platform/identity.h"
#include "utilities/files.h"

namespace qdx {
namespace {

constexpr const char* kComponent = "ProcessUtils";
constexpr std::chrono::seconds kBringToFrontLimit{10};
constexpr std::chrono::milliseconds kBringToFrontStep{100};

bool bringToFront(platform::Desktop& desktop, pid_t task, const Log& log) {
    log(LogLevel::Progress, "Launching process .... %d", task);
    const auto deadline = desktop.now() + kBringToFrontLimit;
    while (!desktop.knowsProcess(task)) {
        desktop.pause(kBringToFrontStep);
        if (deadline < desktop.now()) {
            return false;
        }
    }
    const bool isInFront = desktop.bringToFront(task);
    log(LogLevel::Progress, "Bring to front process .... %d", task);
    return isInFront;
}

}  // namespace

bool ProcessUtils::launchProcess(const std::string& path, const ArgumentList& arguments,
                                 bool waitForExit, int* exitStatus, bool asApplication,
                                 ILogger* logger) {
    platform::Desktop desktop;
    return launchProcessOn(desktop, path, arguments, waitForExit, exitStatus, asApplication,
                           logger);
}

bool ProcessUtils::launchProcessOn(platform::Desktop& desktop, const std::string& path,
                                   const ArgumentList& arguments, bool waitForExit, int* exitStatus,
                                   bool asApplication, ILogger* logger) {
    if (!pathExists(path)) {
        return false;
    }
    const Log log{logger, kComponent};
    log(LogLevel::Detail, "Launch Process at path %s", path.c_str());
    int index = 0;
    for (const std::string& argument : arguments) {
        log(LogLevel::Detail, "Launch Process With Arg %d : %s", index++, argument.c_str());
    }

    if (asApplication) {
        std::string executable;
        const std::error_code error = desktop.findApplication(path, executable);
        if (!error) {
            return platform::startDetached(executable, arguments);
        }
        log(LogLevel::Warning, "Launch Process get FSRef  ErrorString (%s:%s), For file %s",
            std::to_string(error.value()).c_str(), error.message().c_str(), path.c_str());
    }

    log(LogLevel::Progress, "Launch Process With Task ");
    const auto task = platform::startChild(path, arguments);
    if (!task) {
        return false;
    }
    if (asApplication && !bringToFront(desktop, *task, log)) {
        log(LogLevel::Warning, "Failed bring front... took much time to Launch Process %s",
            path.c_str());
    }
    if (waitForExit) {
        *exitStatus = platform::waitForChild(*task);
    }
    return true;
}

bool ProcessUtils::launchProcessDeElevated(const std::string& path, const ArgumentList& arguments,
                                           bool waitForExit, int* exitStatus, bool asApplication,
                                           ILogger* logger) {
    const Log log{logger, kComponent};
    log(LogLevel::Progress, "Launching process in de elevated mode %s", path.c_str());
    const auto user = platform::findConsoleUser();
    if (!user || user->name == platform::kLoginWindowName) {
        return false;
    }

    const bool wasRoot = platform::isEffectiveUserRoot();
    platform::EffectiveUserSwitch userSwitch(user->userId);
    if (!userSwitch.isActive()) {
        log(LogLevel::Warning, "Can not change the effective user ID of process.");
        if (wasRoot) {
            return false;
        }
    }
    // Root that has switched with no way back can no longer rid the program of its groups.
    const bool canDropRoot = !wasRoot || platform::isRootSwitchedToAnotherUser();
    const bool launched = canDropRoot && launchProcess(path, arguments, waitForExit, exitStatus,
                                                       asApplication, logger);
    if (!launched) {
        log(LogLevel::Error, "Launching the Process failed.");
    }
    if (!userSwitch.restore()) {
        log(LogLevel::Warning, "Resetting to previous user effective failed.");
    }
    return launched;
}

}  // namespace qdx
