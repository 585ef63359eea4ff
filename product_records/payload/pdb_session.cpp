#include "product_records/payload/pdb_session.h"

#include <memory>
#include <new>

#include "product_records/payload/payload_files.h"
#include "product_records/payload/pdb_database.h"

namespace qdx {
namespace {

constexpr const char* kPayloadFolder = "brel";
constexpr const char* kBackupFolder = "backup";
constexpr const char* kPayloadDatabase = "pdb.db";
constexpr const char* kSharedDatabase = "brel.db";

bool getMakerSubfolder(const char* name, std::string& folder) {
    std::string base;
    return getLocalSupportFolder(base) && joinPath(base, name, folder);
}

// False unless that is a regular file.
bool findInPayloadFolder(const char* name, std::string& file) {
    std::string folder;
    return getMakerSubfolder(kPayloadFolder, folder) && joinPath(folder, name, file) &&
           isRegularFile(file);
}

}  // namespace

struct PdbSession {
    PdbDatabase database;
};

PdbStatus pdbOpenSession(PdbSession** session, int openFlags) {
    if (session == nullptr) {
        return PdbStatus::BadArgument;
    }
    *session = nullptr;
    std::string file;
    return findInPayloadFolder(kPayloadDatabase, file) ? pdbCreateSession(session, openFlags)
                                                       : PdbStatus::NotFound;
}

PdbStatus pdbCreateSession(PdbSession** session, int openFlags) {
    if (session == nullptr) {
        return PdbStatus::BadArgument;
    }
    *session = nullptr;
    std::string folder;
    if (!getMakerSubfolder(kPayloadFolder, folder)) {
        return PdbStatus::Failed;
    }
    std::unique_ptr<PdbSession> created(
        new (std::nothrow) PdbSession{{folder, kPayloadDatabase, PdbOptions(), openFlags}});
    const PdbStatus status = created ? created->database.state() : PdbStatus::Failed;
    if (status == PdbStatus::Ok) {
        *session = created.release();
    }
    return status;
}

PdbStatus pdbFinishSession(PdbSession* session) {
    if (session == nullptr) {
        return PdbStatus::BadArgument;
    }
    const PdbStatus status = session->database.finish();
    if (status == PdbStatus::Ok) {
        backupSharedDatabase();
    }
    return status;
}

PdbStatus pdbCloseSession(PdbSession* session) {
    if (session == nullptr) {
        return PdbStatus::BadArgument;
    }
    const std::unique_ptr<PdbSession> owner(session);
    const PdbStatus finished = pdbFinishSession(session);
    const PdbStatus closed = session->database.close();
    return finished == PdbStatus::Ok ? closed : finished;
}

PdbStatus backupSharedDatabase() try {
    std::string original;
    std::string folder;
    std::string backup;
    if (!findInPayloadFolder(kSharedDatabase, original) ||
        !getMakerSubfolder(kBackupFolder, folder) || !joinPath(folder, kSharedDatabase, backup)) {
        return PdbStatus::NotFound;
    }
    // The copy is worth trying even when this fails: the folder may be a link to one elsewhere.
    const PdbStatus folderStatus = isDirectory(folder) ? PdbStatus::Ok : makeDirectory(folder);
    return copyFile(original, backup) ? folderStatus : PdbStatus::FileError;
} catch (const std::bad_alloc&) {
    return PdbStatus::OutOfMemory;
}

}  // namespace qdx
