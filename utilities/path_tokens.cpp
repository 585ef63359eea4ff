#include "utilities/path_tokens.h"

#include <optional>
#include <string_view>

#include "platform/standard_folders.h"
#include "utilities/console_user_scope.h"
#include "utilities/text.h"

namespace qdx {
namespace {

using platform::FolderType;

constexpr int kStepLimit = 30;

// A token that stands for a text, which may begin with another token.
struct TextToken {
    std::string_view name;
    const char* text;
    bool asConsoleUser = false;
};

// A token that stands for a machine-wide standard folder.
struct FolderToken {
    std::string_view name;
    FolderType folder;
    bool asConsoleUser = false;
    bool emptyWithoutAnswer = false;
};

constexpr bool kAsConsoleUser = true;
constexpr bool kEmptyWithoutAnswer = true;

// In both tables the User tokens name machine-wide folders too, although they are looked up as the
// console user. Stored paths may rely on that.
constexpr TextToken kTextTokens[] = {
    {"OrvaneCommon", "[Common]/Orvane"},
    {"OrvaneProgramFiles", "[ProgramFiles]"},
    {"Utilities", "[ProgramFiles]/Utilities"},
    {"FontsFolder", "[Library]/Fonts"},
    {"Common", "[Library]/Application Support"},
    {"SharedApplicationData", "[Common]"},
    {"LibraryPreferences", "[Library]/Preferences"},
    {"ScriptingAdditions", "[Library]/ScriptingAdditions"},
    {"InternetPlugins", "[Library]/Internet Plug-Ins"},
    {"ColorSyncProfiles", "[Library]/ColorSync"},
    {"Temp", "/tmp"},
    {"UserInternetPlugins", "[Library]/Internet Plug-Ins", kAsConsoleUser},
    {"UserPreferences", "[Library]/Preferences", kAsConsoleUser},
    {"UserCommon", "[Library]/Application Support", kAsConsoleUser},
};

constexpr FolderToken kFolderTokens[] = {
    {"ProgramFiles", FolderType::Applications},
    {"SharedDocuments", FolderType::Homes},
    {"Library", FolderType::Library},
    {"UserHome", FolderType::Homes, kAsConsoleUser},
    {"UserDocuments", FolderType::Documents, kAsConsoleUser, kEmptyWithoutAnswer},
};

bool resolve(const TextToken& token, std::string& value) {
    if (token.asConsoleUser) {
        const ConsoleUserScope scope;
        return expandPathTokens(token.text, value);
    }
    value = token.text;
    return true;
}

bool resolve(const FolderToken& token, std::string& value) {
    std::optional<ConsoleUserScope> scope;
    if (token.asConsoleUser) {
        scope.emplace();
    }
    const auto folder = platform::standardFolder(platform::FolderDomain::Machine, token.folder);
    value = folder.value_or("");
    return folder || token.emptyWithoutAnswer;
}

class PathTokenExpander {
public:
    PathTokenExpander(char openChar, char closeChar) : openChar(openChar), closeChar(closeChar) {}

    std::string expand(const std::string& text);

private:
    bool lookupToken(const std::string& name, std::string& value);
    void cacheToken(const std::string& name, const std::string& rawValue);
    static bool resolveToken(const std::string& name, std::string& value);

    StringMap cache;  // Fully expanded values.
    char openChar;
    char closeChar;
};

// Pairs each closing character with the nearest opening one before it, so nested tokens resolve
// from the inside out, and starts over after every replacement.
std::string PathTokenExpander::expand(const std::string& text) {
    std::string result = text;
    size_t close = result.find(closeChar);
    for (int stepsLeft = kStepLimit; stepsLeft > 0 && close != std::string::npos; --stepsLeft) {
        const size_t open = result.rfind(openChar, close);
        size_t resumeAt = close + 1;
        std::string value;
        if (open == std::string::npos) {
            stepsLeft = kStepLimit;
        } else if (lookupToken(result.substr(open + 1, close - open - 1), value)) {
            result.replace(open, close - open + 1, value);
            resumeAt = 0;
        }
        close = result.find(closeChar, resumeAt);
    }
    return result;
}

bool PathTokenExpander::lookupToken(const std::string& name, std::string& value) {
    if (const auto cached = cache.find(name); cached != cache.end()) {
        value = cached->second;
        return true;
    }
    if (!resolveToken(name, value)) {
        return false;
    }
    cacheToken(name, value);
    return true;
}

void PathTokenExpander::cacheToken(const std::string& name, const std::string& rawValue) {
    // The entry exists before its value, so that a value which names its own token comes to an end.
    std::string& entry = cache[name];
    entry = expand(rawValue);
}

bool PathTokenExpander::resolveToken(const std::string& name, std::string& value) {
    value.clear();
    for (const TextToken& token : kTextTokens) {
        if (token.name == name) {
            return resolve(token, value);
        }
    }
    for (const FolderToken& token : kFolderTokens) {
        if (token.name == name) {
            return resolve(token, value);
        }
    }
    return false;
}

}  // namespace

bool expandPathTokens(const std::string& path, std::string& expanded) {
    expanded = PathTokenExpander('[', ']').expand(path);
    return !expanded.empty();
}

}  // namespace qdx
