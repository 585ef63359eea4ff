// What a call does about the things that others may leave in the records' folder.
#include <gmock/gmock.h>

#include <filesystem>
#include <numeric>

#include "product_records/installed/pim_db.h"
#include "product_records/payload/pdb_session.h"
#include "tests/support/databases.h"
#include "tests/support/processes.h"

namespace qdx::test {
namespace {

namespace fs = std::filesystem;

std::string bigEndian(size_t number) {
    return {static_cast<char>(number >> 24), static_cast<char>(number >> 16),
            static_cast<char>(number >> 8), static_cast<char>(number)};
}

// A hot journal without pages, after whose recovery SQLite deletes `superJournal`.
std::string journalNaming(const std::string& superJournal) {
    const std::string magic = "\xD9\xD5\x05\xF9\x20\xA1\x63\xD7";
    std::string header =
        magic + std::string(8, '\0') + bigEndian(1) + bigEndian(512) + bigEndian(4096);
    header.resize(512);
    const size_t checksum = std::accumulate(superJournal.begin(), superJournal.end(), size_t{0});
    return header + bigEndian(0) + superJournal + bigEndian(superJournal.size()) +
           bigEndian(checksum) + magic;
}

class DatabaseFiles : public testing::Test {
protected:
    static PdbStatus openPayloads() {
        PdbSession* session = nullptr;
        const PdbStatus status = pdbOpenSession(&session, SQLITE_OPEN_READWRITE);
        pdbCloseSession(session);
        return status;
    }

    static PimStatus openProducts(int writable = 0) {
        SessionHandle session = nullptr;
        const PimStatus status = pimDbCreateSession(&session, writable);
        pimDbCloseSession(session);
        return status;
    }

