#include "product_records/installed/pim_db.h"

#include <gmock/gmock.h>

#include "product_records/installed/pim_db_communicator.h"
#include "tests/product_records/installed/recorded_pim_log.h"
#include "tests/support/databases.h"

namespace qdx::test {
namespace {

using testing::ElementsAre;
using Answer = std::pair<PimStatus, std::string>;

class PimDb : public testing::Test {
protected:
    ~PimDb() override { pimDbCloseSession(session); }

    PimStatus open(int writable = 0) { return pimDbCreateSession(&session, writable); }

    Answer metaValue(const char* sapCode, int family, int key) const {
        const char* value = "unchanged";
        const PimStatus status =
            pimDbGetProductMetaInfo(session, sapCode, "1.0", static_cast<ProcessorFamily>(family),
                                    static_cast<ProductMetaKey>(key), &value);
        return {status, value};
    }

    ScratchMachine machine;
    SessionHandle session = nullptr;
    ProductRecord** records = nullptr;
    int* count = nullptr;
};

TEST_F(PimDb, ListsEveryProductAndKeepsEachListUntilTheClose) {
    recordProducts(machine,
                   "('A', '1.0', '32Bit', 1), ('B', '2.0', '64Bit', 0), ('C', '3', '64bit', 2), "
                   "(NULL, NULL, NULL, NULL)",
                   "");
    ASSERT_EQ(open(), PimStatus::Ok);
    ASSERT_EQ(pimDbGetInstalledProducts(session, &records, &count), PimStatus::Ok);
    ProductRecord** const firstList = records;
    ASSERT_EQ(pimDbGetInstalledProducts(session, &records, &count), PimStatus::Ok);
    EXPECT_NE(records, firstList);

    Lines products;
    for (int index = 0; index < *count; ++index) {
        const auto& [sapCode, version, family, status] = *firstList[index];
        products.push_back(std::string(sapCode) + '|' + version + '|' +
                           std::to_string(static_cast<int>(family)) + '|' + status);
    }
    EXPECT_THAT(products, ElementsAre("A|1.0|0|1", "B|2.0|1|0", "C|3|2|2", "||2|"));
}

TEST_F(PimDb, EachMetaKeyIndexNamesItsKey) {
    const Lines keys = {"AppLaunch",
                        "InstallLang",
                        "LatestInstalledVersion",
                        "BaseVersion",
                        "Platform",
                        "ConflictingProcesses",
                        "ConflictingProcessesXML",
                        "Name",
                        "BuildVersion",
                        "QelConfig.LEID",
                        ""};
    std::string rows = "('N', '1.0', '32Bit', 'Name', NULL)";
    for (const std::string& key : keys) {
        rows.append(", ('A''', '1.0', '64Bit', '").append(key + "', 'of ").append(key + "')");
    }
    recordProducts(machine, "", rows);
    ASSERT_EQ(open(), PimStatus::Ok);

    int index = 0;
    for (const std::string& key : keys) {
        EXPECT_EQ(metaValue("A'", 1, index++), Answer(PimStatus::Ok, "of " + key));
    }
    EXPECT_EQ(metaValue("A'", 1, -1), Answer(PimStatus::Ok, "of "));
    EXPECT_EQ(metaValue("N", 0, 7), Answer(PimStatus::Ok, ""));
    EXPECT_EQ(metaValue("A'", 0, 7), Answer(PimStatus::NotFound, ""));
    EXPECT_EQ(metaValue("A'", 2, 7), Answer(PimStatus::InvalidArgument, ""));
    EXPECT_EQ(metaValue("A'", -1, 7), Answer(PimStatus::InvalidArgument, ""));
}

TEST_F(PimDb, AReadOnlySessionSendsExactlyTheseStatementsAndWritesNothing) {
    recordProducts(machine, "", "");
    const std::string before = machine.read(kProductsFile);
    ConnectionSpy spy;
    ASSERT_EQ(open(), PimStatus::Ok);
    EXPECT_EQ(pimDbGetInstalledProducts(session, &records, &count), PimStatus::NotFound);
    EXPECT_TRUE(records == nullptr && count == nullptr);
    metaValue("ABCD", 0, 9);

    EXPECT_THAT(
        spy.takeStatements(),
        ElementsAre("select count(*) from sqlite_master", "select count(*) from pim_meta",
                    "SELECT * FROM pim_meta WHERE Key == 'schema_version'",
                    "SELECT * FROM pim_meta WHERE Key == 'schema_compatibility_version'",
                    "SELECT  SAPCode, ProductVersion, ProcessorFamily, Status  FROM "
                    "product_installation_info",
                    "SELECT  Value  FROM product_installation_meta_info WHERE Key == "
                    "'QelConfig.LEID' AND ProcessorFamily == '32Bit' AND ProductVersion == '1.0' "
                    "AND SAPCode == 'ABCD'"));
    EXPECT_EQ(sqlite3_db_readonly(spy.lastConnection, "main"), 1);
    EXPECT_EQ(machine.read(kProductsFile), before);
}

TEST_F(PimDb, OnlyTheAddressOfAnOpenHandleNamesASession) {
    ASSERT_EQ(open(1), PimStatus::Ok);
    SessionHandle first = session;
    const std::string copy = first;
    EXPECT_EQ(copy.size(), 36);
    ASSERT_EQ(open(), PimStatus::Ok);

    EXPECT_EQ(pimDbCloseSession(copy.c_str()), PimStatus::NoSuchSession);
    EXPECT_EQ(pimDbGetInstalledProducts(copy.c_str(), nullptr, nullptr), PimStatus::NoSuchSession);
    EXPECT_EQ(pimDbCloseSession(first), PimStatus::Ok);
    EXPECT_EQ(metaValue("A", 0, 0), Answer(PimStatus::NotFound, ""));

    EXPECT_EQ(pimDbCreateSession(nullptr, 0), PimStatus::InvalidArgument);
    EXPECT_EQ(pimDbCloseSession(nullptr), PimStatus::InvalidArgument);
    EXPECT_EQ(pimDbGetInstalledProducts(session, &records, nullptr), PimStatus::InvalidArgument);

    EXPECT_EQ(pimDbCloseSession(session), PimStatus::Ok);
    EXPECT_EQ(metaValue("A", 0, 0), Answer(PimStatus::NoSuchSession, "unchanged"));
    EXPECT_EQ(metaValue(nullptr, 0, 0), Answer(PimStatus::InvalidArgument, "unchanged"));
}

TEST_F(PimDb, AFileThatCannotBeUsedGetsItsStatusAndStaysAsItWas) {
    EXPECT_EQ(open(), PimStatus::NoAccess);
    EXPECT_EQ(machine.list(kRecordsFolder), Lines{}) << "the folder is made, the file is not";

    Database(machine, "/version1").run(testData("qvpim_v1.sql"));
    recordProducts(machine, "", "");
    std::string withDamagedIndex = machine.read(kProductsFile);
    const Lines indexStart =
        Database(machine, kProductsFile)
            .run(
                "SELECT (rootpage - 1) * page_size FROM sqlite_master, pragma_page_size "
                "WHERE name = 'sqlite_autoindex_pim_meta_1'");
    withDamagedIndex.at(std::stoul(indexStart.at(0))) = 'x';

    const std::pair<std::string, PimStatus> cases[] = {
        {machine.read("/version1"), PimStatus::NoAccess},
        {withDamagedIndex, PimStatus::Corrupt},
        {"", PimStatus::DatabaseError},
        {std::string(5000, 'x'), PimStatus::IoError},
        {machine.read(kProductsFile).substr(0, 5000), PimStatus::Corrupt},
    };
    for (const auto& [bytes, status] : cases) {
        machine.write(kProductsFile, bytes);
        EXPECT_EQ(open(), status);
        EXPECT_EQ(session, nullptr);
        EXPECT_EQ(machine.read(kProductsFile), bytes);
        EXPECT_EQ(machine.list(kRecordsFolder), Lines{"qvpim.db"});
    }
}

TEST_F(PimDb, ALockedFileIsGivenSixSeconds) {
    recordProducts(machine, "", "");
    const std::string before = machine.read(kProductsFile);
    Database installer(machine, kProductsFile);
    installer.run("BEGIN EXCLUSIVE");

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(open(), PimStatus::Busy);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
    EXPECT_EQ(machine.read(kProductsFile), before);
}

TEST_F(PimDb, NothingIsOpenedWithoutASupportFolder) {
    machine.write("/Library", "a file in the way");
    const ConnectionSpy spy;
    EXPECT_EQ(open(1), PimStatus::NoAccess);
    EXPECT_EQ(spy.lastConnection, nullptr);
}

TEST_F(PimDb, FailedQueriesAreLoggedWithTheirStatus) {
    recordProducts(machine, "", "");
    RecordedPimLog log;
    PIMWrapper::PIMDBCommunicator communicator(&log);
    ASSERT_EQ(communicator.openPIMDb(0), PimStatus::Ok);
    Database(machine, kProductsFile)
        .run("DROP TABLE product_installation_info; DROP TABLE product_installation_meta_info");

    std::string value;
    EXPECT_EQ(communicator.getInstalledProductList(&records, &count), PimStatus::DatabaseError);
    EXPECT_EQ(communicator.getProductMetaValue("A", "1.0", ProcessorFamily::Bits64, "Name", value),
              PimStatus::DatabaseError);
    EXPECT_THAT(log.take(), ElementsAre("E Error in getting installed product list. Error Code: 12",
                                        "E Error in getting product install status for sapCode='A' "
                                        "and version='1.0'. Error Code: 12"));
}

// Callers rely on the numbers, and few of the codes can be provoked.
TEST(PimStatuses, EachSqliteCodeHasItsNumber) {
    const std::map<int, std::vector<int>> codesOfStatus = {
        {0, {SQLITE_OK, SQLITE_ROW, SQLITE_DONE}},
        {5, {SQLITE_NOMEM}},
        {6, {SQLITE_IOERR, SQLITE_FULL, SQLITE_NOTADB}},
        {7, {SQLITE_CORRUPT}},
        {8, {SQLITE_CONSTRAINT}},
        {10, {SQLITE_NOTFOUND, SQLITE_EMPTY}},
        {11, {SQLITE_PERM, SQLITE_READONLY, SQLITE_CANTOPEN, SQLITE_AUTH}},
        {12, {SQLITE_ERROR, SQLITE_LOCKED}},
        {14, {SQLITE_BUSY}},
    };
    for (const auto& [status, codes] : codesOfStatus) {
        for (const int code : codes) {
            EXPECT_EQ(static_cast<int>(toPimStatus(code)), status) << sqlite3_errstr(code);
        }
    }
}

TEST(ConditionMap, TakesWhatIsGivenAndKeepsWhatItHad) {
    StringMap conditions = {{"SAPCode", "kept"}};
    PIMWrapper::PIMDBCommunicator::buildConditionMap(conditions, "A", nullptr,
                                                     ProcessorFamily::Other, "core", "1.1", "", "B",
                                                     "2.0", ProcessorFamily::Bits64);
    EXPECT_EQ(conditions, (StringMap{{"SAPCode", "kept"},
                                     {"PackageName", "core"},
                                     {"PackageVersion", "1.1"},
                                     {"Key", ""},
                                     {"ReferencingSAPCode", "B"},
                                     {"ReferencingProductVersion", "2.0"},
                                     {"ReferencingProcessorFamily", "64Bit"}}));
}

}  // namespace
}  // namespace qdx::test
