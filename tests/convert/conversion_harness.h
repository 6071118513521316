#pragma once

#include "convert/input_options.h"
#include "convert/output_options.h"
#include "convert/tccav_converter.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>

namespace tollimar::test {

// The folder the build puts the converter plugin in.
QString PluginFolder();

// Records the events of a converter and lets a test wait for the end of
// job 0 with a bounded timeout.
class EventLog {
 public:
  explicit EventLog(TCCAVConverter& converter);

  bool WaitForEnd(int timeout_ms);
  bool WaitForProgress(int timeout_ms);
  bool finished() const;
  bool exception() const;
  QString message() const;
  int progress_events() const;
  int64_t last_progress_duration() const;
  int64_t last_progress_total() const;
  QStringList log_lines() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  bool finished_ = false;
  bool exception_ = false;
  QString message_;
  int progress_events_ = 0;
  int64_t last_duration_ = 0;
  int64_t last_total_ = 0;
  QStringList log_;
};

struct ConversionResult {
  bool set_up = false;  // input added and output set
  bool ended = false;   // OnTerminate arrived in time
  bool finished = false;
  bool exception = false;
  QString message;      // last error of the set-up, or the end's message
  QStringList log;
};

// Converts `input` to the record's file with a converter of its own and
// waits for the end.
ConversionResult Convert(const TInputOptions& input, const TOutputOptions& output,
                         TLogLevel level = llQuiet);
ConversionResult Convert(const QString& input, const TOutputOptions& output, TLogLevel level = llQuiet);

// A 2-second clip of 160x120 video at 25 frames per second and a 440 Hz
// stereo tone at 44100 Hz (MPEG-4 video and PCM sound in AVI), made once per
// test program with the converter from FFmpeg's test sources.
QString TestClip();

// A 2-minute clip of tiny pictures at 5 frames per second: quick to make,
// long to convert at a larger size. For tests that stop a conversion.
QString LongClip();

// The lavfi input of a test source of `seconds` (size, frame rate).
TInputOptions GeneratedInput(double seconds, const QString& size = QStringLiteral("160x120"),
                             const QString& rate = QStringLiteral("25"));

}  // namespace tollimar::test
