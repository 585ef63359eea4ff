#include <cstdlib>

#include "platform/machine_root.h"

// Never part of the installed library. Without a scratch folder it would work on the real machine,
// so it stops instead.
std::string qdx::platform::machineRoot() {
    const char* root = std::getenv("QDX_SCRATCH_ROOT");
    if (root == nullptr || *root != '/') {
        std::abort();
    }
    return root;
}
