#pragma once

#include <memory>

#include "product_records/payload/pdb_status.h"

// Sessions on the payload database pdb.db. A null argument answers BadArgument.
namespace qdx {

struct PdbSession;

// Opens pdb.db with SQLite's `openFlags`, or answers NotFound and creates nothing when it is not a
// regular file. On Ok `session` has to be closed exactly once; otherwise it is null.
PdbStatus pdbOpenSession(PdbSession** session, int openFlags);

// The same, but a missing database is created as far as the flags and the user's rights allow.
PdbStatus pdbCreateSession(PdbSession** session, int openFlags);

// Commits what is open and, if that succeeds, makes the backup. A failed backup is not reported.
PdbStatus pdbFinishSession(PdbSession* session);

// Finishes, closes and frees the session whatever goes wrong, and answers the first failure.
PdbStatus pdbCloseSession(PdbSession* session);

struct ClosePdbSession {
    void operator()(PdbSession* session) const { pdbCloseSession(session); }
};
using OwnedPdbSession = std::unique_ptr<PdbSession, ClosePdbSession>;

// Copies brel.db, which lies beside pdb.db, into the folder "backup" beside theirs. NotFound when
// there is none. Only root can make that folder when it is missing. It never throws, so that a
// destructor may close a session.
PdbStatus backupSharedDatabase();

}  // namespace qdx
