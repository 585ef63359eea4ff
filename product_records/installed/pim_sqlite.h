#pragma once

#include <string>

#include "platform/pinned.h"
#include "product_records/installed/pim_logger.h"
#include "product_records/installed/query_result.h"
#include "utilities/text.h"

struct sqlite3;

namespace qdx {

enum class SortOrder : int { Ascending = 0, Descending = 2 };

// A connection to the installed-product database. Operations answer whether they succeeded, and
// lastResultCode() tells what SQLite said last.
//
// Statements are built as text. Values are quoted, so they may come from anywhere; table names,
// column names, comparisons and joiners are not, and must be the caller's own fixed texts.
class PIMSqlite : Pinned {
public:
    // As sqlite3_exec calls it. A null cell is an SQL NULL.
    using RowCallback = int (*)(void* target, int columnCount, char** cells, char** names);

    // `logger` is not owned.
    explicit PIMSqlite(PIMLogger* logger = nullptr) : logger(logger) {}
    ~PIMSqlite() { closeDB(); }

    // ---- The connection: pim_sqlite.cpp

    // Opens the file and brings its schema up to date; a writable open creates a missing file.
    // Requires !isOpen(). Even a failed open may leave a handle, which is only good for closeDB().
    // What vetDatabaseFile refuses fails as a file that cannot be opened.
    bool initWithDBPath(const char* databasePath, bool writable);

    // True when no handle is held afterwards. Removes the file only if this connection created it,
    // it is still empty and nobody else was seen to hold it.
    bool closeDB();

    bool isOpen() const { return db != nullptr; }
    int lastResultCode() const { return lastResult; }

    // Runs one statement. On a locked file it makes six attempts of a second each. A standard
    // exception from the callback ends the statement and is passed on.
    bool executeQuery(const char* sql, RowCallback callback, void* target);

    // Reads a row of one column into an int.
    static int countCallback(void* count, int columnCount, char** cells, char** names);
    // Sets those keys of a StringMap that name a column of the row, and adds none.
    static int fillMapCallback(void* map, int columnCount, char** cells, char** names);
    static int ignoreRowsCallback(void* unused, int columnCount, char** cells, char** names);

    // ---- Writing records: pim_sqlite_insert.cpp

    // `record` maps columns to values. It replaces a row with the same primary key.
    bool insertOrReplaceRecordWithMapIntoTable(const StringMap& record, const char* table);

    // These two append to `sql`. Like every builder they always answer true.
    static bool buildInsertQuery(const StringMap& record, const char* table, const char* prefix,
                                 std::string& sql);
    static bool buildValuesClause(const StringMap& record, std::string& sql);

    // Replaces `sql` by the names with a blank at either end, unless there are none.
    static bool buildColumnList(const ColumnNames& columns, std::string& sql);

    // ---- Reading records: pim_sqlite_select.cpp

    // Sets the keys of `record` from the last matching row. No match changes nothing, and is true.
    bool selectRecordIntoMap(const StringMap& conditions, const char* comparison,
                             const char* joiner, const char* table, StringMap* record);

    // Appends the matching rows to `result`, whose columns say what to select. `orderColumn` may
    // be null.
    bool selectRecordsWithColumns(const StringMap& conditions, const char* comparison,
                                  const char* joiner, const char* table, const char* orderColumn,
                                  SortOrder order, QueryResult* result);
    bool selectRecords(const StringMap& conditions, const char* comparison, const char* joiner,
                       const char* table, QueryResult* result);

    // Appends the clause to `sql`, or empties `sql` when there are no conditions.
    static bool buildWhereClause(const StringMap& conditions, const char* comparison,
                                 const char* joiner, std::string& sql);

    // Appends the row to a QueryResult.
    static int collectRowsCallback(void* result, int columnCount, char** cells, char** names);

private:
    class Transaction;

    bool execute(const char* sql) { return executeQuery(sql, ignoreRowsCallback, nullptr); }
    bool createOrUpdatePIMDbSchema();

    // ---- The schema: pim_sqlite_schema.cpp

    // Writes the whole current schema into an empty database, or none of it.
    bool createPIMDbSchema();

    // Upgrades an older database, and accepts a newer one that still admits this version.
    bool updatePIMDbSchema();

    // A database without version rows has version 0, but one whose rows cannot be read has none. On
    // false both numbers are unchanged.
    bool readSchemaVersion(int* version, int* compatibilityVersion);
    bool writeSchemaVersion();

    // `storedVersion` is 0, 1 or 2. Each script is stored whole, with the version rows, or not at
    // all.
    bool upgradePIMDbSchema(int storedVersion);
    bool runUpgradeScript(const char* const* script);

    sqlite3* db = nullptr;
    int lastResult = 0;
    bool createdByOpen = false;
    bool heldByOthers = false;  // A statement has found the file locked.
    std::string path;
    std::string journalPath;  // Kept, so that the destructor need not allocate.
    OptionalPIMLogger logger;
};

}  // namespace qdx
