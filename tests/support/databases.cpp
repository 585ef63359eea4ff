#include "tests/support/databases.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_system.h"

namespace qdx::test {
namespace {

ConnectionSpy* activeSpy = nullptr;

int addRow(void* lines, int count, char** cells, char** /*names*/) {
    std::string& line = static_cast<Lines*>(lines)->emplace_back();
    for (int column = 0; column < count; ++column) {
        line.append(column == 0 ? "" : "|")
            .append(cells[column] == nullptr ? "NULL" : cells[column]);
    }
    return 0;
}

}  // namespace

std::string testData(const std::string& name) {
    return platform::readRegularFile(QDX_TEST_DATA "/" + name).value();
}

Database::Database(const ScratchMachine& machine, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(machine.at(path)).parent_path());
    EXPECT_EQ(sqlite3_open(machine.at(path).c_str(), &db), SQLITE_OK);
}

Lines Database::tryToRun(const std::string& sql) {
    Lines lines;
    if (sqlite3_exec(db, sql.c_str(), addRow, &lines, nullptr) != SQLITE_OK) {
        lines.emplace_back(sqlite3_errmsg(db));
    }
    return lines;
}

Lines Database::run(const std::string& sql) {
    Lines lines = tryToRun(sql);
    EXPECT_EQ(sqlite3_errcode(db), SQLITE_OK) << sqlite3_errmsg(db) << " in " << sql;
    return lines;
}

std::string Database::schema() {
    std::string text;
    for (const std::string& statement : run("SELECT sql FROM sqlite_master WHERE sql NOT NULL")) {
        text += statement + ";\n";
    }
    return text;
}

void recordProducts(const ScratchMachine& machine, const std::string& products,
                    const std::string& metaValues) {
    Database file(machine, kProductsFile);
    file.run("BEGIN;" + testData("qvpim_v2.sql"));
    file.run(
        "INSERT INTO pim_meta VALUES ('schema_version', 2), ('schema_compatibility_version', 1)");
    if (!products.empty()) {
        file.run("INSERT INTO product_installation_info VALUES " + products);
    }
    if (!metaValues.empty()) {
        file.run("INSERT INTO product_installation_meta_info VALUES " + metaValues);
    }
    file.run("COMMIT");
}

ConnectionSpy::ConnectionSpy(std::function<void(sqlite3*)> onOpen) : onOpen(std::move(onOpen)) {
    activeSpy = this;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(attach));
}

ConnectionSpy::~ConnectionSpy() {
    sqlite3_reset_auto_extension();
    activeSpy = nullptr;
}

int ConnectionSpy::attach(sqlite3* db, char** /*error*/, const sqlite3_api_routines* /*routines*/) {
    const auto record = [](unsigned, void*, void*, void* sql) {
        if (activeSpy != nullptr) {
            activeSpy->statements.emplace_back(static_cast<const char*>(sql));
        }
        return 0;
    };
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, record, nullptr);
    activeSpy->lastConnection = db;
    activeSpy->onOpen(db);
    return SQLITE_OK;
}

}  // namespace qdx::test
