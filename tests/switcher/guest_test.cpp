// The test program itself is the host here, so that it can look at its own state.
#include <dlfcn.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <malloc.h>

#include "switcher/qdx_switcher.h"
#include "tests/support/databases.h"
#include "tests/support/processes.h"

namespace qdx::test {
namespace {

std::vector<int> openDescriptors() {
    std::vector<int> descriptors;
    for (int descriptor = 0; descriptor < 256; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) >= 0) {
            descriptors.push_back(descriptor);
        }
    }
    return descriptors;
}

// The C library counts the small blocks in its cache as used, so the cache is filled to the brim
// first.
size_t heapInUse() {
    for (size_t size = 16; size <= 1040; size += 16) {
        const std::vector<std::vector<char>> blocks(32, std::vector<char>(size));
    }
    return mallinfo2().uordblks;
}

// A wrong exit(0) of the library would otherwise pass for a test that succeeded.
void failIfTestIsRunning() {
    if (testing::UnitTest::GetInstance()->current_test_info() != nullptr) {
        _exit(EXIT_FAILURE);
    }
}

class Guest : public testing::Test {
protected:
    void SetUp() override {
        void* library = dlopen(QDX_BUILD_FOLDER "/QDX_UI_scratch.so", RTLD_NOW);
        ASSERT_NE(library, nullptr) << dlerror();
        call = reinterpret_cast<decltype(call)>(dlsym(library, "zpm_switchAppletVersion"));
        std::atexit(failIfTestIsRunning);
    }

    // A machine on which the unknown identifier is looked for in every record.
    void stageEveryRecord() const {
        machine.write(kDesktopApp, "");
        machine.write(kConfigurationFile,
                      "<!DOCTYPE config [<!ENTITY n 'appspanel'>]>"
                      "<config><panel><name>&n;</name></panel></config>");
        recordProducts(machine, "('A', '1', '64Bit', 1)",
                       "('A', '1', '64Bit', 'QelConfig.LEID', 'known')");
        machine.write(kPayloadFile, "");
        machine.write(kSharedFile, "shared");
        machine.write(kCatalogueFile, "\xFF\xFE\xAC\x20");
    }

    int callWith(std::vector<const char*> arguments, int count) const {
        return call(const_cast<char**>(arguments.data()), count);
    }

    int callWithUnknownIdentifier() const { return callWith({"host", "--appLEID=unknown"}, 2); }

    ScratchMachine machine;
    decltype(&zpm_switchAppletVersion) call = nullptr;
};

TEST_F(Guest, LoadingAndBadArgumentsTouchNothing) {
    EXPECT_EQ(call(nullptr, 2), 8);
    EXPECT_EQ(callWith({nullptr, nullptr}, 2), 8);
    for (const int count : {-1, 0, 1}) {
        EXPECT_EQ(callWith({"--appLEID=x", "--appLEID=x"}, count), 8);
    }
    EXPECT_EQ(machine.list("/"), Lines{});
}

TEST_F(Guest, ACallLeavesTheHostAsItWas) {
    stageEveryRecord();
    machine.seatAtConsole(plainUser());
    inChild([&] {
        close(STDIN_FILENO);  // As a daemon might.
        umask(027);
        const uid_t user = geteuid();
        const std::vector<int> descriptors = openDescriptors();

        EXPECT_EQ(callWithUnknownIdentifier(), 8);
        EXPECT_EQ(openDescriptors(), descriptors);
        EXPECT_EQ(geteuid(), user);
        EXPECT_EQ(umask(0), 027);
    });
}

// AddressSanitizer has a heap of its own. There it is its leak check that judges these calls.
TEST_F(Guest, ThousandsOfCallsDoNotGrowTheHeap) {
    stageEveryRecord();
    machine.makeFolder(kBackupFolder);
    const auto heapAfter = [this](int calls) {
        while (calls-- > 0) {
            EXPECT_EQ(callWithUnknownIdentifier(), 8);
        }
        return heapInUse();
    };
    constexpr int kCalls = 2000;
    const size_t warm = heapAfter(10);
    EXPECT_LT(heapAfter(kCalls), warm + kCalls) << "a byte for each call";
}

}  // namespace
}  // namespace qdx::test
