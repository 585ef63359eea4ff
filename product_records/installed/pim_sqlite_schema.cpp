#include <sqlite3.h>

#include <algorithm>
#include <string_view>

#include "product_records/installed/pim_schema.h"
#include "product_records/installed/pim_sqlite.h"
#include "product_records/installed/sql_text.h"
#include "product_records/stored_number.h"

namespace qdx {
namespace {

constexpr const char* kMetaTable = "pim_meta";
constexpr const char* kVersionKey = "schema_version";
constexpr const char* kCompatibilityKey = "schema_compatibility_version";
constexpr const char* kReadBackSchema = "select * from sqlite_master";

// A database without version rows has the tables of version 1.
constexpr int kUnversioned = 0;
constexpr int kFirstVersion = 1;

struct TransactionStep {
    const char* statement;
    const char* failure;
};

struct TransactionTexts {
    Severity severity;
    TransactionStep begin;
    TransactionStep end;
    TransactionStep rollback;
};

constexpr TransactionTexts kCreation = {
    Severity::Critical,
    {R"(BEGIN TRANSACTION "CREATE DB")", "ERROR Failed to begin transaction %s"},
    {R"(END TRANSACTION "CREATE DB")", "ERROR Failed to END transaction %s"},
    {R"(ROLLBACK TRANSACTION "CREATE DB")", "ERROR Failed to ROLEBACK transaction %s"},
};

constexpr TransactionTexts kMetaCreation = {
    Severity::Error,
    {kCreation.begin.statement, "ERROR Faild to begin transaction %s"},
    {kCreation.end.statement, "ERROR Faild to END transaction %s"},
    {kCreation.rollback.statement, "ERROR Faild to ROLEBACK transaction %s"},
};

constexpr TransactionTexts kUpgrade = {
    Severity::Error,
    {"BEGIN TRANSACTION ", "ERROR Failed to begin transaction %s"},
    {"END TRANSACTION ", "ERROR Faild to END transaction %s"},
    {"ROLLBACK TRANSACTION ", "ERROR Faild to ROLLBACK transaction %s"},
};

bool isUsableAsItIs(int version, int compatibilityVersion) {
    const bool admitsUs =
        compatibilityVersion >= kFirstVersion && compatibilityVersion <= kPimSchemaVersion;
    return version == kPimSchemaVersion || (version > kPimSchemaVersion && admitsUs);
}

// A missing table has no result code of its own.
bool failedForLackOfMetaTable(sqlite3* db) {
    return std::string_view(sqlite3_errmsg(db)) == "no such table: pim_meta";
}

// Such a failure is the answer of the open, so no later statement may replace its code.
bool isLockedOrFaulty(int code) {
    return code == SQLITE_BUSY || code == SQLITE_CORRUPT || code == SQLITE_IOERR;
}

}  // namespace

// Begins a transaction, and rolls it back when it goes unless commit() has succeeded.
class PIMSqlite::Transaction : Pinned {
public:
    Transaction(PIMSqlite& connection, const TransactionTexts& texts)
        : connection(connection), texts(texts), open(run(texts.begin)) {}
    ~Transaction() { rollBack(); }

    bool isOpen() const { return open; }

    bool commit() {
        open = !run(texts.end);
        return !open;
    }

    // Leaves `lastResult` at the failure that led here.
    void rollBack() {
        if (open) {
            const int failure = connection.lastResult;
            run(texts.rollback);
            connection.lastResult = failure;
            open = false;
        }
    }

private:
    bool run(const TransactionStep& step) {
        const bool succeeded = connection.execute(step.statement);
        if (!succeeded) {
            connection.logger.log(texts.severity, step.failure, step.statement);
        }
        return succeeded;
    }

