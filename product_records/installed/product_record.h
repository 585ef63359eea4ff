#pragma once

namespace qdx {

enum class ProcessorFamily : int { Bits32 = 0, Bits64 = 1, Other = 2 };

// One installed product. No text is null: an SQL NULL arrives as the empty text.
struct ProductRecord {
    const char* sapCode;
    const char* productVersion;
    ProcessorFamily processorFamily;
    const char* status;
};

// Every other number names the empty key.
enum class ProductMetaKey : int {
    AppLaunch = 0,
    InstallLang = 1,
    LatestInstalledVersion = 2,
    BaseVersion = 3,
    Platform = 4,
    ConflictingProcesses = 5,
    ConflictingProcessesXML = 6,
    Name = 7,
    BuildVersion = 8,
    Leid = 9,  // "QelConfig.LEID"
};

}  // namespace qdx
