#include "product_records/payload/pdb_status.h"

#include <sqlite3.h>

#include <utility>

namespace qdx {
namespace {

constexpr std::pair<int, PdbStatus> kStatusOfCode[] = {
    {SQLITE_OK, PdbStatus::Ok},
    {SQLITE_ROW, PdbStatus::Ok},
    {SQLITE_DONE, PdbStatus::Ok},
    {SQLITE_PERM, PdbStatus::AccessDenied},
    {SQLITE_READONLY, PdbStatus::AccessDenied},
    {SQLITE_CANTOPEN, PdbStatus::AccessDenied},
    {SQLITE_AUTH, PdbStatus::AccessDenied},
    {SQLITE_BUSY, PdbStatus::Busy},
    {SQLITE_NOMEM, PdbStatus::OutOfMemory},
    {SQLITE_IOERR, PdbStatus::FileError},
    {SQLITE_CORRUPT, PdbStatus::FileError},
    {SQLITE_FULL, PdbStatus::FileError},
    {SQLITE_NOTADB, PdbStatus::FileError},
    {SQLITE_NOTFOUND, PdbStatus::NotFound},
    {SQLITE_EMPTY, PdbStatus::NotFound},
    {SQLITE_CONSTRAINT, PdbStatus::ConstraintViolated},
};

}  // namespace

PdbStatus toPdbStatus(int sqliteCode) {
    for (const auto& [code, status] : kStatusOfCode) {
        if (code == sqliteCode) {
            return status;
        }
    }
    return PdbStatus::DatabaseError;
}

}  // namespace qdx
