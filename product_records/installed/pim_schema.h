#pragma once

#include <array>

// The file format of qvpim.db. SQLite stores these texts in a file that installers share, so every
// byte of them counts, the stray blanks included.
namespace qdx {

constexpr int kPimSchemaVersion = 2;

// The oldest version whose readers can still use a file of this one.
constexpr int kPimCompatibilityVersion = 1;

// The CREATE statements of the current version, in their order. The last is `pimMetaTable`.
extern const std::array<const char*, 8> pimTables;
extern const char* const pimMetaTable;

// Entry v upgrades a file from version v: statements up to a null one. Only version 1 has a script.
extern const char* const* const pimUpgradeScripts[kPimSchemaVersion + 1];

}  // namespace qdx
