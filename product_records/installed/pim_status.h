#pragma once

namespace qdx {

// The answers of the installed-product database.
enum class PimStatus : int {
    Ok = 0,
    InvalidArgument = 1,
    CloseFailed = 3,
    OutOfMemory = 5,
    IoError = 6,  // Also a full disk, and a file that is not a database.
    Corrupt = 7,
    ConstraintViolated = 8,
    NotFound = 10,
    NoAccess = 11,  // Also a missing file.
    DatabaseError = 12,
    Busy = 14,
    NoSuchSession = 20,
};

PimStatus toPimStatus(int sqliteCode);

}  // namespace qdx
