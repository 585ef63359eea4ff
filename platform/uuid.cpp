#include "platform/uuid.h"

#include <unistd.h>
#include <uuid/uuid.h>

namespace qdx::platform {

std::optional<std::string> newUuid() {
    // libuuid's own generator would reseed the host's random().
    uuid_t uuid;
    if (getentropy(uuid, sizeof uuid) != 0) {
        return std::nullopt;
    }
    uuid[6] = (uuid[6] & 0x0F) | 0x40;  // Version 4: random.
    uuid[8] = (uuid[8] & 0x3F) | 0x80;  // The standard variant.

    char text[UUID_STR_LEN];
    uuid_unparse_upper(uuid, text);
    return text;
}

}  // namespace qdx::platform
