#pragma once

#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

#include "platform/pinned.h"
#include "product_records/payload/pdb_schema.h"
#include "product_records/payload/pdb_status.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qdx {

// Chooses the schema version that a database is brought to. Any other number asks for version 2.
enum class PdbKind : int {
    Payloads = 1,  // Version 1.
    Extended = 2,  // Version 3, and a file without version rows counts as version 1.
};

struct PdbOptions {
    const VersionScript* versionScripts = pdbVersionScripts;  // Not owned.
    bool sharedWrite = false;
    bool skipOwnershipFix = false;
    PdbKind kind = PdbKind::Payloads;
    bool upgradeOnOpen = true;
};

// A connection to a payload database. It waits up to two seconds for another process's lock.
//
// Statements are formats for SQLite's own printf. One that begins with exactly "INSERT ", "UPDATE "
// or "DELETE " opens a transaction if none is open, and only finish() commits that. On a closed
// database a "SELECT" answers NotFound, and any other statement answers state().
class PdbDatabase : Pinned {
public:
    // Opens the file at once, after making its folder if the file is missing. Then it runs the
    // version scripts that are due, and gives folder and file their shared owner and modes. A
    // failure of the first script that is tried is forgiven: the file is then used as it is.
    //
    // The ownership fix has root take both from plain users before the open as well. When that
    // fails, or vetDatabaseFile refuses the file, nothing is opened and the state is AccessDenied.
    PdbDatabase(std::string directory, std::string fileName, const PdbOptions& options,
                int openFlags);

    // Ok while open, the reason after an open that failed, and Failed after close().
    PdbStatus state() const { return currentState; }

    // Commits the open transaction, if any. The database stays open.
    PdbStatus finish();

    // Discards the open transaction, if any. Nothing reopens the database.
    PdbStatus close();

    // Points `value` at the first cell of the first row, with the empty text for a NULL; the text
    // lives as long as this object. Without a row the answer is NotFound and `value` is null. When
    // the statement does not compile, `value` is empty.
    PdbStatus selectSingleValue(const char** value, const char* format, ...);

    // Runs a statement to its end, and skips its rows.
    PdbStatus executeStatement(const char* format, ...);

    // Stores the whole script of that version, or none of it. Failed when a statement fails.
    PdbStatus applyVersionScript(int version);

private:
    struct Release {
        void operator()(sqlite3* connection) const;
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Release>;

    PdbStatus open(int openFlags);
    bool isInTransaction() const;

    // Checks the stored versions, and runs the scripts that are due.
    PdbStatus upgrade();

    // On failure `version` is unchanged.
    PdbStatus selectVersion(const char* query, int& version);

    // Runs a script inside the open transaction and commits it.
    PdbStatus runAndCommit(VersionScript script);

    // Only Ok leaves a compiled statement.
    PdbStatus prepareStatement(Statement& statement, const char* format, va_list arguments);

    // Answers the failure that finalizing reports, or else `stepStatus`. A failed step gives only a
    // general code; the specific one comes out here.
    static PdbStatus finalize(Statement statement, PdbStatus stepStatus);

    // These two answer null when memory runs out.
    const char* copyToOwnedString(const unsigned char* cell);
    char* allocateOwnedString(size_t size);

    PdbStatus currentState = PdbStatus::Failed;
    std::unique_ptr<sqlite3, Release> connection;
    std::vector<std::unique_ptr<char[]>> ownedStrings;
    std::string directory;
    std::string fileName;
    PdbOptions options;
};

}  // namespace qdx
