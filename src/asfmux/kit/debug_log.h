#pragma once

// The kit's debug log: trace lines to standard error, shown up to the level
// named by the environment variable TOLLMUX_DEBUG_LEVEL (0 or unset: none).

namespace tollimar::mux {

enum DebugLogType { LOG_TRACE = 1, LOG_ERROR = 2 };

[[gnu::format(printf, 3, 4)]] void DbgLog(DebugLogType type, int level, const char* format, ...);

}  // namespace tollimar::mux
