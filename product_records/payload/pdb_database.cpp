#include "product_records/payload/pdb_database.h"

#include <sqlite3.h>

#include <cstring>
#include <new>
#include <utility>

#include "platform/starts_with.h"
#include "product_records/database_files.h"
#include "product_records/payload/payload_files.h"

namespace qdx {
namespace {

constexpr int kBusyTimeoutMilliseconds = 2000;

bool changesData(std::string_view sql) {
    return startsWith(sql, "INSERT ") || startsWith(sql, "UPDATE ") || startsWith(sql, "DELETE ");
}

}  // namespace

PdbDatabase::PdbDatabase(std::string directory, std::string fileName, const PdbOptions& options,
                         int openFlags)
    : directory(std::move(directory)), fileName(std::move(fileName)), options(options) {
    currentState = open(openFlags);
    if (currentState == PdbStatus::Ok && !options.skipOwnershipFix) {
        setSharedOwnership(this->directory, this->fileName, options.sharedWrite);
    }
}

PdbStatus PdbDatabase::open(int openFlags) {
    std::string path;
    if (!joinPath(directory, fileName, path)) {
        return PdbStatus::BadArgument;
    }
    if (!isRegularFile(path)) {
        const PdbStatus place = entryExists(path) ? PdbStatus::Failed : makeDirectories(directory);
        if (place != PdbStatus::Ok) {
            return place;
        }
    }
    if (!options.skipOwnershipFix && !takeFromPlainUsers(directory, path)) {
        return PdbStatus::AccessDenied;
    }
    const auto file = vetDatabaseFile(path, openFlags);
    if (!file) {
        return PdbStatus::AccessDenied;
    }

    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2(file->path.c_str(), &opened, file->openFlags, nullptr);
    connection.reset(opened);
    if (code != SQLITE_OK) {
        close();
        return toPdbStatus(code);
    }
    sqlite3_busy_timeout(connection.get(), kBusyTimeoutMilliseconds);
    currentState = PdbStatus::Ok;

    const PdbStatus status = options.upgradeOnOpen ? upgrade() : PdbStatus::Ok;
    if (status != PdbStatus::Ok) {
        close();
    }
    return status;
}

PdbStatus PdbDatabase::finish() {
    return isInTransaction() ? executeStatement("COMMIT") : PdbStatus::Ok;
}

PdbStatus PdbDatabase::close() {
    if (connection == nullptr) {
        return PdbStatus::Ok;
    }
    currentState = PdbStatus::Failed;
    return toPdbStatus(sqlite3_close(connection.release()));
}

bool PdbDatabase::isInTransaction() const {
    return connection != nullptr && sqlite3_get_autocommit(connection.get()) == 0;
}

PdbStatus PdbDatabase::prepareStatement(Statement& statement, const char* format,
                                        va_list arguments) {
    const std::unique_ptr<char, decltype(&sqlite3_free)> text(sqlite3_vmprintf(format, arguments),
                                                              sqlite3_free);
    if (!text) {
        return PdbStatus::OutOfMemory;
    }
    const std::string_view sql = text.get();
    if (currentState != PdbStatus::Ok) {
        return startsWith(sql, "SELECT") ? PdbStatus::NotFound : currentState;
    }

    const bool needsTransaction = changesData(sql) && !isInTransaction();
    const PdbStatus begun = needsTransaction ? executeStatement("BEGIN") : PdbStatus::Ok;
    sqlite3_stmt* compiled = nullptr;
    const int code = sqlite3_prepare(connection.get(), sql.data(), static_cast<int>(sql.size()),
                                     &compiled, nullptr);
    statement.reset(compiled);
    const PdbStatus status = code == SQLITE_OK ? begun : toPdbStatus(code);
    if (status != PdbStatus::Ok) {
        statement.reset();
    }
    return status;
}

PdbStatus PdbDatabase::selectSingleValue(const char** value, const char* format, ...) {
    if (value == nullptr) {
        return PdbStatus::BadArgument;
    }
    *value = "";
    Statement statement;
    va_list arguments;
    va_start(arguments, format);
    PdbStatus status = prepareStatement(statement, format, arguments);
    va_end(arguments);
    if (status != PdbStatus::Ok) {
        return status;
    }

    *value = nullptr;
    const int code = sqlite3_step(statement.get());
    if (code == SQLITE_ROW) {
        *value = copyToOwnedString(sqlite3_column_text(statement.get(), 0));
        status = *value == nullptr ? PdbStatus::OutOfMemory : PdbStatus::Ok;
    } else {
        status = code == SQLITE_DONE ? PdbStatus::NotFound : toPdbStatus(code);
    }
    return finalize(std::move(statement), status);
}

PdbStatus PdbDatabase::executeStatement(const char* format, ...) {
    Statement statement;
    va_list arguments;
    va_start(arguments, format);
    const PdbStatus prepared = prepareStatement(statement, format, arguments);
    va_end(arguments);
    if (prepared != PdbStatus::Ok) {
        return prepared;
    }

    int code = SQLITE_ROW;
    while (code == SQLITE_ROW) {
        code = sqlite3_step(statement.get());
    }
    return finalize(std::move(statement), toPdbStatus(code));
}

PdbStatus PdbDatabase::finalize(Statement statement, PdbStatus stepStatus) {
    const int code = sqlite3_finalize(statement.release());
    return code == SQLITE_OK ? stepStatus : toPdbStatus(code);
}

const char* PdbDatabase::copyToOwnedString(const unsigned char* cell) {
    const char* text = cell == nullptr ? "" : reinterpret_cast<const char*>(cell);
    const size_t size = std::strlen(text) + 1;
    char* copy = allocateOwnedString(size);
    if (copy != nullptr) {
        std::memcpy(copy, text, size);
    }
    return copy;
}

char* PdbDatabase::allocateOwnedString(size_t size) {
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
    return buffer ? ownedStrings.emplace_back(std::move(buffer)).get() : nullptr;
}

void PdbDatabase::Release::operator()(sqlite3* connection) const {
    sqlite3_close(connection);
}

void PdbDatabase::Release::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

}  // namespace qdx
