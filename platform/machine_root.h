#pragma once

#include <string>

namespace qdx::platform {

// The folder that stands for "/" in every standard folder's path: absolute and without a trailing
// slash, so empty for the real root. The installed library has it fixed at build time, because
// whoever could move it could choose what root runs. Tests link a definition of their own.
std::string machineRoot();

}  // namespace qdx::platform
