#pragma once

#include <mutex>

namespace tollimar::mux {

// A lock the same thread may take again (state changes call into base
// operations that take the filter lock once more).
using CCritSec = std::recursive_mutex;
using CAutoLock = std::lock_guard<std::recursive_mutex>;

}  // namespace tollimar::mux
