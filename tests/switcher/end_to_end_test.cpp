// Drives the shared library through the example host. QDX_TEST_BUILD may name another build's
// folder to take both from, and QDX_TEST_EMULATOR the program that can run them.
#include <gmock/gmock.h>
#include <pwd.h>

#include "platform/file_system.h"
#include "tests/support/databases.h"
#include "tests/support/processes.h"

namespace qdx::test {
namespace {

constexpr int kLaunched = 0;
constexpr int kNothingStarted = 8;

const std::string kLeid = "V7{x} it's = $(all) one";
const std::string kArgument = "--appLEID=" + kLeid;

std::string buildUnderTest() {
    const char* other = std::getenv("QDX_TEST_BUILD");
    return other != nullptr ? other : QDX_BUILD_FOLDER;
}

std::string startedAs(uid_t user) {
    return "argument: " + kArgument + "\nuser: " + getpwuid(user)->pw_name + '\n';
}

std::string desktopAppAs(uid_t user) {
    return "started: Tessaly\nargument: --appletID=AppsPanel_BL\nargument: --appletVersion=1.0\n" +
           startedAs(user);
}

std::string updaterAs(uid_t user) {
    return "started: Orvane Application Updater\n" + startedAs(user);
}

struct Situation {
    bool hasDesktopApp = true;
    bool isPanelEnabled = true;
    bool isInstalled = true;
    bool isInCatalogue = false;
};

// Host and library are copied onto the machine, where every user can reach them.
class Machine : public ScratchMachine {
public:
    explicit Machine(const Situation& situation = {}) {
        install("/host", buildUnderTest() + "/examples/qdx_host");
        install("/library.so", buildUnderTest() + "/QDX_UI_scratch.so");
        install(kUpdater, QDX_BUILD_FOLDER "/examples/qdx_stand_in");
        if (situation.hasDesktopApp) {
            install(kDesktopApp, QDX_BUILD_FOLDER "/examples/qdx_stand_in");
        }
        write(kConfigurationFile, std::string("<config><panel><name>AppsPanel</name><masked>") +
                                      (situation.isPanelEnabled ? "false" : "true") +
                                      "</masked></panel></config>");
        recordProducts(*this, situation.isInstalled ? "('A', '1', '64Bit', 1)" : "",
                       "('A', '1', '64Bit', 'QelConfig.LEID', 'V7{x} it''s = $(all) one')");
        write(kCatalogueFile, "<leid>" + (situation.isInCatalogue ? kLeid : "other") + "</leid>");
        write(kPayloadFile, "");
        write(kSharedFile, "shared");
        makeFolder(kBackupFolder);
        seatAtConsole(plainUser());
    }

