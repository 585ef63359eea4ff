#include "switcher/decision.h"
#include "switcher/qdx_switcher.h"
#include "utilities/command_line_parser.h"

namespace {

constexpr int kNothingStarted = 8;

}  // namespace

[[gnu::visibility("default")]] int zpm_switchAppletVersion(char* const argv[], int argc) {
    qdx::CommandLineParser parser;
    parser.parseCommandLine(argc, argv);
    if (std::string leid; parser.getArgumentValue("appLEID", leid)) {
        qdx::switchAppletVersion(leid);
    }
    return kNothingStarted;
}
