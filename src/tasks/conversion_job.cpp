/*
 * Runs one task's conversion on the calling thread. ConversionStep registers the task and the host
 * in the converter's callbacks, puts its converter into the task so that stopping the task stops
 * the job, and prepares the input and output. It then starts the job and blocks on a WakeUpEvent.
 * OnTerminate, or a Break state seen in OnProgress, sets that event. All task fields are read and
 * written through UpdateTask, and the step ends by clearing the jobs and detaching its converter
 * from the task.
 */
#include "tasks/conversion_job.h"

#include "convert/conversion_settings.h"
#include "convert/tccav_converter.h"
#include "platform/date_time_format.h"
#include "tasks/task_list.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace tollimar {
namespace {

// The converter as the task holds it, so that stopping or releasing the
// task stops the job.
class ConverterResource : public TaskStepResource {
 public:
  // Stopping the task's resource stops every job of this converter.
  void Stop() override { converter.StopAll(); }
  TCCAVConverter converter;
};

// The runner's wake-up event: manual reset.
class WakeUpEvent {
 public:
  // The event stays set until Reset, so a Set that comes before Wait is not lost; the predicate
  // also absorbs spurious wake-ups.
  void Reset() {
    std::lock_guard lock(mutex_);
    set_ = false;
  }
  void Set() {
    std::lock_guard lock(mutex_);
    set_ = true;
    changed_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return set_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool set_ = false;
};

class ConversionStep {
 public:
  ConversionStep(const TaskPtr& task, ConversionRunnerHost& host)
      : task_(task), host_(host), resource_(std::make_shared<ConverterResource>()) {}

  void Run(const QString& libraryFolder);

 private:
  bool SetUp(const QString& libraryFolder);
  // A set-up failure: the converter's reason goes to the run log in the
  // form of the converter's own error lines, then the task ends 302.
  bool SetUpFailed();
  void OnProgress(int64_t current, int64_t total);
  void OnTerminate(int index, bool finished, bool exception, const QString& reason);
  void OnLog(int index, TLogLevel level, const QString& message);
  int State() const {
    // Read under the task lock, so it can be called from the converter's worker thread.
    return UpdateTask(task_, [](const TzelTaskItem& t) { return t.State; });
  }
  void Finish();

