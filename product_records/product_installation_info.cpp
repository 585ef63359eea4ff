#include "product_records/product_installation_info.h"

#include <sqlite3.h>

#include <exception>
#include <utility>

#include "platform/effective_user.h"
#include "platform/file_system.h"
#include "utilities/files.h"
#include "utilities/folders.h"

namespace qdx {
namespace {

using platform::Links;

constexpr const char* kComponent = "TSAppsLib";

}  // namespace

ProductInstallationInfo::ProductInstallationInfo() {
    const Log log{logger.get(), kComponent, "ProductInstallationInfo"};
    PdbSession* session = nullptr;
    const PdbStatus payloads = pdbOpenSession(&session, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    payloadSession.reset(session);
    if (payloads == PdbStatus::NotFound) {
        log(LogLevel::Error, "Product_PDB_NOT_FOUND");
    } else if (payloads != PdbStatus::Ok) {
        log(LogLevel::Error, "Product_OPEN_PDB_FAILED");
    }

    SessionHandle handle = nullptr;
    const PimStatus products = pimDbCreateSession(&handle, /*writable=*/0);
    productSession.reset(handle);
    if (products != PimStatus::Ok) {
        log(LogLevel::Error, "pimDbCreateSession returned error = %d", static_cast<int>(products));
    }
}

ProductInstallationInfo::~ProductInstallationInfo() {
    const Log log{logger.get(), kComponent, "~ProductInstallationInfo"};
    if (payloadSession && pdbCloseSession(payloadSession.release()) != PdbStatus::Ok) {
        log(LogLevel::Error, "Failed to close the pdb session.");
    }
    if (productSession && pimDbCloseSession(productSession.release()) != PimStatus::Ok) {
        log(LogLevel::Error, "Failed to close the pimdb session.");
    }
}

std::string ProductInstallationInfo::answerFFCXml(bool keep) {
    const Log log{logger.get(), kComponent, "getCachedFFCXml"};
    try {
        if (cachedFFCXml.empty()) {
            readCachedFFCXml(log);
        }
        return keep ? cachedFFCXml : std::exchange(cachedFFCXml, {});
    } catch (const std::exception& exception) {
        log(LogLevel::Error, "%s", exception.what());
        return {};
    }
}

void ProductInstallationInfo::readCachedFFCXml(const Log& log) {
    std::string path;
    getFolderPath(FolderId::SharedInstallerSettings, path);
    appendPathComponent(path, "ffc");

    // Any user can put a link there, and would learn from the outcome what root's files contain.
    const Links links = platform::isEffectiveUserRoot() ? Links::DoNotFollow : Links::Follow;
    if (!platform::fileStatus(path, links)) {
        log(LogLevel::Error, "cached ffcXml doest not exists");
    } else if (!readFileToString(path, cachedFFCXml, links)) {
        log(LogLevel::Error, "unable to read ffc xml from the shared location");
    }
}

}  // namespace qdx
