/*
 * Follows whole payload sessions from open or create through finish and close, with the backup of
 * the shared database that a close makes. Sessions are reached through a pointer that the open
 * fills in, and the files lie at fixed places inside the scratch folder. A close commits first and
 * backs up only if that succeeded, so tests check its status together with the backup folder.
 * Other users, a competing reader and several processes at once supply the harder conditions.
 */
#include "product_records/payload/pdb_session.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

#include "tests/support/databases.h"
#include "tests/support/processes.h"

namespace qdx::test {
namespace {

constexpr int kReadWriteCreate = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;

class PayloadSession : public testing::Test {
protected:
    PdbStatus open() { return pdbOpenSession(&session, kReadWriteCreate); }

    // A failed ASSERT only returns from the function it stands in, which must return void, so the
    // caller carries on.
    void openAndClose() {
        ASSERT_EQ(open(), PdbStatus::Ok);
        EXPECT_EQ(pdbCloseSession(session), PdbStatus::Ok);
    }

    void stageDatabases() const {
        // The empty payload file is left for the open to fill. The shared one is plain bytes and
        // no database, since the backup is only compared byte for byte.
        machine.write(kPayloadFile, "");
        machine.write(kSharedFile, shared);
    }

    const std::string shared = std::string(100000, 's');
    ScratchMachine machine;
    PdbSession* session = nullptr;
};

TEST_F(PayloadSession, OpensOnlyARegularFileThatIsThere) {
    // The flags would let SQLite create the file, but a session open still wants it to be there.
    EXPECT_EQ(open(), PdbStatus::NotFound);
    EXPECT_EQ(pdbCreateSession(&session, kReadWriteCreate), PdbStatus::Failed);
    EXPECT_EQ(machine.list("/"), Lines{});

    machine.link(kPayloadFile, machine.write("/elsewhere", ""));
    // A pointer that is not null goes in, so finding null afterwards shows that a failed open
    // clears it.
    session = reinterpret_cast<PdbSession*>(this);
    EXPECT_EQ(open(), PdbStatus::NotFound);
    EXPECT_EQ(session, nullptr);

    for (const PdbStatus status : {pdbOpenSession(nullptr, 0), pdbCreateSession(nullptr, 0),
                                   pdbFinishSession(nullptr), pdbCloseSession(nullptr)}) {
        EXPECT_EQ(status, PdbStatus::BadArgument);
    }
}

TEST_F(PayloadSession, RootCreatesTheDatabaseAndTheBackupFolder) {
    SKIP_UNLESS_ROOT();
    machine.makeFolder("/Library/Application Support");
    ASSERT_EQ(pdbCreateSession(&session, kReadWriteCreate), PdbStatus::Ok);
    EXPECT_EQ(machine.ownerOf(kPayloadFile), "0:80");
    EXPECT_EQ(pdbFinishSession(session), PdbStatus::Ok);
    EXPECT_FALSE(machine.has(kBackupFolder)) << "there is nothing to back up";

    // The shared file appears only after finish, so the backup found below was made by the close.
    machine.write(kSharedFile, shared);
    EXPECT_EQ(pdbCloseSession(session), PdbStatus::Ok);
    EXPECT_EQ(machine.modeOf(kBackupFolder), 0775);
    EXPECT_EQ(machine.read(kBackupFile), shared);
}

TEST_F(PayloadSession, APlainUserBacksUpOnlyIntoAFolderThatExists) {
    machine.link(kRecordsFolder, machine.makeFolder("/records", 0777));
    stageDatabases();
    machine.give(kMakerFolder, plainUser());
    machine.give(kPayloadFile, plainUser());
    asPlainUser([&] {
        // The close answers Ok although no backup could be made; only the direct call below
        // reports that failure.
        openAndClose();
        EXPECT_EQ(backupSharedDatabase(), PdbStatus::FileError);
    });
    EXPECT_FALSE(machine.has(kBackupFolder));

    machine.link(kBackupFolder, machine.makeFolder("/backups", 0777));
    asPlainUser([&] { openAndClose(); });
    EXPECT_EQ(machine.read("/backups/brel.db"), shared);
    EXPECT_EQ(Database(machine, "/records/pdb.db").schema(), testData("pdb_v1.sql"));
}

TEST_F(PayloadSession, AFailedCommitIsAnsweredAndPreventsTheBackup) {
    stageDatabases();
    machine.makeFolder(kBackupFolder);
    const ConnectionSpy spy;
    ASSERT_EQ(open(), PdbStatus::Ok);
    // The change is left pending on the session's own connection, and the close has to commit it.
    ASSERT_EQ(
        sqlite3_exec(spy.lastConnection, "BEGIN; DELETE FROM pcd_meta", nullptr, nullptr, nullptr),
        SQLITE_OK);

    Database reader(machine, kPayloadFile);
    reader.run("BEGIN; SELECT * FROM pcd_meta");
    EXPECT_EQ(pdbCloseSession(session), PdbStatus::Busy);
    EXPECT_FALSE(machine.has(kBackupFile));
    // The exclusive lock is granted only if the session has let go of the file, and the count of 2
    // shows that its DELETE was undone.
    EXPECT_EQ(reader.run("END; BEGIN EXCLUSIVE; SELECT count(*) FROM pcd_meta"), Lines{"2"});
}

TEST_F(PayloadSession, SeveralHostsAtOnceLeaveOneSchemaAndOneBackup) {
    stageDatabases();
    machine.makeFolder(kBackupFolder);
    constexpr int kHosts = 8;
    for (int host = 0; host < kHosts; ++host) {
        if (fork() == 0) {
            // On a slow disk a host may give up on the lock; that harms nobody.
            const PdbStatus status =
                open() == PdbStatus::Ok ? pdbCloseSession(session) : PdbStatus::Ok;
            // _exit() ends the child without running the cleanup of the fixture and test framework
            // it inherited from the parent.
            _exit(static_cast<int>(status));
        }
    }
    // wait() returns -1 once no child is left, which ends the loop. A raw status of 0 means that
    // the host exited with 0 and was not killed by a signal.
    for (int status = 0; wait(&status) > 0;) {
        EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(Database(machine, kPayloadFile).schema(), testData("pdb_v1.sql"));
    EXPECT_EQ(machine.list(kBackupFolder), Lines{"brel.db"});
    EXPECT_EQ(machine.read(kBackupFile), shared);
}

}  // namespace
}  // namespace qdx::test
