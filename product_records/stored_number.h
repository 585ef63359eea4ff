#pragma once

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace qdx {

// Reads a database cell as atoi would, except that a number beyond an int becomes the nearest int
// and cannot wrap around into a valid version. Null reads as 0.
inline int readStoredNumber(const char* text) {
    const long long number = text == nullptr ? 0 : std::strtoll(text, nullptr, 10);
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

}  // namespace qdx
