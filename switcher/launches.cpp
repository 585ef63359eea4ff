#include "switcher/decision.h"
#include "utilities/files.h"
#include "utilities/folders.h"
#include "utilities/path_tokens.h"
#include "utilities/process_utils.h"

namespace qdx {
namespace {

std::string leidArgument(const std::string& leid) {
    return "--appLEID=" + leid;
}

std::string updaterPath() {
    std::string path;
    getFolderPath(FolderId::DesktopSuite, path);
    for (const char* component : {"AppsPanel", "Updater", "Orvane Application Updater.app",
                                  "Contents", "MacOS", "Orvane Application Updater"}) {
        appendPathComponent(path, component);
    }
    return path;
}

}  // namespace

std::string desktopAppPath() {
    std::string path;
    expandPathTokens("[Utilities]/Orvane Tessaly/TSY/Tessaly.app/Contents/MacOS/Tessaly", path);
    return path;
}

void launchDesktopApp(const std::string& leid) {
    const ArgumentList arguments = {"--appletID=AppsPanel_BL", "--appletVersion=1.0",
                                    leidArgument(leid)};
    int exitStatus = 0;
    ProcessUtils::launchProcessDeElevated(desktopAppPath(), arguments, /*waitForExit=*/false,
                                          &exitStatus, /*asApplication=*/true, /*logger=*/nullptr);
}

void launchAppletUpdater(const std::string& leid) {
    int exitStatus = 0;
    ProcessUtils::launchProcess(updaterPath(), {leidArgument(leid)}, /*waitForExit=*/false,
                                &exitStatus, /*asApplication=*/true, /*logger=*/nullptr);
}

}  // namespace qdx
