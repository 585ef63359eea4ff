/*
 * Exercises PdbDatabase on real files: opening and upgrading the schema, reading stored versions,
 * running statements and scripts, and failing without leaving half a change. Constructing the
 * object does the opening, and state() tells how it went; later calls are judged by the status
 * they return. The fixture looks at results through separate connections, which see only what has
 * been committed. Changes that open a transaction need finish() before close(), or they are lost.
 * Locks, file size limits and killed child processes provoke the failures.
 */
#include "product_records/payload/pdb_database.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <optional>

#include "tests/support/databases.h"
#include "tests/support/processes.h"

namespace qdx::test {
namespace {

using testing::ElementsAre;

class Pdb : public testing::Test {
protected:
    PdbStatus open(const PdbOptions& options = {}) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        // emplace() destroys an earlier database before it constructs the next, so two opens in a
        // row never hold the file together.
        return database.emplace(machine.at("/folder"), "db", options, flags).state();
    }

    // Replaces the file by one that holds nothing but these rows of pcd_meta.
    void storeVersions(const std::string& version, const std::string& compatibility) {
        // The old connection has to go before its file is rewritten underneath it.
        database.reset();
        machine.write("/folder/db", "");
        Database file(machine, "/folder/db");
        file.run("CREATE TABLE pcd_meta (key, value)");
        for (const auto& [key, value] : {std::pair{"schema_version", version},
                                         {"schema_compatibility_version", compatibility}}) {
            if (!value.empty()) {
                // The value goes into the statement as SQL, so a case can store a number, NULL or
                // a quoted text. An empty string means that the row is left out.
                file.run(std::string("INSERT INTO pcd_meta VALUES ('") + key + "', " + value + ")");
            }
        }
    }

    Lines query(const std::string& sql) { return Database(machine, "/folder/db").run(sql); }
    std::string schema() { return Database(machine, "/folder/db").schema(); }

    ScratchMachine machine;
    // The file starts empty and private, so a test can tell whether an open filled it or changed
    // its mode.
    std::string path = machine.write("/folder/db", "", 0600);
    std::optional<PdbDatabase> database;
};

TEST_F(Pdb, AnEmptyFileGetsTheExactSchemaAndItsMode) {
    ASSERT_EQ(open(), PdbStatus::Ok);
    EXPECT_EQ(schema(), testData("pdb_v1.sql"));
    EXPECT_THAT(query("SELECT key, quote(value) FROM pcd_meta"),
                ElementsAre("schema_version|'1'", "schema_compatibility_version|'1'"));
    EXPECT_THAT(query("SELECT * FROM dependency_type"),
                ElementsAre("0|Conflicts", "1|Upgrades", "2|Requires", "3|Required", "4|Critical",
                            "5|Recommended", "6|loadPatch", "7|loadLangPack"));
    EXPECT_EQ(machine.modeOf("/folder/db"), 0644);
    EXPECT_EQ(database->executeStatement("INSERT INTO dependencies VALUES ('none', 'b', 0)"),
              PdbStatus::ConstraintViolated);
}

TEST_F(Pdb, UpgradeAndOwnershipCanBeLeftOut) {
    PdbOptions options;
    options.upgradeOnOpen = false;
    options.skipOwnershipFix = true;
    EXPECT_EQ(open(options), PdbStatus::Ok);
    // SQLite writes nothing until the first change, so without the upgrade the file stays at zero
    // bytes.
    EXPECT_EQ(machine.read("/folder/db"), "");
    EXPECT_EQ(machine.modeOf("/folder/db"), 0600);
}

TEST_F(Pdb, StoredVersionsDecideTheOpenAndNoneCrashesIt) {
    // The compatibility version decides whether a newer file is accepted: version 2 opens if it is
    // compatible with 1, but not if it demands 2. The large numbers catch a cut to 32 bits.
    // 4294967296 would become 0 and pass for a file without a version, and 4294967297 would become
    // 1 and pass as compatible. 2147483647 is the largest signed 32-bit value, which overflows if
    // one is added to it.
    const std::tuple<std::string, std::string, PdbStatus> cases[] = {
        {"1", "1", PdbStatus::Ok},
        {"2", "1", PdbStatus::Ok},
        {"2", "2", PdbStatus::IncompatibleSchema},
        {"1", "", PdbStatus::NotFound},
        {"", "", PdbStatus::Ok},  // The script fails on pcd_meta, and is forgiven.
        {"-1", "1", PdbStatus::Ok},
        {"NULL", "NULL", PdbStatus::Ok},
        {"2147483647", "1", PdbStatus::Ok},
        {"'-99999999999999999999'", "1", PdbStatus::Ok},
        {"4294967296", "", PdbStatus::NotFound},
        {"1", "4294967297", PdbStatus::IncompatibleSchema},
    };
    for (const auto& [version, compatibility, status] : cases) {
        SCOPED_TRACE(testing::Message() << version << " for " << compatibility);
        storeVersions(version, compatibility);
        // None of these opens may change a byte, including the accepted ones and the one whose
        // script fails.
        const std::string before = machine.read("/folder/db");
        EXPECT_EQ(open(), status);
        EXPECT_EQ(machine.read("/folder/db"), before);
    }
}

TEST_F(Pdb, TheKindChoosesTheScriptsAndOnlyTheFirstFailureIsForgiven) {
    const char* const one[] = {"CREATE TABLE one (a)", nullptr};
    const char* const two[] = {"CREATE TABLE two (a)", nullptr};
    // The table comes before the line that fails, so a broken script that was not undone would
    // leave three behind. No case below lists it.
    const char* const broken[] = {"CREATE TABLE three (a)", "nonsense", nullptr};
    const VersionScript scripts[] = {one, two, broken, nullptr};
    const std::tuple<int, std::string, PdbStatus, Lines> cases[] = {
        {1, "", PdbStatus::Ok, {"one"}},
        {7, "", PdbStatus::Ok, {"one", "two"}},
        {2, "", PdbStatus::Failed, {"two"}},
        {2, "2", PdbStatus::Ok, {}},
    };
    for (const auto& [kind, version, status, tables] : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << " from " << version);
        storeVersions(version, "");
        PdbOptions options;
        options.versionScripts = scripts;
        options.kind = static_cast<PdbKind>(kind);
        EXPECT_EQ(open(options), status);
        EXPECT_EQ(query("SELECT name FROM sqlite_master WHERE name != 'pcd_meta'"), tables);
    }
}

