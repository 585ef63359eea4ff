#include <gmock/gmock.h>

#include <algorithm>
#include <optional>

#include "product_records/installed/pim_sqlite.h"
#include "tests/product_records/installed/recorded_pim_log.h"
#include "tests/support/databases.h"
#include "tests/support/processes.h"

namespace qdx::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

const std::string kOpenFailed = "E Could not createOrUpdatePIMDbSchema.";
const std::string kMetaTable = "CREATE TABLE pim_meta (Key PRIMARY KEY, Value);";
const std::string kVersion1Row = "INSERT INTO pim_meta VALUES ('schema_version', 1);";

class PimSchema : public testing::Test {
protected:
    bool open(bool writable = true) {
        connection.closeDB();
        log.take();
        return connection.initWithDBPath(machine.at("/db").c_str(), writable);
    }

    Lines versionRows() { return file.run("SELECT * FROM pim_meta ORDER BY Key DESC"); }

    // A reader keeps END from succeeding. It must fail in earnest, and leave nothing open.
    void expectBlockedEndToFail(const std::string& message) {
        const std::string before = machine.read("/db");
        file.run("BEGIN; SELECT * FROM sqlite_master");
        const ConnectionSpy spy;
        EXPECT_FALSE(open());
        EXPECT_EQ(connection.lastResultCode(), SQLITE_BUSY);
        EXPECT_NE(sqlite3_get_autocommit(spy.lastConnection), 0);
        const Lines messages = log.take();
        EXPECT_THAT(Lines(messages.end() - 2, messages.end()), ElementsAre(message, kOpenFailed));
        EXPECT_EQ(machine.read("/db"), before);
    }

    const Lines current = {"schema_version|2", "schema_compatibility_version|1"};
    ScratchMachine machine;
    Database file{machine, "/db"};
    RecordedPimLog log;
    PIMSqlite connection{&log};
};

TEST_F(PimSchema, ANewFileStoresTheExactStatements) {
    ASSERT_TRUE(open());
    EXPECT_EQ(file.schema(), testData("qvpim_v2.sql"));
    EXPECT_EQ(versionRows(), current);
    EXPECT_THAT(log.take(),
                ElementsAre("E Success sqlite3_open from the path: " + machine.at("/db"),
                            "I successfully created the PIM table schemas",
                            "I PIM Database is Up To Date"));
}

// What a file of version 1 may have in place of its version rows.
class PimUpgrade : public PimSchema, public testing::WithParamInterface<std::string> {};

INSTANTIATE_TEST_SUITE_P(VersionRows, PimUpgrade,
                         testing::Values("", kMetaTable, kMetaTable + kVersion1Row));

TEST_P(PimUpgrade, KeepsEveryRowEvenOnAStrictEngine) {
    file.run(testData("qvpim_v1.sql") + GetParam() +
             "CREATE VIEW codes AS SELECT SAPCode FROM product_installation_info");
    const ConnectionSpy strict([](sqlite3* db) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, static_cast<int*>(nullptr));
    });
    ASSERT_TRUE(open());
    EXPECT_THAT(log.take(), Contains("I SUCCESS Created Tables"));

    const std::pair<std::string, Lines> tables[] = {
        {"product_installation_info", {"A|1.0|64Bit|1", "B|2.0|64Bit|NULL"}},
        {"product_installation_meta_info", {"A|1.0|64Bit|Name|It's A"}},
        {"package_installation_info", {"A|1.0|64Bit|core|1.1"}},
        {"package_installation_meta_info", {"A|1.0|64Bit|core|1.1|Size|12"}},
        {"product_reference_info", {"A|1.0|64Bit|B|2.0|64Bit|needs"}},
        {"Package_reference_info", {"core|1.1|B|2.0|64Bit|shares"}},
        {"user_action_info", {"A|1.0|64Bit|install|noon"}},
    };
    std::string schema = file.schema();
    schema.erase(std::remove(schema.begin(), schema.end(), '"'),
                 schema.end());  // RENAME adds them.
    Database fresh(machine, "/fresh");
    fresh.run(testData("qvpim_v2.sql"));
    for (const auto& [table, rows] : tables) {
        EXPECT_EQ(file.run("SELECT * FROM " + table), rows);
        const Lines created =
            fresh.run("SELECT sql FROM sqlite_master WHERE name = '" + table + "'");
        EXPECT_THAT(schema, testing::HasSubstr(created.at(0)));
    }
    EXPECT_THAT(file.run("SELECT * FROM codes"), UnorderedElementsAre("A", "B"));
    EXPECT_EQ(versionRows(), current);
}

TEST_P(PimUpgrade, WritesNothingOnAReadOnlyConnection) {
    file.run(testData("qvpim_v1.sql") + GetParam());
    const std::string before = machine.read("/db");
    EXPECT_FALSE(open(false));
    EXPECT_EQ(connection.lastResultCode(), SQLITE_READONLY);
    EXPECT_EQ(machine.read("/db"), before);
}

