#include "product_records/payload/pdb_database.h"
#include "product_records/stored_number.h"

namespace qdx {
namespace {

struct KindVersions {
    int target;
    int assumed;  // Stands in for a version that cannot be read.
};

KindVersions versionsOf(PdbKind kind) {
    switch (kind) {
        case PdbKind::Payloads:
            return {1, 0};
        case PdbKind::Extended:
            return {3, 1};
        default:
            return {2, 0};
    }
}

// Null when the table has no script of that version.
VersionScript findScript(const VersionScript* table, int version) {
    for (int entry = 0; table[entry] != nullptr; ++entry) {
        if (entry + 1 == version) {
            return table[entry];
        }
    }
    return nullptr;
}

}  // namespace

PdbStatus PdbDatabase::upgrade() {
    const auto [target, assumed] = versionsOf(options.kind);
    int stored = assumed;
    int compatibility = assumed;
    PdbStatus status =
        selectVersion("SELECT value FROM pcd_meta WHERE key = 'schema_version'", stored);
    if (status == PdbStatus::FileError || status == PdbStatus::Busy ||
        status == PdbStatus::OutOfMemory) {
        return status;  // Unreadable, which is not the same as new.
    }
    if (status == PdbStatus::Ok) {
        status = selectVersion(
            "SELECT value FROM pcd_meta WHERE key = 'schema_compatibility_version'", compatibility);
    }
    if (target < compatibility) {
        return PdbStatus::IncompatibleSchema;
    }

    for (int reached = stored; reached < target; ++reached) {
        status = applyVersionScript(reached + 1);
        if (status != PdbStatus::Ok) {
            return reached == stored ? PdbStatus::Ok : status;
        }
    }
    return status;
}

PdbStatus PdbDatabase::selectVersion(const char* query, int& version) {
    const char* text = nullptr;
    const PdbStatus status = selectSingleValue(&text, query);
    if (status == PdbStatus::Ok) {
        version = readStoredNumber(text);
    }
    return status;
}

PdbStatus PdbDatabase::applyVersionScript(int version) {
    if (connection == nullptr) {
        return PdbStatus::Failed;
    }
    if (version < 0) {
        return PdbStatus::BadArgument;
    }
    VersionScript script = findScript(options.versionScripts, version);
    if (script == nullptr) {
        return PdbStatus::MissingScript;
    }

    // BEGIN fails harmlessly inside a transaction, which the script then joins. Outside of any, the
    // script could be stored in part.
    executeStatement("BEGIN");
    if (!isInTransaction()) {
        return PdbStatus::Failed;
    }
    const PdbStatus status = runAndCommit(script);
    if (status != PdbStatus::Ok) {
        executeStatement("ROLLBACK");
    }
    return status;
}

PdbStatus PdbDatabase::runAndCommit(VersionScript script) {
    for (; *script != nullptr; ++script) {
        if (executeStatement(*script) != PdbStatus::Ok) {
            return PdbStatus::Failed;
        }
    }
    return executeStatement("COMMIT");
}

}  // namespace qdx
