#include "switcher/decision.h"

#include <cstdlib>

#include "platform/standard_descriptors.h"
#include "utilities/files.h"

namespace qdx {

void switchAppletVersion(const std::string& leid) {
    const platform::StandardDescriptorsReserved reserved;
    const bool isPanelUsable = pathExists(desktopAppPath()) && isAppsPanelEnabled();

    if (isLeidInstalled(leid)) {
        if (isPanelUsable) {
            launchDesktopApp(leid);
        } else {
            launchAppletUpdater(leid);
        }
        std::exit(EXIT_SUCCESS);
    }

    // Asked even when the panel is of no use, because this check is also what makes the backup.
    const bool isInCatalogue = isLeidInCachedFfc(leid);
    if (isPanelUsable && isInCatalogue) {
        launchDesktopApp(leid);
        std::exit(EXIT_SUCCESS);
    }
}

}  // namespace qdx
