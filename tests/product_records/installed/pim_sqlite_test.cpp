/*
 * Exercises PIMSqlite against real SQLite files in a scratch folder: opening, closing, the removal
 * of leftover files, the SQL text built from maps, and the messages logged. The fixture hands the
 * connection a recording log, so a test can compare return values as well as exact messages.
 * Taking the log empties it, which is why some tests do so after their setup and then check only
 * what follows. Where the raw handle or the statement texts matter, a ConnectionSpy is made before
 * the open so that it notices the new connection.
 */
#include "product_records/installed/pim_sqlite.h"

#include <gmock/gmock.h>

#include <optional>

#include "tests/product_records/installed/recorded_pim_log.h"
#include "tests/support/databases.h"
#include "tests/support/processes.h"

namespace qdx::test {
namespace {

using testing::ElementsAre;

class Connection : public testing::Test {
protected:
    bool open(bool writable) { return connection.initWithDBPath(path.c_str(), writable); }

    // The order of these members matters: path is built from machine, and connection keeps the
    // address of log. Destruction runs in reverse, so the connection goes first, while its log and
    // folder still exist.
    ScratchMachine machine;
    std::string path = machine.at("/db");
    RecordedPimLog log;
    PIMSqlite connection{&log};
};

TEST_F(Connection, ARefusedOpenHoldsAHandleUntilItIsClosed) {
    EXPECT_FALSE(connection.initWithDBPath(nullptr, true));
    EXPECT_FALSE(connection.executeQuery("SELECT 1", PIMSqlite::ignoreRowsCallback, nullptr));
    // The file does not exist and this open may not create it. SQLite hands out a handle even for
    // a failed open, so isOpen() stays true until closeDB() releases it.
    EXPECT_FALSE(open(false));
    EXPECT_EQ(connection.lastResultCode(), SQLITE_CANTOPEN);
    EXPECT_TRUE(connection.isOpen());
    // The second close finds nothing to release and still succeeds; the log below accordingly
    // holds a single closeDB status.
    EXPECT_TRUE(connection.closeDB() && connection.closeDB());
    EXPECT_FALSE(connection.isOpen());
    EXPECT_THAT(log.take(),
                ElementsAre("E PIMSqlite::initWithDBPath NULL parameter",
                            "W PIMSqlite not initialized. Not executing the SQL Query",
                            "E Error unable to open Sqlite Data base from the path: " + path,
                            "I PIMSqlite closeDB status 0"));
}

TEST_F(Connection, CloseRemovesOnlyAnEmptyFileOfItsOwnMaking) {
    // With a limit of 0 bytes the file can be created but not filled, so the open fails and leaves
    // an empty file. The limit ends with the lambda, before the close.
    const auto openOnAFullDisk = [this] {
        const FileSizeLimit full(0);
        return open(true);
    };
    const auto survivesClose = [this] { return connection.closeDB() && machine.has("/db"); };

    EXPECT_FALSE(openOnAFullDisk());
    EXPECT_TRUE(machine.has("/db"));
    EXPECT_FALSE(survivesClose());

    // A refused read-only open creates no file, so the one written next belongs to somebody else
    // and the close must leave it.
    EXPECT_FALSE(open(false));
    machine.write("/db", "");
    EXPECT_TRUE(survivesClose()) << "an installer's, put there after the refused open";

    // The empty file of the previous step is still in place, so this open did not make it.
    EXPECT_FALSE(openOnAFullDisk());
    EXPECT_TRUE(survivesClose()) << "empty, but there before the open";

    unlink(path.c_str());
    EXPECT_TRUE(open(true));
    EXPECT_TRUE(survivesClose()) << "created and filled";

    unlink(path.c_str());
    EXPECT_FALSE(openOnAFullDisk());
    // The connection made this empty file, but the installer's uncommitted table exists only in
    // its own transaction so far. The file still has no bytes, so its size alone cannot tell the
    // close that it is in use.
    Database installer(machine, "/db");
    installer.run("BEGIN; CREATE TABLE t (a)");
    EXPECT_TRUE(survivesClose()) << "still empty, but being filled";
}

TEST_F(Connection, CloseKeepsANewFileThatAnInstallerWasSeenToHold) {
    // The first hold is a write transaction whose journal stays in memory, so no journal file
    // hints at it. The second only reads, and its shared lock is enough to stop another
    // connection's commit.
    for (const char* hold : {"PRAGMA journal_mode = MEMORY; BEGIN; CREATE TABLE t (a)",
                             "BEGIN; SELECT * FROM sqlite_master"}) {
        SCOPED_TRACE(hold);
        unlink(path.c_str());
        std::optional<Database> installer;
        bool isFirstOpen = true;
        const ConnectionSpy spy([&](sqlite3*) {
            // The flag is cleared before the installer is constructed, so a connection opened by
            // the installer itself cannot start another one.
            if (std::exchange(isFirstOpen, false)) {
                installer.emplace(machine, "/db").run(hold);
            }
        });
        EXPECT_FALSE(open(true));
        EXPECT_THAT(log.take(), testing::Contains("E error : database is locked"));
        EXPECT_EQ(connection.lastResultCode(), SQLITE_BUSY);
        EXPECT_TRUE(connection.closeDB());
        EXPECT_EQ(machine.list("/"), Lines{"db"});
    }
}

TEST_F(Connection, ABusyCloseKeepsTheHandleForAnotherTry) {
    const ConnectionSpy spy;
    ASSERT_TRUE(open(true));
    sqlite3_stmt* unfinished = nullptr;
    // A statement that is not finalized makes sqlite3_close answer SQLITE_BUSY, the status 5 in
    // the log.
    sqlite3_prepare_v2(spy.lastConnection, "SELECT 1", -1, &unfinished, nullptr);
    log.take();

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(connection.closeDB());
    // A busy close keeps trying for at least 2.5 seconds before it gives up.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_THAT(log.take(),
                ElementsAre("I PIMSqlite closeDB status 5", "E Failed to close PIMSqlite DB"));

