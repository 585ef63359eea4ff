/*
 * Checks the file operations that payload records rest on: joining paths, making folders, setting
 * modes and owners, and copying a file whole or not at all. They run on real files in a scratch
 * folder, and the results are read back as modes, owners, folder lists and contents. Work under
 * another user, a size limit or a fatal signal is wrapped in helpers. Tests that need root skip
 * themselves, one of them only after the part that any user can run.
 */
#include "product_records/payload/payload_files.h"

#include <fcntl.h>
#include <gmock/gmock.h>

#include "tests/support/databases.h"
#include "tests/support/processes.h"

namespace qdx::test {
namespace {

class PayloadFiles : public testing::Test {
protected:
    bool copy(const std::string& source, const std::string& destination) {
        return copyFile(machine.at(source), machine.at(destination));
    }

    ScratchMachine machine;
};

TEST(JoinPath, PutsOneSlashBetweenPartsOfUpTo1024Bytes) {
    // The limit counts the bytes of both parts as given, without the slash put between them. 1000
    // + 24 = 1024 passes, although the result has 1025 bytes; 1000 + 25 is refused, although those
    // 25 slashes would shrink to one.
    const std::string big(1000, 'a');
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"/a", "b", "/a/b"},
        {"/a/", "/b", "/a/b"},
        {"/a", "", "/a"},
        {"/a", "///", "/a/"},
        {"", "b", "/b"},
        {"", "", ""},
        {big, std::string(24, 'b'), big + '/' + std::string(24, 'b')},
        {big, std::string(25, '/'), "unchanged"},
    };
    for (const auto& [first, second, expected] : cases) {
        std::string joined = "unchanged";
        EXPECT_EQ(joinPath(first, second, joined), expected != "unchanged");
        EXPECT_EQ(joined, expected);
    }
}

TEST_F(PayloadFiles, OnlyRootMakesFolders) {
    // The folder is writable by everyone, so the refusal depends on who asks and not on its
    // permissions. An existing folder needs no work and is fine for any user.
    machine.makeFolder("/open", 0777);
    asPlainUser([&] {
        EXPECT_EQ(makeDirectories(machine.at("/open/new")), PdbStatus::AccessDenied);
        EXPECT_EQ(makeDirectories(machine.at("/open")), PdbStatus::Ok);
    });
    EXPECT_FALSE(machine.has("/open/new"));
}

TEST_F(PayloadFiles, RootMakesFoldersWhateverTheUmaskButNotThroughALink) {
    SKIP_UNLESS_ROOT();
    // Under this mask a plain mkdir with 0775 would give 0700, so the mode has to be enforced.
    // umask() returns the mask it replaces, and the later check thereby shows that 077 was still
    // in force after the calls.
    umask(077);
    EXPECT_EQ(makeDirectories(machine.at("/x/y")), PdbStatus::Ok);
    EXPECT_EQ(machine.modeOf("/x"), 0775);
    EXPECT_EQ(machine.modeOf("/x/y"), 0775);
    EXPECT_EQ(umask(022), 077);

    const std::string link = machine.link("/link", "x");
    // A link to an existing folder counts as that folder, but nothing new is made beneath it.
    EXPECT_EQ(makeDirectory(link), PdbStatus::Ok);
    EXPECT_EQ(makeDirectories(link + "/new"), PdbStatus::FileError);
    EXPECT_EQ(makeDirectory(machine.write("/file", "")), PdbStatus::FileError);
    EXPECT_EQ(makeDirectory(machine.at("/no/parent")), PdbStatus::FileError);
    EXPECT_EQ(makeDirectory(machine.at('/' + std::string(300, 'x'))), PdbStatus::BadArgument);
}

TEST_F(PayloadFiles, EveryUserSetsModesButOnlyRootOwners) {
    machine.write("/folder/file", "", 0600);
    const std::string link = machine.link("/link", "folder");
    // Only the owner or root may change a mode, so the plain user must own both before it can
    // share them.
    machine.give("/folder", plainUser());
    machine.give("/folder/file", plainUser());
    const std::string owner = machine.ownerOf("/folder/file");

    asPlainUser([&] { setSharedOwnership(link, "file", true); });
    EXPECT_EQ(machine.modeOf("/folder"), 01777);
    EXPECT_EQ(machine.modeOf("/folder/file"), 0666);
    EXPECT_EQ(machine.ownerOf("/folder/file"), owner);

    // Changing the owner takes root, so only this second half is skipped for others.
    SKIP_UNLESS_ROOT();
    setSharedOwnership(link, "file", false);
    EXPECT_EQ(machine.modeOf("/folder"), 0755);
    EXPECT_EQ(machine.modeOf("/folder/file"), 0644);
    EXPECT_EQ(machine.ownerOf("/folder"), "0:80");
    EXPECT_EQ(machine.ownerOf("/folder/file"), "0:80");
}