TEST_F(Pdb, ADamagedOrLockedFileFailsTheOpenUntouched) {
    {
        // The inner block closes the installer, and with it the exclusive lock, before the file is
        // overwritten.
        Database installer(machine, "/folder/db");
        installer.run("BEGIN EXCLUSIVE");
        EXPECT_EQ(open(), PdbStatus::Busy);
    }
    // These bytes have no SQLite header. The mode must stay at 0600 as well, so a file that fails
    // to open is not shared either.
    const std::string rubbish(5000, 'x');
    machine.write("/folder/db", rubbish, 0600);
    EXPECT_EQ(open(), PdbStatus::FileError);
    EXPECT_EQ(machine.read("/folder/db"), rubbish);
    EXPECT_EQ(machine.modeOf("/folder/db"), 0600);
}

TEST_F(Pdb, AFailedOpenIsTheAnswerToEveryStatementButASelect) {
    // Without the file, and without permission to create it, the open fails. Changes are then
    // answered with that failure, a SELECT with NotFound, and finish() has nothing to commit.
    unlink(path.c_str());
    PdbDatabase missing(machine.at("/folder"), "db", {}, SQLITE_OPEN_READONLY);
    EXPECT_EQ(missing.executeStatement("INSERT INTO t VALUES (1)"), PdbStatus::AccessDenied);
    EXPECT_EQ(missing.executeStatement("SELECT 1"), PdbStatus::NotFound);
    EXPECT_EQ(missing.applyVersionScript(1), PdbStatus::Failed);
    EXPECT_EQ(missing.finish(), PdbStatus::Ok);

    machine.link("/folder/db", machine.write("/elsewhere", ""));
    EXPECT_EQ(open(), PdbStatus::Failed);
    // A name of 1024 bytes leaves no room for the folder in front of it, so it is refused as an
    // argument.
    EXPECT_EQ(PdbDatabase(path, std::string(1024, 'x'), {}, 0).state(), PdbStatus::BadArgument);
}

TEST_F(Pdb, ChangesWaitForFinishWhenTheirTextOpensATransaction) {
    ASSERT_EQ(open(), PdbStatus::Ok);
    const auto stored = [this] { return query("SELECT product_id FROM user_actions"); };
    // The statement is judged by its formatted text, and case matters: "insert" is stored at once,
    // while "INSERT" opens a transaction that waits for finish(). %Q quotes the value and doubles
    // the apostrophe in "it's later".
    const char* insertion = "%s INTO user_actions VALUES (%Q, '', '')";

    EXPECT_EQ(database->executeStatement(insertion, "insert", "at once"), PdbStatus::Ok);
    EXPECT_EQ(database->executeStatement(insertion, "INSERT", "it's later"), PdbStatus::Ok);
    EXPECT_THAT(stored(), ElementsAre("at once"));
    EXPECT_EQ(database->finish(), PdbStatus::Ok);

    for (const char* change :
         {"DELETE FROM user_actions", "UPDATE user_actions SET product_id = 0"}) {
        ASSERT_EQ(open(), PdbStatus::Ok);
        EXPECT_EQ(database->executeStatement(change), PdbStatus::Ok);
        // Closing without finish() drops the pending change but still answers Ok, so both rows are
        // there in each round.
        EXPECT_EQ(database->close(), PdbStatus::Ok);
        EXPECT_EQ(database->executeStatement(change), PdbStatus::Failed);
        EXPECT_THAT(stored(), ElementsAre("at once", "it's later"));
    }
}

