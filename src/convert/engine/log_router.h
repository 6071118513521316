#pragma once

#include <functional>
#include <string>

namespace tollimar::engine {

// Where the log lines of the job running on a thread go: FFmpeg's messages
// and the converter's own, up to a level (FFmpeg's AV_LOG_* numbers).
struct LogSink {
  int max_level = -8;  // AV_LOG_QUIET
  std::function<void(int level, const std::string& line)> emit;
};

// FFmpeg has one log callback for the whole process; it is set once and
// hands each message to the sink of the calling thread. Messages from
// threads without a sink (FFmpeg's own helper threads) are dropped.
void InstallLogRouter();

// Makes `sink` the calling thread's sink while the object lives.
class ScopedLogSink {
 public:
  explicit ScopedLogSink(const LogSink* sink);
  ~ScopedLogSink();
  ScopedLogSink(const ScopedLogSink&) = delete;
  ScopedLogSink& operator=(const ScopedLogSink&) = delete;

 private:
  const LogSink* previous_;
};

// A message of the converter itself, to the calling thread's sink.
void LogLine(int level, const std::string& line);

}  // namespace tollimar::engine
