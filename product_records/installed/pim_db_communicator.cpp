#include "product_records/installed/pim_db_communicator.h"

#include "product_records/installed/sql_text.h"
#include "utilities/files.h"
#include "utilities/folders.h"

namespace qdx::PIMWrapper {
namespace {

// Indexed by ProductMetaKey.
constexpr const char* kMetaKeys[] = {
    "AppLaunch",    "InstallLang",          "LatestInstalledVersion",  "BaseVersion",
    "Platform",     "ConflictingProcesses", "ConflictingProcessesXML", "Name",
    "BuildVersion", "QelConfig.LEID",
};

constexpr std::pair<ProcessorFamily, const char*> kFamilies[] = {
    {ProcessorFamily::Bits32, "32Bit"},
    {ProcessorFamily::Bits64, "64Bit"},
};

// The columns of the product list.
enum ProductColumn { SapCode, ProductVersion, Family, Status };

// Null for a family without a name.
const char* nameOf(ProcessorFamily family) {
    for (const auto& [known, name] : kFamilies) {
        if (known == family) {
            return name;
        }
    }
    return nullptr;
}

ProcessorFamily familyNamed(const std::string& text) {
    for (const auto& [family, name] : kFamilies) {
        if (name == text) {
            return family;
        }
    }
    return ProcessorFamily::Other;
}

}  // namespace

PimStatus PIMDBCommunicator::openPIMDb(int writable) {
    std::string path;
    if (!getFolderPath(FolderId::CommonFiles, path)) {
        return PimStatus::NoAccess;  // SQLite would take the empty path for a temporary database.
    }
    appendPathComponent(path, "Orvane");
    appendPathComponent(path, "brel");
    createFolderWithParents(path, /*setMode=*/false);
    appendPathComponent(path, "qvpim.db");
    dbPath = path;

    if (connection.isOpen() || connection.initWithDBPath(dbPath.c_str(), writable != 0)) {
        return PimStatus::Ok;
    }
    // A refused schema may well end on a statement that succeeded.
    const PimStatus status = toPimStatus(connection.lastResultCode());
    return status == PimStatus::Ok ? PimStatus::DatabaseError : status;
}

PimStatus PIMDBCommunicator::closePIMDb() {
    return connection.closeDB() ? PimStatus::Ok : PimStatus::CloseFailed;
}

PimStatus PIMDBCommunicator::getInstalledProductList(ProductRecord*** records, int** count) {
    if (records == nullptr || count == nullptr) {
        return PimStatus::InvalidArgument;
    }
    QueryResult products({"SAPCode", "ProductVersion", "ProcessorFamily", "Status"});
    if (!connection.selectRecords({}, kSqlEquals, kSqlAnd, "product_installation_info",
                                  &products)) {
        const PimStatus status = toPimStatus(connection.lastResultCode());
        logger.log(Severity::Error, "Error in getting installed product list. Error Code: %d",
                   static_cast<int>(status));
        return status;
    }
    const int rows = products.rowCount();
    if (rows == 0) {
        return PimStatus::NotFound;
    }

    *records = allocations.add(std::make_unique<ProductRecord*[]>(static_cast<size_t>(rows)));
    *count = allocations.add(std::make_unique<int>(rows));
    for (int row = 0; row < rows; ++row) {
        (*records)[row] = newRecord(products, row);
    }
    return PimStatus::Ok;
}

ProductRecord* PIMDBCommunicator::newRecord(const QueryResult& products, int row) {
    const auto cell = [&](ProductColumn column) {
        std::string text;
        products.getCell(row, column, text);
        return text;
    };
    const ProductRecord record = {
        allocations.add(copyToNewString(cell(SapCode))),
        allocations.add(copyToNewString(cell(ProductVersion))),
        familyNamed(cell(Family)),
        allocations.add(copyToNewString(cell(Status))),
    };
    return allocations.add(std::make_unique<ProductRecord>(record));
}

PimStatus PIMDBCommunicator::getProductMetaInfo(const char* sapCode, const char* productVersion,
                                                ProcessorFamily family, ProductMetaKey key,
                                                std::string& value) {
    const auto index = static_cast<size_t>(key);
    const char* name = index < std::size(kMetaKeys) ? kMetaKeys[index] : "";
    return getProductMetaValue(sapCode, productVersion, family, name, value);
}

PimStatus PIMDBCommunicator::getProductMetaValue(const char* sapCode, const char* productVersion,
                                                 ProcessorFamily family, const char* key,
                                                 std::string& value) {
    if (sapCode == nullptr || productVersion == nullptr || nameOf(family) == nullptr) {
        return PimStatus::InvalidArgument;
    }
    StringMap conditions;
    buildConditionMap(conditions, sapCode, productVersion, family, nullptr, nullptr, key, nullptr,
                      nullptr, ProcessorFamily::Other);

    QueryResult values({"Value"});
    if (!connection.selectRecords(conditions, kSqlEquals, kSqlAnd, "product_installation_meta_info",
                                  &values)) {
        const PimStatus status = toPimStatus(connection.lastResultCode());
        logger.log(Severity::Error,
                   "Error in getting product install status for sapCode='%s' and version='%s'. "
                   "Error Code: %d",
                   sapCode, productVersion, static_cast<int>(status));
        return status;
    }
    return values.getCell(0, 0, value) ? PimStatus::Ok : PimStatus::NotFound;
}

void PIMDBCommunicator::buildConditionMap(StringMap& conditions, const char* sapCode,
                                          const char* productVersion, ProcessorFamily family,
                                          const char* packageName, const char* packageVersion,
                                          const char* key, const char* referencingSapCode,
                                          const char* referencingProductVersion,
                                          ProcessorFamily referencingFamily) {
    const std::pair<const char*, const char*> terms[] = {
        {"SAPCode", sapCode},
        {"ProductVersion", productVersion},
        {"ProcessorFamily", nameOf(family)},
        {"PackageName", packageName},
        {"PackageVersion", packageVersion},
        {"Key", key},
        {"ReferencingSAPCode", referencingSapCode},
        {"ReferencingProductVersion", referencingProductVersion},
        {"ReferencingProcessorFamily", nameOf(referencingFamily)},
    };
    for (const auto& [column, value] : terms) {
        if (value != nullptr) {
            conditions.emplace(column, value);
        }
    }
}

}  // namespace qdx::PIMWrapper
