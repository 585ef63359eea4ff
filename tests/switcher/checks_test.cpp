#include <gmock/gmock.h>

#include "product_records/installed/session_registry.h"
#include "switcher/decision.h"
#include "tests/support/databases.h"

namespace qdx::test {
namespace {

std::string panel(const std::string& name, const std::string& settings) {
    return "\n  <panel>\n    <name>" + name + "</name>\n    " + settings + "\n  </panel>";
}

std::string config(const std::string& panels) {
    return "<config>" + panels + "\n</config>";
}

TEST(AppsPanel, IsEnabledUnlessTheConfigurationHidesOrMasksIt) {
    const ScratchMachine machine;
    EXPECT_TRUE(isAppsPanelEnabled());

    const std::string hidden = panel("AppsPanel", "<visible>FALSE</visible>");
    std::string utf16 = "\xFF\xFE";
    for (const char letter : "<?xml version='1.0' encoding='UTF-16'?>" + config(hidden)) {
        utf16 += {letter, '\0'};
    }
    const std::pair<std::string, bool> cases[] = {
        {config(hidden), false},
        {utf16, false},
        {config(panel("appspanel", "<visible>true</visible><masked>TRUE</masked>")), false},
        {config(panel("appspanel", "<visible>true</visible>") + hidden), false},
        {config(panel("appspanel", "")), true},
        {config(panel("appspanel", "<visible> false</visible>")), true},
        {config(panel("appspanel", "<masked>no</masked><masked>true</masked>")), true},
        {config(panel("other", "<visible>false</visible>")), true},
        {config("<panel name='appspanel' visible='false'/>"), true},
        {"<other>" + config(hidden) + "</other>", true},
        {"<config>" + hidden, true},
    };
    for (const auto& [configuration, isEnabled] : cases) {
        machine.write(kConfigurationFile, configuration);
        EXPECT_EQ(isAppsPanelEnabled(), isEnabled) << configuration;
    }
}

TEST(ProductChecks, InstalledMeansAnExactValueOfAListedProduct) {
    const ScratchMachine machine;
    EXPECT_FALSE(isLeidInstalled("Second"));

    recordProducts(machine,
                   "('A', '1', '64Bit', 1), ('B''', '1', '32Bit', 0), ('C', '1', 'arm', 1), "
                   "('D', '1', '64Bit', 1)",
                   "('A', '1', '64Bit', 'Name', 'Named'), "
                   "('B''', '1', '32Bit', 'QelConfig.LEID', 'Second'), "
                   "('C', '1', 'arm', 'QelConfig.LEID', 'OtherFamily'), "
                   "('D', '1', '64Bit', 'QelConfig.LEID', 'Padded '), "
                   "('E', '1', '64Bit', 'QelConfig.LEID', 'Unlisted')");
    EXPECT_TRUE(isLeidInstalled("Second"));
    EXPECT_TRUE(isLeidInstalled("Padded "));
    for (const char* leid : {"second", "Sec", "Named", "OtherFamily", "Padded", "Unlisted"}) {
        EXPECT_FALSE(isLeidInstalled(leid)) << leid;
    }
    EXPECT_EQ(sessionRegistry().size(), 0);
}

TEST(ProductChecks, TheCatalogueIsSearchedAsPlainText) {
    const ScratchMachine machine;
    EXPECT_FALSE(isLeidInCachedFfc("Leid"));

    machine.write(kCatalogueFile, "not <!-- xmlLeidish");
    EXPECT_TRUE(isLeidInCachedFfc("Leid"));
    EXPECT_TRUE(isLeidInCachedFfc("ish"));
    EXPECT_FALSE(isLeidInCachedFfc("leid"));
}

}  // namespace
}  // namespace qdx::test
