/*
 * Runs conversions for the tests. Convert gives each call its own converter, attaches an EventLog
 * to the converter's callbacks, loads the plugin, adds one input, sets its output, starts the job
 * and waits up to a minute for the end of job 0. The callbacks write EventLog under one mutex, and
 * a condition variable wakes the waiting test thread. GeneratedInput describes lavfi test sources;
 * TestClip and LongClip each convert one once per program into a shared temporary folder.
 */
#include "conversion_harness.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>

namespace tollimar::test {

// TOLLIMAR_PROGRAM_DIR is a string macro from the build, and literal concatenation appends
// "/LibAV" to it.
QString PluginFolder() { return QStringLiteral(TOLLIMAR_PROGRAM_DIR "/LibAV"); }

EventLog::EventLog(TCCAVConverter& converter) {
  // Only job 0 ends the wait; end events for any other index are ignored.
  converter.OnTerminate = [this](int index, bool finished, bool exception, const QString& message) {
    if (index != 0) return;
    // The callbacks may run on the converter's thread, so each field is written under mutex_ and
    // read only through the locked getters.
    std::lock_guard lock(mutex_);
    done_ = true;
    finished_ = finished;
    exception_ = exception;
    message_ = message;
    // notify_all comes after done_ is set under the lock, so WaitForEnd's predicate sees the new
    // value when it wakes.
    changed_.notify_all();
  };
  converter.OnProgress = [this](int, int64_t, int, int64_t current, double, double, int64_t, int64_t total) {
    std::lock_guard lock(mutex_);
    ++progress_events_;
    last_duration_ = current;
    last_total_ = total;
    changed_.notify_all();
  };
  // Log lines wake no one, because no wait depends on them.
  converter.OnLog = [this](int, TLogLevel, const QString& line) {
    std::lock_guard lock(mutex_);
    log_.append(line);
  };
}

bool EventLog::WaitForEnd(int timeout_ms) {
  std::unique_lock lock(mutex_);
  // The predicate makes this return true at once if the end came before the wait. It returns false
  // only if done_ is still false after timeout_ms.
  return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return done_; });
}

bool EventLog::WaitForProgress(int timeout_ms) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return progress_events_ > 0; });
}

bool EventLog::finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

bool EventLog::exception() const {
  std::lock_guard lock(mutex_);
  return exception_;
}

QString EventLog::message() const {
  std::lock_guard lock(mutex_);
  return message_;
}

int EventLog::progress_events() const {
  std::lock_guard lock(mutex_);
  return progress_events_;
}

int64_t EventLog::last_progress_duration() const {
  std::lock_guard lock(mutex_);
  return last_duration_;
}

int64_t EventLog::last_progress_total() const {
  std::lock_guard lock(mutex_);
  return last_total_;
}

QStringList EventLog::log_lines() const {
  std::lock_guard lock(mutex_);
  return log_;
}

ConversionResult Convert(const TInputOptions& input, const TOutputOptions& output, TLogLevel level) {
  ConversionResult result;
  TCCAVConverter converter;
  EventLog events(converter);
  // Every failed set-up step returns with set_up false and the converter's LastError as the
  // message.
  if (!converter.LoadAVLib(PluginFolder())) {
    result.message = converter.LastError();
    return result;
  }
  converter.SetLogLevel(level);
  const int index = converter.AddInput(input);
  // SetOutputFile is called only for a valid index, because || stops at a negative one.
  if (index < 0 || !converter.SetOutputFile(index, output)) {
    result.message = converter.LastError();
    return result;
  }
  result.set_up = true;
  converter.Start();
  // If 60 seconds pass, ended is false and the getters still return their defaults or whatever has
  // arrived.
  result.ended = events.WaitForEnd(60000);
  result.finished = events.finished();
  result.exception = events.exception();
  result.message = events.message();
  result.log = events.log_lines();
  return result;
}

ConversionResult Convert(const QString& input, const TOutputOptions& output, TLogLevel level) {
  TInputOptions options;
  options.FileName = input;
  return Convert(options, output, level);
}

TInputOptions GeneratedInput(double seconds, const QString& size, const QString& rate) {
  TInputOptions input;
  input.FileFormat = QStringLiteral("lavfi");
  // For GeneratedInput(2), %1 and %2 become "160x120" and "25", and the second arg fills both %3
  // with 2. The mono sine is panned to both stereo channels.
  input.FileName = QStringLiteral("testsrc=size=%1:rate=%2:duration=%3[out0];"
                                  "sine=frequency=440:sample_rate=44100:duration=%3,pan=stereo|c0=c0|c1=c0[out1]")
                       .arg(size, rate)
                       .arg(seconds);
  return input;
}

namespace {

// Converts the input to an AVI file of MPEG-4 video and PCM sound in a
// folder that lives as long as the test program; empty when it failed.
QString MakeClip(const QString& name, const TInputOptions& input) {
  // A function-local static: one folder shared by both clips for the whole program, removed when
  // the program exits.
  static QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath(name);
  TOutputOptions output;
  output.FileName = path;
  output.VideoCodec = QStringLiteral("mpeg4");
  output.AudioCodec = QStringLiteral("pcm_s16le");
  // The result is empty when the conversion did not finish, which callers check with isEmpty.
  return Convert(input, output).finished ? path : QString();
}

}  // namespace

QString LongClip() {
  // The static is set on the first call, so the clip is made at most once. A failed attempt stays
  // empty for the rest of the run.
  static const QString clip =
      MakeClip(QStringLiteral("long.avi"), GeneratedInput(120, QStringLiteral("64x48"), QStringLiteral("5")));
  return clip;
}

QString TestClip() {
  static const QString clip = MakeClip(QStringLiteral("clip.avi"), GeneratedInput(2));
  return clip;
}

}  // namespace tollimar::test

