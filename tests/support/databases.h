#pragma once

#include <sqlite3.h>

#include <functional>
#include <string>

#include "platform/pinned.h"
#include "tests/support/layout.h"
#include "tests/support/recorded_log.h"
#include "tests/support/scratch_machine.h"

namespace qdx::test {

// The text of a file in tests/data.
std::string testData(const std::string& name);

// An installer's own connection to a database, which it creates with its folder if need be.
class Database : Pinned {
public:
    Database(const ScratchMachine& machine, const std::string& path);
    ~Database() { sqlite3_close(db); }

    // Answers a line for each row, with "|" between the cells. An error is the last line.
    Lines tryToRun(const std::string& sql);

    // The same, but an error fails the test.
    Lines run(const std::string& sql);

    // The CREATE statements that the file stores, in their order, each ended by ";\n".
    std::string schema();

private:
    sqlite3* db = nullptr;
};

// Writes a qvpim.db of version 2 with these rows, given as SQL: "(...), (...)" or nothing.
void recordProducts(const ScratchMachine& machine, const std::string& products,
                    const std::string& metaValues);

// While it lives, sees each connection that is opened and keeps the statements that they run.
class ConnectionSpy : Pinned {
public:
    explicit ConnectionSpy(std::function<void(sqlite3*)> onOpen = [](sqlite3*) {});
    ~ConnectionSpy();

    Lines takeStatements() { return std::exchange(statements, {}); }

    sqlite3* lastConnection = nullptr;

private:
    static int attach(sqlite3* db, char** error, const sqlite3_api_routines* routines);

    std::function<void(sqlite3*)> onOpen;
    Lines statements;
};

}  // namespace qdx::test
