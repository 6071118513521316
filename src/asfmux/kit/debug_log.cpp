/*
 * Writes printf-style trace lines to standard error when their level is at most the one set in the
 * environment, under a lock so lines from threads do not interleave.
 */
#include "kit/debug_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace tollimar::mux {

namespace {
int ShownLevel() {
  const char* level = std::getenv("TOLLMUX_DEBUG_LEVEL");
  return level ? std::atoi(level) : 0;
}
std::mutex g_output;
}  // namespace

void DbgLog(DebugLogType type, int level, const char* format, ...) {
  if (level > ShownLevel()) return;
  char line[1024];
  va_list args;
  va_start(args, format);
  // Text past 1023 characters is cut off.
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::lock_guard<std::mutex> lock(g_output);
  std::fprintf(stderr, "tollmux%s: %s\n", type == LOG_ERROR ? " error" : "", line);
}

}  // namespace tollimar::mux
