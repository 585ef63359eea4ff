#pragma once

namespace qdx {

// The statements that bring a payload database to one version, up to a null one.
using VersionScript = const char* const*;

// Entry v - 1 is the script of version v, and a null entry ends the table.
extern const VersionScript pdbVersionScripts[];

}  // namespace qdx
