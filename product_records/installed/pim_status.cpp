#include "product_records/installed/pim_status.h"

#include <sqlite3.h>

#include <utility>

namespace qdx {
namespace {

constexpr std::pair<int, PimStatus> kStatusOfCode[] = {
    {SQLITE_OK, PimStatus::Ok},
    {SQLITE_ROW, PimStatus::Ok},
    {SQLITE_DONE, PimStatus::Ok},
    {SQLITE_PERM, PimStatus::NoAccess},
    {SQLITE_READONLY, PimStatus::NoAccess},
    {SQLITE_CANTOPEN, PimStatus::NoAccess},
    {SQLITE_AUTH, PimStatus::NoAccess},
    {SQLITE_BUSY, PimStatus::Busy},
    {SQLITE_NOMEM, PimStatus::OutOfMemory},
    {SQLITE_IOERR, PimStatus::IoError},
    {SQLITE_FULL, PimStatus::IoError},
    {SQLITE_NOTADB, PimStatus::IoError},
    {SQLITE_CORRUPT, PimStatus::Corrupt},
    {SQLITE_NOTFOUND, PimStatus::NotFound},
    {SQLITE_EMPTY, PimStatus::NotFound},
    {SQLITE_CONSTRAINT, PimStatus::ConstraintViolated},
};

}  // namespace

PimStatus toPimStatus(int sqliteCode) {
    for (const auto& [code, status] : kStatusOfCode) {
        if (code == sqliteCode) {
            return status;
        }
    }
    return PimStatus::DatabaseError;
}

}  // namespace qdx
