#include "product_records/installed/pim_sqlite.h"

#include <fcntl.h>
#include <sqlite3.h>

#include <chrono>
#include <exception>
#include <thread>

#include "platform/file_system.h"
#include "product_records/database_files.h"
#include "product_records/stored_number.h"
#include "utilities/files.h"

namespace qdx {
namespace {

constexpr int kBusyTimeoutMilliseconds = 1000;
constexpr int kAttempts = 6;
constexpr std::chrono::milliseconds kPauseBetweenCloses{500};
constexpr mode_t kNewFileMode = 0644;  // What SQLite gives the files that it creates.

// SQLite does not tell whether it created a file, and an installer may get there between a look
// and the open. Only an exclusive create knows.
bool createNewFile(const std::string& path) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    return platform::FileDescriptor(open(path.c_str(), kFlags, kNewFileMode)).isOpen();
}

// A journal means that someone is filling the file and has not committed yet.
bool isStillEmpty(const std::string& path, const std::string& journalPath) {
    const auto status = platform::fileStatus(path, platform::Links::DoNotFollow);
    return status && status->st_size == 0 && !pathExists(journalPath);
}

// The upgrade's texts are fixed, and need two habits that newer engines have given up: "64Bit" in
// double quotes is a string, and RENAME pays no heed to views and to other tables' triggers.
void acceptOlderDialect(sqlite3* db) {
    for (const int habit : {SQLITE_DBCONFIG_DQS_DML, SQLITE_DBCONFIG_LEGACY_ALTER_TABLE}) {
        sqlite3_db_config(db, habit, 1, static_cast<int*>(nullptr));
    }
}

// sqlite3_exec for a callback that may throw. The exception waits until SQLite has ended the
// statement, since a connection with an unfinished one cannot be closed.
int execAndRethrow(sqlite3* db, const char* sql, PIMSqlite::RowCallback callback, void* target,
                   char** error) {
    struct Call {
        PIMSqlite::RowCallback callback;
        void* target;
        std::exception_ptr thrown;
    } call = {callback, target, nullptr};
    const auto relay = [](void* context, int columnCount, char** cells, char** names) {
        auto& call = *static_cast<Call*>(context);
        try {
            return call.callback(call.target, columnCount, cells, names);
        } catch (const std::exception&) {
            call.thrown = std::current_exception();
            return SQLITE_ABORT;
        }
    };
    const int code = sqlite3_exec(db, sql, callback == nullptr ? nullptr : +relay, &call, error);
    if (call.thrown) {
        sqlite3_free(*error);
        std::rethrow_exception(call.thrown);
    }
    return code;
}

}  // namespace

bool PIMSqlite::initWithDBPath(const char* databasePath, bool writable) {
    if (databasePath == nullptr) {
        logger.log(Severity::Error, "PIMSqlite::initWithDBPath NULL parameter");
        return false;
    }
    path = databasePath;
    journalPath = path + "-journal";
    const int flags = writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    const auto file = vetDatabaseFile(path, flags);
    createdByOpen = file && writable && createNewFile(file->path);
    heldByOthers = false;

    lastResult =
        file ? sqlite3_open_v2(file->path.c_str(), &db, file->openFlags, nullptr) : SQLITE_CANTOPEN;
    if (lastResult != SQLITE_OK) {
        logger.log(Severity::Error, "Error unable to open Sqlite Data base from the path: %s",
                   path.c_str());
        return false;
    }
    logger.log(Severity::Error, "Success sqlite3_open from the path: %s", path.c_str());
    sqlite3_busy_timeout(db, kBusyTimeoutMilliseconds);
    acceptOlderDialect(db);

    if (!createOrUpdatePIMDbSchema()) {
        logger.log(Severity::Error, "Could not createOrUpdatePIMDbSchema.");
        return false;
    }
    logger.log(Severity::Info, "PIM Database is Up To Date");
    return true;
}

bool PIMSqlite::createOrUpdatePIMDbSchema() {
    int entries = -1;
    if (!executeQuery("select count(*) from sqlite_master", countCallback, &entries)) {
        return false;
    }
    return entries == 0 ? createPIMDbSchema() : updatePIMDbSchema();
}

bool PIMSqlite::closeDB() {
    if (db == nullptr) {
        return true;
    }
    lastResult = sqlite3_close(db);
    for (int attempt = 1; lastResult == SQLITE_BUSY && attempt < kAttempts; ++attempt) {
        std::this_thread::sleep_for(kPauseBetweenCloses);
        lastResult = sqlite3_close(db);
    }
    logger.log(Severity::Info, "PIMSqlite closeDB status %d", lastResult);
    if (lastResult != SQLITE_OK) {
        logger.log(Severity::Error, "Failed to close PIMSqlite DB");
        return false;
    }

    db = nullptr;
    if (createdByOpen && !heldByOthers && isStillEmpty(path, journalPath) &&
        !removeFileIfExists(path)) {
        logger.log(Severity::Error, "Failed to delete empty file Path '%s'", path.c_str());
    }
    return true;
}

bool PIMSqlite::executeQuery(const char* sql, RowCallback callback, void* target) {
    if (db == nullptr) {
        logger.log(Severity::Warning, "PIMSqlite not initialized. Not executing the SQL Query");
        return false;
    }
    char* error = nullptr;
    lastResult = execAndRethrow(db, sql, callback, target, &error);
    for (int attempt = 1; lastResult == SQLITE_BUSY && attempt < kAttempts; ++attempt) {
        heldByOthers = true;
        sqlite3_free(error);
        lastResult = execAndRethrow(db, sql, callback, target, &error);
    }
    if (error != nullptr) {
        logger.log(Severity::Error, "error : %s", error);
        sqlite3_free(error);
    }
    return lastResult == SQLITE_OK;
}

int PIMSqlite::countCallback(void* count, int columnCount, char** cells, char** /*names*/) {
    if (columnCount == 1) {
        *static_cast<int*>(count) = readStoredNumber(cells[0]);
    }
    return 0;
}

int PIMSqlite::fillMapCallback(void* map, int columnCount, char** cells, char** names) {
    auto& record = *static_cast<StringMap*>(map);
    for (int column = 0; column < columnCount; ++column) {
        if (const auto entry = record.find(names[column]); entry != record.end()) {
            entry->second = cells[column] == nullptr ? "" : cells[column];
        }
    }
    return 0;
}

int PIMSqlite::ignoreRowsCallback(void* /*unused*/, int /*columnCount*/, char** /*cells*/,
                                  char** /*names*/) {
    return 0;
}

}  // namespace qdx
