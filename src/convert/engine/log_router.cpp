/*
 * Routes FFmpeg's process-wide log callback to a sink held in thread-local state. Partial FFmpeg
 * lines are buffered per thread until a newline arrives, and trailing line breaks are stripped
 * before a line reaches the sink.
 */
#include "convert/engine/log_router.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdarg>
#include <mutex>

namespace tollimar::engine {
namespace {

thread_local const LogSink* current_sink = nullptr;
thread_local std::string pending_line;
thread_local int print_prefix = 1;

void Emit(int level, std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // Lines that are empty after trimming are dropped, as is every line when the sink has no emit
  // function.
  if (!line.empty() && current_sink->emit) current_sink->emit(level, line);
}

// FFmpeg sends a line in pieces at times; it is handed on once complete.
void RouteFfmpegMessage(void* object, int level, const char* format, va_list arguments) {
  if (!current_sink || level > current_sink->max_level) return;
  char text[1024];
  av_log_format_line2(object, level, format, arguments, text, sizeof text, &print_prefix);
  pending_line += text;
  if (pending_line.empty() || pending_line.back() != '\n') return;
  std::string line;
  line.swap(pending_line);
  Emit(level, std::move(line));
}

}  // namespace

void InstallLogRouter() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_callback(RouteFfmpegMessage); });
}

ScopedLogSink::ScopedLogSink(const LogSink* sink) : previous_(current_sink) { current_sink = sink; }

ScopedLogSink::~ScopedLogSink() {
  // Drops any half-built line, so the next sink on this thread does not receive its tail.
  pending_line.clear();
  current_sink = previous_;
}

void LogLine(int level, const std::string& line) {
  if (current_sink && level <= current_sink->max_level) Emit(level, line);
}

}  // namespace tollimar::engine