    PIMSqlite& connection;
    const TransactionTexts& texts;
    bool open;
};

bool PIMSqlite::createPIMDbSchema() {
    Transaction transaction(*this, kCreation);
    if (!transaction.isOpen()) {
        return false;
    }
    const auto create = [this](const char* table) { return execute(table); };
    if (!std::all_of(pimTables.begin(), pimTables.end(), create) || !writeSchemaVersion()) {
        transaction.rollBack();
        if (!isLockedOrFaulty(lastResult)) {
            execute(kReadBackSchema);
        }
        return false;
    }
    if (!transaction.commit()) {
        return false;
    }
    logger.log(Severity::Info, "successfully created the PIM table schemas");
    execute(kReadBackSchema);
    return true;
}

bool PIMSqlite::updatePIMDbSchema() {
    int version = -1;
    int compatibilityVersion = -1;
    if (!readSchemaVersion(&version, &compatibilityVersion)) {
        logger.log(Severity::Error, "Failed to get the database schema version");
        return false;
    }
    if (isUsableAsItIs(version, compatibilityVersion)) {
        logger.log(Severity::Info, "PIM DB Schema is up to date. Current schema version is %d",
                   version);
        return true;
    }
    if (version < kUnversioned || version > kPimSchemaVersion) {
        return false;
    }

    // The version table starts out empty and the upgrade fills it, so that its rows never run ahead
    // of the tables. That is also why it may be there already, which is no failure.
    Transaction transaction(*this, kMetaCreation);
    if (!transaction.isOpen()) {
        return false;
    }
    if (version == kUnversioned && !execute(pimMetaTable)) {
        transaction.rollBack();
        if (isLockedOrFaulty(lastResult)) {
            return false;
        }
    } else if (!transaction.commit()) {
        return false;
    }

    if (!upgradePIMDbSchema(version)) {
        return false;
    }
    logger.log(Severity::Info, "SUCCESS Created Tables");
    execute(kReadBackSchema);
    return true;
}

bool PIMSqlite::upgradePIMDbSchema(int storedVersion) {
    for (int from = std::max(storedVersion, kFirstVersion); from < kPimSchemaVersion; ++from) {
        Transaction transaction(*this, kUpgrade);
        if (!transaction.isOpen() || !runUpgradeScript(pimUpgradeScripts[from]) ||
            !transaction.commit()) {
            return false;
        }
    }
    return true;
}

bool PIMSqlite::runUpgradeScript(const char* const* script) {
    for (; *script != nullptr; ++script) {
        if (!execute(*script)) {
            logger.log(Severity::Error, "ERROR Faild to execute %s", *script);
            return false;
        }
    }
    if (!writeSchemaVersion()) {
        logger.log(Severity::Error, "ERROR Faild to update current version");
        return false;
    }
    return true;
}

bool PIMSqlite::readSchemaVersion(int* version, int* compatibilityVersion) {
    int rows = -1;
    if (!executeQuery("select count(*) from pim_meta", countCallback, &rows)) {
        if (!failedForLackOfMetaTable(db)) {
            return false;
        }
        *version = kUnversioned;
        *compatibilityVersion = kUnversioned;
        logger.log(Severity::Info,
                   "Could not get PIMDb SchemaVersion from current pim db, so tring to update the "
                   "schema");
        return true;
    }

    StringMap versionRow = {{"Value", ""}};
    StringMap compatibilityRow = versionRow;
    const auto read = [this](const char* key, StringMap* row) {
        return selectRecordIntoMap({{"Key", key}}, kSqlEquals, kSqlAnd, kMetaTable, row);
    };
    if (!read(kVersionKey, &versionRow)) {
        logger.log(Severity::Error, "Error get schema_version  from the pim_meta table");
        return false;
    }
    if (!read(kCompatibilityKey, &compatibilityRow)) {
        logger.log(Severity::Error,
                   "Error get schema_compatibility_version  from the pim_meta table");
        return false;
    }
    *version = readStoredNumber(versionRow["Value"].c_str());
    *compatibilityVersion = readStoredNumber(compatibilityRow["Value"].c_str());
    return true;
}

bool PIMSqlite::writeSchemaVersion() {
    const auto write = [this](const char* key, int number) {
        return insertOrReplaceRecordWithMapIntoTable(
            {{"Key", key}, {"Value", std::to_string(number)}}, kMetaTable);
    };
    return write(kVersionKey, kPimSchemaVersion) &&
           write(kCompatibilityKey, kPimCompatibilityVersion);
}

}  // namespace qdx
