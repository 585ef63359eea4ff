#pragma once

#include <string>

// Where the installers put things on a machine.
namespace qdx::test {

inline const std::string kMakerFolder = "/Library/Application Support/Orvane";
inline const std::string kRecordsFolder = kMakerFolder + "/brel";
inline const std::string kProductsFile = kRecordsFolder + "/qvpim.db";
inline const std::string kPayloadFile = kRecordsFolder + "/pdb.db";
inline const std::string kSharedFile = kRecordsFolder + "/brel.db";
inline const std::string kBackupFolder = kMakerFolder + "/backup";
inline const std::string kBackupFile = kBackupFolder + "/brel.db";
inline const std::string kCatalogueFile = "/Users/Shared/Orvane/Nexo/ffc";
inline const std::string kConfigurationFile = kMakerFolder + "/Nexo/Configs/ServiceConfig.xml";

inline const std::string kSuiteFolder = "/Applications/Utilities/Orvane Tessaly";
inline const std::string kDesktopApp = kSuiteFolder + "/TSY/Tessaly.app/Contents/MacOS/Tessaly";
inline const std::string kUpdater =
    kSuiteFolder +
    "/AppsPanel/Updater/Orvane Application Updater.app/Contents/MacOS/Orvane Application Updater";

}  // namespace qdx::test
