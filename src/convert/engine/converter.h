#pragma once

#include "convert/converter_plugin_api.h"
#include "convert/engine/input_file.h"
#include "convert/engine/output_plan.h"
#include "convert/engine/transcoder.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tollimar::engine {

// The converter component: a list of jobs (one input and one output each)
// run one after another on the converter's own worker thread, with progress,
// end and log events raised on that thread, one at a time under events_mutex_.
//
// Every function but StopAll and Running belongs to the owner's thread. The
// job list is touched by the owner only while no worker runs, and by the
// worker only while it runs (the owner joins the worker before changing it).
class Converter {
 public:
  Converter();
  ~Converter();
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  void SetEvents(const TollimarConverterEvents& events);
  void SetProgressInterval(int milliseconds);  // never below 100
  void SetLogLevel(int level);

  bool ProbeOpen(const std::string& file_name, const std::string& format_name);
  const std::string& ProbeFileName() const { return probe_file_name_; }
  const std::string& ProbeDescription() const { return probe_description_; }
  void ProbeClose();

  void ClearJobs();
  int AddInput(const InputRequest& request);
  bool SetOutput(int index, const std::string& file_name, const OptionList& options);
  bool Start();  // false when already running or no thread could be started
  void StopAll();
  bool Running() const { return running_; }
  const std::string& LastError() const { return last_error_; }

 private:
  struct Job {
    std::unique_ptr<InputFile> input;
    std::unique_ptr<OutputPlan> plan;
  };

  void WorkerMain();
  void RunJob(int index, Job& job);
  Transcoder::Outcome Transcode(int index, Job& job, std::string* message);
  void RaiseProgress(const TollimarProgress& progress);
  void RaiseTerminate(int index, bool finished, bool exception, const std::string& message);
  void RaiseLog(int index, int level, const std::string& message);
  bool JoinWorker();
  bool Fail(const std::string& error);
  static int Interrupted(void* converter);
  static int ProbeInterrupted(void* converter);

  std::vector<Job> jobs_;
  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> running_{false};
  // Counts StopAll calls: a probe ends when one comes after it began.
  std::atomic<unsigned> stops_{0};
  unsigned probe_stops_ = 0;  // stops_ when the probe began
  std::mutex events_mutex_;
  TollimarConverterEvents events_{};
  std::atomic<int> progress_interval_{500};
  std::atomic<int> log_level_{TOLLIMAR_LOG_INFO};
  InputContextPtr probe_;
  std::string probe_file_name_;
  std::string probe_description_;
  std::string last_error_;
};

}  // namespace tollimar::engine
