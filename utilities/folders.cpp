#include "utilities/folders.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/bundle.h"
#include "platform/file_system.h"
#include "platform/standard_folders.h"
#include "platform/text_decoding.h"
#include "utilities/console_user_scope.h"
#include "utilities/files.h"

namespace qdx {
namespace {

using platform::FolderDomain;
using platform::FolderType;

constexpr size_t kLongestLookupPath = 1023;

// A folder at a fixed place below a machine-wide standard folder.
struct MachineFolder {
    FolderId id;
    FolderType base;
    const char* suffix;
    bool reportsFailure = false;
};

constexpr bool kReportsFailure = true;
constexpr FolderType kSupport = FolderType::ApplicationSupport;

constexpr MachineFolder kMachineFolders[] = {
    {FolderId::Applications, FolderType::Applications, "", kReportsFailure},
    {FolderId::ApplicationSupport, kSupport, "", kReportsFailure},
    {FolderId::CommonFiles, kSupport, "", kReportsFailure},
    {FolderId::Preferences, FolderType::Preferences, "", kReportsFailure},
    {FolderId::SharedUserData, FolderType::SharedUserData, ""},
    {FolderId::MakerSharedData, FolderType::SharedUserData, "/Orvane"},
    {FolderId::SharedInstallerSettings, FolderType::SharedUserData, "/Orvane/Nexo"},
    {FolderId::MakerSupport, kSupport, "/Orvane"},
    {FolderId::InstallerSettings, kSupport, "/Orvane/Nexo"},
    {FolderId::Deployment, kSupport, "/Orvane/Nexo/Hoplin"},
    {FolderId::ApplicationManagerReferences, kSupport, "/Orvane/OrvaneApplicationManager/ZPMRefs"},
    {FolderId::DesktopCommonReferences, kSupport, "/Orvane/VSKRefs"},
    {FolderId::DesktopCommon, kSupport, "/Orvane/Orvane Desktop Common"},
    {FolderId::ApplicationManager, FolderType::Utilities, "/Orvane Application Manager/"},
    {FolderId::DesktopSuite, FolderType::Utilities, "/Orvane Tessaly/"},
};

// Creates the folder when it is missing. On false `path` is unchanged.
bool findSystemFolder(FolderDomain domain, FolderType type, std::string& path) {
    const auto folder = platform::standardFolder(domain, type);
    if (!folder || folder->size() > kLongestLookupPath || !platform::isValidUtf8(*folder) ||
        !createFolderWithParents(*folder, /*setMode=*/false)) {
        return false;
    }
    path = *folder;
    return true;
}

bool getMachineFolder(FolderId id, std::string& path) {
    for (const MachineFolder& folder : kMachineFolders) {
        if (folder.id == id) {
            const bool found = findSystemFolder(FolderDomain::Machine, folder.base, path);
            path += folder.suffix;
            return found || !folder.reportsFailure;
        }
    }
    return false;
}

void getConsoleUserFolder(FolderType type, std::string& path) {
    const ConsoleUserScope asConsoleUser;
    findSystemFolder(FolderDomain::User, type, path);
}

void getUserSupportFolder(std::string& path) {
    getConsoleUserFolder(kSupport, path);
    path += "/Orvane";
}

void getRunningProgramPath(std::string& path) {
    const std::string executable = platform::runningExecutable();
    path = platform::enclosingBundle(executable).value_or(executable);
}

bool getHomeFolder(std::string& path) {
    const auto home = platform::homeFolder();
    path = home.value_or(path);
    return home.has_value();
}

bool makePrivateFolder(const std::string& path) {
    return mkdir(path.c_str(), S_IRWXU) == 0 || errno == EEXIST;
}

bool getLogsFolder(std::string& path) {
    std::string home;
    if (!getHomeFolder(home) || !makePrivateFolder(home + "/Library") ||
        !makePrivateFolder(home + "/Library/Logs")) {
        return false;
    }
    path = home + "/Library/Logs";
    return true;
}

}  // namespace

bool getFolderPath(FolderId id, std::string& path) {
    switch (id) {
        case FolderId::Home:
            return getHomeFolder(path);
        case FolderId::Logs:
            return getLogsFolder(path);
        case FolderId::Temporary:
            path = "/tmp";
            return true;
        case FolderId::RunningProgram:
            getRunningProgramPath(path);
            return true;
        case FolderId::RunningProgramFolder:
            getRunningProgramPath(path);
            path = platform::parentFolder(path).value_or("");
            return true;
        case FolderId::UserDocuments:
            getConsoleUserFolder(FolderType::Documents, path);
            return true;
        case FolderId::UserApplicationSupport:
            getConsoleUserFolder(kSupport, path);
            return true;
        case FolderId::MakerUserSupport:
            getUserSupportFolder(path);
            return true;
        case FolderId::UserInstallerSettings:
            getUserSupportFolder(path);
            path += "/Nexo";
            return true;
        case FolderId::UserDeployment:
            getUserSupportFolder(path);
            path += "/Nexo/Hoplin";
            return true;
        default:
            return getMachineFolder(id, path);
    }
}

}  // namespace qdx
