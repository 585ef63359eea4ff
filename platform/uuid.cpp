#include "platform/uuid.h"

#include <uuid/uuid.h>

#include <cstdint>
#include <cstdlib>

namespace qdx::platform {

std::string newUuid() {
    // libuuid reseeds random(). Lend it a spare state, so that the host's sequence goes on.
    alignas(int32_t) char spareState[32];
    char* hostState = initstate(1, spareState, sizeof spareState);
    uuid_t uuid;
    uuid_generate_random(uuid);
    setstate(hostState);

    char text[UUID_STR_LEN];
    uuid_unparse_upper(uuid, text);
    return text;
}

}  // namespace qdx::platform