TEST_F(PimSchema, AFailedUpgradeIsUndoneAndTriedAgain) {
    file.run(testData("qvpim_v1.sql") + "CREATE TABLE user_action_info_new (inTheWay)");
    const std::string before = file.schema();
    EXPECT_FALSE(open());
    EXPECT_EQ(connection.lastResultCode(), SQLITE_ERROR);
    EXPECT_THAT(log.take(), Contains(testing::StartsWith(
                                "E ERROR Faild to execute CREATE TABLE user_action_info_new (")));
    EXPECT_THAT(file.schema(), testing::StartsWith(before));
    EXPECT_EQ(versionRows(), Lines{});

    file.run("DROP TABLE user_action_info_new");
    EXPECT_TRUE(open());
    EXPECT_EQ(versionRows(), current);
}

TEST_F(PimSchema, AnUpgradeThatCannotWriteItsVersionIsUndone) {
    file.run(testData("qvpim_v1.sql") + "CREATE TABLE pim_meta (Key, Value CHECK (Value = 0))");
    const std::string before = file.schema();
    EXPECT_FALSE(open());
    EXPECT_EQ(connection.lastResultCode(), SQLITE_CONSTRAINT);
    EXPECT_THAT(log.take(), Contains("E ERROR Faild to update current version"));
    EXPECT_EQ(file.schema(), before);
}

TEST_F(PimSchema, AFailedEndFailsTheCreation) {
    file.run("VACUUM");
    expectBlockedEndToFail(R"(C ERROR Failed to END transaction END TRANSACTION "CREATE DB")");
}

TEST_F(PimSchema, AFailedEndFailsTheVersionTable) {
    file.run(testData("qvpim_v1.sql"));
    expectBlockedEndToFail(R"(E ERROR Faild to END transaction END TRANSACTION "CREATE DB")");
}

TEST_F(PimSchema, AFailedEndFailsTheUpgrade) {
    file.run(testData("qvpim_v1.sql") + kMetaTable + kVersion1Row);
    expectBlockedEndToFail("E ERROR Faild to END transaction END TRANSACTION ");
}

TEST_F(PimSchema, OtherVersionsAreUsedOrRefusedButNeverChanged) {
    file.run(testData("qvpim_v1.sql") + kMetaTable);
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"2", "9", true},           {" 2.5", "", true},          {"3", "1", true},
        {"3", "2", true},           {"3", "3", false},           {"3", "0", false},
        {"-1", "1", false},         {"4294967298", "3", false},  {"4294967297", "1", true},
        {"3", "4294967297", false}, {"-4294967294", "1", false},
    };
    for (const auto& [version, compatibility, isUsable] : cases) {
        SCOPED_TRACE(testing::Message() << version << " for " << compatibility);
        file.run(std::string("REPLACE INTO pim_meta VALUES ('schema_version', '") + version +
                 "'), ('schema_compatibility_version', '" + compatibility + "')");
        const std::string before = machine.read("/db");
        EXPECT_EQ(open(), isUsable);
        EXPECT_EQ(machine.read("/db"), before);
    }
}

TEST_F(PimSchema, APassingFailureToReadTheVersionStartsNoUpgrade) {
    file.run(testData("qvpim_v1.sql") + kMetaTable +
             "INSERT INTO pim_meta VALUES ('schema_version', 2)");
    const std::string before = machine.read("/db");
    bool hasFailed = false;
    const ConnectionSpy spy([&](sqlite3* db) {
        const auto failOnce = [](void* flag, int action, const char* table, auto...) {
            const bool readsVersions = action == SQLITE_READ && table == std::string("pim_meta");
            return readsVersions && !std::exchange(*static_cast<bool*>(flag), true) ? SQLITE_DENY
                                                                                    : SQLITE_OK;
        };
        sqlite3_set_authorizer(db, failOnce, &hasFailed);
    });
    EXPECT_FALSE(open());
    EXPECT_EQ(connection.lastResultCode(), SQLITE_AUTH);
    EXPECT_EQ(machine.read("/db"), before);
}

TEST_F(PimSchema, APassingFailureToCreateTheVersionTableKeepsItsCode) {
    file.run(testData("qvpim_v1.sql"));
    const std::string before = machine.read("/db");
    std::optional<FileSizeLimit> fullDisk;
    const ConnectionSpy spy([&](sqlite3* db) {
        fullDisk.emplace(0);
        const auto makeRoom = [](void* limit) { static_cast<decltype(fullDisk)*>(limit)->reset(); };
        sqlite3_rollback_hook(db, makeRoom, &fullDisk);
    });
    EXPECT_FALSE(open());
    EXPECT_EQ(connection.lastResultCode(), SQLITE_IOERR);
    EXPECT_EQ(machine.read("/db"), before);
}

TEST_F(PimSchema, UnreadableVersionRowsFailTheOpen) {
    file.run("CREATE TABLE pim_meta (Other)");
    EXPECT_FALSE(open());
    EXPECT_THAT(log.take(),
                testing::IsSupersetOf({"E Error get schema_version  from the pim_meta table",
                                       "E Failed to get the database schema version"}));
}

}  // namespace
}  // namespace qdx::test