    // All that the host and the started program print. The host has to end with `status`.
    std::string runHost(int status, const Lines& arguments = {kArgument}) const {
        Lines command = {at("/host"), at("/library.so")};
        if (const char* emulator = std::getenv("QDX_TEST_EMULATOR")) {
            command.insert(command.begin(), {"/usr/bin/env", emulator});
        }
        command.insert(command.end(), arguments.begin(), arguments.end());
        return outputOfCommand(command, status);
    }

private:
    void install(const std::string& path, const std::string& built) const {
        write(path, platform::readRegularFile(built).value(), 0755);
    }
};

TEST(EndToEnd, EverySituationHasItsOutcome) {
    const std::string desktopApp = desktopAppAs(plainUser());
    const std::string updater = updaterAs(getuid());
    const std::pair<Situation, std::string> outcomes[] = {
        // Present, enabled, installed, in the catalogue.
        {{false, true, true, false}, updater},   {{true, false, true, true}, updater},
        {{true, true, true, false}, desktopApp}, {{true, true, false, true}, desktopApp},
        {{true, true, false, false}, ""},        {{true, false, false, true}, ""},
        {{true, false, false, false}, ""},       {{false, true, false, true}, ""},
        {{false, true, false, false}, ""},
    };
    int row = 0;
    for (const auto& [situation, started] : outcomes) {
        SCOPED_TRACE(++row);
        const Machine machine(situation);
        EXPECT_EQ(machine.runHost(started.empty() ? kNothingStarted : kLaunched), started);

        // Only the look into the catalogue writes, and it is taken even without a usable panel.
        EXPECT_EQ(machine.has(kBackupFile), !situation.isInstalled);
        EXPECT_EQ(Database(machine, kPayloadFile).schema(),
                  situation.isInstalled ? "" : testData("pdb_v1.sql"));
    }
}

TEST(EndToEnd, TheFirstWellFormedIdentifierCounts) {
    const Machine machine;
    EXPECT_EQ(
        machine.runHost(kLaunched, {"-psn_0_1", "--appLEID=", kArgument, "--appLEID=unknown"}),
        desktopAppAs(plainUser()));
    EXPECT_EQ(machine.runHost(kNothingStarted, {"--appleid=" + kLeid, "-appLEID=" + kLeid}), "");
    EXPECT_FALSE(machine.has(kBackupFile));
    EXPECT_EQ(machine.runHost(kNothingStarted, {"--appLEID=unknown", kArgument}), "");
}

TEST(EndToEnd, AFailedLaunchStillEndsTheHostWithZero) {
    const Machine machine;
    unlink(machine.at("/dev/console").c_str());
    EXPECT_EQ(machine.runHost(kLaunched), "");

    machine.seatAtConsole(plainUser());
    machine.write(kDesktopApp, "not a program", 0755);
    EXPECT_EQ(machine.runHost(kLaunched), "");

    unlink(machine.at(kDesktopApp).c_str());
    unlink(machine.at(kUpdater).c_str());
    EXPECT_EQ(machine.runHost(kLaunched), "");
}

TEST(EndToEnd, APlainHostStartsBothProgramsAsItself) {
    const Machine machine;
    machine.seatAtConsole(geteuid() == 0 ? kDaemon : geteuid());
    asPlainUser([&] { EXPECT_EQ(machine.runHost(kLaunched), desktopAppAs(getuid())); });
    unlink(machine.at(kDesktopApp).c_str());
    asPlainUser([&] { EXPECT_EQ(machine.runHost(kLaunched), updaterAs(getuid())); });
}

TEST(EndToEnd, HostileRecordsAreMetWithSilence) {
    const Machine machine;
    machine.write(kConfigurationFile, "<!DOCTYPE a [<!ELEMENT a ANY><!ELEMENT a ANY>]><a>&b;");
    machine.write(kProductsFile, std::string(5000, 'x'));
    machine.write(kPayloadFile, std::string(5000, 'x'));
    const std::string catalogue = machine.at(kCatalogueFile);
    ASSERT_TRUE(unlink(catalogue.c_str()) == 0 && mkfifo(catalogue.c_str(), 0666) == 0);
    EXPECT_EQ(machine.runHost(kNothingStarted), "");
}

TEST(EndToEnd, TheLibraryHasOneDynamicSymbol) {
    EXPECT_EQ(outputOfCommand({QDX_NM, "--dynamic", "--defined-only", "--format=just-symbols",
                               buildUnderTest() + "/QDX_UI_3.7.28.so"}),
              "zpm_switchAppletVersion\n");
}

TEST(Installation, IsTheLibraryAndItsHeader) {
    const ScratchMachine prefix;
    outputOfCommand({QDX_CMAKE, "--install", QDX_BUILD_FOLDER, "--prefix", prefix.at("")});
    EXPECT_EQ(prefix.list("/"), (Lines{"include", "lib"}));
    EXPECT_EQ(prefix.list("/include"), Lines{"qdx_switcher.h"});
    EXPECT_EQ(prefix.list("/lib"), Lines{"QDX_UI_3.7.28.so"});
    EXPECT_EQ(prefix.read("/lib/QDX_UI_3.7.28.so").find("QDX_SCRATCH_ROOT"), std::string::npos);
}

}  // namespace
}  // namespace qdx::test