  TaskPtr task_;
  ConversionRunnerHost& host_;
  std::shared_ptr<ConverterResource> resource_;
  WakeUpEvent wake_up_;
};

void ConversionStep::OnProgress(int64_t current, int64_t total) {
  // A task with Row below 0 has been released; its progress is neither stored nor drawn.
  const bool released = UpdateTask(task_, [](const TzelTaskItem& t) { return t.Row < 0; });
  if (released) return;
  if (State() == TaskState::Break) resource_->Stop();
  // With no known length the position stays where it is.
  if (total > 0) {
    // 250 of 1000 gives 25.
    const qint64 percent = static_cast<qint64>(current * 100 / total);
    UpdateTask(task_, [percent](TzelTaskItem& t) { t.WorkPos = percent; });
  }
  host_.RedrawTaskRow(task_);
  // The state is checked again after the synchronous redraw, since it may have turned Break
  // meanwhile; setting the event releases Run without waiting for the terminate callback.
  if (State() == TaskState::Break) {
    resource_->Stop();
    wake_up_.Set();
  }
}

void ConversionStep::OnTerminate(int index, bool finished, bool exception, const QString& reason) {
  // Only job 0 is reported, the one input this step adds.
  if (index != 0) return;
  if (exception) {
    // The quiet log level hides the converter's own lines, so the one that
    // says why the job failed is written here; the task's state alone
    // would leave the user guessing.
    if (!reason.isEmpty()) OnLog(index, llError, reason);
    host_.SetTaskState(task_, TaskState::Failed);
    host_.RedrawTaskRow(task_);
  }
  // Converted (40) goes through the host, which never replaces Break, so a stopped job stays 200.
  if (finished) {
    host_.SetTaskState(task_, TaskState::Converted);
    host_.RedrawTaskRow(task_);
  }
  // Every termination, failed or not, releases Run's wait.
  wake_up_.Set();
}

void ConversionStep::OnLog(int index, TLogLevel level, const QString& message) {
  host_.Log(QStringLiteral("  #%1.%2: %3").arg(index).arg(static_cast<int>(level)).arg(message));
}

bool ConversionStep::SetUp(const QString& libraryFolder) {
  TCCAVConverter& converter = resource_->converter;
  // The lambdas capture this; Run's final ClearJobs waits for the worker, so they cannot run after
  // the step is gone.
  converter.OnProgress = [this](int, int64_t, int, int64_t current, double, double, int64_t, int64_t total) {
    OnProgress(current, total);
  };
  converter.OnTerminate = [this](int index, bool finished, bool exception, const QString& reason) {
    OnTerminate(index, finished, exception, reason);
  };
  converter.OnLog = [this](int index, TLogLevel level, const QString& message) { OnLog(index, level, message); };
  // From here on, the task's Converter stops this job, even during set-up; Run detaches it at the
  // end.
  UpdateTask(task_, [this](TzelTaskItem& t) { t.Converter = resource_; });

  if (!converter.LoadAVLib(libraryFolder)) return SetUpFailed();
  converter.ClearJobs();
  const QString input = UpdateTask(task_, [](const TzelTaskItem& t) {
    // A download task converts its downloaded file; a convert task converts its source.
    return (t.Kinds & tkDownload) ? t.DownloadFile : t.Source;
  });
  if (!converter.OpenProbe(input)) return SetUpFailed();
  TInputOptions input_options;
  input_options.Initialise();
  input_options.FileName = converter.ProbeFileName();
  const int index = converter.AddInput(input_options);
  if (index < 0) return SetUpFailed();
  converter.SetLogLevel(llQuiet);
  const TOutputOptions output = UpdateTask(task_, [](TzelTaskItem& t) {
    // The container format is set on the task's stored options under the lock, and the job gets a
    // copy.
    SetContainerFormat(t.OutputOptions);
    return t.OutputOptions;
  });
  // This failure also logs the output file and redraws the whole grid, which the other set-up
  // failures do not.
  if (!converter.SetOutputFile(index, output)) {
    host_.Log(QStringLiteral("Converted video failed :") + output.FileName);
    SetUpFailed();
    host_.RefreshTaskGrid();
    return false;
  }
  converter.CloseProbe();
  return true;
}

// Returns false so that set-up can end with return SetUpFailed().
bool ConversionStep::SetUpFailed() {
  const QString reason = resource_->converter.LastError();
  if (!reason.isEmpty()) OnLog(0, llError, reason);
  host_.SetTaskState(task_, TaskState::ConvertFailed);
  return false;
}

void ConversionStep::Finish() {
  const QString file = UpdateTask(task_, [](TzelTaskItem& t) {
    t.ConvertEnd = QDateTime::currentDateTime();
    return t.OutputOptions.FileName;
  });
  host_.Log(QStringLiteral("Vedio convert end:") + FormatTimeStamp(QDateTime::currentDateTime()));
  host_.Log(QStringLiteral("Converted video save to:") + file);
}

void ConversionStep::Run(const QString& libraryFolder) {
  if (SetUp(libraryFolder)) {
    host_.SetTaskState(task_, TaskState::Converting);
    host_.RefreshTaskGrid();
    const QDateTime start = QDateTime::currentDateTime();
    UpdateTask(task_, [&start](TzelTaskItem& t) {
      t.WorkMax = 100;
      t.ConvertStart = start;
    });
    host_.Log(QStringLiteral("Vedio convert begin:") + FormatTimeStamp(start));
    // The event is cleared before Start, so Wait returns only on a Set from this job's callbacks.
    wake_up_.Reset();
    if (resource_->converter.Start()) {
      wake_up_.Wait();
    } else {
      // A job that will not start ends as converter error (300), with the converter's reason in
      // the log.
      OnLog(0, llError, resource_->converter.LastError());
      host_.SetTaskState(task_, TaskState::Failed);
    }
    // The end time and output path are logged whether or not the job started.
    Finish();
  }
  // Waits for the converter's worker, so no handler runs after this.
  resource_->converter.ClearJobs();
  UpdateTask(task_, [this](TzelTaskItem& t) {
    // The task's Converter is cleared only while it still holds this step's resource.
    if (t.Converter == resource_) t.Converter.reset();
  });
}

}  // namespace

void ConvertTask(const TaskPtr& task, const QString& libraryFolder, ConversionRunnerHost& host) {
  ConversionStep step(task, host);
  step.Run(libraryFolder);
}

}  // namespace tollimar