TEST_F(Pdb, ASingleValueIsTheFirstCellAndOutlivesLaterOnes) {
    ASSERT_EQ(open(), PdbStatus::Ok);
    // This pointer is read again after all the later selections, failed ones included, so their
    // results must not reuse its memory.
    const char* first = nullptr;
    EXPECT_EQ(database->selectSingleValue(&first, "SELECT %d, 0 UNION ALL SELECT 0, 0", 42),
              PdbStatus::Ok);

    // The pointer is overwritten in every case: NULL and a statement that cannot be prepared give
    // an empty text, and a statement that yields no row gives a null pointer.
    const std::tuple<const char*, PdbStatus, const char*> cases[] = {
        {"SELECT NULL", PdbStatus::Ok, ""},
        {"SELECT 1 WHERE 0", PdbStatus::NotFound, nullptr},
        {"SELECT nonsense", PdbStatus::DatabaseError, ""},
        {"INSERT INTO pcd_meta VALUES (NULL, NULL)", PdbStatus::ConstraintViolated, nullptr},
    };
    for (const auto& [sql, status, expected] : cases) {
        const char* value = "unchanged";
        EXPECT_EQ(database->selectSingleValue(&value, sql), status) << sql;
        EXPECT_STREQ(value, expected) << sql;
    }
    EXPECT_EQ(database->selectSingleValue(nullptr, "SELECT 1"), PdbStatus::BadArgument);
    EXPECT_STREQ(first, "42");
}

TEST_F(Pdb, AScriptThatCannotRunOrCommitLeavesNothingOpen) {
    query("VACUUM");
    const ConnectionSpy spy;
    PdbOptions options;
    options.upgradeOnOpen = false;
    ASSERT_EQ(open(options), PdbStatus::Ok);
    sqlite3* connection = spy.lastConnection;
    EXPECT_EQ(database->applyVersionScript(-1), PdbStatus::BadArgument);
    EXPECT_EQ(database->applyVersionScript(0), PdbStatus::MissingScript);
    EXPECT_EQ(database->applyVersionScript(2), PdbStatus::MissingScript);
    {
        Database reader(machine, "/folder/db");
        // The open read transaction keeps a shared lock, so the script can do its work but not
        // commit it.
        reader.run("BEGIN; SELECT * FROM sqlite_master");
        EXPECT_EQ(database->applyVersionScript(1), PdbStatus::Busy);
        // A nonzero autocommit flag means that no transaction is open, so the failed commit was
        // rolled back.
        EXPECT_NE(sqlite3_get_autocommit(connection), 0);
    }

    // SQLite asks the authorizer while preparing a statement, so this refuses BEGIN, COMMIT and
    // ROLLBACK alike. The script must then stop before its first change, which would otherwise be
    // stored at once; the empty schema shows that it did.
    const auto denyTransactions = [](void*, int action, auto...) {
        return action == SQLITE_TRANSACTION ? SQLITE_DENY : SQLITE_OK;
    };
    sqlite3_set_authorizer(connection, denyTransactions, nullptr);
    EXPECT_EQ(database->applyVersionScript(1), PdbStatus::Failed);
    EXPECT_EQ(schema(), "");
}

TEST_F(Pdb, AFullDiskOrAKillLeavesNoPartOfTheSchema) {
    for (const auto effect : {FileSizeLimit::Refuse, FileSizeLimit::Kill}) {
        // The room grows from 0 to 49000 bytes, so writing stops at a different point in each
        // round. The kill is expected at each size, which holds only while the schema needs more
        // than 49000 bytes.
        for (rlim_t room = 0; room < 50000; room += 7000) {
            SCOPED_TRACE(room);
            const int status = statusOfChild([&] {
                const FileSizeLimit limit(room, effect);
                open();
            });
            EXPECT_EQ(WIFSIGNALED(status), effect == FileSizeLimit::Kill);
            // A killed process may leave its journal behind. The connection opened here then rolls
            // the file back, as SQLite does with a leftover journal, before it reads the schema.
            EXPECT_EQ(schema(), "");
        }
    }
    EXPECT_EQ(open(), PdbStatus::Ok);
    EXPECT_EQ(schema(), testData("pdb_v1.sql"));
}

}  // namespace
}  // namespace qdx::test