    ScratchMachine machine;
    std::string folder = machine.makeFolder(kRecordsFolder, 01777);
};

TEST_F(DatabaseFiles, RootNeverRecoversAJournalThatAPlainUserCouldWrite) {
    SKIP_UNLESS_ROOT();
    Database(machine, kPayloadFile).run("VACUUM");
    const std::string journal = journalNaming(machine.write("/victim", "root's"));
    const std::tuple<const char*, uid_t, gid_t, mode_t> cases[] = {
        {"-journal", kNobody, 0, 0644}, {"-journal", 0, kNobody, 0664}, {"-journal", 0, 0, 0666},
        {"-wal", kNobody, 0, 0644},     {"-shm", kNobody, 0, 0644},
    };
    for (const auto& [suffix, owner, group, mode] : cases) {
        SCOPED_TRACE(testing::Message() << suffix << " of " << owner << ':' << group);
        machine.makeFolder(kRecordsFolder, 01777);
        const std::string planted = machine.write(kPayloadFile + suffix, journal, mode);
        ASSERT_EQ(chown(planted.c_str(), owner, group), 0);

        EXPECT_EQ(openPayloads(), PdbStatus::AccessDenied);
        EXPECT_EQ(machine.modeOf(kRecordsFolder), 0755);
        EXPECT_EQ(openPayloads(), PdbStatus::AccessDenied) << "nor once the folder is root's";
        EXPECT_TRUE(machine.has("/victim"));
        EXPECT_TRUE(fs::remove(planted));
    }
}

TEST_F(DatabaseFiles, RootRecoversItsOwnJournal) {
    SKIP_UNLESS_ROOT();
    machine.write(kPayloadFile, "");
    inChild([&] {
        Database installer(machine, kPayloadFile);
        installer.run(
            "VACUUM; PRAGMA cache_size = 1; BEGIN;"
            "CREATE TABLE unfinished AS SELECT zeroblob(1000000)");
        _exit(0);
    });
    ASSERT_TRUE(machine.has(kPayloadFile + "-journal"));
    EXPECT_EQ(openPayloads(), PdbStatus::Ok);
    EXPECT_EQ(machine.list(kRecordsFolder), Lines{"pdb.db"});
    EXPECT_EQ(Database(machine, kPayloadFile).schema(), testData("pdb_v1.sql"));
}

TEST_F(DatabaseFiles, RootTakesAUsersFolderAndFileBeforeItOpensThem) {
    SKIP_UNLESS_ROOT();
    fs::remove(folder);
    machine.link(kRecordsFolder, machine.makeFolder("/records"));
    machine.write(kPayloadFile, "");
    machine.give("/records", kNobody);
    machine.give(kPayloadFile, kNobody);
    {
        const ConnectionSpy spy([&](sqlite3*) {
            EXPECT_EQ(machine.ownerOf("/records"), "0:80");
            EXPECT_EQ(machine.ownerOf(kPayloadFile), "0:80");
        });
        EXPECT_EQ(openPayloads(), PdbStatus::Ok);
    }
    EXPECT_EQ(Database(machine, kPayloadFile).schema(), testData("pdb_v1.sql"));
}

TEST_F(DatabaseFiles, RootChangesNothingThroughAHardLink) {
    SKIP_UNLESS_ROOT();
    recordProducts(machine, "", "");
    Database(machine, kProductsFile).run("PRAGMA journal_mode = WAL");
    const std::string victim = machine.write("/victim", "", 0666);
    fs::create_hard_link(victim, machine.at(kPayloadFile));
    fs::create_hard_link(victim, machine.at(kProductsFile + "-shm"));

    EXPECT_EQ(openProducts(), PimStatus::NoAccess);
    for (const mode_t mode : {0666U, 0600U}) {
        machine.write("/victim", "", mode);
        EXPECT_EQ(openPayloads(), PdbStatus::AccessDenied);
        EXPECT_EQ(machine.read("/victim"), "");
        EXPECT_EQ(machine.modeOf("/victim"), mode);
    }
}

// Merely reading a database in WAL mode creates two files beside it.
TEST_F(DatabaseFiles, RootFollowsOnlyItsOwnLinkToTheProducts) {
    SKIP_UNLESS_ROOT();
    recordProducts(machine, "", "");
    Database(machine, kProductsFile).run("PRAGMA journal_mode = WAL");
    fs::rename(machine.at(kProductsFile), machine.makeFolder("/elsewhere") + "/db");
    machine.link(kProductsFile, machine.at("/elsewhere/db"));
    EXPECT_EQ(openProducts(), PimStatus::NoAccess) << "the folder is open to all";

    machine.makeFolder(kRecordsFolder, 0755);
    machine.give(kProductsFile, kNobody);
    EXPECT_EQ(openProducts(), PimStatus::NoAccess);
    EXPECT_EQ(machine.list("/elsewhere"), Lines{"db"});

    ASSERT_EQ(lchown(machine.at(kProductsFile).c_str(), 0, 0), 0);
    EXPECT_EQ(openProducts(), PimStatus::Ok);
}

// The user could plant a journal after any look, and SQLite gives its own to the file's owner.
TEST_F(DatabaseFiles, RootWritesNoProductsInAPlainUsersFolderOrFile) {
    SKIP_UNLESS_ROOT();
    EXPECT_EQ(openProducts(/*writable=*/1), PimStatus::NoAccess);
    EXPECT_EQ(machine.list(kRecordsFolder), Lines{});

    machine.makeFolder(kRecordsFolder, 0775);
    EXPECT_EQ(openProducts(/*writable=*/1), PimStatus::Ok);
    machine.give(kProductsFile, kNobody);
    EXPECT_EQ(openProducts(/*writable=*/1), PimStatus::NoAccess);
}

TEST_F(DatabaseFiles, TheProductsAreReadInALinkedFolderThatIsOpenToAll) {
    fs::remove(folder);
    machine.link(kRecordsFolder, machine.makeFolder("/records", 01777));
    recordProducts(machine, "", "");
    machine.give(kProductsFile, plainUser());
    EXPECT_EQ(openProducts(), PimStatus::Ok);
}

TEST_F(DatabaseFiles, APipeFailsTheOpenAtOnceForAnyHost) {
    const auto expectRefusals = [] {
        alarm(10);
        EXPECT_EQ(openProducts(), PimStatus::NoAccess);
        EXPECT_EQ(openProducts(/*writable=*/1), PimStatus::NoAccess);
        EXPECT_EQ(openPayloads(), PdbStatus::AccessDenied);
    };
    machine.makeFolder(kRecordsFolder, 0755);
    recordProducts(machine, "", "");
    Database(machine, kPayloadFile).run("VACUUM");
    for (const std::string& database : {kProductsFile, kPayloadFile}) {
        ASSERT_EQ(mkfifo(machine.at(database + "-journal").c_str(), 0644), 0);
    }
    inChild(expectRefusals);
    asPlainUser(expectRefusals);

    fs::rename(machine.at(kProductsFile + "-journal"), machine.at(kProductsFile));
    inChild(expectRefusals);
    asPlainUser(expectRefusals);
}

}  // namespace
}  // namespace qdx::test