    sqlite3_finalize(unfinished);
    EXPECT_TRUE(connection.isOpen() && connection.closeDB());
}

TEST_F(Connection, ACallbacksExceptionLeavesNoStatementOpen) {
    ASSERT_TRUE(open(true));
    // The exception has to reach the caller, yet the running statement must be finalized on the
    // way, or the close below would be refused as busy.
    const auto runOutOfMemory = [](void*, int, char**, char**) -> int { throw std::bad_alloc(); };
    EXPECT_THROW(connection.executeQuery("SELECT * FROM pim_meta", runOutOfMemory, nullptr),
                 std::bad_alloc);
    EXPECT_TRUE(connection.closeDB());
}

TEST_F(Connection, QuotesInValuesCannotChangeAStatement) {
    ConnectionSpy spy;
    ASSERT_TRUE(open(true));
    spy.takeStatements();

    // Each quote in a value is doubled before the value is wrapped in quotes: ' OR ''=' becomes
    // ''' OR ''''=''' in the statements below. Key also comes before Value there, whatever the
    // order in which the map was written.
    const std::string key = "' OR ''='";
    EXPECT_TRUE(connection.insertOrReplaceRecordWithMapIntoTable({{"Value", ""}, {"Key", key}},
                                                                 "pim_meta"));
    // A column of the row found overwrites its entry, even with an empty value, while an entry
    // that matches no column keeps its old text.
    StringMap record = {{"Value", "old"}, {"NoColumn", "old"}};
    EXPECT_TRUE(
        connection.selectRecordIntoMap({{"Key", key}}, " == ", " AND ", "pim_meta", &record));
    EXPECT_EQ(record, (StringMap{{"Value", ""}, {"NoColumn", "old"}}));
    EXPECT_THAT(
        spy.takeStatements(),
        ElementsAre("INSERT OR REPLACE INTO pim_meta( Key, Value ) VALUES ( ''' OR ''''=''', '' )",
                    "SELECT * FROM pim_meta WHERE Key == ''' OR ''''='''"));
}

TEST_F(Connection, SelectsTheResultsColumnsInTheOrderAskedFor) {
    ConnectionSpy spy;
    ASSERT_TRUE(open(true));
    spy.takeStatements();

    // Value is asked for first, so Key is column 1 of the result, whatever order the table has.
    // The spaces around OR come from the separator passed in.
    QueryResult rows({"Value", "Key"});
    EXPECT_TRUE(connection.selectRecordsWithColumns({{"Value", "1"}, {"Key", "schema_version"}},
                                                    " = ", " OR ", "pim_meta", "Value",
                                                    SortOrder::Descending, &rows));
    std::string first;
    EXPECT_TRUE(rows.rowCount() == 2 && rows.getCell(0, 1, first));
    EXPECT_EQ(first, "schema_version");

    // With no columns the statement selects *, and with no conditions it has no WHERE at all. A
    // sort order of 1 is written as ASC.
    QueryResult bare({});
    EXPECT_TRUE(connection.selectRecordsWithColumns({}, " = ", " OR ", "pim_meta", "Key",
                                                    static_cast<SortOrder>(1), &bare));
    EXPECT_EQ(bare.rowCount(), 2);
    EXPECT_THAT(spy.takeStatements(),
                ElementsAre("SELECT  Value, Key  FROM pim_meta WHERE Key = 'schema_version' OR "
                            "Value = '1' ORDER BY Value DESC ",
                            "SELECT  *  FROM pim_meta ORDER BY Key ASC "));
}

TEST_F(Connection, BadRequestsAndFailedStatementsAreLogged) {
    ASSERT_TRUE(open(true));
    log.take();
    StringMap record = {{"a", "1"}};
    EXPECT_FALSE(connection.insertOrReplaceRecordWithMapIntoTable(record, nullptr));
    EXPECT_FALSE(connection.insertOrReplaceRecordWithMapIntoTable({}, "pim_meta"));
    // No table t exists, so this request passes the parameter checks and fails in SQLite. Two
    // messages follow, first SQLite's own and then the full statement.
    EXPECT_FALSE(connection.insertOrReplaceRecordWithMapIntoTable(record, "t"));
    EXPECT_FALSE(connection.selectRecordIntoMap({}, " == ", " AND ", nullptr, &record));
    EXPECT_FALSE(connection.selectRecordIntoMap({}, " == ", " AND ", "t", &record));
    EXPECT_THAT(
        log.take(),
        ElementsAre(
            "E ERROR insertOrReplaceRecordWithMapIntoTable invalid params: map or table "
            "name is null",
            "E ERROR insertRecordWithMapIntoTable invalid params: map size is less than zero",
            "E error : no such table: t",
            "E ERROR Failed to execute insert query <INSERT OR REPLACE INTO t( a ) VALUES "
            "( '1' )>",
            "E ERROR insertRecordWithMapIntoTable invalid params: map or table name is null",
            "E error : no such table: t",
            "E ERROR Failed to execute insert query : SELECT * FROM t"));
}

}  // namespace
}  // namespace qdx::test
