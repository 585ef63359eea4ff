#pragma once

#include <unistd.h>

#include <utility>

namespace qdx::platform {

// Owns a descriptor. A negative one, as a failed open gives, is taken for none.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor = -1) : descriptor(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept
        : descriptor(std::exchange(other.descriptor, -1)) {}
    ~FileDescriptor() { close(); }

    bool isOpen() const { return descriptor >= 0; }
    int get() const { return descriptor; }

    // Closes early. False when the system reports an error, which may be that of a late write.
    bool close() { return !isOpen() || ::close(std::exchange(descriptor, -1)) == 0; }

private:
    int descriptor;
};

}  // namespace qdx::platform
