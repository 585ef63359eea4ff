#pragma once

#include <string>

namespace qdx {

// The numbers that are left out name no folder. "User" folders are the console user's.
enum class FolderId : int {
    Applications = 0,
    ApplicationSupport = 2,
    CommonFiles = 3,  // The same folder as ApplicationSupport.
    Home = 9,         // Of the process's user.
    UserDocuments = 10,
    UserApplicationSupport = 12,
    SharedUserData = 13,
    Temporary = 15,
    RunningProgram = 16,  // The host's bundle, or its executable when it has no bundle.
    RunningProgramFolder = 17,
    MakerSupport = 18,
    MakerUserSupport = 19,
    MakerSharedData = 20,
    InstallerSettings = 21,
    UserInstallerSettings = 22,
    SharedInstallerSettings = 23,
    ApplicationManager = 24,  // Ends in a slash.
    Deployment = 25,
    UserDeployment = 26,
    ApplicationManagerReferences = 27,
    DesktopCommonReferences = 28,
    DesktopCommon = 29,
    DesktopSuite = 30,  // Ends in a slash.
    Preferences = 31,
    Logs = 32,  // Of the process's user.
};

// Replaces `path` by the folder's absolute path. On false `path` is unchanged.
//
// The standard folder that the path starts from is created when it is missing; the maker's folders
// below it are not. When that standard folder cannot be had, only Applications, ApplicationSupport,
// CommonFiles and Preferences answer false. The others answer true, with the part below the
// standard folder appended to what `path` held. Home and Logs fail for a user without a home.
bool getFolderPath(FolderId id, std::string& path);

}  // namespace qdx
