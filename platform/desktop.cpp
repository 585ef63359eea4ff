#include "platform/desktop.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/bundle.h"

namespace qdx::platform {

std::error_code Desktop::findApplication(const std::string& path, std::string& executable) {
    std::error_code error;
    const bool isFolder = std::filesystem::is_directory(path, error);
    if (!error) {
        executable = isFolder ? bundleExecutable(path).value_or(path) : path;
    }
    return error;
}

bool Desktop::knowsProcess(pid_t process) {
    return kill(process, 0) == 0 || errno == EPERM;
}

bool Desktop::bringToFront(pid_t /*process*/) {
    return true;
}

Desktop::Clock::time_point Desktop::now() {
    return Clock::now();
}

void Desktop::pause(Clock::duration duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace qdx::platform
