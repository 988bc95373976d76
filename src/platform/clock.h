#pragma once
#include <cstdint>

namespace platform {

// Monotonic microseconds since an arbitrary origin fixed at the first call.
int64_t microseconds();

// Wall-clock seconds since 1970.
int64_t secondsSince1970();

} // namespace platform
