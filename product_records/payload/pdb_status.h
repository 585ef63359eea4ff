#pragma once

namespace qdx {

// The answers of the payload database and of the code around it, which logs nothing.
enum class PdbStatus : int {
    Ok = 0,
    Failed = 1,  // Not open, or a step went wrong.
    OutOfMemory = 3,
    FileError = 4,  // Also a full disk, and a file that is damaged or no database.
    MissingScript = 5,
    ConstraintViolated = 6,
    NotFound = 8,
    BadArgument = 10,
    AccessDenied = 11,
    DatabaseError = 12,
    IncompatibleSchema = 13,
    Busy = 14,
};

PdbStatus toPdbStatus(int sqliteCode);

}  // namespace qdx
