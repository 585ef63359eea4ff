#pragma once

#include <string>

namespace qdx {

// Tries to start the desktop application or the updater for the identifier, and then ends the
// process with status 0. Returns only when neither is called for.
void switchAppletVersion(const std::string& leid);

// ---- The three checks: apps_panel.cpp and product_checks.cpp

// False only when the service configuration hides or masks the apps panel. Any failure allows it.
bool isAppsPanelEnabled();

// Whether an installed product carries exactly this identifier. False on any failure.
bool isLeidInstalled(const std::string& leid);

// Whether the identifier occurs anywhere in the cached catalogue, even inside a longer word. False
// on any failure. Has the effects of a ProductInstallationInfo on the payload files.
bool isLeidInCachedFfc(const std::string& leid);

// ---- The two launches: launches.cpp. Neither waits for its program or reports a failure.

// As the user at the console.
void launchDesktopApp(const std::string& leid);

// As the current user, even root.
void launchAppletUpdater(const std::string& leid);

// Where the desktop application's executable belongs, whether or not it is there.
std::string desktopAppPath();

}  // namespace qdx
