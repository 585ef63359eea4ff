#include "product_records/product_installation_info.h"

#include <gmock/gmock.h>

#include "product_records/installed/session_registry.h"
#include "tests/support/databases.h"
#include "tests/support/processes.h"

namespace qdx::test {
namespace {

using testing::ElementsAre;

class Facade : public testing::Test {
protected:
    ScratchMachine machine;
    RecordedLog log{"TSAppsLib"};
};

TEST_F(Facade, HoldsBothSessionsAndBacksUpWhenItGoes) {
    recordProducts(machine, "", "");
    machine.write(kPayloadFile, "");
    machine.write(kSharedFile, "shared");
    machine.makeFolder(kBackupFolder);
    {
        const ProductInstallationInfo records;
        EXPECT_EQ(sessionRegistry().size(), 1);
        EXPECT_NE(machine.read(kPayloadFile), "");
        EXPECT_FALSE(machine.has(kBackupFile));
    }
    EXPECT_EQ(sessionRegistry().size(), 0);
    EXPECT_EQ(machine.read(kBackupFile), "shared");
    EXPECT_EQ(log.take(), Lines{});
}

TEST_F(Facade, SessionsThatFailToOpenAreLoggedAndMakeNoBackup) {
    machine.write(kSharedFile, "shared");
    machine.makeFolder(kBackupFolder);
    const std::string noProducts =
        "50 ProductInstallationInfo: pimDbCreateSession returned error = 11";

    { const ProductInstallationInfo records; }
    EXPECT_THAT(log.take(),
                ElementsAre("50 ProductInstallationInfo: Product_PDB_NOT_FOUND", noProducts));

    machine.write(kPayloadFile, std::string(5000, 'x'));
    { const ProductInstallationInfo records; }
    EXPECT_THAT(log.take(),
                ElementsAre("50 ProductInstallationInfo: Product_OPEN_PDB_FAILED", noProducts));
    EXPECT_FALSE(machine.has(kBackupFile));
}

TEST_F(Facade, TheCatalogueIsReadUntilItGivesAText) {
    ProductInstallationInfo records;
    log.take();
    EXPECT_EQ(records.getCachedFFCXml(), "");
    machine.makeFolder(kCatalogueFile);
    EXPECT_EQ(records.getCachedFFCXml(), "");
    rmdir(machine.at(kCatalogueFile).c_str());

    for (const auto& [written, answered] : {std::pair{"", ""}, {"one", "one"}, {"two", "one"}}) {
        machine.write(kCatalogueFile, written);
        EXPECT_EQ(records.getCachedFFCXml(), answered);
    }
    EXPECT_THAT(log.take(),
                ElementsAre("50 getCachedFFCXml: cached ffcXml doest not exists",
                            "50 getCachedFFCXml: unable to read ffc xml from the shared location"));
}

TEST_F(Facade, OnlyAPlainUserFollowsALinkToTheCatalogue) {
    machine.link(kCatalogueFile, machine.write("/elsewhere", "text"));
    asPlainUser([] { EXPECT_EQ(ProductInstallationInfo().getCachedFFCXml(), "text"); });

    SKIP_UNLESS_ROOT();
    ProductInstallationInfo records;
    log.take();
    EXPECT_EQ(records.getCachedFFCXml(), "");
    unlink(machine.at("/elsewhere").c_str());
    EXPECT_EQ(records.getCachedFFCXml(), "");
    EXPECT_EQ(log.take(),
              Lines(2, "50 getCachedFFCXml: unable to read ffc xml from the shared location"));
}

void throwOnce(int /*level*/, const char* /*module*/, const char* /*component*/,
               const char* /*context*/, const char* /*function*/, const char* /*format*/, ...) {
    globalLogCallback = nullptr;
    throw std::runtime_error("100%s full");
}

TEST_F(Facade, AnExceptionWhileReadingIsLoggedAsItStands) {
    ProductInstallationInfo records;
    log.take();
    globalLogCallback = throwOnce;
    EXPECT_EQ(records.getCachedFFCXml(), "");
    EXPECT_THAT(log.take(), ElementsAre("50 getCachedFFCXml: 100%s full"));
}

}  // namespace
}  // namespace qdx::test
