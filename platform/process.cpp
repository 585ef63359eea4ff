#include "platform/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "platform/file_descriptor.h"
#include "platform/identity.h"
#include "platform/pinned.h"

namespace qdx::platform {
namespace {

enum class Kinship { Child, Detached };

// What exec needs, made ready before the fork: the host may have threads, so the child must not
// allocate. The arrays point into strings that belong to the caller.
struct Program {
    const char* executable;
    std::vector<char*> arguments;
    std::vector<char*> environment;
    std::optional<Identity> identity;
};

std::vector<char*> nullTerminated(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> environmentFor(const std::optional<Identity>& identity) {
    std::vector<std::string> variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view variable = *entry;
        const std::string_view name = variable.substr(0, variable.find('='));
        if (!identity || (name != "HOME" && name != "USER" && name != "LOGNAME")) {
            variables.emplace_back(variable);
        }
    }
    if (identity) {
        variables.push_back("HOME=" + identity->account.home);
        variables.push_back("USER=" + identity->account.name);
        variables.push_back("LOGNAME=" + identity->account.name);
    }
    return variables;
}

// Keeps the host's signal handlers from running in a child that has not reset them yet.
class SignalsBlocked : Pinned {
public:
    SignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &previous);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }

private:
    sigset_t previous{};
};

void resetSignals() {
    for (int number = 1; number < NSIG; ++number) {
        signal(number, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

[[noreturn]] void reportFailure(int report) {
    [[maybe_unused]] const ssize_t written = write(report, "!", 1);
    _exit(EXIT_FAILURE);
}

// Leaves the rest to a grandchild, which the system adopts and collects.
void detach(int report) {
    const pid_t grandchild = setsid() < 0 ? -1 : fork();
    if (grandchild < 0) {
        reportFailure(report);
    }
    if (grandchild > 0) {
        _exit(EXIT_SUCCESS);
    }
}

[[noreturn]] void becomeProgram(const Program& program, int report) {
    constexpr int kLastDescriptor = STDERR_FILENO + 1;
    if (dup2(report, kLastDescriptor) < 0 || fcntl(kLastDescriptor, F_SETFD, FD_CLOEXEC) != 0) {
        reportFailure(report);
    }
    closefrom(kLastDescriptor + 1);

    if (!program.identity || assumeIdentity(*program.identity)) {
        resetSignals();
        execve(program.executable, program.arguments.data(), program.environment.data());
    }
    reportFailure(kLastDescriptor);
}

pid_t forkProgram(const Program& program, Kinship kinship, int report) {
    const SignalsBlocked blocked;
    const pid_t child = fork();
    if (child == 0) {
        if (kinship == Kinship::Detached) {
            detach(report);
        }
        becomeProgram(program, report);
    }
    return child;
}

// The child reports a failure through a pipe; a successful exec closes it with nothing said. The
// exit status could not tell as much, since the host may collect children before we do.
std::optional<pid_t> run(const Program& program, Kinship kinship) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    const FileDescriptor listener(ends[0]);
    FileDescriptor report(ends[1]);
    const pid_t child = forkProgram(program, kinship, report.get());
    if (child < 0) {
        return std::nullopt;
    }
    report.close();

    char failure = 0;
    const bool started = TEMP_FAILURE_RETRY(read(listener.get(), &failure, 1)) == 0;
    if (!started || kinship == Kinship::Detached) {
        waitForChild(child);
    }
    return started ? std::optional(child) : std::nullopt;
}

std::optional<pid_t> start(const std::string& executable, ArgumentList arguments, Kinship kinship) {
    std::optional<Identity> identity;
    if (isRootSwitchedToAnotherUser()) {
        identity = findIdentity(geteuid());
        if (!identity) {
            return std::nullopt;
        }
    }
    arguments.insert(arguments.begin(), executable);
    std::vector<std::string> environment = environmentFor(identity);
    return run(
        {executable.c_str(), nullTerminated(arguments), nullTerminated(environment), identity},
        kinship);
}

}  // namespace

bool startDetached(const std::string& executable, const ArgumentList& arguments) {
    return start(executable, arguments, Kinship::Detached).has_value();
}

std::optional<pid_t> startChild(const std::string& executable, const ArgumentList& arguments) {
    return start(executable, arguments, Kinship::Child);
}

int waitForChild(pid_t child) {
    constexpr int kKilledBySignal = 128;
    int status = 0;
    if (TEMP_FAILURE_RETRY(waitpid(child, &status, 0)) < 0) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : kKilledBySignal + WTERMSIG(status);
}

}  // namespace qdx::platform
