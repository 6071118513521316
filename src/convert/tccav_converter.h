#pragma once

#include "convert/converter_plugin_api.h"
#include "convert/input_options.h"
#include "convert/log_level.h"
#include "convert/output_options.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace tollimar {

// The converter component as the program uses it: load the codec libraries
// (the converter plugin) from a folder, probe a file, queue jobs of one input
// and one output each, start them (one at a time, on the converter's worker
// thread) and stop them.
//
// Owned and called by one thread, except StopAll, which any thread may call,
// including a handler. The handlers run on the worker thread, one at a time;
// set them before Start. Destroying the converter stops its jobs and waits
// for the worker, so never destroy it inside a handler.
class TCCAVConverter {
 public:
  using ProgressHandler = std::function<void(int AIndex, int64_t AFrameNumber, int AFPS, int64_t ACurrentDuration,
                                             double AQuality, double ABitRate, int64_t ACurrentSize,
                                             int64_t ATotalOutputDuration)>;
  using TerminateHandler = std::function<void(int AIndex, bool AFinished, bool AException, const QString& AMessage)>;
  using LogHandler = std::function<void(int AIndex, TLogLevel ALogLevel, const QString& AMsg)>;

  TCCAVConverter();
  ~TCCAVConverter();
  TCCAVConverter(const TCCAVConverter&) = delete;
  TCCAVConverter& operator=(const TCCAVConverter&) = delete;

  // Durations are in microseconds.
  ProgressHandler OnProgress;
  TerminateHandler OnTerminate;
  LogHandler OnLog;

  // Milliseconds between two OnProgress events; never below 100.
  int ProgressInterval() const { return progress_interval_; }
  void SetProgressInterval(int milliseconds);
  TLogLevel LogLevel() const { return log_level_; }
  void SetLogLevel(TLogLevel level);

  // Loads the converter plugin from `folder` (the program folder + "LibAV").
  bool LoadAVLib(const QString& folder);
  bool Loaded() const { return api_ != nullptr; }

  bool OpenProbe(const QString& fileName, const QString& formatName = QString());
  QString ProbeFileName() const;
  QStringList ProbeDescription() const;
  void CloseProbe();

  void ClearJobs();
  // The job index, or -1 (see LastError).
  int AddInput(const TInputOptions& input);
  bool SetOutputFile(int index, const TOutputOptions& output);
  // True when the jobs run; each then ends with OnTerminate.
  bool Start();
  void StopAll();
  bool Running() const;
  QString LastError() const { return last_error_; }

 private:
  bool Ready();
  static void ProgressEvent(void* self, const TollimarProgress* progress);
  static void TerminateEvent(void* self, int index, int finished, int exception, const char* message);
  static void LogEvent(void* self, int index, int level, const char* message);

  const TollimarConverterApi* api_ = nullptr;
  TollimarConverter* converter_ = nullptr;
  int progress_interval_ = 500;
  TLogLevel log_level_ = llInfo;
  QString last_error_;
};

}  // namespace tollimar
