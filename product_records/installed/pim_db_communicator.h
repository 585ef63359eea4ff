#pragma once

#include <string>

#include "product_records/installed/allocation_list.h"
#include "product_records/installed/pim_sqlite.h"
#include "product_records/installed/pim_status.h"
#include "product_records/installed/product_record.h"

namespace qdx::PIMWrapper {

// Finds qvpim.db and answers the questions of one session. A query that does not answer Ok leaves
// its outputs unchanged.
class PIMDBCommunicator {
public:
    // `logger` is not owned, and hears this object's messages but not the connection's.
    explicit PIMDBCommunicator(PIMLogger* logger = nullptr) : logger(logger) {}
    virtual ~PIMDBCommunicator() = default;

    // Makes the database's folder, even for reading, and opens the file: read-only when `writable`
    // is 0. Meant to be called once: while a handle is held it opens nothing and answers Ok.
    PimStatus openPIMDb(int writable);
    PimStatus closePIMDb();

    // NotFound when no product is recorded. All that is handed out lives as long as this object.
    PimStatus getInstalledProductList(ProductRecord*** records, int** count);

    // NotFound when the product has no such value, and InvalidArgument for a null SAP code or
    // version and for a family that is neither 32 nor 64 bits. A null `key` takes any key.
    PimStatus getProductMetaInfo(const char* sapCode, const char* productVersion,
                                 ProcessorFamily family, ProductMetaKey key, std::string& value);
    PimStatus getProductMetaValue(const char* sapCode, const char* productVersion,
                                  ProcessorFamily family, const char* key, std::string& value);

    // Adds a condition for each text that is not null and each family of 32 or 64 bits. A column
    // that has a condition already keeps it.
    static void buildConditionMap(StringMap& conditions, const char* sapCode,
                                  const char* productVersion, ProcessorFamily family,
                                  const char* packageName, const char* packageVersion,
                                  const char* key, const char* referencingSapCode,
                                  const char* referencingProductVersion,
                                  ProcessorFamily referencingFamily);

private:
    ProductRecord* newRecord(const QueryResult& products, int row);

    OptionalPIMLogger logger;
    std::string dbPath;
    PIMSqlite connection;
    AllocationList allocations;
};

}  // namespace qdx::PIMWrapper
