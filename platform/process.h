#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// Starting programs. `executable` is run as it stands, with no shell and no PATH search, and a
// start succeeds only once the program is really running.
//
// A program inherits the environment and descriptors 0 to 2, but no other descriptor and no blocked
// or ignored signal. While root is switched to another user, it becomes that user for good (ids,
// groups, HOME, USER and LOGNAME) or does not start.
namespace qdx::platform {

// A program's arguments, without its own path.
using ArgumentList = std::vector<std::string>;

// Starts a program in a session of its own. It is no child of the caller and leaves no zombie.
bool startDetached(const std::string& executable, const ArgumentList& arguments);

// Starts a program as a child of the caller, and answers its process id.
std::optional<pid_t> startChild(const std::string& executable, const ArgumentList& arguments);

// Waits for a child to end. Answers its exit status, 128 plus the number of the signal that killed
// it, or -1 when the host has already collected it.
int waitForChild(pid_t child);

}  // namespace qdx::platform
