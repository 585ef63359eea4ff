#include "utilities/files.h"

#include <gmock/gmock.h>

#include "tests/support/processes.h"
#include "tests/support/scratch_machine.h"

namespace qdx::test {
namespace {

using namespace std::string_literals;

TEST(Files, AppendPutsOneSlashBetweenTheParts) {
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"/a", "b", "/a/b"},    {"/a/", "b", "/a/b"},  {"/a", "//b", "/a/b"},
        {"/a//", "b", "/a//b"}, {"/a", "b/", "/a/b/"}, {"/a", "/", "/a/"},
        {"/a/", "///", "/a/"},  {"/a", "", "/a"},      {"", "b", ""},
    };
    for (auto [path, component, joined] : cases) {
        SCOPED_TRACE(testing::Message() << path << " + " << component);
        const bool hasBoth = !path.empty() && !component.empty();
        EXPECT_EQ(appendPathComponent(path, component), hasBoth);
        EXPECT_EQ(path, joined);
    }
}

TEST(Files, ALinkCountsAsWhatItPointsTo) {
    const ScratchMachine machine;
    const std::tuple<std::string, bool, bool> cases[] = {
        {machine.write("/file", ""), true, false},
        {machine.link("/to-folder", machine.makeFolder("/folder")), true, true},
        {machine.link("/dangling", "nowhere"), false, false},
    };
    for (const auto& [path, exists, isFolder] : cases) {
        SCOPED_TRACE(path);
        bool flag = !isFolder;
        EXPECT_EQ(pathExists(path), exists);
        EXPECT_EQ(pathExists(path, flag), exists);
        EXPECT_EQ(flag, isFolder);
    }
}

TEST(Files, NewFoldersObeyTheUmaskUnlessTheModeIsSet) {
    const ScratchMachine machine;
    machine.makeFolder("/top", 0711);
    machine.give("/top", plainUser());
    umask(077);

    EXPECT_TRUE(createFolderWithParents(machine.at("/top/masked/leaf"), false));
    EXPECT_EQ(machine.modeOf("/top/masked/leaf"), 0700);

    EXPECT_TRUE(createFolderWithParents(machine.at("/top/set/leaf/"), true));
    for (const char* folder : {"/top/set", "/top/set/leaf"}) {
        EXPECT_EQ(machine.modeOf(folder), 0775);
        EXPECT_EQ(machine.ownerOf(folder), machine.ownerOf("/top"));
    }
    EXPECT_TRUE(createFolderWithParents(machine.at("/top"), true));
    EXPECT_EQ(machine.modeOf("/top"), 0711);
}

TEST(Files, CreatingAFolderFailsWhereNoneCanBe) {
    const ScratchMachine machine;
    const std::string file = machine.write("/file", "");
    for (const auto& path : {""s, file, file + "/a/b", machine.at("/") + std::string(9000, 'x')}) {
        EXPECT_FALSE(createFolderWithParents(path, false)) << path;
    }
    EXPECT_THAT(machine.list("/"), testing::ElementsAre("file"));
}

TEST(Files, TextIsReadAsUtf8OrElseAsUtf16) {
    const ScratchMachine machine;
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"", ""},
        {"gr\xC3\xBCn", "grün"},
        {"\xEF\xBB\xBFmark", "mark"},
        {"cut\0off"s, "cut"},
        {"\xFF\xFEh\0\xFC\0"s, "hü"},
        {"\xFE\xFF\0h\xD8\x3D\xDE\x00"s, "h😀"},
        {"h\0\xFC\0\0\0x\0"s, "hü"},
        {"\xFF\xFEh"s, std::nullopt},
        {"\xFF\xFE\x00\xD8h\0"s, std::nullopt},
    };
    const std::string link = machine.link("/link", "file");
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        machine.write("/file", bytes);
        std::string text = "unchanged";
        EXPECT_EQ(readFileToString(link, text), expected.has_value());
        EXPECT_EQ(text, expected.value_or("unchanged"));
    }
}

TEST(Files, OnlyReadableRegularFilesAreRead) {
    const ScratchMachine machine;
    ASSERT_EQ(mkfifo(machine.at("/pipe").c_str(), 0666), 0);
    const std::string paths[] = {machine.at("/missing"), machine.makeFolder("/folder"),
                                 machine.at("/pipe"), machine.link("/endless", "/dev/zero"),
                                 machine.write("/secret", "text", 0)};
    asPlainUser([&] {
        for (const std::string& path : paths) {
            std::string text = "unchanged";
            EXPECT_FALSE(readFileToString(path, text)) << path;
            EXPECT_EQ(text, "unchanged");
        }
    });
}

TEST(Files, NothingAbove256MiBIsRead) {
    const ScratchMachine machine;
    const std::string path = machine.write("/sparse", "text");
    constexpr off_t kLimit = 256 << 20;
    for (const off_t size : {kLimit, kLimit + 1}) {
        ASSERT_EQ(truncate(path.c_str(), size), 0);
        std::string text;
        EXPECT_EQ(readFileToString(path, text), size == kLimit);
    }
}

TEST(Files, RemovalSparesFullFoldersAndDanglingLinks) {
    const ScratchMachine machine;
    machine.write("/full/file", "");
    EXPECT_TRUE(removeFileIfExists(machine.write("/file", "")));
    EXPECT_TRUE(removeFileIfExists(machine.makeFolder("/empty")));
    EXPECT_TRUE(removeFileIfExists(machine.link("/dangling", "nowhere")));
    EXPECT_FALSE(removeFileIfExists(machine.at("/full")));
    EXPECT_THAT(machine.list("/"), testing::ElementsAre("dangling", "full"));
}

}  // namespace
}  // namespace qdx::test
