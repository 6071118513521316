/*
 * Runs conversion jobs behind the plugin interface. Each job is an opened input plus an output
 * plan, added and configured on the calling thread; Start runs the jobs one after another on a
 * worker thread. Each job's progress, log lines and end reach the event callbacks under one mutex.
 * StopAll only changes atomic state that the worker loop, the transcoder's stop hook and FFmpeg's
 * I/O interrupt callbacks poll, and a probe opens a single file on its own for its description.
 */
#include "convert/engine/converter.h"

#include "convert/engine/log_router.h"
#include "convert/engine/media_description.h"
#include "convert/engine/output_file.h"

extern "C" {
#include <libavutil/log.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

namespace tollimar::engine {
namespace {

int FfmpegLevel(int level) {
  switch (level) {
    // Any level not listed, including TOLLIMAR_LOG_INFO, maps to AV_LOG_INFO.
    case TOLLIMAR_LOG_QUIET: return AV_LOG_QUIET;
    case TOLLIMAR_LOG_ERROR: return AV_LOG_ERROR;
    case TOLLIMAR_LOG_DEBUG: return AV_LOG_DEBUG;
    case TOLLIMAR_LOG_ALL: return AV_LOG_TRACE;
    default: return AV_LOG_INFO;
  }
}

int ConverterLevel(int ffmpeg_level) {
  // Lower FFmpeg levels are more severe, so fatal and panic lines count as errors and warnings
  // count as info.
  if (ffmpeg_level <= AV_LOG_ERROR) return TOLLIMAR_LOG_ERROR;
  if (ffmpeg_level <= AV_LOG_INFO) return TOLLIMAR_LOG_INFO;
  if (ffmpeg_level <= AV_LOG_DEBUG) return TOLLIMAR_LOG_DEBUG;
  return TOLLIMAR_LOG_ALL;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  // Files are compared by device and inode, so another path or a link to the same file is caught.
  // If either stat fails, as for an output that does not exist yet, the files differ.
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

std::string PlanText(const OutputPlan& plan) {
  return "Output '" + plan.file_name + "': " + plan.format->name + ", video " +
         (plan.video ? plan.video->name : "none") + ", audio " + (plan.audio ? plan.audio->name : "none");
}

}  // namespace

Converter::Converter() { InstallLogRouter(); }

Converter::~Converter() {
  // Stopping before joining makes the worker end its current job early, and the join keeps it from
  // using a destroyed converter.
  StopAll();
  JoinWorker();
}

bool Converter::Fail(const std::string& error) {
  last_error_ = error;
  return false;
}

int Converter::Interrupted(void* converter) {
  const auto* self = static_cast<const Converter*>(converter);
  // Input I/O is interrupted only while jobs run. A StopAll while idle leaves stop_ set, but it
  // does not break inputs opened later by AddInput.
  return self->running_ && self->stop_;
}

int Converter::ProbeInterrupted(void* converter) {
  const auto* self = static_cast<const Converter*>(converter);
  // StopAll raises the counter, so any stop after the probe began, from any thread, aborts its
  // I/O.
  return self->stops_ != self->probe_stops_;
}

void Converter::SetEvents(const TollimarConverterEvents& events) {
  std::lock_guard lock(events_mutex_);
  events_ = events;
}

// Intervals below 100 ms are raised to 100.
void Converter::SetProgressInterval(int milliseconds) { progress_interval_ = std::max(100, milliseconds); }

void Converter::SetLogLevel(int level) { log_level_ = std::clamp(level, 0, static_cast<int>(TOLLIMAR_LOG_ALL)); }

bool Converter::ProbeOpen(const std::string& file_name, const std::string& format_name) {
  // Closing first clears the old description, which would otherwise be appended to.
  ProbeClose();
  std::string error;
  probe_stops_ = stops_;
  probe_ = OpenMedia(file_name, format_name, {}, AVIOInterruptCB{&Converter::ProbeInterrupted, this}, &error);
  if (!probe_) return Fail(error);
  probe_file_name_ = file_name;
  for (const std::string& line : DescribeMedia(probe_.get(), file_name)) probe_description_ += line + "\n";
  // The trailing line separator is dropped.
  if (!probe_description_.empty()) probe_description_.pop_back();
  return true;
}

void Converter::ProbeClose() {
  probe_.reset();
  probe_file_name_.clear();
  probe_description_.clear();
}

bool Converter::JoinWorker() {
  if (!worker_.joinable()) return true;
  // A call on the worker thread itself, such as from an event callback, cannot join. It returns
  // false, and callers then refuse to change jobs.
  if (worker_.get_id() == std::this_thread::get_id()) return false;
  worker_.join();
  return true;
}

void Converter::ClearJobs() {
  StopAll();
  // Jobs are freed only once the worker has ended; from the worker thread they are kept.
  if (JoinWorker()) jobs_.clear();
}

int Converter::AddInput(const InputRequest& request) {
  // The comma expression records the error and returns -1.
  if (running_ || !JoinWorker()) return Fail("The converter is running"), -1;
  std::string error;
  auto input = OpenInputFile(request, AVIOInterruptCB{&Converter::Interrupted, this}, &error);
  if (!input) return Fail(error), -1;
  jobs_.push_back(Job{std::move(input), nullptr});
  return static_cast<int>(jobs_.size()) - 1;
}

bool Converter::SetOutput(int index, const std::string& file_name, const OptionList& options) {
  if (running_ || !JoinWorker()) return Fail("The converter is running");
  if (index < 0 || index >= static_cast<int>(jobs_.size())) return Fail("No job " + std::to_string(index));
  Job& job = jobs_[index];
  if (SameFile(file_name, job.input->file_name)) return Fail("The output file '" + file_name + "' is the input file");
  std::string error;
  auto plan = PlanOutput(*job.input, file_name, options, &error);
  if (!plan) return Fail(error);
  // Formats with AVFMT_NOFILE open no file themselves, so no write check is made for them.
  if (!(plan->format->flags & AVFMT_NOFILE) && !CheckOutputWritable(file_name, &error)) return Fail(error);
  job.plan = std::move(plan);
  return true;
}

bool Converter::Start() {
  if (running_ || !JoinWorker()) return Fail("The converter is running");
  // Both flags are set before the thread exists, so running and Interrupted see the new run at
  // once. If creating the thread throws, running_ is reset.
  stop_ = false;
  running_ = true;
  try {
    worker_ = std::thread(&Converter::WorkerMain, this);
  } catch (const std::system_error& error) {
    running_ = false;
    return Fail(std::string("Cannot start the converter's thread: ") + error.what());
  }
  return true;
}

void Converter::StopAll() {
  stop_ = true;
  ++stops_;
}

void Converter::WorkerMain() {
  for (size_t i = 0; i < jobs_.size(); ++i) {
    // After a stop, each remaining job still gets one on_terminate, with finished and exception
    // both false.
    if (stop_) {
      RaiseTerminate(static_cast<int>(i), false, false, "");
    } else {
      RunJob(static_cast<int>(i), jobs_[i]);
    }
  }
  // Cleared only after the last terminate event, so running stays nonzero until every job has
  // ended.
  running_ = false;
}

void Converter::RunJob(int index, Job& job) {
  if (!job.plan) {
    RaiseTerminate(index, false, true, "No output is set for job " + std::to_string(index));
    return;
  }
  std::string message;
  const Transcoder::Outcome outcome = Transcode(index, job, &message);
  // Raised only once the job's FFmpeg objects are gone, so no log line of
  // theirs can follow its end.
  RaiseTerminate(index, outcome == Transcoder::Outcome::Finished, outcome == Transcoder::Outcome::Failed, message);
}

Transcoder::Outcome Converter::Transcode(int index, Job& job, std::string* message) {
  // For the length of this job, FFmpeg log lines at or above the chosen level go to on_log with
  // the job's index and the converter's level.
  LogSink sink{FfmpegLevel(log_level_), [this, index](int level, const std::string& line) {
                 RaiseLog(index, ConverterLevel(level), line);
               }};
  ScopedLogSink scope(&sink);
  LogLine(AV_LOG_INFO, PlanText(*job.plan));
  Transcoder::Hooks hooks;
  // The transcoder polls this to end early after StopAll.
  hooks.stop_requested = [this] { return stop_.load(); };
  hooks.progress = [this, index](const TollimarProgress& progress) {
    TollimarProgress indexed = progress;
    indexed.index = index;
    RaiseProgress(indexed);
  };
  hooks.progress_interval_ms = progress_interval_;
  Transcoder::Outcome outcome;
  {
    // The block destroys the transcoder before the error line is logged and before RunJob raises
    // the end.
    Transcoder transcoder(*job.input, *job.plan, hooks, &sink);
    outcome = transcoder.Run(message);
  }
  if (outcome == Transcoder::Outcome::Failed) LogLine(AV_LOG_ERROR, *message);
  return outcome;
}

void Converter::RaiseProgress(const TollimarProgress& progress) {
  // One mutex serialises every callback with SetEvents, so events never run at the same time as
  // each other or while the table is being replaced.
  std::lock_guard lock(events_mutex_);
  if (events_.on_progress) events_.on_progress(events_.context, &progress);
}

void Converter::RaiseTerminate(int index, bool finished, bool exception, const std::string& message) {
  std::lock_guard lock(events_mutex_);
  if (events_.on_terminate) events_.on_terminate(events_.context, index, finished, exception, message.c_str());
}

void Converter::RaiseLog(int index, int level, const std::string& message) {
  std::lock_guard lock(events_mutex_);
  if (events_.on_log) events_.on_log(events_.context, index, level, message.c_str());
}

}  // namespace tollimar::engine
