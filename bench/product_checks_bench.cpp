// Times the two product checks, with an identifier that matches nothing. Each takes turns with the
// least that could do its work, so both meet the same machine; "ratio" is the check over that.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "platform/file_descriptor.h"
#include "product_records/installed/pim_db.h"
#include "switcher/decision.h"
#include "tests/support/layout.h"
#include "tests/support/scratch_machine.h"

namespace qdx::test {
namespace {

const std::string kLeid = "V7{}Absent-1.0-Mac-GM";
constexpr size_t kCatalogueSize = size_t{64} << 20;

void require(bool condition) {
    if (!condition) {
        throw std::runtime_error("the benchmark did not do its work");
    }
}

template <typename Work>
double secondsFor(const Work& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <typename Baseline>
void compare(benchmark::State& state, bool (*check)(const std::string&), const Baseline& baseline) {
    double checkTotal = 0;
    double baselineTotal = 0;
    while (state.KeepRunning()) {
        baselineTotal += secondsFor(baseline);
        const double seconds = secondsFor([&] { require(!check(kLeid)); });
        state.SetIterationTime(seconds);
        checkTotal += seconds;
    }
    state.counters["baseline_ms"] = {baselineTotal * 1000, benchmark::Counter::kAvgIterations};
    state.counters["ratio"] = checkTotal / baselineTotal;
}

void runStatements(const std::string& path, int flags, const std::vector<std::string>& statements) {
    const auto takeRow = [](void*, int, char**, char**) { return 0; };
    sqlite3* db = nullptr;
    require(sqlite3_open_v2(path.c_str(), &db, flags, nullptr) == SQLITE_OK);
    for (const std::string& sql : statements) {
        require(sqlite3_exec(db, sql.c_str(), takeRow, nullptr, nullptr) == SQLITE_OK);
    }
    sqlite3_close(db);
}

void installedProducts(benchmark::State& state) {
    const ScratchMachine machine;
    SessionHandle creator = nullptr;
    require(pimDbCreateSession(&creator, /*writable=*/1) == PimStatus::Ok);
    pimDbCloseSession(creator);

    std::vector<std::string> insertions = {"BEGIN"};
    std::vector<std::string> queries = {
        "select count(*) from sqlite_master",
        "select count(*) from pim_meta",
        "SELECT * FROM pim_meta WHERE Key == 'schema_version'",
        "SELECT * FROM pim_meta WHERE Key == 'schema_compatibility_version'",
        "SELECT  SAPCode, ProductVersion, ProcessorFamily, Status  FROM product_installation_info",
    };
    for (int product = 0; product < state.range(0); ++product) {
        const std::string code = "'P" + std::to_string(product) + "'";
        const std::string values = " VALUES (" + code + ", '1.0', '64Bit', ";
        insertions.push_back("INSERT INTO product_installation_info" + values + "1)");
        insertions.push_back("INSERT INTO product_installation_meta_info" + values +
                             "'QelConfig.LEID', 'V7{}Present-1.0-Mac-GM')");
        queries.push_back(
            "SELECT  Value  FROM product_installation_meta_info WHERE Key == 'QelConfig.LEID' AND "
            "ProcessorFamily == '64Bit' AND ProductVersion == '1.0' AND SAPCode == " +
            code);
    }
    insertions.emplace_back("COMMIT");
    const std::string path = machine.at(kProductsFile);
    runStatements(path, SQLITE_OPEN_READWRITE, insertions);

    compare(state, isLeidInstalled, [&] { runStatements(path, SQLITE_OPEN_READONLY, queries); });
}

// The largest resident size of a process that makes the check once.
double peakMebibytes() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(isLeidInCachedFfc(kLeid) ? 1 : 0);
    }
    int status = -1;
    rusage usage{};
    require(wait4(child, &status, 0, &usage) == child && status == 0);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

std::string catalogueOf(const std::string& title) {
    const std::string entry =
        "<product><leid>V7{}Present-1.0-Mac-GM</leid><title>" + title + "</title></product>\n";
    std::string text;
    text.reserve(kCatalogueSize);
    while (text.size() + entry.size() <= kCatalogueSize) {
        text += entry;
    }
    text.resize(kCatalogueSize, ' ');
    return text;
}

void cachedCatalogue(benchmark::State& state, const char* title) {
    const ScratchMachine machine;
    const std::string path = machine.write(kCatalogueFile, catalogueOf(title));
    state.counters["peak_MiB"] = peakMebibytes();

    compare(state, isLeidInCachedFfc, [&] {
        const platform::FileDescriptor file(open(path.c_str(), O_RDONLY));
        const std::unique_ptr<char[]> bytes(new char[kCatalogueSize]);
        require(read(file.get(), bytes.get(), kCatalogueSize) == ssize_t{kCatalogueSize});
        require(memmem(bytes.get(), kCatalogueSize, kLeid.data(), kLeid.size()) == nullptr);
    });
}

void measureInTurns(benchmark::internal::Benchmark* benchmark) {
    benchmark->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
}

BENCHMARK(installedProducts)->Arg(50)->Arg(10000)->Apply(measureInTurns);
BENCHMARK_CAPTURE(cachedCatalogue, ascii, "A made-up product")->Apply(measureInTurns);
BENCHMARK_CAPTURE(cachedCatalogue, multilingual, "Größe, размер, 大きさ, 📐")->Apply(measureInTurns);

}  // namespace
}  // namespace qdx::test