TEST_F(PayloadFiles, OwnershipSkipsALinkInTheFilesPlace) {
    // Neither the link nor its target may change. This process made both, so one recorded owner
    // serves for the two comparisons.
    machine.link("/folder/file", machine.write("/secret", "", 0600));
    const std::string owner = machine.ownerOf("/secret");
    setSharedOwnership(machine.at("/folder"), "file", true);
    EXPECT_EQ(machine.modeOf("/secret"), 0600);
    EXPECT_EQ(machine.ownerOf("/secret"), owner);
    EXPECT_EQ(machine.ownerOf("/folder/file"), owner);
}

TEST_F(PayloadFiles, OwnershipKeepsTheLocksOfAnOpenDatabase) {
    // POSIX drops all of a process's locks on a file as soon as it closes any descriptor of that
    // file. Opening and closing the database just to set its mode would therefore release SQLite's
    // lock.
    Database database(machine, "/folder/db");
    database.run("BEGIN EXCLUSIVE");
    setSharedOwnership(machine.at("/folder"), "db", true);
    EXPECT_EQ(machine.modeOf("/folder/db"), 0666);
    // A process never conflicts with its own locks, so another one has to try.
    inChild([&] {
        EXPECT_EQ(lockf(open(machine.at("/folder/db").c_str(), O_RDWR), F_TLOCK, 0), -1);
        EXPECT_EQ(errno, EAGAIN);
    });
}

TEST_F(PayloadFiles, ACopyIsWholeAndReadableByAll) {
    umask(077);
    // The empty source comes second, so it also has to replace the longer copy of the first round.
    for (const std::string& bytes : {std::string(40000, 'x') + "end", std::string()}) {
        machine.write("/source", bytes, 0600);
        EXPECT_TRUE(copy("/source", "/copy"));
        EXPECT_EQ(machine.read("/copy"), bytes);
        EXPECT_EQ(machine.modeOf("/copy"), 0644);
    }
    EXPECT_EQ(machine.list("/"), (Lines{"copy", "source"}));
}

TEST_F(PayloadFiles, ACopyFollowsNoLink) {
    machine.link("/link", machine.write("/secret", "secret", 0600));
    EXPECT_FALSE(copy("/link", "/copy"));

    // A link at the destination is replaced by a regular file; writing through it would overwrite
    // the secret.
    machine.write("/source", "new");
    EXPECT_TRUE(copy("/source", "/link"));
    EXPECT_TRUE(isRegularFile(machine.at("/link")));
    EXPECT_EQ(machine.read("/secret"), "secret");
    EXPECT_EQ(machine.modeOf("/secret"), 0600);
}

TEST_F(PayloadFiles, AFailedCopyKeepsThePreviousOneAndLeavesNothing) {
    machine.write("/source", std::string(40000, 'x'));
    machine.write("/to/copy", "previous");
    machine.makeFolder("/to/folder");
    // Opening a pipe for reading normally blocks until a writer appears, so the copy must refuse
    // it without waiting.
    ASSERT_EQ(mkfifo(machine.at("/pipe").c_str(), 0600), 0);

    EXPECT_FALSE(copy("/missing", "/to/copy"));
    EXPECT_FALSE(copy("/pipe", "/to/copy"));
    EXPECT_FALSE(copy("/source", "/to/folder"));
    EXPECT_FALSE(copy("/source", "/to/missing/copy"));
    // The copy fails at the first byte, part of the way through, and one byte short of the 40000.
    for (const rlim_t room : {0U, 16384U, 39999U}) {
        const FileSizeLimit full(room);
        EXPECT_FALSE(copy("/source", "/to/copy"));
    }
    EXPECT_EQ(machine.list("/to"), (Lines{"copy", "folder"}));

    // The limit kills the process here, so the copy runs in a child. A killed process cannot tidy
    // up, and only the previous copy's content is checked afterwards.
    const int status = statusOfChild([&] {
        const FileSizeLimit fatal(16384, FileSizeLimit::Kill);
        copy("/source", "/to/copy");
    });
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(machine.read("/to/copy"), "previous");
}

}  // namespace
}  // namespace qdx::test
