#pragma once

#include <fcntl.h>

#include <utility>
#include <vector>

#include "platform/file_descriptor.h"

namespace qdx::platform {

// Holds the places of those of descriptors 0 to 2 that the host has closed, and frees them when it
// goes. SQLite will not keep a database there, and would plug them with /dev/null for good.
class StandardDescriptorsReserved {
public:
    StandardDescriptorsReserved() {
        while (true) {
            FileDescriptor lowest(open("/dev/null", O_RDONLY | O_CLOEXEC));
            if (!lowest.isOpen() || lowest.get() > STDERR_FILENO) {
                return;
            }
            placeholders.push_back(std::move(lowest));
        }
    }

private:
    std::vector<FileDescriptor> placeholders;
};

}  // namespace qdx::platform
